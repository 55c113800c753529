// The fuel-oil correlations: viscosity-temperature (Walther-type), density-temperature,
// CCAI and net specific energy. Temperatures in degC (absolute = +273), viscosities in cSt,
// densities in kg/m3, contents in % by mass, energy in MJ/kg.
#pragma once

#include "calc/primitives.h"

Real ViscosityAtTemperature(Real knownTemperature, Real wantedTemperature, Real knownViscosity);
Real TemperatureForViscosity(Real knownTemperature, Real knownViscosity, Real wantedViscosity);
Real DensityAtTemperature(Real referenceTemperature, Real temperature, Real referenceDensity);
Real Ccai(Real density15, Real viscosity50);
Real SpecificEnergy(Real density15, Real ash, Real waterAndSediments, Real sulphur);
