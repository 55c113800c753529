// The display adapter, the cursor shape and the non-blocking key poll.
#pragma once

#include <cstdint>

constexpr std::int32_t kMonochromeSegment = 0xB000;
constexpr std::int32_t kColourSegment = 0xB800;
constexpr std::uint8_t NoKey = 0;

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
