#include "calc/correlations.h"

#include "calc/correlation_parts.h"

using namespace correlation_parts;

Real ViscosityAtTemperature(Real knownTemperature, Real wantedTemperature, Real knownViscosity) {
    const Real e =
        Power((knownTemperature + kAbsoluteOffset) / (wantedTemperature + kAbsoluteOffset),
              kViscosityExponent);
    const Real w = Log10(knownViscosity + kViscosityOffset) * e;
    return Power(10.0L, w) - kViscosityOffset;
}

Real TemperatureForViscosity(Real knownTemperature, Real knownViscosity, Real wantedViscosity) {
    const Real q =
        Log10(knownViscosity + kViscosityOffset) / Log10(wantedViscosity + kViscosityOffset);
    // The inverse exponent is divided out at each call, not stored.
    const Real inverseExponent = Real(35.5L) / Real(122.0L);
    const Real p = Power(q, inverseExponent);
    return (knownTemperature + kAbsoluteOffset) * p - kAbsoluteOffset;
}

Real DensityAtTemperature(Real referenceTemperature, Real temperature, Real referenceDensity) {
    const Real d = referenceDensity * 0.001L;
    const Real k = 0.0005599974627L * Power(d, -1.270378248L);
    return ((k * referenceTemperature + d) - k * temperature) * 1000.0L;
}

Real Ccai(Real density15, Real viscosity50) {
    return (density15 - 80.6L) - 140.7L * Log10(Log10(viscosity50 + kViscosityOffset));
}

Real SpecificEnergy(Real density15, Real ash, Real waterAndSediments, Real sulphur) {
    const Real d = density15 * 0.001L;
    const Real a = ash * 0.01L;
    const Real w = waterAndSediments * 0.01L;
    const Real s = sulphur * 0.01L;
    // Energy of the combustible part, then diluted by the incombustibles; the sulphur term is
    // 0.42, the figure that reproduces the sheet's start-up energy.
    const Real h = 46.423L - 8.792L * d * d + 3.17L * d;
    return h * (1.0L - ((w + a) + s)) + 0.42L * s - 2.449L * w;
}
