#include "tarvo-calc/value_format.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "sheet/value_text.h"

namespace {

constexpr std::size_t kShownWidth = 9;  // a longer text loses its last decimals

std::size_t Trimmed(const std::string& text, char* out) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && text[begin] == ' ') ++begin;
    while (end > begin && text[end - 1] == ' ') --end;
    std::memcpy(out, text.data() + begin, end - begin);
    return end - begin;
}

}  // namespace

std::size_t ValueText(Real value, char* out) {
    // The short way works in doubles: their rounding and the sheet's 18-digit step together
    // move the scaled figure by less than 3e-16 of itself, so a figure farther than the margin
    // from a half-thousandth rounds the same way as the sheet rounds it.
    const double magnitude = std::fabs(static_cast<double>(value));
    if (!(magnitude < 1e12)) return Trimmed(FormatValue(value), out);
    const double scaled = magnitude * 1000.0;
    const auto whole = static_cast<std::uint64_t>(scaled);
    const double fraction = scaled - static_cast<double>(whole);
    const double margin = scaled * 5e-16 + 1e-300;
    if (std::fabs(fraction - 0.5) <= margin) return Trimmed(FormatValue(value), out);
    std::uint64_t thousandths = whole + (fraction > 0.5 ? 1 : 0);

    char digits[24];
    char* d = digits + sizeof digits;
    for (int i = 0; i < 3; ++i) {
        *--d = static_cast<char>('0' + thousandths % 10);
        thousandths /= 10;
    }
    *--d = '.';
    do {
        *--d = static_cast<char>('0' + thousandths % 10);
        thousandths /= 10;
    } while (thousandths > 0);
    if (std::signbit(value)) *--d = '-';
    const std::size_t length = std::min<std::size_t>(digits + sizeof digits - d, kShownWidth);
    std::memcpy(out, d, length);
    return length;
}

double ShownNumber(Real value) {
    char text[kValueTextSize + 1];
    const std::size_t length = ValueText(value, text);
    text[length] = '\0';
    return std::strtod(text, nullptr);
}
