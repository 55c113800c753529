// Pieces of the correlations for the recalculation, which takes the logarithm of the viscosity
// at 50 degC once and uses it in four places. Each piece performs the very operations of its
// correlation in the same order, so the results agree bit for bit with the public functions.
// Private to src/calc.
#pragma once

#include "calc/primitives.h"

// Power(10, y), with the sign and the logarithm of the base taken once, at run time as Power
// takes them.
Real PowerOfTen(Real y);

// Log10(viscosity + 0.85), the logarithm every viscosity correlation starts from.
Real LogOfViscosity(Real viscosity);

// e = Power((T1 + 273) / (T2 + 273), b) of ViscosityAtTemperature(T1, T2, ...).
Real WaltherFactor(Real knownTemperature, Real wantedTemperature);

// ViscosityAtTemperature(T1, T2, v1) given LogOfViscosity(v1) and WaltherFactor(T1, T2).
Real ViscosityFromLog(Real logKnownViscosity, Real factor);

// TemperatureForViscosity(T1, v1, v2) given LogOfViscosity(v1) and LogOfViscosity(v2).
Real TemperatureFromLogs(Real knownTemperature, Real logKnownViscosity, Real logWantedViscosity);

// Ccai(rho15, v50) given LogOfViscosity(v50).
Real CcaiFromLog(Real density15, Real logViscosity50);
