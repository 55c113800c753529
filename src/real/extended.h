// The x87 80-bit extended real in software: a 64-bit significand with its explicit leading
// bit, a 15-bit exponent and a sign, stored bit for bit as the x87 unit stores it. Every
// operation is computed exactly and rounded once to 64 bits, to nearest with ties to even, as
// the x87 unit does with its precision set to 64 bits (subnormals and overflow included). The
// logarithm and the exponential follow the C library's x87 routines step by step, each step
// rounded correctly. For targets without the hardware format, where long double is another
// type; natively, for the logarithm's hard cases and the tests.
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

#include "real/x87_format.h"

class Extended {
  public:
    constexpr Extended() = default;
    constexpr Extended(const Extended&) = default;
    constexpr Extended& operator=(const Extended&) = default;
    // Read back from a volatile object, as the hardware type can be.
    Extended(const volatile Extended& other)
        : significand_(other.significand_), signAndExponent_(other.signAndExponent_) {}

    // Exact for every int and double; a long double of another format (a literal) is rounded
    // to the nearest value, ties to even.
    constexpr Extended(int value) : Extended(FromInteger(value)) {}
    constexpr Extended(double value) : Extended(FromDouble(value)) {}
    constexpr Extended(long double value) : Extended(FromLongDouble(value)) {}

    static constexpr Extended FromBits(std::uint64_t significand, std::uint16_t signAndExponent) {
        Extended x;
        x.significand_ = significand;
        x.signAndExponent_ = signAndExponent;
        return x;
    }
    constexpr std::uint64_t Significand() const { return significand_; }
    constexpr std::uint16_t SignAndExponent() const { return signAndExponent_; }

    constexpr bool IsNegative() const { return x87_format::SignOf(signAndExponent_); }
    constexpr int BiasedExponent() const { return x87_format::ExponentOf(signAndExponent_); }
    constexpr bool IsNan() const {
        return BiasedExponent() == x87_format::kSpecialExponent && (significand_ << 1) != 0;
    }
    constexpr bool IsInfinite() const {
        return BiasedExponent() == x87_format::kSpecialExponent && (significand_ << 1) == 0;
    }
    constexpr bool IsZero() const { return BiasedExponent() == 0 && significand_ == 0; }

    friend Extended operator+(Extended a, Extended b);
    friend Extended operator-(Extended a, Extended b);
    friend Extended operator*(Extended a, Extended b);
    friend Extended operator/(Extended a, Extended b);
    friend constexpr Extended operator-(Extended a) {
        return FromBits(a.significand_,
                        static_cast<std::uint16_t>(a.signAndExponent_ ^ x87_format::kSignBit));
    }
    Extended& operator+=(Extended b) { return *this = *this + b; }
    Extended& operator-=(Extended b) { return *this = *this - b; }
    Extended& operator*=(Extended b) { return *this = *this * b; }
    Extended& operator/=(Extended b) { return *this = *this / b; }

    // IEEE comparisons: a NaN is unordered, and -0 equals +0.
    friend bool operator==(Extended a, Extended b);
    friend bool operator<(Extended a, Extended b);
    friend bool operator<=(Extended a, Extended b);
    friend bool operator>(Extended a, Extended b) { return b < a; }
    friend bool operator>=(Extended a, Extended b) { return b <= a; }

    // The names of <cmath>, found by argument-dependent lookup.
    friend constexpr Extended fabs(Extended a) {
        return FromBits(a.significand_,
                        static_cast<std::uint16_t>(a.signAndExponent_ & x87_format::kExponentMask));
    }
    friend constexpr bool signbit(Extended a) { return a.IsNegative(); }
    friend constexpr bool isnan(Extended a) { return a.IsNan(); }
    friend constexpr bool isinf(Extended a) { return a.IsInfinite(); }
    friend constexpr bool isfinite(Extended a) {
        return a.BiasedExponent() != x87_format::kSpecialExponent;
    }
    friend Extended fmin(Extended a, Extended b) { return b < a || a.IsNan() ? b : a; }
    friend Extended fmax(Extended a, Extended b) { return a < b || a.IsNan() ? b : a; }
    // The C library's x87 logl and expl, each of their steps rounded correctly.
    friend Extended log(Extended x);
    friend Extended exp(Extended x);

