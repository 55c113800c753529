#include "tests/differential/session_generator.h"

#include <array>
#include <string_view>

namespace {

std::uint64_t Mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
}

// SplitMix64: a whole stream from the session's number alone. The number is mixed first:
// started at n * step, the streams of neighbouring sessions would be shifts of one another.
class Random {
  public:
    explicit Random(std::uint64_t seed) : state_(Mix(seed + 0x2545f4914f6cdd1du)) {}
    std::uint64_t Next() { return Mix(state_ += 0x9e3779b97f4a7c15u); }
    // 0 .. n-1
    std::uint64_t Below(std::uint64_t n) { return Next() % n; }
    bool OneIn(std::uint64_t n) { return Below(n) == 0; }

  private:
    std::uint64_t state_;
};

// Texts at and around the limits, the shapes of the number grammar, and the odd ones the
// line editor lets through (its characters are + - . 0-9 E e).
constexpr std::array<std::string_view, 64> kSpecialTexts{
    "",
    ".",
    "-",
    "+",
    "-.",
    "5.",
    ".5",
    "1E3",
    "1e3",
    "-0.5",
    "-0",
    "-0.0",
    "1..2",
    "1e",
    "1e+",
    "e5",
    "--1",
    "+-1",
    "1-",
    "1e3.5",
    "0.7",
    "1.3",
    "0.69",
    "1.31",
    "1",
    "5000",
    "0.5",
    "5001",
    "500",
    "501",
    "-20",
    "-21",
    "100",
    "100.5",
    "99.5",
    "98.61",
    "33.3",
    "33.4",
    "66.7",
    "0",
    "0.69999999999999999997",
    "1.30000000000000000001",
    "5000.00000000000000001",
    "0.99999999999999999999",
    "-20.000000000000000001",
    "500.0000000000000000001",
    "1e4998",
    "1e-4998",
    "1e4931",
    "1.2e4932",
    "-1.2e4932",
    "3.6e-4951",
    "1e-4940",
    "0.0005",
    "0.0004",
    "9.15",
    "38693.537",
    "130.303",
    "0.980",
    "60",
    "97",
    "12345.678",
    "E",
    "0000000000000000000000000000.1000000000000000000000000001e1",
};

// A positive decimal of `integerDigits` digits before the point (no leading zero) and
// `decimals` after it.
std::string Decimal(Random& random, int integerDigits, int decimals) {
    std::string text;
    for (int i = 0; i < integerDigits; ++i) {
        text += static_cast<char>(
            '0' + (i == 0 && integerDigits > 1 ? 1 + random.Below(9) : random.Below(10)));
    }
    if (integerDigits == 0) text = "0";
    if (decimals > 0) {
        text += '.';
        for (int i = 0; i < decimals; ++i) text += static_cast<char>('0' + random.Below(10));
    }
    return text;
}

// A value in the row's usual range, sometimes a little beyond it.
std::string Plausible(Random& random, int row) {
    const int decimals = static_cast<int>(random.Below(8));
    switch (row) {
        case 1: {  // 0.6 .. 1.4
            std::string text = random.OneIn(6) ? "1" : "0";
            text += '.';
            text +=
                static_cast<char>('0' + (text[0] == '1' ? random.Below(5) : 6 + random.Below(4)));
            for (int i = 0; i < decimals; ++i) text += static_cast<char>('0' + random.Below(10));
            return text;
        }
        case 2:
        case 3:
        case 4:
        case 9:  // 1 to 4 integer digits: roughly even in the logarithm
            return Decimal(random, 1 + static_cast<int>(random.Below(row == 4 ? 3 : 4)), decimals);
        case 5:
        case 6:
        case 7:
            if (random.OneIn(3)) return Decimal(random, 2, decimals);
            return Decimal(random, static_cast<int>(random.Below(2)), decimals);
        case 8: {
            std::string text = Decimal(random, 1 + static_cast<int>(random.Below(3)), decimals);
            if (random.OneIn(6))
                text = "-" + Decimal(random, 1 + static_cast<int>(random.Below(2)), decimals);
            return text;
        }
    }
    return "0";
}

// The same number written another way: an exponent, a sign, leading blanks or zeros.
std::string Rewritten(Random& random, std::string text) {
    switch (random.Below(8)) {
        case 0: {  // move the point into an exponent
            const auto point = text.find('.');
            std::string digits = text;
            int exponent = 0;
            if (point != std::string::npos) {
                digits.erase(point, 1);
                exponent = -static_cast<int>(text.size() - point - 1);
            }
            return digits + (random.OneIn(2) ? "e" : "E") + std::to_string(exponent);
        }
        case 1:
            return " " + text;
        case 2:
            return text[0] == '-' ? text : "+" + text;
        case 3:
            return "00" + text;
        default:
            return text;
    }
}

std::string TextFor(Random& random, int row) {
    if (random.OneIn(12)) return std::string(kSpecialTexts[random.Below(kSpecialTexts.size())]);
    std::string text = Plausible(random, row);
    if (random.OneIn(10)) {  // a long figure (each draw its own statement: fixed order)
        const int integerDigits = static_cast<int>(random.Below(5));
        const int decimals = 18 + static_cast<int>(random.Below(8));
        text = Decimal(random, integerDigits, decimals);
    }
    if (random.OneIn(20) && text[0] != '-') text = "-" + text;
    return Rewritten(random, text);
}

}  // namespace

std::vector<GeneratedEntry> GenerateSession(std::uint64_t n) {
    Random random(n);
    std::vector<GeneratedEntry> entries;
    const int count = 1 + static_cast<int>(random.Below(8));
    int row = 1 + static_cast<int>(random.Below(9));
    for (int i = 0; i < count; ++i) {
        if (!entries.empty() && !random.OneIn(3)) row = 1 + static_cast<int>(random.Below(9));
        entries.push_back({row, TextFor(random, row)});
    }
    return entries;
}
