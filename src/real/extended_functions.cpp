// The logarithm and the exponential of the software extended real. The C library computes
// them on x87 hardware with a few instructions (a scaled base-2 logarithm, 2^x - 1, exact
// scaling) between ordinary rounded operations; the same steps are taken here, and each
// instruction is evaluated to 125 bits in a wider real and rounded once.
#include <array>
#include <utility>

#include "real/extended.h"
#include "real/extended_parts.h"

namespace extended_parts {

Wide ToWide(Extended x) {
    if (x.IsZero()) return Wide{x.IsNegative(), 0, 0};
    const Unpacked u = Unpack(x);
    return Wide{u.negative, u.exponent, UInt128{u.significand} << 64};
}

Wide WideFromInteger(long long value) {
    if (value == 0) return Wide{};
    const bool negative = value < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    const int shift = std::countl_zero(magnitude);
    return Wide{negative, 63 - shift, UInt128{magnitude << shift} << 64};
}

Wide operator-(Wide a) {
    a.negative = !a.negative;
    return a;
}

Wide operator+(Wide a, Wide b) {
    if (b.significand == 0) return a;
    if (a.significand == 0) return b;
    if (a.exponent < b.exponent || (a.exponent == b.exponent && a.significand < b.significand)) {
        std::swap(a, b);
    }
    const int distance = a.exponent - b.exponent;
    const UInt128 big = a.significand >> 1;
    const UInt128 small = distance >= 127 ? 0 : (b.significand >> 1) >> distance;
    const UInt128 result = a.negative == b.negative ? big + small : big - small;
    if (result == 0) return Wide{};
    const int shift = CountLeadingZeros(result);
    return Wide{a.negative, a.exponent + 1 - shift, result << shift};
}

Wide operator*(Wide a, Wide b) {
    if (a.significand == 0 || b.significand == 0) return Wide{};
    const auto ah = static_cast<std::uint64_t>(a.significand >> 64);
    const auto al = static_cast<std::uint64_t>(a.significand);
    const auto bh = static_cast<std::uint64_t>(b.significand >> 64);
    const auto bl = static_cast<std::uint64_t>(b.significand);
    const UInt128 low = UInt128{al} * bl;
    const UInt128 cross1 = UInt128{al} * bh;
    const UInt128 cross2 = UInt128{ah} * bl;
    const UInt128 middle =
        (low >> 64) + static_cast<std::uint64_t>(cross1) + static_cast<std::uint64_t>(cross2);
    UInt128 top = UInt128{ah} * bh + (cross1 >> 64) + (cross2 >> 64) + (middle >> 64);
    int exponent = a.exponent + b.exponent + 1;
    if ((top >> 127) == 0) {
        top = (top << 1) | ((middle >> 63) & 1);
        --exponent;
    }
    return Wide{a.negative != b.negative, exponent, top};
}

Wide operator/(Wide a, Wide b) {
    if (a.significand == 0) return Wide{};
    // Long division, one quotient bit a step; `carry` is the remainder's 129th bit.
    UInt128 remainder = a.significand;
    UInt128 quotient = 0;
    bool carry = false;
    for (int bit = 127; bit >= 0; --bit) {
        if (carry || remainder >= b.significand) {
            remainder -= b.significand;
            quotient |= UInt128{1} << bit;
        }
        carry = (remainder >> 127) != 0;
        remainder <<= 1;
    }
    int exponent = a.exponent - b.exponent;
    if ((quotient >> 127) == 0) {
        quotient <<= 1;
        --exponent;
    }
    return Wide{a.negative != b.negative, exponent, quotient};
}

Extended ToExtended(Wide x) {
    return RoundAndPack(x.negative, x.exponent, x.significand, false);
}

}  // namespace extended_parts

using namespace extended_parts;

namespace {

constexpr int kExponentialTerms = 27;  // |x ln 2| <= 0.36: the 28th term is below 2^-127
constexpr int kAtanhTerms = 44;        // enough for atanh(1/3), used for ln 2 itself

struct Tables {
    std::array<Wide, kExponentialTerms + 1> inverseFactorial;  // 1/k!
    std::array<Wide, kAtanhTerms> inverseOdd;                  // 1/(2k+1)
    Wide ln2;
    Wide log2e;
};

// 2 atanh(s) = ln((1 + s) / (1 - s)) = 2 s (1 + s^2/3 + s^4/5 + ...).
Wide TwiceAtanh(const Tables& tables, Wide s, int terms) {
    const Wide square = s * s;
    Wide sum = tables.inverseOdd[terms - 1];
    for (int k = terms - 2; k >= 0; --k) sum = sum * square + tables.inverseOdd[k];
    return sum * s * WideFromInteger(2);
}

const Tables& TheTables() {
    static const Tables tables = [] {
        Tables t;
        const Wide one = WideFromInteger(1);
        t.inverseFactorial[0] = one;
        for (int k = 1; k <= kExponentialTerms; ++k) {
            t.inverseFactorial[k] = t.inverseFactorial[k - 1] / WideFromInteger(k);
        }
        for (int k = 0; k < kAtanhTerms; ++k) t.inverseOdd[k] = one / WideFromInteger(2 * k + 1);
        t.ln2 = TwiceAtanh(t, one / WideFromInteger(3), kAtanhTerms);
        t.log2e = one / t.ln2;
        return t;
    }();
    return tables;
}

// Terms of 2 atanh(s) for |s| <= 0.172, the largest s of the logarithms: 22 reach 2^-125.
constexpr int kLogTerms = 26;

// ln(m) for a Wide m between sqrt(1/2) and sqrt(2).
Wide NaturalLogNearOne(const Tables& tables, Wide m) {
    const Wide one = WideFromInteger(1);
    return TwiceAtanh(tables, (m + -one) / (m + one), kLogTerms);
}

// e^u - 1 for |u| <= 0.36.
Wide ExponentialMinusOne(const Tables& tables, Wide u) {
    Wide sum = tables.inverseFactorial[kExponentialTerms];
    for (int k = kExponentialTerms - 1; k >= 1; --k) sum = sum * u + tables.inverseFactorial[k];
    return sum * u;
}

int IntegerOf(Extended integral) {
    if (integral.IsZero()) return 0;
    const Unpacked u = Unpack(integral);
    const int magnitude = static_cast<int>(u.significand >> (63 - u.exponent));
    return u.negative ? -magnitude : magnitude;
}

}  // namespace

