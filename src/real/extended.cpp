#include "real/extended.h"

#include "real/extended_parts.h"

namespace extended_parts {

Extended RoundAndPack(bool negative, int exponent, UInt128 significand, bool sticky) {
    if (significand == 0) return Zero(negative);
    int biased = exponent + kBias;
    if (biased <= 0) {
        // Below the normal range: the significand is shifted to the subnormals' fixed scale.
        const int shift = 1 - biased;
        if (shift >= 128) {
            sticky = true;
            significand = 0;
        } else {
            sticky = sticky || (significand & ((UInt128{1} << shift) - 1)) != 0;
            significand >>= shift;
        }
        biased = 0;
    }
    std::uint64_t high = static_cast<std::uint64_t>(significand >> 64);
    const std::uint64_t low = static_cast<std::uint64_t>(significand);
    constexpr std::uint64_t kHalf = x87_format::kLeadingBit;
    const bool above = (low & (kHalf - 1)) != 0 || sticky;
    if ((low & kHalf) != 0 && (above || (high & 1) != 0)) {
        if (++high == 0) {
            high = kHalf;
            ++biased;
        }
    }
    if (biased == 0 && (high & kHalf) != 0) biased = 1;  // a subnormal rounded up to normal
    if (biased >= x87_format::kSpecialExponent) return Infinity(negative);
    return Extended::FromBits(high, x87_format::PackSignAndExponent(negative, biased));
}

Unpacked Unpack(Extended x) {
    Unpacked u{x.IsNegative(), x.BiasedExponent() - kBias, x.Significand()};
    if (x.BiasedExponent() == 0) {
        u.exponent = 1 - kBias;
        const int shift = std::countl_zero(u.significand);
        u.significand <<= shift;
        u.exponent -= shift;
    }
    return u;
}

}  // namespace extended_parts

using namespace extended_parts;

namespace {

// The larger NaN operand decides, as on the x87.
Extended NanOf(Extended a, Extended b) {
    if (!a.IsNan()) return Quiet(b);
    if (!b.IsNan()) return Quiet(a);
    return Quiet(a.Significand() >= b.Significand() ? a : b);
}

bool MagnitudeLess(Extended a, Extended b) {
    if (a.BiasedExponent() != b.BiasedExponent()) return a.BiasedExponent() < b.BiasedExponent();
    return a.Significand() < b.Significand();
}

Extended Add(Extended a, Extended b, bool subtract) {
    if (a.IsNan() || b.IsNan()) return NanOf(a, b);  // a NaN keeps its sign
    if (subtract) b = -b;
    if (a.IsInfinite() || b.IsInfinite()) {
        if (a.IsInfinite() && b.IsInfinite() && a.IsNegative() != b.IsNegative()) {
            return kIndefinite;
        }
        return a.IsInfinite() ? a : b;
    }
    if (a.IsZero() && b.IsZero()) return Zero(a.IsNegative() && b.IsNegative());
    if (a.IsZero()) return b;
    if (b.IsZero()) return a;
    if (MagnitudeLess(a, b)) std::swap(a, b);
    const Unpacked x = Unpack(a);
    const Unpacked y = Unpack(b);
    // 63 bits below each significand: the smaller operand loses no bit unless it lies more
    // than 63 places lower, and then a sticky bit stands for what it lost.
    const UInt128 big = UInt128{x.significand} << 63;
    UInt128 small = UInt128{y.significand} << 63;
    const int distance = x.exponent - y.exponent;
    if (distance >= 127) {
        small = 1;
    } else if (distance > 0) {
        const bool lost = (small & ((UInt128{1} << distance) - 1)) != 0;
        small = (small >> distance) | (lost ? 1 : 0);
    }
    if (x.negative == y.negative) {
        const UInt128 sum = big + small;
        if ((sum >> 127) != 0) return RoundAndPack(x.negative, x.exponent + 1, sum, false);
        return RoundAndPack(x.negative, x.exponent, sum << 1, false);
    }
    const UInt128 difference = big - small;
    if (difference == 0) return Zero(false);
    const int shift = CountLeadingZeros(difference);
    return RoundAndPack(x.negative, x.exponent + 1 - shift, difference << shift, false);
}

}  // namespace

