// The oil's viscosity-temperature line on the trade's chart: log log (viscosity + 0.85)
// upwards against log (absolute temperature) across, where the line is straight.
#pragma once

#include <string>

#include "tarvo-calc/oil.h"

struct ChartScale {
    // Plot area in SVG user units (y grows downwards).
    double left = 0, top = 0, right = 0, bottom = 0;
    // The ranges shown, degC and cSt.
    Real lowTemperature = 0, highTemperature = 0;
    Real lowViscosity = 0, highViscosity = 0;

    double X(Real temperature) const;
    double Y(Real viscosity) const;
};

// The ranges chosen for the oil: they hold its points at 40, 50 and 80 degC, its operation
// point and the injection band.
ChartScale ScaleFor(const Oil& oil);

// A complete SVG document.
std::string ChartSvg(const Oil& oil);
