#include "calc/log_exp.h"

#include "calc/extended.h"

#if defined(TARVO_SOFT_REAL)

Real NaturalLog(Real x) {
    return log(x);
}

Real Exponential(Real x) {
    return exp(x);
}

#else

// On the x87 the same correctly rounded steps are taken with the hardware's own operations:
// the one step that is not a basic operation is evaluated in pairs of long doubles, to within
// about 2^-78 of its value (the test allows 2^-75), and where that cannot decide the rounding
// (one call in about five hundred), the software real's 125-bit evaluation decides it. The
// result is the software real's, bit for bit, at about twice the cost of the C library's
// logl and expl instead of some fifty times.
#include <array>
#include <cstdint>
#include <cstring>

#include "calc/extended_parts.h"
#include "calc/long_double_pair.h"

using namespace long_double_pair;

namespace {

constexpr int kBias = 16383;

// The hardware long double and the software real store the same ten bytes.
Extended ToSoftware(long double x) {
    std::uint64_t significand;
    std::uint16_t signAndExponent;
    std::memcpy(&significand, &x, sizeof significand);
    std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&x) + 8, sizeof signAndExponent);
    return Extended::FromBits(significand, signAndExponent);
}

long double ToHardware(Extended x) {
    long double result = 0.0L;
    const std::uint64_t significand = x.Significand();
    const std::uint16_t signAndExponent = x.SignAndExponent();
    std::memcpy(&result, &significand, sizeof significand);
    std::memcpy(reinterpret_cast<char*>(&result) + 8, &signAndExponent, sizeof signAndExponent);
    return result;
}

long double FromFields(std::uint64_t significand, int signAndExponent) {
    return ToHardware(Extended::FromBits(significand, static_cast<std::uint16_t>(signAndExponent)));
}

// 2^n for a normal power of two; the exponents of the sheet's values from a table.
long double PowerOfTwo(int n) {
    constexpr int kNear = 128;
    static const std::array<long double, 2 * kNear + 1> near = [] {
        std::array<long double, 2 * kNear + 1> powers{};
        for (int i = -kNear; i <= kNear; ++i) {
            powers[i + kNear] = FromFields(std::uint64_t{1} << 63, i + kBias);
        }
        return powers;
    }();
    if (n >= -kNear && n <= kNear) return near[n + kNear];
    return FromFields(std::uint64_t{1} << 63, n + kBias);
}

// The integer nearest v, ties to even, for |v| below 2^62: what frndint gives.
long double NearestInteger(long double v) {
    constexpr long double kShifter = 13835058055282163712.0L;  // 1.5 * 2^63: its ulp is 1
    return (v + kShifter) - kShifter;
}

Pair ToPair(extended_parts::Wide x) {
    using namespace extended_parts;
    const Extended hi = ToExtended(x);
    return {ToHardware(hi), ToHardware(ToExtended(x + -ToWide(hi)))};
}

// The logarithm's argument reduction: the significand m (as 1.xxx) is taken to m c_j near 1,
// j its eight bits after the leading one; for m >= 1.5, m / 2 is taken (the exponent counts
// one more), so that nothing cancels near x = 1. The buckets next to 1 keep c = 1. Then
// |m c_j - 1| <= 2^-8.
constexpr int kLogBuckets = 256;
// The exponential's: u = k/256 + w with |w| <= 2^-9, for |u| <= 0.36.
constexpr int kExpStepsPerUnit = 256;
constexpr int kExpSteps = 93;

struct Tables {
    std::array<long double, kLogBuckets> reciprocal;   // c_j
    std::array<Pair, kLogBuckets> minusLogReciprocal;  // -ln(c_j)
    long double ln2High;  // ln 2 to 48 bits: its product with any exponent is exact
    long double ln2Low;   // the next 64 bits
    Pair ln2;
    // The x87's rounded ln 2 times log2 e, less one: the logarithm's last step multiplies by it.
    long double scaleMinusOne;
    std::array<Pair, 2 * kExpSteps + 1> powerMinusOne;  // e^(k/256) - 1
};

