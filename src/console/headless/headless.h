// A console without a terminal, driven by a test: keys go in, the screen comes out as text.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.h"

namespace headless {

// Thrown where the terminal backend would end the process (Ctrl-Break, end of input), and
// when the program waits for a key after the queued keys are used up, so a test that feeds
// a key script gets control back.
struct ProgramExit {
    int status;
};
struct InputExhausted {};

// A fresh console: every cell a blank in light grey on black (attribute 07h), window the
// whole screen, cursor at (1, 1), insert state off, no keys queued. `monochrome` makes the
// equipment word report an 80 x 25 monochrome adapter.
void Reset(bool monochrome = false);

// Key input. Modifiers are keyboard status bits (kStatusCtrl, kStatusAlt) that the keyboard
// status byte shows while this key is the next to be read.
void PressKey(std::uint8_t character, std::uint8_t modifiers = 0);      // an ordinary key
void PressExtended(std::uint8_t scanCode, std::uint8_t modifiers = 0);  // 0 then scan code
void TypeText(std::string_view cp437);                                  // one ordinary key per byte
void PressInsert();     // toggles the insert state, queues 0 and the Ins scan code
void PressCtrlBreak();  // the program ends at its next key read or write
void SetInsertState(bool on);
bool QueueEmpty();

// Screen output.
std::array<std::string, kScreenRows> ScreenLines();  // each line 80 glyphs, UTF-8
// Each line 80 attributes, two hex digits each.
std::array<std::string, kScreenRows> AttributeLines();
// ScreenLines, a blank line, AttributeLines, and the cursor as "cursor X,Y start-end":
// the text the golden screen files of the tests are made from.
std::string ScreenDump();
int TotalPausedMilliseconds();  // Pause does not sleep here; it only counts

}  // namespace headless
