// The fuel-oil correlations: viscosity-temperature (Walther-type), density-temperature,
// CCAI and net specific energy. Temperatures in degC (absolute = +273), viscosities in cSt,
// densities in kg/m3, contents in % by mass, energy in MJ/kg.
#pragma once

#include "calc/primitives.h"

// The measures of every correlation: a temperature made absolute by adding 273 (deliberately
// not 273.15), and 0.85 cSt added to a viscosity before every logarithm of it.
inline constexpr Real kAbsoluteOffset = 273.0L;
inline constexpr Real kViscosityOffset = 0.85L;

Real ViscosityAtTemperature(Real knownTemperature, Real wantedTemperature, Real knownViscosity);
Real TemperatureForViscosity(Real knownTemperature, Real knownViscosity, Real wantedViscosity);
Real DensityAtTemperature(Real referenceTemperature, Real temperature, Real referenceDensity);
Real Ccai(Real density15, Real viscosity50);
Real SpecificEnergy(Real density15, Real ash, Real waterAndSediments, Real sulphur);
