// The sheet's value text without its blanks, fast enough for batches.
#pragma once

#include <cstddef>
#include <string_view>

#include "calc/primitives.h"

// Room for any text ValueText writes (it may write past the length it returns).
inline constexpr std::size_t kValueTextSize = 24;

// Writes the value as the sheet shows it (FormatValue's nine characters with the blanks
// trimmed) into `out` and returns its length. Values far from a rounding boundary take a short
// way; the others are handed to FormatValue itself.
std::size_t ValueText(Real value, char* out);

// The same as a number for JSON: the shown figure, not the full value.
double ShownNumber(Real value);
