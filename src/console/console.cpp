// The console core: the text memory, the attribute, the window, the cursor and the key
// buffer, with the operations the program draws and reads keys through. A backend shows
// the memory and fills the buffer.
#include "console/console.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "console/backend.h"
#include "console/exit_status.h"
#include "console/scan_codes.h"

namespace {

// The blank screen of power-on: spaces in attribute 07h.
constexpr std::array<std::uint8_t, kTextMemoryBytes> BlankScreen() {
    std::array<std::uint8_t, kTextMemoryBytes> memory{};
    for (std::size_t i = 0; i < memory.size(); i += 2) {
        memory[i] = ' ';
        memory[i + 1] = 0x07;
    }
    return memory;
}

// Window the whole screen, cursor at (1, 1); the blank's attribute, blink cleared, current
// and normal.
constexpr ConsoleState PowerOnState(CursorLines cursor) {
    ConsoleState state{};
    state.windowLeft = 1;
    state.windowTop = 1;
    state.windowRight = kScreenColumns;
    state.windowBottom = kScreenRows;
    state.cursorX = 1;
    state.cursorY = 1;
    state.attribute = BlankScreen()[1] & 0x7F;
    state.normalAttribute = state.attribute;
    state.cursorStartLine = cursor.start;
    state.cursorEndLine = cursor.end;
    return state;
}

struct QueuedKey {
    std::uint8_t code;
    std::uint8_t modifiers;
};
// Roomy enough for any key script a test types ahead; the real keyboard never gets close.
constexpr std::size_t kQueueSize = 4096;

// A ring of keys: `count` of them from `head` on.
struct KeyQueue {
    std::array<QueuedKey, kQueueSize> keys{};
    std::size_t head = 0;
    std::size_t count = 0;
};

// Everything the console holds, in one place. Its initial values are those of power-on with a
// colour adapter, before any backend is there; ResetConsole sets them again.
struct Console {
    std::array<std::uint8_t, kTextMemoryBytes> memory = BlankScreen();
    ConsoleState state = PowerOnState(kColourUnderline);
    std::uint16_t equipment = kEquipmentColour;
    KeyQueue queue;
    bool insert = false;
    bool breakPending = false;
    int idleStreak = 0;
    std::uint64_t keysRead = 0;
    ConsoleBackend backend;  // kept by ResetConsole
};
constinit Console g_console;

std::uint8_t* Cell(int x, int y) {
    return &g_console.memory[TextMemoryOffset(x, y)];
}

// Any console work other than an empty key check ends an idle streak.
void Busy() {
    g_console.idleStreak = 0;
}

void EndProgram(int status) {
    if (g_console.backend.end != nullptr) g_console.backend.end(status);
    std::exit(status);
}

void ScrollWindowUp() {
    ConsoleState& state = g_console.state;
    for (int y = state.windowTop; y < state.windowBottom; ++y) {
        std::copy_n(Cell(state.windowLeft, y + 1),
                    (state.windowRight - state.windowLeft + 1) * kCellBytes,
                    Cell(state.windowLeft, y));
    }
    for (int x = state.windowLeft; x <= state.windowRight; ++x) {
        std::uint8_t* cell = Cell(x, state.windowBottom);
        cell[0] = ' ';
        cell[1] = state.attribute;
    }
}

// Writes one character at the cursor and moves on: wrap at the right edge, scroll below
// the bottom row.
void PutChar(std::uint8_t character) {
    ConsoleState& state = g_console.state;
    std::uint8_t* cell = Cell(state.cursorX, state.cursorY);
    cell[0] = character;
    cell[1] = state.attribute;
    if (++state.cursorX > state.windowRight) {
        state.cursorX = state.windowLeft;
        if (++state.cursorY > state.windowBottom) {
            state.cursorY = state.windowBottom;
            ScrollWindowUp();
        }
    }
}

// Ctrl-Break takes effect at the next key read or write: "^C", a line break, status 255.
void CheckBreak() {
    if (!g_console.breakPending) return;
    g_console.breakPending = false;
    g_console.queue.count = 0;
    PutChar('^');
    PutChar('C');
    ConsoleState& state = g_console.state;
    state.cursorX = state.windowLeft;
    if (++state.cursorY > state.windowBottom) {
        state.cursorY = state.windowBottom;
        ScrollWindowUp();
    }
    EndProgram(exit_status::kBreak);
}

std::uint8_t PopKey() {
    KeyQueue& queue = g_console.queue;
    const std::uint8_t code = queue.keys[queue.head].code;
    queue.head = (queue.head + 1) % kQueueSize;
    --queue.count;
    ++g_console.keysRead;
    return code;
}

bool PushKey(std::uint8_t code, std::uint8_t modifiers) {
    KeyQueue& queue = g_console.queue;
    if (queue.count == kQueueSize) return false;
    queue.keys[(queue.head + queue.count) % kQueueSize] = {code, modifiers};
    ++queue.count;
    return true;
}

}  // namespace

// --- backend side ---------------------------------------------------------------------------

void InstallConsoleBackend(const ConsoleBackend& backend) {
    g_console.backend = backend;
}

