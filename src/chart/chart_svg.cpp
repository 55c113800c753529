#include "chart/chart_svg.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "chart/chart_page.h"

void Append(std::string& out, const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (length > 0) out.append(text, std::min<std::size_t>(length, sizeof text - 1));
}

void AppendLine(std::string& out, double x1, double y1, double x2, double y2) {
    Append(out, "<line x1=\"%.3f\" y1=\"%.3f\" x2=\"%.3f\" y2=\"%.3f\"/>\n", x1, y1, x2, y2);
}

void AppendLabel(std::string& out, const TextBox& box, const char* fill, const std::string& text) {
    Append(out, "<text x=\"%.3f\" y=\"%.3f\"%s%s%s>%s</text>\n", box.left,
           box.bottom - kDescent * kChartFontSize, fill != nullptr ? " fill=\"" : "",
           fill != nullptr ? fill : "", fill != nullptr ? "\"" : "", text.c_str());
}
