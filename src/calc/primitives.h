// Numeric primitives of the fuel-oil arithmetic, in 80-bit extended precision.
#pragma once

#if defined(TARVO_SOFT_REAL)
// Targets without the hardware format (WebAssembly) compute with the same format in software.
#include "calc/extended.h"
using Real = Extended;
#else
#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64,
              "the arithmetic needs the x87 80-bit extended format (64-bit mantissa)");

using Real = long double;
#endif

// -1 for a negative x, +1 otherwise (zero included): |x| / x.
Real Sign(Real x);

// x to the power y. A zero base gives 1 for y = 0 and 0 for any other y (nothing is divided);
// otherwise Sign(x) * e^(y * ln|x|), so a negative base gives the negative of |x|^y.
Real Power(Real x, Real y);

// ln(x) / ln(10), with 10 taken as a real. Domain: x > 0.
Real Log10(Real x);
