// The software extended real against the x87 unit it stands in for: every basic operation bit
// for bit on random operands, the decimal conversions against the C library's, and the
// logarithm and exponential step for step against the C library's x87 routines.
#include "real/extended.h"

#include <gtest/gtest.h>
#include <quadmath.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "real/extended_parts.h"
#include "real/x87_bits.h"
#include "real/x87_format.h"

using namespace extended_parts;

namespace {

__extension__ typedef __float128 Quad;

::testing::AssertionResult SameBits(Extended soft, long double hardware) {
    const Extended h = ToSoftware(hardware);
    if (soft.Significand() == h.Significand() && soft.SignAndExponent() == h.SignAndExponent()) {
        return ::testing::AssertionSuccess();
    }
    char text[160];
    std::snprintf(text, sizeof text, "software %04x %016llx, x87 %04x %016llx (%La)",
                  soft.SignAndExponent(), static_cast<unsigned long long>(soft.Significand()),
                  h.SignAndExponent(), static_cast<unsigned long long>(h.Significand()), hardware);
    return ::testing::AssertionFailure() << text;
}

// Random bits: mostly moderate exponents, some subnormal or near overflow.
long double RandomOperand(std::mt19937_64& random) {
    using namespace x87_format;
    std::uint64_t significand = random() | kLeadingBit;
    const int kind = static_cast<int>(random() % 100);
    int exponent = kBias + static_cast<int>(random() % 200) - 100;
    if (kind < 3) exponent = static_cast<int>(random() % 70);
    if (kind >= 97) exponent = kSpecialExponent - 1 - static_cast<int>(random() % 70);
    if (exponent == 0) significand &= ~kLeadingBit;
    return ToHardware(
        Extended::FromBits(significand, PackSignAndExponent((random() & 1) != 0, exponent)));
}

// The x87 instructions the C library's logarithm and exponential use.
long double HardwareTwoToThePowerMinusOne(long double x) {
    long double r;
    asm("f2xm1" : "=t"(r) : "0"(x));
    return r;
}
long double HardwareScaledLog2(long double y, long double x) {
    long double r;
    asm("fyl2x" : "=t"(r) : "0"(x), "u"(y) : "st(1)");
    return r;
}
long double HardwareScaledLog2OnePlus(long double y, long double x) {
    long double r;
    asm("fyl2xp1" : "=t"(r) : "0"(x), "u"(y) : "st(1)");
    return r;
}
Extended TwoToThePowerMinusOneOnX87(Extended x) {
    return ToSoftware(HardwareTwoToThePowerMinusOne(ToHardware(x)));
}
Extended ScaledLog2OnX87(Extended y, Extended x) {
    return ToSoftware(HardwareScaledLog2(ToHardware(y), ToHardware(x)));
}
Extended ScaledLog2OnePlusOnX87(Extended y, Extended x) {
    return ToSoftware(HardwareScaledLog2OnePlus(ToHardware(y), ToHardware(x)));
}

long double Uniform(std::mt19937_64& random, long double low, long double high) {
    const long double unit = static_cast<long double>(random()) / 18446744073709551616.0L;
    return low + (high - low) * unit;
}

}  // namespace

TEST(Extended, BasicOperationsAreTheX87s) {
    std::mt19937_64 random(1);
    for (int i = 0; i < 300000; ++i) {
        const long double a = RandomOperand(random);
        long double b = RandomOperand(random);
        if (i % 8 == 0) b = a * (1 + static_cast<long double>(i % 5 - 2) * 1e-19L);  // cancellation
        const Extended x = ToSoftware(a);
        const Extended y = ToSoftware(b);
        ASSERT_TRUE(SameBits(x + y, a + b)) << a << " + " << b;
        ASSERT_TRUE(SameBits(x - y, a - b)) << a << " - " << b;
        ASSERT_TRUE(SameBits(x * y, a * b)) << a << " * " << b;
        ASSERT_TRUE(SameBits(x / y, a / b)) << a << " / " << b;
        ASSERT_EQ(x < y, a < b);
        ASSERT_EQ(x <= y, a <= b);
        ASSERT_EQ(x == y, a == b);
        ASSERT_TRUE(SameBits(RoundToInteger(x), std::rint(a))) << a;
        ASSERT_TRUE(SameBits(-x, -a));
        ASSERT_TRUE(SameBits(fabs(x), std::fabs(a)));
    }
}

TEST(Extended, SpecialValuesAreTheX87s) {
    const long double inf = INFINITY;
    const long double values[] = {0.0L, -0.0L, 1.0L,        -1.0L,      inf,
                                  -inf, NAN,   0x1p-16445L, 0x1p16383L, 1.5L};
    for (long double a : values) {
        for (long double b : values) {
            const Extended x = ToSoftware(a);
            const Extended y = ToSoftware(b);
            EXPECT_TRUE(SameBits(x + y, a + b)) << a << " + " << b;
            EXPECT_TRUE(SameBits(x - y, a - b)) << a << " - " << b;
            EXPECT_TRUE(SameBits(x * y, a * b)) << a << " * " << b;
            EXPECT_TRUE(SameBits(x / y, a / b)) << a << " / " << b;
            EXPECT_EQ(x < y, a < b) << a << " < " << b;
            EXPECT_EQ(x <= y, a <= b) << a << " <= " << b;
            EXPECT_EQ(x == y, a == b) << a << " == " << b;
        }
    }
}

