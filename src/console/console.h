// The PC text console: 80 x 25 cells of code-page-437 character and attribute, a current
// and a normal attribute, a window and a cursor, plus the PC services the program reads
// directly (equipment word, cursor type, keyboard status byte, text screen memory).
//
// Positions handed to MoveCursor are relative to the window, 1-based; SetWindow takes
// absolute screen coordinates. A backend (terminal, browser or headless) shows the text memory and
// supplies keys; the program only ever talks to the operations below.
#pragma once

#include <cstdint>
#include <string_view>

constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 25;
// A cell in the text memory: its character, then its attribute.
constexpr int kCellBytes = 2;
constexpr int kTextRowBytes = kScreenColumns * kCellBytes;     // 160
constexpr int kTextMemoryBytes = kScreenRows * kTextRowBytes;  // 4000

// Where the cell at column x, row y (from 1) lies in the text memory: its character at this
// offset, its attribute in the byte after.
constexpr int TextMemoryOffset(int x, int y) {
    return (y - 1) * kTextRowBytes + (x - 1) * kCellBytes;
}

// --- console operations -------------------------------------------------------------------
void SetTextColour(int colour);      // foreground := colour & 0x0F; blink := colour > 15
void SetTextBackground(int colour);  // background := colour & 7
void RestoreNormalColours();         // current attribute := attribute found at start-up
void SetWindow(int x1, int y1, int x2, int y2);  // ignored when invalid; cursor to top-left
void MoveCursor(int x, int y);                   // window-relative; ignored outside it
void ClearWindow();                              // blanks in the current attribute
void ClearToEndOfLine();                         // blanks to the window's right edge
void WriteText(std::string_view text);           // wraps at the right edge, scrolls at the bottom
void WriteChar(char character);
void Pause(int milliseconds);
bool KeyAvailable();    // never waits for a key (a terminal may doze while the program idles)
char ReadConsoleKey();  // 0 then the scan code for an extended key

// --- PC services ----------------------------------------------------------------------------
std::uint16_t EquipmentWord();  // bits 4-5 both set: 80 x 25 monochrome adapter
void SetCursorType(std::uint8_t startLine, std::uint8_t endLine);  // bit 5 of start: hidden
std::uint8_t KeyboardStatusByte();  // 0x80 insert, 0x08 Alt, 0x04 Ctrl
std::uint8_t* TextMemory();         // the 4000 bytes of the text screen

// The equipment word's video bits (4 and 5): both set for the 80 x 25 monochrome adapter,
// bit 5 alone for the 80 x 25 colour one.
constexpr std::uint16_t kEquipmentVideoBits = 0x0030;
constexpr std::uint16_t kEquipmentColour = 0x0020;
constexpr std::uint16_t kEquipmentMonochrome = 0x0030;

// The cursor type's scan lines: bit 5 of the start line switches the cursor off. A character
// cell has 8 scan lines on the colour adapter and 14 on the monochrome one; the underline
// cursor is its last two.
constexpr std::uint8_t kCursorOffBit = 0x20;
constexpr int kColourCellLines = 8;
constexpr int kMonochromeCellLines = 14;
struct CursorLines {
    std::uint8_t start;
    std::uint8_t end;
};
constexpr CursorLines kColourUnderline{kColourCellLines - 2, kColourCellLines - 1};
constexpr CursorLines kMonochromeUnderline{kMonochromeCellLines - 2, kMonochromeCellLines - 1};

// Keyboard status bits.
constexpr std::uint8_t kStatusInsert = 0x80;
constexpr std::uint8_t kStatusAlt = 0x08;
constexpr std::uint8_t kStatusCtrl = 0x04;

// Observed console state, for backends and tests.
struct ConsoleState {
    std::uint8_t attribute;                                // current text attribute
    std::uint8_t normalAttribute;                          // attribute at start-up, blink cleared
    int windowLeft, windowTop, windowRight, windowBottom;  // absolute, inclusive
    int cursorX, cursorY;                                  // absolute, 1-based
    std::uint8_t cursorStartLine, cursorEndLine;
};
const ConsoleState& CurrentConsoleState();

// Bit 5 of the cursor's start line switches the cursor off.
inline bool CursorShown(const ConsoleState& state) {
    return (state.cursorStartLine & kCursorOffBit) == 0;
}
