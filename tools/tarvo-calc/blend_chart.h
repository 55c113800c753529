// The chart of a blend: the blend's own viscosity-temperature chart, as one oil's, with each
// component's line beside it, dashed, its point at 50 degC marked, and a key naming the lines
// with their shares.
#pragma once

#include <span>
#include <string>

#include "oil/oil.h"

struct BlendChartPart {
    const Oil* oil = nullptr;
    Real massShare = 0;  // a fraction of the blend
};

std::string BlendChartSvg(const Oil& blend, std::span<const BlendChartPart> parts);
