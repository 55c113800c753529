// The chart's scales: log (absolute temperature) across and log log (viscosity + 0.85)
// upwards, where the oil's viscosity-temperature line is straight, and the ranges chosen for
// an oil.
#pragma once

#include <span>

#include "oil/oil.h"
#include "real/real.h"

struct ChartScale {
    // Plot area in SVG user units (y grows downwards).
    double left = 0, top = 0, right = 0, bottom = 0;
    // The ranges shown, degC and cSt, edge to edge of the plot area.
    double lowTemperature = 0, highTemperature = 0;
    double lowViscosity = 0, highViscosity = 0;

    double X(double temperature) const;
    double Y(double viscosity) const;
};

// A point of the oil's line marked for the reader: a temperature and its viscosity.
struct ChartMark {
    Real temperature;  // degC
    Real viscosity;    // cSt
};

// The ranges chosen for the oil: they hold its points at 40, 50 and 80 degC, its operation
// point, the marks and the injection band, with room between the outermost grid lines and the
// frame.
ChartScale ScaleFor(const Oil& oil, std::span<const ChartMark> marks = {});

// The nearest double of a real: the chart's geometry needs no more, and WebAssembly, which
// computes the sheet's reals in software, draws it with the same code.
double NearestDouble(Real x);
