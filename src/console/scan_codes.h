// Scan codes of the PC keyboard: what the console hands over after a 0 for an extended key.
// Function keys F1 to F10 run on from F1 (and likewise from each modified F1); F11 and F12
// from F11.
#pragma once

#include <cstdint>

namespace scan {

constexpr std::uint8_t kF1 = 59;
constexpr std::uint8_t kShiftF1 = 84;
constexpr std::uint8_t kCtrlF1 = 94;
constexpr std::uint8_t kAltF1 = 104;
constexpr std::uint8_t kF11 = 133;
constexpr std::uint8_t kShiftF11 = 135;
constexpr std::uint8_t kCtrlF11 = 137;
constexpr std::uint8_t kAltF11 = 139;

// Function key `number` (1 to 12) in the row that starts with `f1` and goes on at `f11`.
constexpr std::uint8_t FunctionKey(int number, std::uint8_t f1 = kF1, std::uint8_t f11 = kF11) {
    return static_cast<std::uint8_t>(number <= 10 ? f1 + number - 1 : f11 + number - 11);
}

// The cursor and editing keys; with Shift they give their plain codes.
constexpr std::uint8_t kHome = 71;
constexpr std::uint8_t kUp = 72;
constexpr std::uint8_t kPgUp = 73;
constexpr std::uint8_t kLeft = 75;
constexpr std::uint8_t kRight = 77;
constexpr std::uint8_t kEnd = 79;
constexpr std::uint8_t kDown = 80;
constexpr std::uint8_t kPgDn = 81;
constexpr std::uint8_t kIns = 82;
constexpr std::uint8_t kDel = 83;

constexpr std::uint8_t kCtrlLeft = 115;
constexpr std::uint8_t kCtrlRight = 116;
constexpr std::uint8_t kCtrlEnd = 117;
constexpr std::uint8_t kCtrlPgDn = 118;
constexpr std::uint8_t kCtrlHome = 119;
constexpr std::uint8_t kCtrlPgUp = 132;
constexpr std::uint8_t kCtrlUp = 141;
constexpr std::uint8_t kCtrlDown = 145;
constexpr std::uint8_t kCtrlIns = 146;
constexpr std::uint8_t kCtrlDel = 147;

constexpr std::uint8_t kAltHome = 151;
constexpr std::uint8_t kAltUp = 152;
constexpr std::uint8_t kAltPgUp = 153;
constexpr std::uint8_t kAltLeft = 155;
constexpr std::uint8_t kAltRight = 157;
constexpr std::uint8_t kAltEnd = 159;
constexpr std::uint8_t kAltDown = 160;
constexpr std::uint8_t kAltPgDn = 161;
constexpr std::uint8_t kAltIns = 162;
constexpr std::uint8_t kAltDel = 163;

// Ctrl+@ (Ctrl+2) gives the character 0, which the PC hands over as an extended key.
constexpr std::uint8_t kCtrlAt = 3;
// Alt with Backspace or Enter gives the key's own scan code.
constexpr std::uint8_t kAltBackspace = 14;
constexpr std::uint8_t kAltEnter = 28;
// Alt with a key of the top row gives codes of their own, running on from Alt+1; 0 for a
// key that is not there.
constexpr char kTopRowKeys[] = "1234567890-=";
constexpr std::uint8_t kAlt1 = 120;
constexpr std::uint8_t AltTopRowKey(char key) {
    for (int i = 0; kTopRowKeys[i] != '\0'; ++i) {
        if (kTopRowKeys[i] == key) return static_cast<std::uint8_t>(kAlt1 + i);
    }
    return 0;
}

// A letter under Alt arrives as 0 and the scan code of its key, A to Z.
constexpr std::uint8_t kLetterKeys[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                          49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
constexpr std::uint8_t LetterKey(char upperCaseLetter) {
    return kLetterKeys[upperCaseLetter - 'A'];
}

}  // namespace scan
