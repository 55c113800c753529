// The console without a terminal: a test queues keys and reads the screen back as text.
#include "console/headless/headless.h"

#include <cstdio>

#include "charset/cp437.h"
#include "console/backend.h"
#include "console/console.h"
#include "console/scan_codes.h"

namespace headless {
namespace {

// How many empty key checks in a row count as "the script has run out of keys".
constexpr int kEmptyChecksBeforeExhausted = 1000;

// Everything the headless backend holds.
struct HeadlessState {
    // Pause adds to this total instead of sleeping, so a test can read the sum back through
    // TotalPausedMilliseconds.
    int pausedMilliseconds = 0;
    int emptyChecks = 0;  // in a row, with no key read in between
    // KeysReadSoFar as seen at the previous fetch. A different value means a key was read since
    // then, which restarts the empty streak.
    std::uint64_t keysReadAtLastCheck = 0;
};
HeadlessState g_headless;

void HeadlessPause(int milliseconds) {
    g_headless.pausedMilliseconds += milliseconds;
}

// The console asks this for more keys, but headless has none beyond the queue. It returns so the
// caller can look again, or throws InputExhausted when the caller must wait or after 1000 empty
// checks with no key read. The streak is zeroed before the throw so a later script starts counting
// afresh.
void HeadlessFetchKeys(int /*idleStreak*/, bool mustWait) {
    if (KeysReadSoFar() != g_headless.keysReadAtLastCheck) {
        g_headless.keysReadAtLastCheck = KeysReadSoFar();
        g_headless.emptyChecks = 0;
    }
    if (mustWait || ++g_headless.emptyChecks >= kEmptyChecksBeforeExhausted) {
        g_headless.emptyChecks = 0;
        throw InputExhausted{};
    }
}

// Throwing instead of ending the process lets the test catch ProgramExit and check its status.
void HeadlessEnd(int status) {
    throw ProgramExit{status};
}

}  // namespace

void Reset(bool monochrome) {
    InstallConsoleBackend({HeadlessPause, HeadlessFetchKeys, HeadlessEnd});
    ResetConsole(monochrome ? DisplayAdapter::Monochrome : DisplayAdapter::Colour);
    // The pause total and empty streak are cleared along with the console and the key queue.
    g_headless = HeadlessState{};
}

void PressKey(std::uint8_t character, std::uint8_t modifiers) {
    QueueKey(character, modifiers);
}
void PressExtended(std::uint8_t scanCode, std::uint8_t modifiers) {
    QueueExtendedKey(scanCode, modifiers);
}
void TypeText(std::string_view cp437) {
    for (char c : cp437) QueueKey(static_cast<std::uint8_t>(c), 0);
}
void PressInsert() {
    QueueExtendedKey(scan::kIns, 0);
}
void PressCtrlBreak() {
    QueueCtrlBreak();
}
void SetInsertState(bool on) {
    ::SetInsertState(on);
}
bool QueueEmpty() {
    return KeyQueueEmpty();
}

std::array<std::string, kScreenRows> ScreenLines() {
    std::array<std::string, kScreenRows> lines;
    const std::uint8_t* memory = TextMemory();
    for (int row = 0; row < kScreenRows; ++row) {
        for (int column = 0; column < kScreenColumns; ++column) {
            // TextMemoryOffset counts from 1, hence the +1s. Each byte goes through code page 437
            // to UTF-8, so a line holds 80 glyphs but may hold more than 80 bytes.
            AppendUtf8(lines[row], Cp437ToUnicode(memory[TextMemoryOffset(column + 1, row + 1)]));
        }
    }
    return lines;
}

std::array<std::string, kScreenRows> AttributeLines() {
    std::array<std::string, kScreenRows> lines;
    const std::uint8_t* memory = TextMemory();
    for (int row = 0; row < kScreenRows; ++row) {
        for (int column = 0; column < kScreenColumns; ++column) {
            // Two hex digits plus the terminating NUL that snprintf writes.
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02X",
                          memory[TextMemoryOffset(column + 1, row + 1) + 1]);
            lines[row] += hex;
        }
    }
    return lines;
}

std::string ScreenDump() {
    std::string dump;
    for (const std::string& line : ScreenLines()) dump += line + "\n";
    dump += "\n";
    for (const std::string& line : AttributeLines()) dump += line + "\n";
    const ConsoleState& state = CurrentConsoleState();
    // A cursor at column 5, row 3 with the colour underline prints as "cursor 5,3 6-7".
    dump += "cursor " + std::to_string(state.cursorX) + "," + std::to_string(state.cursorY) + " " +
            std::to_string(state.cursorStartLine) + "-" + std::to_string(state.cursorEndLine) +
            "\n";
    return dump;
}

int TotalPausedMilliseconds() {
    return g_headless.pausedMilliseconds;
}

}  // namespace headless
