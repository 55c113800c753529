// Conversions between a row's value and its text.
#pragma once

#include <string>
#include <string_view>

#include "calc/primitives.h"

// The nine-character text of a value: 18 significant digits, rounded half-up in magnitude at
// the third decimal, right-aligned in eight characters plus one blank, cut to nine.
std::string FormatValue(Real value);

// The value of a text: optional leading blanks, sign, digits with at most one point, optional
// exponent below 4999 in magnitude. Any other text gives 0; no error is reported.
Real ParseValue(std::string_view text);