const Tables& TheTables() {
    static const Tables tables = [] {
        using namespace extended_parts;
        Tables t{};
        for (int j = 0; j < kLogBuckets; ++j) {
            long double center = 1.0L + (j + 0.5L) / kLogBuckets;
            if (j >= kLogBuckets / 2) center /= 2;
            const bool nextToOne = j == 0 || j == kLogBuckets - 1;
            t.reciprocal[j] = nextToOne ? 1.0L : 1.0L / center;
            t.minusLogReciprocal[j] = ToPair(-WideNaturalLog(ToWide(ToSoftware(t.reciprocal[j]))));
        }
        const Wide ln2 = WideLn2();
        t.ln2 = ToPair(ln2);
        const long double ln2Rounded = t.ln2.hi;
        std::uint64_t bits;
        std::memcpy(&bits, &ln2Rounded, sizeof bits);
        t.ln2High = FromFields(bits & ~((std::uint64_t{1} << 16) - 1), 0x3ffe);
        t.ln2Low = ToHardware(ToExtended(ln2 + -ToWide(ToSoftware(t.ln2High))));
        t.scaleMinusOne = ToHardware(ToExtended(ToWide(kLn2) * WideLog2e() + WideFromInteger(-1)));
        for (int k = -kExpSteps; k <= kExpSteps; ++k) {
            const Wide u = WideFromInteger(k) / WideFromInteger(kExpStepsPerUnit);
            t.powerMinusOne[k + kExpSteps] = ToPair(WideExponentialMinusOne(u));
        }
        return t;
    }();
    return tables;
}

// The value hi + lo rounded to 64 bits is hi when the value, known to within 2^-75 of itself,
// cannot lie on the other side of a midpoint between hi and a neighbour: when both ends of
// the interval, widened to 2^-74 for the roundings of the test itself, round to hi.
bool RoundingDecided(Pair value) {
    constexpr long double kBound = 0x1p-74L;
    const long double bound = (value.hi < 0 ? -value.hi : value.hi) * kBound;
    return value.hi + (value.lo + bound) == value.hi && value.hi + (value.lo - bound) == value.hi;
}

// ln(1 + r) - r + r^2/2 for |r| <= 2^-8: r^3/3 - r^4/4 + ... - r^10/10 + r^11/11, in pairs of
// terms so that the sums do not wait on each other.
long double LogTail(long double r) {
    const long double r2 = r * r;
    const long double r4 = r2 * r2;
    const long double low = (1.0L / 3 - r / 4) + r2 * (1.0L / 5 - r / 6);
    const long double high = (1.0L / 7 - r / 8) + r2 * (1.0L / 9 - r / 10) + r4 * (1.0L / 11);
    return r * r2 * (low + r4 * high);
}

// e^w - 1 - w - w^2/2 for |w| <= 2^-9: w^3/3! + ... + w^8/8!.
long double ExponentialTail(long double w) {
    const long double w2 = w * w;
    const long double low = (1.0L / 6 + w / 24) + w2 * (1.0L / 120 + w / 720);
    const long double high = 1.0L / 5040 + w / 40320;
    return w * w2 * (low + (w2 * w2) * high);
}

// The x87's rounded ln 2 times log2(x), rounded (what both of the C library's logarithm steps
// give for a positive normal x other than 1), in pairs; false when the pair cannot tell.
// ln x = e ln 2 - ln c_j + ln(1 + r); the large terms are added exactly, the small ones
// into the low part.
bool ScaledLogInPairs(long double x, long double& result) {
    const Tables& t = TheTables();
    std::uint64_t significand;
    std::uint16_t signAndExponent;
    std::memcpy(&significand, &x, sizeof significand);
    std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&x) + 8, sizeof signAndExponent);
    if (signAndExponent == 0 || signAndExponent >= 0x7fff) return false;  // sign, zero, special
    int exponent = signAndExponent - kBias;
    const int j = static_cast<int>((significand >> 55) & (kLogBuckets - 1));
    const bool halved = j >= kLogBuckets / 2;
    exponent += halved;
    // The significand as an integer, scaled: exact.
    const long double m = static_cast<long double>(significand) * (halved ? 0x1p-64L : 0x1p-63L);
    const Pair product = TwoProduct(m, t.reciprocal[j]);
    const Pair r = TwoSum(product.hi - 1.0L, product.lo);  // product.hi - 1 is exact
    const Pair square = TwoProduct(r.hi, r.hi);
    const long double e = exponent;
    const Pair& minusLogC = t.minusLogReciprocal[j];
    const Pair first = TwoSum(e * t.ln2High, minusLogC.hi);
    const Pair second = TwoSum(first.hi, r.hi);
    const Pair third = TwoSum(second.hi, -square.hi / 2);
    const long double low = first.lo + second.lo + third.lo + e * t.ln2Low + minusLogC.lo + r.lo -
                            (square.lo + 2 * r.hi * r.lo) / 2 + LogTail(r.hi);
    const Pair scaled = FastTwoSum(third.hi, low + third.hi * t.scaleMinusOne);
    if (!RoundingDecided(scaled)) return false;
    result = scaled.hi;
    return true;
}

