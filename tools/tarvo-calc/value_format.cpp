#include "tarvo-calc/value_format.h"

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
    const Real magnitude = std::fabs(value);
    // Below 10^12 the thousandths fit exactly in the real's mantissa.
    if (!(magnitude < 1e12L)) return Trimmed(FormatValue(value), out);
    const Real scaled = magnitude * 1000.0L;
    const Real whole = std::floor(scaled);
    const Real fraction = scaled - whole;
    // The sheet rounds the 18-digit decimal of the value; that and the scaling above move the
    // figure by far less than this margin, so outside it both round the same way.
    const Real margin = scaled * 1e-16L + 1e-30L;
    if (std::fabs(fraction - 0.5L) <= margin) return Trimmed(FormatValue(value), out);

    std::uint64_t thousandths = static_cast<std::uint64_t>(whole) + (fraction > 0.5L ? 1 : 0);
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + thousandths % 10);
        thousandths /= 10;
    } while (thousandths > 0 || n < 4);
    std::size_t length = 0;
    if (std::signbit(value)) out[length++] = '-';
    while (n > 3) out[length++] = digits[--n];
    out[length++] = '.';
    while (n > 0) out[length++] = digits[--n];
    return length < kShownWidth ? length : kShownWidth;
}

double ShownNumber(Real value) {
    char text[kValueTextSize + 1];
    const std::size_t length = ValueText(value, text);
    text[length] = '\0';
    return std::strtod(text, nullptr);
}
