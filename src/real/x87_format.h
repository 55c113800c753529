// The fields of the x87 80-bit extended format, named once for the software real and for the
// hardware's long double alike: a 64-bit significand whose leading bit is explicit, then a
// 16-bit field holding the sign above the exponent, which is biased by kBias.
#pragma once

#include <cstdint>

namespace x87_format {

inline constexpr int kBias = 16383;
inline constexpr std::uint16_t kSignBit = 0x8000;
inline constexpr std::uint16_t kExponentMask = 0x7fff;
// The biased exponent of the infinities and NaNs: every bit of the exponent's field set.
inline constexpr int kSpecialExponent = kExponentMask;

// The significand's explicit leading bit, set in every normal value, infinity included.
inline constexpr std::uint64_t kLeadingBit = std::uint64_t{1} << 63;
// The bit below it, set in a quiet NaN.
inline constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;

// The sign and the biased exponent of the 16-bit field, and the field made of them.
constexpr bool SignOf(std::uint16_t signAndExponent) {
    return (signAndExponent & kSignBit) != 0;
}
constexpr int ExponentOf(std::uint16_t signAndExponent) {
    return signAndExponent & kExponentMask;
}
constexpr std::uint16_t PackSignAndExponent(bool negative, int biasedExponent) {
    return static_cast<std::uint16_t>((negative ? kSignBit : 0) | biasedExponent);
}

}  // namespace x87_format