void ResetConsole(DisplayAdapter adapter) {
    const bool monochrome = adapter == DisplayAdapter::Monochrome;
    const ConsoleBackend backend = g_console.backend;
    g_console = Console{};
    g_console.equipment = monochrome ? kEquipmentMonochrome : kEquipmentColour;
    g_console.state = PowerOnState(monochrome ? kMonochromeUnderline : kColourUnderline);
    g_console.backend = backend;
}

bool QueueKey(std::uint8_t character, std::uint8_t modifiers) {
    return PushKey(character, modifiers);
}

bool QueueExtendedKey(std::uint8_t scanCode, std::uint8_t modifiers) {
    if (scanCode == scan::kIns && (modifiers & (kStatusCtrl | kStatusAlt)) == 0)
        g_console.insert = !g_console.insert;
    if (g_console.queue.count + 2 > kQueueSize) return false;
    PushKey(0, modifiers);
    PushKey(scanCode, modifiers);
    return true;
}

void QueueCtrlBreak() {
    g_console.breakPending = true;
}
void SetInsertState(bool on) {
    g_console.insert = on;
}
bool KeyQueueEmpty() {
    return g_console.queue.count == 0;
}
std::uint64_t KeysReadSoFar() {
    return g_console.keysRead;
}

// --- console operations ---------------------------------------------------------------------

void SetTextColour(int colour) {
    Busy();
    g_console.state.attribute = static_cast<std::uint8_t>(
        (g_console.state.attribute & 0x70) | (colour & 0x0F) | (colour > 15 ? 0x80 : 0));
}

void SetTextBackground(int colour) {
    Busy();
    g_console.state.attribute =
        static_cast<std::uint8_t>((g_console.state.attribute & 0x8F) | ((colour & 7) << 4));
}

void RestoreNormalColours() {
    Busy();
    g_console.state.attribute = g_console.state.normalAttribute;
}

void SetWindow(int x1, int y1, int x2, int y2) {
    ConsoleState& state = g_console.state;
    Busy();
    if (x1 > x2 || y1 > y2 || x1 < 1 || y1 < 1 || x2 > kScreenColumns || y2 > kScreenRows) return;
    state.windowLeft = x1;
    state.windowTop = y1;
    state.windowRight = x2;
    state.windowBottom = y2;
    state.cursorX = x1;
    state.cursorY = y1;
}

void MoveCursor(int x, int y) {
    ConsoleState& state = g_console.state;
    Busy();
    if (x < 1 || y < 1) return;
    const int absX = state.windowLeft + x - 1;
    const int absY = state.windowTop + y - 1;
    if (absX > state.windowRight || absY > state.windowBottom) return;
    state.cursorX = absX;
    state.cursorY = absY;
}

void ClearWindow() {
    ConsoleState& state = g_console.state;
    Busy();
    for (int y = state.windowTop; y <= state.windowBottom; ++y) {
        for (int x = state.windowLeft; x <= state.windowRight; ++x) {
            Cell(x, y)[0] = ' ';
            Cell(x, y)[1] = state.attribute;
        }
    }
    state.cursorX = state.windowLeft;
    state.cursorY = state.windowTop;
}

void ClearToEndOfLine() {
    ConsoleState& state = g_console.state;
    Busy();
    for (int x = state.cursorX; x <= state.windowRight; ++x) {
        Cell(x, state.cursorY)[0] = ' ';
        Cell(x, state.cursorY)[1] = state.attribute;
    }
}

void WriteText(std::string_view text) {
    Busy();
    CheckBreak();
    for (char c : text) PutChar(static_cast<std::uint8_t>(c));
}

void WriteChar(char character) {
    Busy();
    CheckBreak();
    PutChar(static_cast<std::uint8_t>(character));
}

void Pause(int milliseconds) {
    Busy();
    if (milliseconds > 0 && g_console.backend.pause != nullptr)
        g_console.backend.pause(milliseconds);
}

bool KeyAvailable() {
    CheckBreak();
    if (g_console.queue.count > 0) {
        g_console.idleStreak = 0;
        return true;
    }
    ++g_console.idleStreak;
    if (g_console.backend.fetchKeys != nullptr)
        g_console.backend.fetchKeys(g_console.idleStreak, false);
    CheckBreak();
    return g_console.queue.count > 0;
}

char ReadConsoleKey() {
    Busy();
    CheckBreak();
    int streak = 0;
    while (g_console.queue.count == 0) {
        if (g_console.backend.fetchKeys == nullptr) EndProgram(exit_status::kInputEnded);
        g_console.backend.fetchKeys(++streak, true);
        CheckBreak();
    }
    return static_cast<char>(PopKey());
}

// --- PC services ----------------------------------------------------------------------------

std::uint16_t EquipmentWord() {
    return g_console.equipment;
}

void SetCursorType(std::uint8_t startLine, std::uint8_t endLine) {
    Busy();
    g_console.state.cursorStartLine = startLine;
    g_console.state.cursorEndLine = endLine;
}

std::uint8_t KeyboardStatusByte() {
    KeyQueue& queue = g_console.queue;
    std::uint8_t status = g_console.insert ? kStatusInsert : 0;
    if (queue.count > 0) status |= queue.keys[queue.head].modifiers & (kStatusCtrl | kStatusAlt);
    return status;
}

std::uint8_t* TextMemory() {
    return g_console.memory.data();
}

const ConsoleState& CurrentConsoleState() {
    return g_console.state;
}