TEST(Extended, ConversionsAreExact) {
    std::mt19937_64 random(2);
    for (int i = 0; i < 100000; ++i) {
        const int n = static_cast<int>(random());
        double d = 0;
        const std::uint64_t bits = random();
        std::memcpy(&d, &bits, 8);
        EXPECT_TRUE(SameBits(Extended(n), static_cast<long double>(n)));
        if (!std::isnan(d)) {
            EXPECT_TRUE(SameBits(Extended(d), static_cast<long double>(d)));
        }
    }
    EXPECT_TRUE(SameBits(Extended(0.85L), 0.85L));
    EXPECT_TRUE(SameBits(Extended(-0.0L), -0.0L));
    EXPECT_TRUE(SameBits(Scale(Extended(1.5L), -16440), std::ldexp(1.5L, -16440)));
}

TEST(Extended, DecimalTextsConvertAsTheCLibraryDoes) {
    std::mt19937_64 random(3);
    for (int i = 0; i < 30000; ++i) {
        std::string digits;
        const int count = 1 + static_cast<int>(random() % 25);
        for (int k = 0; k < count; ++k) digits += static_cast<char>('0' + random() % 10);
        const long exponent = i % 20 == 0 ? static_cast<long>(random() % 9990) - 4995
                                          : static_cast<long>(random() % 40) - 25;
        const bool negative = (random() & 1) != 0;
        const std::string text = (negative ? "-" : "") + digits + "e" + std::to_string(exponent);
        const long double value = std::strtold(text.c_str(), nullptr);
        ASSERT_TRUE(SameBits(ExtendedFromDecimal(negative, digits, exponent), value)) << text;

        const long double magnitude = std::fabs(value);
        if (magnitude == 0 || std::isinf(magnitude)) continue;
        char printed[64];
        std::snprintf(printed, sizeof printed, "%.17Le", magnitude);
        int exponent10 = 0;
        const std::string mine = ExtendedToDecimal(ToSoftware(magnitude), 18, exponent10);
        char rebuilt[64];
        std::snprintf(rebuilt, sizeof rebuilt, "%c.%se%c%02d", mine[0], mine.c_str() + 1,
                      exponent10 < 0 ? '-' : '+', std::abs(exponent10));
        ASSERT_STREQ(rebuilt, printed) << text;
    }
}

// Halfway cases of the 18-digit step go to the even digit, as the C library's printf does;
// the extremes of the range take the longest numbers.
TEST(Extended, DecimalTiesAndExtremes) {
    for (long double x : {1.00000000000000000050L, 1.00000000000000000150L, 0.5L,
                          9999999999999999995.0L, 0x1p-16445L, 0x1.fffffffffffffffep16383L}) {
        char printed[64];
        std::snprintf(printed, sizeof printed, "%.17Le", x);
        int exponent10 = 0;
        const std::string mine = ExtendedToDecimal(ToSoftware(x), 18, exponent10);
        char rebuilt[64];
        std::snprintf(rebuilt, sizeof rebuilt, "%c.%se%c%02d", mine[0], mine.c_str() + 1,
                      exponent10 < 0 ? '-' : '+', std::abs(exponent10));
        EXPECT_STREQ(rebuilt, printed);
    }
}

// With the x87's own instructions in them, the steps give the C library's results bit for
// bit: the steps between the instructions are the library's.
TEST(Extended, LogarithmAndExponentialTakeTheCLibrarysSteps) {
    std::mt19937_64 random(4);
    for (int i = 0; i < 200000; ++i) {
        const long double x =
            std::ldexp(static_cast<long double>(random() | (std::uint64_t{1} << 63)),
                       -63 + static_cast<int>(random() % 40) - 20);
        ASSERT_TRUE(SameBits(LogarithmSteps(ToSoftware(x), ScaledLog2OnX87, ScaledLog2OnePlusOnX87),
                             std::log(x)))
            << x;
        const long double y = Uniform(random, -60.0L, 60.0L);
        ASSERT_TRUE(
            SameBits(ExponentialSteps(ToSoftware(y), TwoToThePowerMinusOneOnX87), std::exp(y)))
            << y;
    }
    // Where the result is exact, the software's instructions give the x87's answer too.
    // (Below zero the shared library's wrapper answers a NaN of its own; the program links the
    // static one, whose answer is the instruction's.)
    for (long double x : {1.0L, 0.0L, static_cast<long double>(INFINITY), -0.0L}) {
        EXPECT_TRUE(SameBits(log(ToSoftware(x)), std::log(x))) << x;
    }
    for (long double y : {0.0L, -0.0L, 1e-30L, 20000.0L, -20000.0L, 1e6L, -1e6L}) {
        EXPECT_TRUE(SameBits(exp(ToSoftware(y)), std::exp(y))) << y;
    }
}

// The software's instructions are the exact values rounded once, to nearest.
TEST(Extended, InstructionsAreCorrectlyRounded) {
    std::mt19937_64 random(5);
    const long double ln2 = ToHardware(Extended::FromBits(0xb17217f7d1cf79acu, 0x3ffe));
    const Quad ln2q = ln2;
    const Quad ln2exact = logq(2);
    for (int i = 0; i < 100000; ++i) {
        const long double f = Uniform(random, -0.55L, 0.55L);
        ASSERT_TRUE(SameBits(TwoToThePowerMinusOne(ToSoftware(f)),
                             static_cast<long double>(expm1q(f * ln2exact))))
            << f;
        const long double x = Uniform(random, 1.2L, 6000.0L);
        ASSERT_TRUE(SameBits(ScaledLog2(ToSoftware(ln2), ToSoftware(x)),
                             static_cast<long double>(ln2q * log2q(x))))
            << x;
        const long double d = Uniform(random, -0.29L, 0.29L);
        ASSERT_TRUE(SameBits(ScaledLog2OnePlus(ToSoftware(ln2), ToSoftware(d)),
                             static_cast<long double>(ln2q * log2q(1 + static_cast<Quad>(d)))))
            << d;
    }
}
