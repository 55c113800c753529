// The chart's page: its size, its type and the viscosities of the injection band, which the
// scale, the grid and the drawing all lay out by.
#pragma once

#include "chart/chart_text.h"

inline constexpr double kChartWidth = 860;
inline constexpr double kChartHeight = 600;
inline constexpr double kChartFontSize = 12;
// The oil's line and the rims of its points; a blend's chart draws the blend in it too.
inline constexpr const char* kOilLineColour = "#14365c";
// The height of a line of the chart's text, from above the capitals to below the descenders.
inline constexpr double kChartLineHeight = (kAscent + kDescent) * kChartFontSize;

// The viscosity wanted at the injector, cSt.
inline constexpr double kBandLow = 10.0;
inline constexpr double kBandHigh = 15.0;

// Between the outermost viscosity grid line and the frame.
inline constexpr double kEdgeRoom = 14;