Extended operator+(Extended a, Extended b) {
    return Add(a, b, false);
}

Extended operator-(Extended a, Extended b) {
    return Add(a, b, true);
}

Extended operator*(Extended a, Extended b) {
    if (a.IsNan() || b.IsNan()) return NanOf(a, b);
    const bool negative = a.IsNegative() != b.IsNegative();
    if (a.IsInfinite() || b.IsInfinite()) {
        if (a.IsZero() || b.IsZero()) return kIndefinite;
        return Infinity(negative);
    }
    if (a.IsZero() || b.IsZero()) return Zero(negative);
    const Unpacked x = Unpack(a);
    const Unpacked y = Unpack(b);
    const UInt128 product = UInt128{x.significand} * y.significand;
    if ((product >> 127) != 0) {
        return RoundAndPack(negative, x.exponent + y.exponent + 1, product, false);
    }
    return RoundAndPack(negative, x.exponent + y.exponent, product << 1, false);
}

Extended operator/(Extended a, Extended b) {
    if (a.IsNan() || b.IsNan()) return NanOf(a, b);
    const bool negative = a.IsNegative() != b.IsNegative();
    if (a.IsInfinite()) return b.IsInfinite() ? kIndefinite : Infinity(negative);
    if (b.IsInfinite()) return Zero(negative);
    if (b.IsZero()) return a.IsZero() ? kIndefinite : Infinity(negative);
    if (a.IsZero()) return Zero(negative);
    const Unpacked x = Unpack(a);
    const Unpacked y = Unpack(b);
    // Two steps of 64 quotient bits each; the last remainder is the sticky bit.
    const bool smaller = x.significand < y.significand;
    const UInt128 numerator = UInt128{x.significand} << (smaller ? 64 : 63);
    const std::uint64_t high = static_cast<std::uint64_t>(numerator / y.significand);
    const UInt128 rest = (numerator % y.significand) << 64;
    const std::uint64_t low = static_cast<std::uint64_t>(rest / y.significand);
    const bool sticky = rest % y.significand != 0;
    const UInt128 quotient = (UInt128{high} << 64) | low;
    return RoundAndPack(negative, x.exponent - y.exponent - (smaller ? 1 : 0), quotient, sticky);
}

bool operator==(Extended a, Extended b) {
    if (a.IsNan() || b.IsNan()) return false;
    if (a.IsZero() && b.IsZero()) return true;
    return a.Significand() == b.Significand() && a.SignAndExponent() == b.SignAndExponent();
}

bool operator<(Extended a, Extended b) {
    if (a.IsNan() || b.IsNan()) return false;
    const bool aNegative = a.IsNegative() && !a.IsZero();
    const bool bNegative = b.IsNegative() && !b.IsZero();
    if (aNegative != bNegative) return aNegative;
    return aNegative ? MagnitudeLess(b, a) : MagnitudeLess(a, b);
}

bool operator<=(Extended a, Extended b) {
    if (a.IsNan() || b.IsNan()) return false;
    return !(b < a);
}

Extended RoundToInteger(Extended x) {
    if (!isfinite(x) || x.IsZero()) return x;
    const Unpacked u = Unpack(x);
    if (u.exponent >= 63) return x;
    std::uint64_t integer = 0;
    if (u.exponent >= -1) {
        const int fractionBits = 63 - u.exponent;  // 1 to 64
        const UInt128 wide = UInt128{u.significand};
        integer = static_cast<std::uint64_t>(wide >> fractionBits);
        const UInt128 fraction = wide & ((UInt128{1} << fractionBits) - 1);
        const UInt128 half = UInt128{1} << (fractionBits - 1);
        if (fraction > half || (fraction == half && (integer & 1) != 0)) ++integer;
    }
    if (integer == 0) return Zero(u.negative);
    const int shift = std::countl_zero(integer);
    return Extended::FromBits(integer << shift,
                              x87_format::PackSignAndExponent(u.negative, kBias + 63 - shift));
}

Extended Scale(Extended x, int n) {
    if (!isfinite(x) || x.IsZero()) return x;
    const Unpacked u = Unpack(x);
    return RoundAndPack(u.negative, u.exponent + n, UInt128{u.significand} << 64, false);
}
