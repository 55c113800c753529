// Pieces shared by the software extended real's files: unpacking, rounding to the format, and
// a wider real of 128 significant bits for the logarithm, the exponential and the decimal
// conversions. Private to src/real.
#pragma once

#include <bit>
#include <cstdint>

#include "real/extended.h"
#include "real/x87_format.h"

namespace extended_parts {

__extension__ typedef unsigned __int128 UInt128;

using x87_format::kBias;

// The x87's answer to an invalid operation: a negative quiet NaN.
inline constexpr Extended kIndefinite =
    Extended::FromBits(x87_format::kLeadingBit | x87_format::kQuietBit,
                       x87_format::PackSignAndExponent(true, x87_format::kSpecialExponent));

constexpr Extended Infinity(bool negative) {
    return Extended::FromBits(x87_format::kLeadingBit, x87_format::PackSignAndExponent(
                                                           negative, x87_format::kSpecialExponent));
}

constexpr Extended Zero(bool negative) {
    return Extended::FromBits(0, x87_format::PackSignAndExponent(negative, 0));
}

// A NaN made quiet, as every operation on it returns it.
constexpr Extended Quiet(Extended nan) {
    return Extended::FromBits(nan.Significand() | x87_format::kQuietBit, nan.SignAndExponent());
}

inline int CountLeadingZeros(UInt128 x) {
    const auto high = static_cast<std::uint64_t>(x >> 64);
    return high != 0 ? std::countl_zero(high)
                     : 64 + std::countl_zero(static_cast<std::uint64_t>(x));
}

// A finite, non-zero value: significand * 2^(exponent - 63), the leading bit set.
struct Unpacked {
    bool negative;
    int exponent;
    std::uint64_t significand;
};

Unpacked Unpack(Extended x);

// significand * 2^(exponent - 127), rounded once to the format, to nearest with ties to even;
// `sticky` tells that something non-zero lies below the significand's last bit.
Extended RoundAndPack(bool negative, int exponent, UInt128 significand, bool sticky);

}  // namespace extended_parts

namespace extended_parts {

// A real of 128 significant bits: significand * 2^(exponent - 127), the leading bit set, or
// zero. Each operation keeps at least 125 correct bits: enough for results that are rounded
// to 64 bits afterwards.
struct Wide {
    bool negative = false;
    int exponent = 0;
    UInt128 significand = 0;
};

Wide ToWide(Extended x);
Wide WideFromInteger(long long value);
Wide operator+(Wide a, Wide b);
Wide operator-(Wide a);
Wide operator*(Wide a, Wide b);
Wide operator/(Wide a, Wide b);
// Rounded once to the extended format, to nearest with ties to even.
Extended ToExtended(Wide x);

// ln 2 and log2 e; ln(m) for m between sqrt(1/2) and sqrt(2); e^u - 1 for |u| <= 0.36.
Wide WideLn2();
Wide WideLog2e();
Wide WideNaturalLog(Wide m);
Wide WideExponentialMinusOne(Wide u);

}  // namespace extended_parts

namespace extended_parts {

// The x87's rounded constants ln 2 and log2 e (fldln2, fldl2e).
constexpr Extended kLn2 = Extended::FromBits(0xb17217f7d1cf79acu, 0x3ffe);
constexpr Extended kLog2e = Extended::FromBits(0xb8aa3b295c17f0bcu, 0x3fff);
// The C library's split of log2 e: c0 has 16 bits, so c0 times an integer below 2^15 is exact.
constexpr Extended kLog2eHigh = Extended::FromBits(0xb8aa000000000000u, 0x3fff);
constexpr Extended kLog2eLow = Extended::FromBits(0xeca5705fc2eefa20u, 0x3fed);
// Arguments of the exponential beyond 2^15 in magnitude are brought to it.
constexpr Extended kExponentialSaturation =
    Extended::FromBits(x87_format::kLeadingBit, x87_format::PackSignAndExponent(false, kBias + 15));
// The biased exponents where the exponential's steps begin and end: an argument of 2^15 or
// more in magnitude is brought to 2^15, and below 2^-67 e^x rounds to 1 + x.
inline constexpr int kExponentialLargestExponent = kBias + 14;
inline constexpr int kExponentialSmallestExponent = kBias - 67;

// The x87 instructions the C library's logarithm and exponential are made of, correctly
// rounded: y * log2(x); y * log2(1 + x) for |x| below 1 - sqrt(2)/2; 2^x - 1 for |x| <= 1.
Extended ScaledLog2(Extended y, Extended x);
Extended ScaledLog2OnePlus(Extended y, Extended x);
Extended TwoToThePowerMinusOne(Extended x);

// The C library's x87 logarithm and exponential step by step, with the instructions above
// passed in: the hardware's in a test, the software's in the program.
using BinaryStep = Extended (*)(Extended, Extended);
using UnaryStep = Extended (*)(Extended);
Extended LogarithmSteps(Extended x, BinaryStep scaledLog2, BinaryStep scaledLog2OnePlus);
Extended ExponentialSteps(Extended x, UnaryStep twoToThePowerMinusOne);

}  // namespace extended_parts
