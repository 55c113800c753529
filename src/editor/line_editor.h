// The editor of one text field in a window of fixed width.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// A set of the 256 character codes: code c is a member when bit (c mod 8) of byte (c div 8)
// is set.
struct CharSet {
    std::array<std::uint8_t, 32> bytes{};
};

// Edits `fieldText` in place on the screen line `row`, in a window of `width` columns from
// `column`, until a key of `terminators` arrives; that key is left in `key` (which is also
// written with every poll). An empty `allowed` set stands for the codes 32 to 125.
void EditLine(std::string& fieldText, std::int16_t maxLength, std::int16_t width,
              std::int16_t column, std::uint16_t row, int foreColour, int backColour,
              bool upperCase, std::uint8_t startPosition, CharSet allowed, CharSet terminators,
              std::uint8_t& key);
