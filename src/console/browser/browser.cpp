// The console in a web page. The program runs in WebAssembly and is suspended (ASYNCIFY)
// whenever it waits: for a key, or in a pause. The page calls the functions exported below
// to hand keys in and to paint the frame.
#include "console/browser/browser.h"

#include <emscripten.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "charset/cp437.h"
#include "charset/utf8.h"
#include "console/backend.h"
#include "console/browser/cp437_font.h"
#include "console/browser/vga_frame.h"
#include "console/console.h"
#include "console/key_decoder.h"

namespace {

// The page's side (web/page.js, as Module.page).
EM_JS(int, PageWantsMonochrome, (), { return Module.page.monochrome ? 1 : 0; });
EM_ASYNC_JS(void, WaitForKeyOnPage, (), { await Module.page.waitForKey(); });
EM_ASYNC_JS(void, PauseOnPage, (int milliseconds), { await Module.page.pause(milliseconds); });
// Shows that the program has ended; the promise never settles, so the program stays
// suspended for good and the page offers a fresh start.
EM_ASYNC_JS(void, EndOnPage, (int status), { await Module.page.end(status); });

constexpr int kKeyBufferSize = 64;
constexpr int kCursorValues = 10;

// Everything the browser backend holds, and what the page reads through the pointers handed
// out below.
struct BrowserState {
    // Key input as the bytes a terminal would send for it (UTF-8 text, control codes, escape
    // sequences): the page writes them here and the terminal's decoder turns them into PC keys.
    char keyBuffer[kKeyBufferSize];
    VgaFrame frame;
    PaintedCells painted;
    std::string screenText;
    int cursor[kCursorValues];
};
BrowserState g_browser;

bool MonochromeAdapter() {
    return (EquipmentWord() & kEquipmentVideoBits) == kEquipmentMonochrome;
}

void BrowserPause(int milliseconds) {
    PauseOnPage(milliseconds);
}

// The first empty check of a streak returns at once (a poll between two pieces of work);
// from the second on the program is idle and sleeps until the page has a key.
void BrowserFetchKeys(int idleStreak, bool mustWait) {
    if (idleStreak >= 2 || mustWait) WaitForKeyOnPage();
}

[[noreturn]] void BrowserEnd(int status) {
    for (;;) EndOnPage(status);
}

}  // namespace

int RunInBrowser(int (*program)()) {
    const bool monochrome = PageWantsMonochrome() != 0;
    ResetConsole(monochrome ? DisplayAdapter::Monochrome : DisplayAdapter::Colour);
    InstallConsoleBackend({BrowserPause, BrowserFetchKeys, BrowserEnd});
    BrowserEnd(program());
}

// --- what the page calls --------------------------------------------------------------------

extern "C" {

EMSCRIPTEN_KEEPALIVE char* tarvo_key_buffer() {
    return g_browser.keyBuffer;
}

// Decodes the first `length` bytes of the key buffer into keys for the program.
EMSCRIPTEN_KEEPALIVE void tarvo_take_keys(int length) {
    const bool fits = length > 0 && length <= kKeyBufferSize;
    std::string_view bytes(g_browser.keyBuffer, fits ? static_cast<std::size_t>(length) : 0);
    while (!bytes.empty()) {
        const DecodeStep step = DecodeKey(bytes, true);
        bytes.remove_prefix(step.consumed == 0 ? bytes.size() : step.consumed);
        if (!step.hasKey) continue;
        switch (step.key.kind) {
            case DecodedKey::Kind::Character:
                QueueKey(step.key.code, step.key.modifiers);
                break;
            case DecodedKey::Kind::Extended:
                QueueExtendedKey(step.key.code, step.key.modifiers);
                break;
            case DecodedKey::Kind::CtrlBreak:
                QueueCtrlBreak();
                break;
            case DecodedKey::Kind::Suspend:
                break;  // a page has no job to stop
        }
    }
}

// Paints the cells changed since the last call into the frame; returns the painted cells as
// left, top, right, bottom (0-based, inclusive; right < left when none) and whether any
// character changed.
EMSCRIPTEN_KEEPALIVE const PaintedCells* tarvo_paint() {
    g_browser.painted = PaintChangedCells(g_browser.frame, TextMemory(), kCp437Font);
    return &g_browser.painted;
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* tarvo_frame_pixels() {
    return g_browser.frame.pixels.data();
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* tarvo_text_memory() {
    return TextMemory();
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* tarvo_font() {
    return kCp437Font[0].data();
}

// The cursor: column and row (1-based), the scan lines the BIOS was given, and as drawn:
// visible, first and last pixel row, and its colour (the foreground of its cell).
EMSCRIPTEN_KEEPALIVE const int* tarvo_cursor() {
    const ConsoleState& state = CurrentConsoleState();
    const CursorRows rows =
        VgaCursorRows(state.cursorStartLine, state.cursorEndLine, MonochromeAdapter());
    const std::uint8_t attribute = TextMemory()[TextMemoryOffset(state.cursorX, state.cursorY) + 1];
    const Rgb& colour = kVgaPalette[attribute & 0x0F];
    const int values[kCursorValues] = {state.cursorX,       state.cursorY, state.cursorStartLine,
                                       state.cursorEndLine, rows.visible,  rows.first,
                                       rows.last,           colour.red,    colour.green,
                                       colour.blue};
    for (int i = 0; i < kCursorValues; ++i) g_browser.cursor[i] = values[i];
    return g_browser.cursor;
}

// The screen as 25 lines of UTF-8 text, joined by line breaks.
EMSCRIPTEN_KEEPALIVE const char* tarvo_screen_text() {
    g_browser.screenText.clear();
    const std::uint8_t* memory = TextMemory();
    for (int row = 0; row < kScreenRows; ++row) {
        if (row > 0) g_browser.screenText += '\n';
        for (int column = 0; column < kScreenColumns; ++column) {
            AppendUtf8(g_browser.screenText,
                       Cp437ToUnicode(memory[TextMemoryOffset(column + 1, row + 1)]));
        }
    }
    return g_browser.screenText.c_str();
}

}  // extern "C"
