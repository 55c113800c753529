// The oil's viscosity-temperature line on the trade's chart: log log (viscosity + 0.85)
// upwards against log (absolute temperature) across, where the line is straight. Its scales
// are chart_scale.h's, the room its text takes chart_text.h's.
#pragma once

#include <span>
#include <string>

#include "chart/chart_scale.h"
#include "chart/chart_text.h"
#include "oil/oil.h"

// A complete SVG document. Its labels overlap neither one another nor the oil's line or
// points.
std::string ChartSvg(const Oil& oil, std::span<const ChartMark> marks = {});
