// A small program on the terminal console: it draws colours, every glyph, boxes and the
// payee block, then shows each key it polls. The end-to-end tests drive it in a
// pseudo-terminal; it is also handy to look at by hand.
//
// Keys: q ends (status 0), x ends with status 3, u/k/h set an underline/block/hidden
// cursor, r redraws one row, f repaints the whole frame, p pauses 200 ms, c shows how
// many writes and bytes went to the terminal, n scatters runs of cells in random glyphs and
// colours over the screen and leaves the cursor somewhere on it, shown.
#include <cstdio>
#include <string>

#include "console/console.h"
#include "console/terminal/terminal.h"
#include "screen/keyboard.h"
#include "screen/screen_image.h"

namespace {

void DrawAll() {
    SetTextColour(7);
    SetTextBackground(1);
    ClearWindow();
    DrawBox(1, 1, kScreenColumns - 1, kScreenRows - 1, false, kDoubleLine, 14, 1, 7, 1);
    SetTextColour(15);
    MoveCursor(3, 2);
    WriteText("TARVO console probe");
    for (int colour = 0; colour < 16; ++colour) {
        SetTextColour(colour);
        SetTextBackground(0);
        MoveCursor(3 + colour, 3);
        WriteChar('#');
    }
    for (int colour = 0; colour < 8; ++colour) {
        SetTextColour(15);
        SetTextBackground(colour);
        MoveCursor(3 + colour, 4);
        WriteChar('b');
    }
    SetTextColour(14 + 16);
    SetTextBackground(4);
    MoveCursor(22, 3);
    WriteText("blink");
    SetTextColour(7);
    SetTextBackground(1);
    for (int code = 0; code < 256; ++code) {
        MoveCursor(3 + code % 32, 6 + code / 32);
        WriteChar(static_cast<char>(code));
    }
    DrawBox(40, 5, 20, 4, true, 1, 11, 1, 7, 0);
    SetTextColour(7);
    SetTextBackground(1);
    DrawPayeeBlock(58, 19);
}

void ShowKey(std::uint8_t key) {
    char line[80];
    std::snprintf(
        line, sizeof line, "key %3d ext %d ins %d alt %d ctrl %d   ", key,
        g_screenKeyboard.extendedKey ? 1 : 0, g_screenKeyboard.keyboardFlags.insert ? 1 : 0,
        g_screenKeyboard.keyboardFlags.alt ? 1 : 0, g_screenKeyboard.keyboardFlags.ctrl ? 1 : 0);
    SetTextColour(15);
    SetTextBackground(1);
    MoveCursor(3, 15);
    WriteText(line);
}

// What reached the terminal so far, as of the last flush.
void ShowCounters() {
    const TerminalOutputCounters counters = TerminalOutput();
    char line[80];
    std::snprintf(line, sizeof line, "writes %llu bytes %llu   ",
                  static_cast<unsigned long long>(counters.writes),
                  static_cast<unsigned long long>(counters.bytes));
    SetTextColour(15);
    SetTextBackground(1);
    MoveCursor(3, 16);
    WriteText(line);
}

void RedrawRow(int round) {
    SetTextColour(round % 2 == 0 ? 10 : 12);
    SetTextBackground(round % 2 == 0 ? 0 : 2);
    MoveCursor(3, 18);
    WriteText(std::string(76, static_cast<char>('a' + round % 26)));
}

void RepaintFrame(int round) {
    for (int offset = 0; offset < kTextMemoryBytes; offset += kCellBytes) {
        const int cell = offset / kCellBytes;
        TextMemory()[offset] = static_cast<std::uint8_t>('A' + (cell + round) % 26);
        TextMemory()[offset + 1] = static_cast<std::uint8_t>(0x10 + (cell + round) % 7);
    }
}

// The same scatter on every run: runs of one to six cells, often in the previous run's colours
// so that some lie on one row with short gaps of the same colours between them.
void Scatter(int step) {
    static std::uint32_t seed = 12345;
    auto next = [](std::uint32_t limit) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % limit;
    };
    std::uint8_t attribute = 0x17;
    int row = 0;
    int column = 0;
    for (int run = 0; run < 30; ++run) {
        if (next(2) == 0) attribute = static_cast<std::uint8_t>(next(256));
        if (next(3) == 0) {
            column += 1 + static_cast<int>(next(5));  // on along the same row
        } else {
            row = static_cast<int>(next(kScreenRows));
            column = static_cast<int>(next(kScreenColumns));
        }
        const int length = 1 + static_cast<int>(next(6));
        for (int i = 0; i < length && column < kScreenColumns; ++i, ++column) {
            const int offset = TextMemoryOffset(column + 1, row + 1);
            const std::uint32_t kind = next(3);
            TextMemory()[offset] = static_cast<std::uint8_t>(kind == 0   ? 'a' + next(26)
                                                             : kind == 1 ? 176 + next(48)
                                                                         : next(256));
            TextMemory()[offset + 1] = attribute;
        }
    }
    char line[40];
    std::snprintf(line, sizeof line, "scatter %d   ", step);
    SetTextColour(15);
    SetTextBackground(1);
    MoveCursor(3, 17);
    WriteText(line);
    SetCursorShape(step % 2 == 0 ? kCursorUnderline : kCursorBlock);
    // Anywhere above the last row.
    MoveCursor(1 + static_cast<int>(next(kScreenColumns)),
               1 + static_cast<int>(next(kScreenRows - 1)));
}

int Probe() {
    DetectDisplay();
    SetCursorShape(kCursorHidden);
    DrawAll();
    int round = 0;
    int scatters = 0;
    for (;;) {
        std::uint8_t key;
        do {
            key = PollKey();
        } while (key == NoKey);
        // r and f change only what they measure
        if (g_screenKeyboard.extendedKey || (key != 'r' && key != 'f')) ShowKey(key);
        if (!g_screenKeyboard.extendedKey) {
            switch (key) {
                case 'q':
                    SetCursorShape(kCursorUnderline);
                    RestoreNormalColours();
                    ClearWindow();
                    return 0;
                case 'x':
                    return 3;
                case 'u':
                    SetCursorShape(kCursorUnderline);
                    break;
                case 'k':
                    SetCursorShape(kCursorBlock);
                    break;
                case 'h':
                    SetCursorShape(kCursorHidden);
                    break;
                case 'r':
                    RedrawRow(++round);
                    break;
                case 'f':
                    RepaintFrame(++round);
                    break;
                case 'p':
                    Pause(200);
                    break;
                case 'c':
                    ShowCounters();
                    break;
                case 'n':
                    Scatter(++scatters);
                    continue;  // the cursor stays where the scatter left it
                default:
                    break;
            }
        }
        MoveCursor(10, 20);
    }
}

}  // namespace

int main() {
    return RunOnTerminal(Probe);
}
