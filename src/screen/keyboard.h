// The display adapter, the cursor shape and the non-blocking key poll.
#pragma once

#include <cstdint>

constexpr std::int32_t kMonochromeSegment = 0xB000;
constexpr std::int32_t kColourSegment = 0xB800;
constexpr std::uint8_t NoKey = 0;

// Key codes: an ordinary key by its character, an extended key by its scan code.
constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kEsc = 27;
constexpr std::uint8_t kF1 = 59;
constexpr std::uint8_t kHome = 71;
constexpr std::uint8_t kUp = 72;
constexpr std::uint8_t kPgUp = 73;
constexpr std::uint8_t kLeft = 75;
constexpr std::uint8_t kRight = 77;
constexpr std::uint8_t kEnd = 79;
constexpr std::uint8_t kDown = 80;
constexpr std::uint8_t kPgDn = 81;
constexpr std::uint8_t kDel = 83;
constexpr std::uint8_t kCtrlEnd = 117;
constexpr std::uint8_t kCtrlHome = 119;

// Modes of SetCursorShape.
constexpr std::uint8_t kCursorUnderline = 0;
constexpr std::uint8_t kCursorBlock = 1;
constexpr std::uint8_t kCursorHidden = 2;

struct KeyboardFlags {
    bool Insert = false;
    bool Alt = false;
    bool Ctrl = false;
};

// Module state, all zero at start.
struct DisplayState {
    std::int32_t VideoSegment = 0;
    std::uint8_t CurrentCursorMode = 0;  // 0 underline, 1 block, 2 hidden
    bool ExtendedKey = false;
    KeyboardFlags keyboardFlags;
};
extern DisplayState g_display;

void DetectDisplay();
void SetCursorShape(std::uint8_t mode);
std::uint8_t PollKey();  // NoKey when nothing waits; scan code with ExtendedKey for extended keys
