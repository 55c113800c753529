#include "sheet/value_text.h"

#include <locale.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>

namespace {

constexpr int kSignificantDigits = 18;
constexpr int kDecimals = 3;
constexpr std::size_t kFieldWidth = 8;
constexpr std::size_t kTextWidth = 9;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The magnitude of a finite value in thousandths, as decimal digits: first reduced to 18
// significant digits, then rounded half-up at the third decimal. Everything happens on the
// digit string so that no binary scaling disturbs the rounding.
std::string Thousandths(Real magnitude) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*Le", kSignificantDigits - 1, magnitude);
    // buffer is "d.ddddddddddddddddde[+-]x"
    std::string digits;
    const char* p = buffer;
    for (; *p != 'e'; ++p) {
        if (IsDigit(*p)) digits += *p;
    }
    const int exponent = std::atoi(p + 1);

    // Digit i stands for 10^(exponent - i); the last one kept stands for 10^-3.
    const int kept = exponent + kDecimals + 1;
    std::string result;
    bool roundUp = false;
    if (kept <= 0) {
        roundUp = kept == 0 && digits[0] >= '5';
    } else if (kept >= kSignificantDigits) {
        result = digits + std::string(kept - kSignificantDigits, '0');
    } else {
        result = digits.substr(0, kept);
        roundUp = digits[kept] >= '5';
    }
    if (result.empty()) result.push_back('0');
    if (roundUp) {
        std::size_t i = result.size();
        while (i > 0 && result[i - 1] == '9') result[--i] = '0';
        if (i == 0) {
            result.insert(result.begin(), '1');
        } else {
            ++result[i - 1];
        }
    }
    return result;
}

// The "C" locale, whatever locale the program runs in: the decimal point is always a point.
locale_t ClassicLocale() {
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return classic;
}

// True when `text` is, in full: [sign] mantissa [exponent], with a mantissa of digits holding
// at most one point and at least one digit or the point, and an exponent of E or e, an
// optional sign and one or more digits whose value is below 4999.
bool IsNumberText(std::string_view text, bool& hasDigit) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    bool point = false;
    hasDigit = false;
    for (; i < text.size(); ++i) {
        if (IsDigit(text[i])) {
            hasDigit = true;
        } else if (text[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!hasDigit && !point) return false;
    if (i == text.size()) return true;
    if (text[i] != 'E' && text[i] != 'e') return false;
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (i == text.size()) return false;
    // Leading zeros count for nothing: the bound is on the exponent's value.
    constexpr long kExponentLimit = 4999;
    long magnitude = 0;
    for (; i < text.size(); ++i) {
        if (!IsDigit(text[i])) return false;
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude >= kExponentLimit) magnitude = kExponentLimit;  // saturate, keep scanning
    }
    return magnitude < kExponentLimit;
}

}  // namespace

std::string FormatValue(Real value) {
    std::string text;
    if (std::isfinite(value)) {
        std::string digits = Thousandths(std::fabs(value));
        if (digits.size() < kDecimals + 1) {
            digits.insert(0, kDecimals + 1 - digits.size(), '0');
        }
        digits.insert(digits.size() - kDecimals, 1, '.');
        // The sign follows the value, not the rounded figure: -0 and -0.0004 show "-0.000".
        text = std::signbit(value) ? "-" + digits : digits;
    } else {
        // Never reached by values that pass the entry limits; shown rather than hidden.
        text = std::isnan(value) ? "nan" : (std::signbit(value) ? "-inf" : "inf");
    }
    if (text.size() < kFieldWidth) text.insert(0, kFieldWidth - text.size(), ' ');
    text += ' ';
    if (text.size() > kTextWidth) text.resize(kTextWidth);
    return text;
}

Real ParseValue(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && text[start] == ' ') ++start;
    const std::string_view number = text.substr(start);
    bool hasDigit = false;
    if (!IsNumberText(number, hasDigit)) return 0.0L;
    if (!hasDigit) {
        // A lone point (with or without sign) is a zero mantissa; the C library does not take it.
        return number[0] == '-' ? -0.0L : 0.0L;
    }
    const std::string terminated(number);
    const Real value = strtold_l(terminated.c_str(), nullptr, ClassicLocale());
    // Beyond the range of the format counts as not a number. A result that underflows to a
    // subnormal or to zero is kept: it is the nearest value, not an error.
    if (std::isinf(value)) return 0.0L;
    return value;
}
