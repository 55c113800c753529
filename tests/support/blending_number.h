// The viscosity blending number and back, in doubles: the blends the tests work out by hand
// add these numbers by mass.
#pragma once

#include <cmath>

inline double Vbn(double viscosity) {
    return 14.534 * std::log(std::log(viscosity + 0.8)) + 10.975;
}

inline double OfVbn(double vbn) {
    return std::exp(std::exp((vbn - 10.975) / 14.534)) - 0.8;
}