namespace extended_parts {

Wide WideLn2() {
    return TheTables().ln2;
}

Wide WideLog2e() {
    return TheTables().log2e;
}

Wide WideNaturalLog(Wide m) {
    return NaturalLogNearOne(TheTables(), m);
}

Wide WideExponentialMinusOne(Wide u) {
    return ExponentialMinusOne(TheTables(), u);
}

Extended ScaledLog2(Extended y, Extended x) {
    if (x.IsNan() || y.IsNan()) return Quiet(x.IsNan() ? x : y);
    if (x.IsNegative() && !x.IsZero()) return kIndefinite;
    if (x.IsZero()) return Infinity(!y.IsNegative());
    if (x.IsInfinite()) return Infinity(y.IsNegative());
    const Tables& tables = TheTables();
    const Unpacked u = Unpack(x);
    // x = m 2^e with m between sqrt(1/2) and sqrt(2).
    constexpr std::uint64_t kSqrt2 = 0xb504f333f9de6484u;
    int e = u.exponent;
    Wide m{false, 0, UInt128{u.significand} << 64};
    if (u.significand > kSqrt2) {
        m.exponent = -1;
        ++e;
    }
    const Wide log2 = WideFromInteger(e) + NaturalLogNearOne(tables, m) * tables.log2e;
    return ToExtended(ToWide(y) * log2);
}

Extended ScaledLog2OnePlus(Extended y, Extended x) {
    if (x.IsNan() || y.IsNan()) return Quiet(x.IsNan() ? x : y);
    if (x.IsZero()) return (y.IsNegative() != x.IsNegative()) ? -Extended(0) : Extended(0);
    const Tables& tables = TheTables();
    const Wide w = ToWide(x);
    const Wide s = w / (WideFromInteger(2) + w);  // ln(1 + x) = 2 atanh(x / (2 + x))
    return ToExtended(ToWide(y) * TwiceAtanh(tables, s, kLogTerms) * tables.log2e);
}

Extended TwoToThePowerMinusOne(Extended x) {
    if (x.IsNan()) return Quiet(x);
    if (x.IsZero()) return x;
    const Tables& tables = TheTables();
    return ToExtended(ExponentialMinusOne(tables, ToWide(x) * tables.ln2));
}

Extended LogarithmSteps(Extended x, BinaryStep scaledLog2, BinaryStep scaledLog2OnePlus) {
    if (x.IsNan()) return x + x;
    // Near 1 the logarithm of 1 + (x - 1) keeps its precision; x - 1 is exact there.
    const Extended d = x - Extended(1.0);
    if (fabs(d) <= Extended(0.29)) return scaledLog2OnePlus(kLn2, fabs(d) == 0 ? fabs(d) : d);
    return scaledLog2(kLn2, x);
}

Extended ExponentialSteps(Extended x, UnaryStep twoToThePowerMinusOne) {
    if (x.BiasedExponent() > kExponentialLargestExponent) {
        if (x.IsNan()) return x + x;
        if (x.IsInfinite()) return x.IsNegative() ? Extended(0) : x;
        x = x.IsNegative() ? -kExponentialSaturation : kExponentialSaturation;
    } else if (x.BiasedExponent() < kExponentialSmallestExponent) {
        return Extended(1.0) + x;  // below 2^-67 the result rounds to 1 + x
    }
    // e^x = 2^i 2^f with i the integer nearest x log2 e and f the rest, which is worked out
    // in pieces from the integer nearest x so that it keeps its precision.
    const Extended i = RoundToInteger(x * kLog2e);
    const Extended xi = RoundToInteger(x);
    Extended f = xi * kLog2eHigh - i;
    f = f + kLog2eHigh * (x - xi);
    f = f + kLog2eLow * x;
    const Extended power = twoToThePowerMinusOne(f) + Extended(1.0);
    return Scale(power, IntegerOf(i));
}

}  // namespace extended_parts

Extended log(Extended x) {
    return LogarithmSteps(x, ScaledLog2, ScaledLog2OnePlus);
}

Extended exp(Extended x) {
    return ExponentialSteps(x, TwoToThePowerMinusOne);
}