    // Rounding to an integer, ties to even (frndint).
    friend Extended RoundToInteger(Extended x);
    // x * 2^n, exact unless the result leaves the normal range (fscale).
    friend Extended Scale(Extended x, int n);

  private:
    static constexpr Extended FromInteger(long long value) {
        if (value == 0) return Extended{};
        const bool negative = value < 0;
        std::uint64_t magnitude =
            negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
        const int shift = std::countl_zero(magnitude);
        return FromBits(magnitude << shift,
                        x87_format::PackSignAndExponent(negative, x87_format::kBias + 63 - shift));
    }

    static constexpr Extended FromDouble(double value) {
        const auto bits = __builtin_bit_cast(std::uint64_t, value);
        using namespace x87_format;
        const bool negative = (bits >> 63) != 0;
        const int exponent = static_cast<int>((bits >> 52) & 0x7ff);
        std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
        if (exponent == 0x7ff) {
            return FromBits(kLeadingBit | (fraction << 11),
                            PackSignAndExponent(negative, kSpecialExponent));
        }
        if (exponent == 0) {
            if (fraction == 0) return FromBits(0, PackSignAndExponent(negative, 0));
            const int shift = std::countl_zero(fraction);
            return FromBits(fraction << shift,
                            PackSignAndExponent(negative, kBias - 1022 + 11 - shift));
        }
        return FromBits(kLeadingBit | (fraction << 11),
                        PackSignAndExponent(negative, exponent - 1023 + kBias));
    }

    // The sign of a long double, zeros included, as the compiler can work it out: copysign
    // is a constant expression for GCC and clang alike, signbit is not for clang.
    static constexpr bool HasSignBit(long double value) {
        return __builtin_copysignl(1.0L, value) < 0;
    }

    // Works on the value with the long double's own arithmetic, which is exact here: halving
    // and doubling, and the difference of a number and its integer part.
    static constexpr Extended FromLongDouble(long double value) {
        using namespace x87_format;
        const bool negative = HasSignBit(value);
        if (__builtin_isnan(value)) {
            return FromBits(kLeadingBit | kQuietBit, PackSignAndExponent(false, kSpecialExponent));
        }
        if (__builtin_isinf(value)) {
            return FromBits(kLeadingBit, PackSignAndExponent(negative, kSpecialExponent));
        }
        long double a = value < 0 ? -value : value;
        if (a == 0) return FromBits(0, PackSignAndExponent(negative, 0));
        constexpr long double kTwo64 = 18446744073709551616.0L;
        constexpr long double kTwo63 = 9223372036854775808.0L;
        int exponent = 63;
        while (a >= kTwo64 * kTwo64) a /= kTwo64, exponent += 64;
        while (a < 1) a *= kTwo64, exponent -= 64;
        while (a >= kTwo64) a /= 2, ++exponent;
        while (a < kTwo63) a *= 2, --exponent;
        std::uint64_t significand = static_cast<std::uint64_t>(a);
        const long double rest = a - static_cast<long double>(significand);
        if (rest > 0.5L || (rest == 0.5L && (significand & 1) != 0)) {
            if (++significand == 0) significand = kLeadingBit, ++exponent;
        }
        // Literals stay far inside the normal range.
        return FromBits(significand, PackSignAndExponent(negative, exponent + kBias));
    }

    std::uint64_t significand_ = 0;
    std::uint16_t signAndExponent_ = 0;
};

// Decimal conversions, correctly rounded as the C library's are (ties to even).

// The nearest value of `digits` (decimal digits, no point) times 10^exponent10, negative when
// asked; beyond the largest finite value it is infinite, below the smallest subnormal zero.
Extended ExtendedFromDecimal(bool negative, std::string_view digits, long exponent10);

// The finite magnitude `x` as `significantDigits` decimal digits d1 d2 ... and an exponent
// such that x is nearest to d1.d2... times 10^exponent10 (what "%.*Le" prints).
std::string ExtendedToDecimal(Extended x, int significantDigits, int& exponent10);
