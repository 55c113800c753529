#include "calc/primitives.h"

#include <cmath>

#include "calc/correlation_parts.h"

// Unqualified below, so that a software real finds its own.
using std::exp;
using std::fabs;
using std::log;

Real Sign(Real x) {
    if (x == 0.0L) return 1.0L;
    return fabs(x) / x;
}

Real Power(Real x, Real y) {
    // A zero base never reaches the logarithm: 0^0 is 1, every other exponent gives 0.
    if (x == 0.0L) return y == 0.0L ? 1.0L : 0.0L;
    return Sign(x) * exp(y * log(fabs(x)));
}

// Deliberately the quotient of two natural logarithms rather than log10l: the last digits of
// every correlation depend on it. Outside the domain (x <= 0) the result is -inf or NaN.
Real Log10(Real x) {
    return log(x) / log(Real(10.0L));
}

namespace {

struct FixedBase {
    Real sign;
    Real logMagnitude;
};

FixedBase TakenAtRunTime(Real x) {
    // Read back through a volatile so that the compiler cannot work the logarithm out while
    // building: its value may differ in the last bit from the one the C library gives Power.
    volatile Real held = x;
    const Real base = held;
    return {Sign(base), log(fabs(base))};
}

}  // namespace

Real PowerOfTen(Real y) {
    static const FixedBase ten = TakenAtRunTime(10.0L);
    return ten.sign * exp(y * ten.logMagnitude);
}