// 2^f - 1 rounded, for |f| below about 0.5 and not zero, in pairs; false when the pair
// cannot tell. With u = f ln 2 = k/256 + w and E = e^(k/256) - 1:
// e^u - 1 = E + q + E q, q = e^w - 1.
bool TwoToThePowerMinusOneInPairs(long double f, long double& result) {
    const Tables& t = TheTables();
    const Pair fLn2 = TwoProduct(f, t.ln2.hi);
    const long double k = NearestInteger(fLn2.hi * kExpStepsPerUnit);
    if (k < -kExpSteps || k > kExpSteps) return false;
    // fLn2.hi - k/256 is exact.
    const Pair w = TwoSum(fLn2.hi - k / kExpStepsPerUnit, fLn2.lo + f * t.ln2.lo);
    const Pair square = TwoProduct(w.hi, w.hi);
    const Pair qHigh = TwoSum(w.hi, square.hi / 2);
    const long double qLow =
        qHigh.lo + w.lo + (square.lo + 2 * w.hi * w.lo) / 2 + ExponentialTail(w.hi);
    const Pair q = FastTwoSum(qHigh.hi, qLow);
    const Pair& power = t.powerMinusOne[static_cast<int>(k) + kExpSteps];
    const Pair eq = TwoProduct(power.hi, q.hi);
    const Pair first = TwoSum(power.hi, q.hi);
    const Pair second = TwoSum(first.hi, eq.hi);
    const long double low =
        first.lo + second.lo + power.lo + q.lo + eq.lo + power.hi * q.lo + power.lo * q.hi;
    const Pair value = FastTwoSum(second.hi, low);
    if (!RoundingDecided(value)) return false;
    result = value.hi;
    return true;
}

}  // namespace

Real NaturalLog(Real x) {
    long double result;
    if (x == 1.0L) return 0.0L;
    if (ScaledLogInPairs(x, result)) return result;
    return ToHardware(log(ToSoftware(x)));
}

// The C library's steps, as the software real takes them, on the hardware.
Real Exponential(Real x) {
    using namespace extended_parts;
    std::uint16_t signAndExponent;
    std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&x) + 8, sizeof signAndExponent);
    const int biased = signAndExponent & 0x7fff;
    if (biased > 0x400d || biased < 0x3fbc) return ToHardware(exp(ToSoftware(x)));
    const long double i = NearestInteger(x * ToHardware(kLog2e));
    const long double xi = NearestInteger(x);
    const long double log2eHigh = ToHardware(kLog2eHigh);
    long double f = xi * log2eHigh - i;
    f = f + log2eHigh * (x - xi);
    f = f + ToHardware(kLog2eLow) * x;
    long double powerMinusOne = f;
    if (f != 0 && !TwoToThePowerMinusOneInPairs(f, powerMinusOne)) {
        powerMinusOne = ToHardware(TwoToThePowerMinusOne(ToSoftware(f)));
    }
    const long double power = powerMinusOne + 1.0L;
    const int n = static_cast<int>(i);
    // 2^n times a power between 1/2 and 2 stays normal and exact well inside the range.
    if (n > -16300 && n < 16300) return power * PowerOfTwo(n);
    return ToHardware(Scale(ToSoftware(power), n));
}

#endif
