// The chart's grid: of the round viscosities and temperatures in its ranges, the most telling
// get a grid line and a label, as many as have room on the page; the rest a fainter line
// where it keeps its distance from the labelled ones.
#pragma once

#include <string>

#include "chart/chart_scale.h"

// The fainter lines, the labelled lines and the tick labels, each group with its style.
std::string GridSvg(const ChartScale& s);
