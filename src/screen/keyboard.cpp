#include "screen/keyboard.h"

#include "console/console.h"

ScreenKeyboardState g_screenKeyboard;

void ResetScreenKeyboard() {
    g_screenKeyboard = ScreenKeyboardState{};
}

void DetectDisplay() {
    // Equipment bits 4-5 both set: the initial video mode is 80 x 25 monochrome.
    g_screenKeyboard.videoSegment =
        (EquipmentWord() & 0x30) == 0x30 ? kMonochromeSegment : kColourSegment;
}

void SetCursorShape(std::uint8_t mode) {
    g_screenKeyboard.currentCursorMode = mode;
    const bool monochrome = g_screenKeyboard.videoSegment == kMonochromeSegment;
    switch (mode) {
        case 0:
            if (monochrome) {
                SetCursorType(12, 13);
            } else {
                SetCursorType(6, 7);
            }
            break;
        case 1:
            SetCursorType(1, monochrome ? 13 : 7);
            break;
        case 2:
            SetCursorType(32, 32);  // bit 5 of the start line switches the cursor off
            break;
        default:
            break;  // no such shape; the cursor is left as it is
    }
}

std::uint8_t PollKey() {
    g_screenKeyboard.extendedKey = false;
    if (!KeyAvailable()) return NoKey;

    const std::uint8_t status = KeyboardStatusByte();
    g_screenKeyboard.keyboardFlags.insert = (status & kStatusInsert) != 0;
    g_screenKeyboard.keyboardFlags.alt = (status & kStatusAlt) != 0;
    g_screenKeyboard.keyboardFlags.ctrl = (status & kStatusCtrl) != 0;

    // A visible cursor follows the insert state on every key.
    if (g_screenKeyboard.currentCursorMode != 2)
        SetCursorShape(g_screenKeyboard.keyboardFlags.insert ? 1 : 0);
    if (g_screenKeyboard.keyboardFlags.ctrl || g_screenKeyboard.keyboardFlags.alt)
        g_screenKeyboard.extendedKey = true;

    std::uint8_t key = static_cast<std::uint8_t>(ReadConsoleKey());
    if (key == 0) {
        // An extended key: its scan code is already waiting behind the 0.
        key = static_cast<std::uint8_t>(ReadConsoleKey());
        g_screenKeyboard.extendedKey = true;
    }
    return key;
}
