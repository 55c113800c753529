// Writing the chart's SVG: text appended printf-style, and the elements drawn in more than
// one place.
#pragma once

#include <string>

#include "chart/chart_text.h"

void Append(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));

// A line of the grid's style, which its group gives.
void AppendLine(std::string& out, double x1, double y1, double x2, double y2);

// A label whose box was placed: the text starts at the box's left, on the baseline that the
// box leaves room for; in `fill`, or the surrounding colour when it is null.
void AppendLabel(std::string& out, const TextBox& box, const char* fill, const std::string& text);
