// Pieces shared by the software extended real's files: unpacking, rounding to the format, and
// a wider real of 128 significant bits for the logarithm, the exponential and the decimal
// conversions. Private to src/calc.
#pragma once

#include <bit>
#include <cstdint>

#include "calc/extended.h"

namespace extended_parts {

__extension__ typedef unsigned __int128 UInt128;

inline constexpr int kBias = 16383;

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

}  // namespace extended_parts

namespace extended_parts {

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
