// The logarithm and the exponential on the x87: the software real's correctly rounded steps,
// taken with the hardware's own operations. The one step that is not a basic operation is evaluated
// in 128-bit integer fixed point to within 2^-83 absolute (a 64-bit multiply is a few cycles; the
// x87's pairs cost a hundred flops and their spills); where its result is small (the arguments next
// to 1, or 2^f - 1 for |f| below 1/256) it is evaluated in pairs of long doubles, to within about
// 2^-78 of its value. Where neither can decide the rounding (one call in some thousands), the
// software real's 125-bit evaluation decides it. The result is the software real's, bit for bit, at
// about the cost of the C library's logl and expl.
#include <emmintrin.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "real/extended.h"
#include "real/extended_parts.h"
#include "real/log_exp.h"
#include "real/long_double_pair.h"
#include "real/x87_bits.h"
#include "real/x87_format.h"

using namespace long_double_pair;
using extended_parts::UInt128;
__extension__ typedef __int128 Int128;

namespace {

using namespace x87_format;

// A long double from its fields, written with one 16-byte store: the 10-byte load that follows
// two smaller stores would wait for them to reach the cache.
long double FromFields(std::uint64_t significand, int signAndExponent) {
    union {
        __m128i vector;
        long double real;
    } bytes;  // reading the member not written last is GCC's documented way of reinterpreting
    bytes.vector = _mm_set_epi64x(signAndExponent, static_cast<long long>(significand));
    return bytes.real;
}

// 2^n for a normal power of two; the exponents of the sheet's values from a table.
long double PowerOfTwo(int n) {
    constexpr int kNear = 128;
    static const std::array<long double, 2 * kNear + 1> near = [] {
        std::array<long double, 2 * kNear + 1> powers{};
        for (int i = -kNear; i <= kNear; ++i) {
            powers[i + kNear] = FromFields(kLeadingBit, i + kBias);
        }
        return powers;
    }();
    if (n >= -kNear && n <= kNear) return near[n + kNear];
    return FromFields(kLeadingBit, n + kBias);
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
// The integer paths' sums are kept at this scale: 2^-112, |ln x| < 2^14.
constexpr int kFixedBits = 112;

struct Tables {
    std::array<long double, kLogBuckets> reciprocal;   // c_j
    std::array<Pair, kLogBuckets> minusLogReciprocal;  // -ln(c_j)
    long double ln2High;  // ln 2 to 48 bits: its product with any exponent is exact
    long double ln2Low;   // the next 64 bits
    Pair ln2;
    // The x87's rounded ln 2 times log2 e, less one: the logarithm's last step multiplies by it.
    long double scaleMinusOne;
    std::array<Pair, 2 * kExpSteps + 1> powerMinusOne;  // e^(k/256) - 1
    // The same in integer fixed point, for ScaledLogInFixedPoint and
    // TwoToThePowerMinusOneInFixedPoint.
    std::array<std::uint64_t, kLogBuckets> reciprocalBits;    // c_j's significand
    std::array<Int128, kLogBuckets> minusLogReciprocalFixed;  // -ln(c_j), scale 2^-112
    std::uint64_t ln2FixedHigh;                               // ln 2 = (high 2^64 + low) 2^-128
    std::uint64_t ln2FixedLow;
    std::int64_t ln2High63;  // ln 2 = (high63 2^63 + low63) 2^-126, for products with exponents
    std::int64_t ln2Low63;
    std::int64_t scaleMinusOneFixed;  // scale 2^-127
    // And for the integer exponential: e^(k/256) - 1 at 2^-112, e^(k/256) at 2^-126.
    std::array<Int128, 2 * kExpSteps + 1> powerMinusOneFixed;
    std::array<UInt128, 2 * kExpSteps + 1> powerFixed;
};

// |x| times 2^scaleBits, rounded to an integer; it must fit.
UInt128 FixedMagnitude(const extended_parts::Wide& x, int scaleBits) {
    const int shift = 127 - x.exponent - scaleBits;  // |x| 2^scaleBits = significand 2^-shift
    if (x.significand == 0 || shift > 128) return 0;
    if (shift <= 0) return x.significand << -shift;
    return ((x.significand >> (shift - 1)) + 1) >> 1;
}

Int128 WideToFixed(const extended_parts::Wide& x, int scaleBits) {
    const auto magnitude = static_cast<Int128>(FixedMagnitude(x, scaleBits));
    return x.negative ? -magnitude : magnitude;
}

const Tables& TheTables() {
    static const Tables tables = [] {
        using namespace extended_parts;
        Tables t{};
        for (int j = 0; j < kLogBuckets; ++j) {
            long double center = 1.0L + (j + 0.5L) / kLogBuckets;
            if (j >= kLogBuckets / 2) center /= 2;
            const bool nextToOne = j == 0 || j == kLogBuckets - 1;
            t.reciprocal[j] = nextToOne ? 1.0L : 1.0L / center;
            const Wide minusLogC = -WideNaturalLog(ToWide(ToSoftware(t.reciprocal[j])));
            t.minusLogReciprocal[j] = ToPair(minusLogC);
            t.reciprocalBits[j] = ToSoftware(t.reciprocal[j]).Significand();
            t.minusLogReciprocalFixed[j] = WideToFixed(minusLogC, kFixedBits);
        }
        const Wide ln2 = WideLn2();
        t.ln2 = ToPair(ln2);
        const std::uint64_t bits = FieldsOf(t.ln2.hi).significand;
        t.ln2High = FromFields(bits & ~((std::uint64_t{1} << 16) - 1), kBias - 1);  // 1/2 <= ln 2
        t.ln2Low = ToHardware(ToExtended(ln2 + -ToWide(ToSoftware(t.ln2High))));
        const Wide scaleMinusOne = ToWide(kLn2) * WideLog2e() + WideFromInteger(-1);
        t.scaleMinusOne = ToHardware(ToExtended(scaleMinusOne));
        t.scaleMinusOneFixed = static_cast<std::int64_t>(WideToFixed(scaleMinusOne, 127));
        const UInt128 ln2Fixed = FixedMagnitude(ln2, 128);
        t.ln2FixedHigh = static_cast<std::uint64_t>(ln2Fixed >> 64);
        t.ln2FixedLow = static_cast<std::uint64_t>(ln2Fixed);
        const UInt128 ln2Fixed126 = FixedMagnitude(ln2, 126);
        t.ln2High63 = static_cast<std::int64_t>(ln2Fixed126 >> 63);
        t.ln2Low63 = static_cast<std::int64_t>(ln2Fixed126 & ((UInt128{1} << 63) - 1));
        for (int k = -kExpSteps; k <= kExpSteps; ++k) {
            const Wide u = WideFromInteger(k) / WideFromInteger(kExpStepsPerUnit);
            const Wide powerMinusOne = WideExponentialMinusOne(u);
            t.powerMinusOne[k + kExpSteps] = ToPair(powerMinusOne);
            t.powerMinusOneFixed[k + kExpSteps] = WideToFixed(powerMinusOne, kFixedBits);
            t.powerFixed[k + kExpSteps] = FixedMagnitude(powerMinusOne + WideFromInteger(1), 126);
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
    const auto [significand, signAndExponent] = FieldsOf(x);
    // The sign bit lies above the exponent: one comparison leaves out the negative, the special.
    if (signAndExponent == 0 || signAndExponent >= kSpecialExponent) return false;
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

// The high 64 bits of a b, rounded down.
std::int64_t MultiplyHigh(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>((Int128{a} * b) >> 64);
}

// r^3 (c_0 + c_1 r + ... + c_7 r^7) for |r| <= 2^-8.99 and |c_k| < 1/2, in 64-bit fixed point
// at scale 2^-86, from r at 2^-71, r^2 at 2^-79 (rounded down) and c_k at 2^-64. The bracket
// is within 2^-61 and r^3, from 64-bit pieces, within 2^-85: the result is within 2^-84.
std::int64_t CubeTimesPolynomial(std::int64_t r, std::int64_t square,
                                 const std::array<std::int64_t, 8>& c) {
    const auto linear = [r, &c](int k) { return c[k] + (MultiplyHigh(c[k + 1], r) >> 7); };
    const std::int64_t fourth = MultiplyHigh(square, square);  // r^4 at 2^-94
    const std::int64_t low = linear(0) + (MultiplyHigh(linear(2), square) >> 15);
    const std::int64_t high = linear(4) + (MultiplyHigh(linear(6), square) >> 15);
    const std::int64_t sum = low + (MultiplyHigh(high, fourth) >> 30);
    const std::int64_t cube = MultiplyHigh(square, r);  // r^3 at 2^-86
    return MultiplyHigh(cube, sum);
}

// For ln(1 + r) - r + r^2/2: (-1)^(k+1) / k for k = 3..10 (the leftover r^11/11 < 2^-99);
// for e^r - 1 - r - r^2/2: 1/k! (the leftover r^11/11! < 2^-120).
constexpr std::array<std::int64_t, 8> kLogCoefficients = [] {
    std::array<std::int64_t, 8> c{};
    for (int k = 3; k <= 10; ++k) {
        const auto magnitude = static_cast<std::int64_t>((UInt128{1} << 64) / k);
        c[k - 3] = k % 2 == 1 ? magnitude : -magnitude;
    }
    return c;
}();
constexpr std::array<std::int64_t, 8> kExponentialCoefficients = [] {
    std::array<std::int64_t, 8> c{};
    UInt128 factorial = 2;
    for (int k = 3; k <= 10; ++k) {
        factorial *= k;
        c[k - 3] = static_cast<std::int64_t>((UInt128{1} << 64) / factorial);
    }
    return c;
}();

// f(r) at 2^-112 for r at 2^-112 with |r| <= 2^-8.99, within 2^-84, with
// f = ln(1 + r) (kSquareSign -1) or e^r - 1 (+1), from the coefficients above.
template <int kSquareSign>
Int128 FixedSeries(Int128 r, const std::array<std::int64_t, 8>& c) {
    const auto rHigh = static_cast<std::int64_t>(r >> 41);  // 2^-71
    const auto rLow = static_cast<std::int64_t>(r & ((Int128{1} << 41) - 1));
    // r^2 at 2^-142, within 2^-141.
    const Int128 square = Int128{rHigh} * rHigh + ((Int128{rHigh} * rLow) >> 40);
    const auto squareHigh = static_cast<std::int64_t>(square >> 63);  // 2^-79
    const Int128 half = square >> 31;
    return r + (kSquareSign < 0 ? -half : half) +
           (Int128{CubeTimesPolynomial(rHigh, squareHigh, c)} << 26);
}

// What the fixed-point paths return when their bound cannot decide the rounding: a NaN, so
// that the result stays in a register.
constexpr long double kUndecided = __builtin_nanl("");

bool Decided(long double result) {
    return result == result;
}

// -x where negative, without a branch: the sign of a result is as likely one way as the other.
Int128 NegatedIf(Int128 x, bool negative) {
    const Int128 mask = -static_cast<Int128>(negative);
    return (x ^ mask) - mask;
}

// value 2^-112 rounded to 64 bits when everything within 2^-80 of it rounds the same way, else
// kUndecided; |value| must be at least 2^-12, for 40 bits below the 64th.
long double RoundFixed(Int128 value) {
    const bool negative = value < 0;
    const auto magnitude = static_cast<UInt128>(NegatedIf(value, negative));
    const auto high = static_cast<std::uint64_t>(magnitude >> 64);
    const auto low = static_cast<std::uint64_t>(magnitude);
    if (high < (std::uint64_t{1} << (kFixedBits - 12 - 64))) return kUndecided;
    const int shift = std::countl_zero(high);  // below 28
    std::uint64_t bits = (high << shift) | ((low >> 1) >> (63 - shift));
    // What lies below the 64th bit, less a half, in units of 2^-64 of an ulp.
    const auto rest = static_cast<std::int64_t>((low << shift) - (std::uint64_t{1} << 63));
    const std::uint64_t distance =
        rest < 0 ? 0 - static_cast<std::uint64_t>(rest) : static_cast<std::uint64_t>(rest);
    if (distance <= (std::uint64_t{1} << (kFixedBits - 80)) << shift) return kUndecided;
    int biased = 127 - shift - kFixedBits + kBias;
    bits += rest > 0;
    if (bits == 0) {  // rounded up to the next power of two
        bits = kLeadingBit;
        ++biased;
    }
    return FromFields(bits, PackSignAndExponent(negative, biased));
}

// The x87's rounded ln 2 times ln x rounded to 64 bits, as ScaledLogInPairs, but in integer
// fixed point at scale 2^-112: r = m c_j - 1 exact (then within 2^-112), and
// e ln 2 - ln c_j + ln(1 + r) within 2^-84 (the series' error; the rest is near 2^-109),
// tested against 2^-80. kUndecided where that cannot decide, and for the buckets next to 1,
// whose results can be too small for an absolute error.
long double ScaledLogInFixedPoint(std::uint64_t significand, int signAndExponent) {
    const Tables& t = TheTables();
    const int j = static_cast<int>((significand >> 55) & (kLogBuckets - 1));
    if (j == 0 || j == kLogBuckets - 1) return kUndecided;
    const bool halved = j >= kLogBuckets / 2;
    const int exponent = signAndExponent - kBias + halved;
    // m c_j at scale 2^-127, whether c_j is below 1 (scale 2^-64) or above (2^-63, m halved).
    const UInt128 product = UInt128{significand} * t.reciprocalBits[j];
    const auto r = static_cast<Int128>(product - (UInt128{1} << 127)) >> 15;  // 2^-112
    // e ln 2 within 2^-112 for |e| <= 2^14.
    const Int128 eLn2 =
        (Int128{t.ln2High63} * exponent << 49) + ((Int128{t.ln2Low63} * exponent) >> 14);
    const Int128 log = eLn2 + t.minusLogReciprocalFixed[j] + FixedSeries<-1>(r, kLogCoefficients);
    // Times 1 + epsilon, epsilon below 2^-64: the product's error is near 2^-112.
    const auto logHigh = static_cast<std::int64_t>(log >> 64);  // 2^-48
    // |ln x| >= 2^-9 here (>= 0.28 once e is not 0).
    return RoundFixed(log + ((Int128{logHigh} * t.scaleMinusOneFixed) >> 63));
}

// a b 2^-126 for a at most 2^127 and |b| below 2^110, within 4: the low product is left out.
Int128 MultiplyShifted126(UInt128 a, Int128 b) {
    const auto aHigh = static_cast<std::uint64_t>(a >> 64);
    const auto aLow = static_cast<std::uint64_t>(a);
    const auto bHigh = static_cast<std::int64_t>(b >> 64);
    const auto bLow = static_cast<std::uint64_t>(b);
    const auto middle = static_cast<Int128>((UInt128{aHigh} * bLow) >> 62);
    return (Int128{bHigh} * aHigh << 2) + middle + ((Int128{bHigh} * aLow) >> 62);
}

// 2^f - 1 rounded, as TwoToThePowerMinusOneInPairs, but in integer fixed point at 2^-112:
// u = f ln 2 within 2^-111, u = k/256 + w, e^u - 1 = E + (1 + E)(e^w - 1), E = e^(k/256) - 1
// from the table: within 2^-83 (the series' error times 1 + E; the rest is near 2^-108),
// tested against 2^-80. kUndecided where that cannot decide, and for k = 0, whose results can be
// too small.
long double TwoToThePowerMinusOneInFixedPoint(long double f) {
    const Tables& t = TheTables();
    const auto [significand, signAndExponent] = FieldsOf(f);
    const int exponent = ExponentOf(signAndExponent) - kBias;
    // Below 2^-10, k is 0; f stays below 1.
    if (exponent < -10 || exponent > -1) return kUndecided;
    // f ln 2 2^112 = significand ln2Fixed 2^(exponent - 79), the low product's carry left out.
    const UInt128 product =
        UInt128{significand} * t.ln2FixedHigh + ((UInt128{significand} * t.ln2FixedLow) >> 64);
    const Int128 u =
        NegatedIf(static_cast<Int128>(product >> (15 - exponent)), SignOf(signAndExponent));
    const auto k = static_cast<int>((u + (Int128{1} << (kFixedBits - 9))) >> (kFixedBits - 8));
    if (k == 0 || k < -kExpSteps || k > kExpSteps) return kUndecided;
    const Int128 w = u - (Int128{k} << (kFixedBits - 8));  // |w| <= 2^-9
    const Int128 q = FixedSeries<1>(w, kExponentialCoefficients);
    return RoundFixed(t.powerMinusOneFixed[k + kExpSteps] +
                      MultiplyShifted126(t.powerFixed[k + kExpSteps], q));
}

}  // namespace

Real NaturalLog(Real x) {
    long double result;
    const auto [significand, signAndExponent] = FieldsOf(x);
    if (signAndExponent == kBias && significand == kLeadingBit) return 0.0L;  // x = 1
    // Positive (the sign bit lies above the exponent), normal and finite.
    if (signAndExponent != 0 && signAndExponent < kSpecialExponent &&
        (significand & kLeadingBit) != 0) {
        result = ScaledLogInFixedPoint(significand, signAndExponent);
        if (Decided(result)) return result;
    }
    if (ScaledLogInPairs(x, result)) return result;
    return ToHardware(log(ToSoftware(x)));
}

// The C library's steps, as the software real takes them, on the hardware.
Real Exponential(Real x) {
    using namespace extended_parts;
    const int biased = ExponentOf(FieldsOf(x).signAndExponent);
    if (biased > kExponentialLargestExponent || biased < kExponentialSmallestExponent) {
        return ToHardware(exp(ToSoftware(x)));
    }
    const long double i = NearestInteger(x * ToHardware(kLog2e));
    const long double xi = NearestInteger(x);
    const long double log2eHigh = ToHardware(kLog2eHigh);
    long double f = xi * log2eHigh - i;
    f = f + log2eHigh * (x - xi);
    f = f + ToHardware(kLog2eLow) * x;
    long double powerMinusOne = f;
    if (f != 0) powerMinusOne = TwoToThePowerMinusOneInFixedPoint(f);
    if (!Decided(powerMinusOne) && !TwoToThePowerMinusOneInPairs(f, powerMinusOne)) {
        powerMinusOne = ToHardware(TwoToThePowerMinusOne(ToSoftware(f)));
    }
    const long double power = powerMinusOne + 1.0L;
    // Through double, which holds it exactly: the x87's own conversion switches its rounding mode.
    const int n = static_cast<int>(static_cast<double>(i));
    // 2^n times a power between 1/2 and 2 stays normal and exact well inside the range.
    if (n > -16300 && n < 16300) return power * PowerOfTwo(n);
    return ToHardware(Scale(ToSoftware(power), n));
}
