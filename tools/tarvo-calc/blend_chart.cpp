#include "tarvo-calc/blend_chart.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "chart/chart.h"
#include "chart/chart_page.h"
#include "oil/value_text.h"

namespace {

// Each component's line: a colour and a dash of its own, lighter than the blend's line.
struct LineStyle {
    const char* colour;
    const char* dashes;
};
constexpr LineStyle kStyles[] = {{"#2e8b57", "8 4"},      {"#8e44ad", "3 3"},
                                 {"#b9770e", "10 3 2 3"}, {"#5d6d7e", "6 6"},
                                 {"#a93226", "2 4"},      {"#117a65", "12 3 3 3 3 3"}};
constexpr const char* kBlendColour = kOilLineColour;

// The key, in the title's band right of the headings: one row per line, blend first, in
// columns of four from the chart's right edge leftwards.
constexpr double kKeyRight = kChartWidth - kEdgeRoom;
constexpr double kKeyTop = 14;
constexpr double kKeyRow = 15;
constexpr std::size_t kKeyRows = 4;
// Beyond one column of the key the words are short, to leave the headings their room.
constexpr std::size_t kLongWordsUpTo = kKeyRows - 1;
constexpr double kKeyGap = 16;  // between two columns
constexpr double kSample = 26;  // the length of a line's sample in the key

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

LineStyle StyleOf(std::size_t part) {
    return kStyles[part % std::size(kStyles)];
}

struct KeyRow {
    const char* colour;
    const char* dashes;  // none for a solid line
    std::string words;
};

// The rows' samples and words, each column as wide as its widest words.
std::string Key(const std::vector<KeyRow>& rows) {
    std::string out = "<g id=\"key\">\n";
    double right = kKeyRight;
    for (std::size_t first = 0; first < rows.size(); first += kKeyRows) {
        const std::size_t end = std::min(rows.size(), first + kKeyRows);
        double widest = 0;
        for (std::size_t i = first; i < end; ++i) {
            const TextBox box = BoxOfText(rows[i].words, 0, 0, TextAnchor::Start, kChartFontSize);
            widest = std::max(widest, box.right - box.left);
        }
        const double left = right - widest - kSample - 6;
        for (std::size_t i = first; i < end; ++i) {
            const double y = kKeyTop + static_cast<double>(i - first) * kKeyRow;
            out += "<line x1=\"" + Number(left) + "\" y1=\"" + Number(y - 4) + "\" x2=\"" +
                   Number(left + kSample) + "\" y2=\"" + Number(y - 4) + "\" stroke=\"" +
                   rows[i].colour + "\" stroke-width=\"2\"";
            if (rows[i].dashes != nullptr) {
                out += std::string(" stroke-dasharray=\"") + rows[i].dashes + "\"";
            }
            out += "/>\n<text x=\"" + Number(left + kSample + 6) + "\" y=\"" + Number(y) + "\">" +
                   rows[i].words + "</text>\n";
        }
        right = left - kKeyGap;
    }
    return out + "</g>\n";
}

}  // namespace

std::string BlendChartSvg(const Oil& blend, std::span<const BlendChartPart> parts) {
    // Each component's point at 50 degC is a marked point of the blend's chart, so its scale
    // holds them all.
    std::vector<ChartMark> marks;
    for (const BlendChartPart& part : parts) {
        marks.push_back({50, part.oil->values[kViscosity50Row]});
    }
    std::string svg = ChartSvg(blend, marks);
    const ChartScale s = ScaleFor(blend, marks);

    // The components' lines under the blend's, each straight through its points at 40 and
    // 80 degC from frame to frame, clipped to the plot as the blend's.
    std::string lines = "<g id=\"components\" clip-path=\"url(#plot)\" fill=\"none\">\n";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const Oil& oil = *parts[i].oil;
        const double x40 = s.X(40), y40 = s.Y(static_cast<double>(oil.values[kViscosity40Row]));
        const double x80 = s.X(80), y80 = s.Y(static_cast<double>(oil.values[kViscosity80Row]));
        const double slope = (y80 - y40) / (x80 - x40);
        const LineStyle style = StyleOf(i);
        lines += "<line id=\"component-" + std::to_string(i + 1) + "\" x1=\"" + Number(s.left) +
                 "\" y1=\"" + Number(y40 + (s.left - x40) * slope) + "\" x2=\"" + Number(s.right) +
                 "\" y2=\"" + Number(y40 + (s.right - x40) * slope) + "\" stroke=\"" +
                 style.colour + "\" stroke-width=\"1.5\" stroke-dasharray=\"" + style.dashes +
                 "\"/>\n";
    }
    lines += "</g>\n";

    std::vector<KeyRow> key = {{kBlendColour, nullptr, "blend"}};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        key.push_back({StyleOf(i).colour, StyleOf(i).dashes,
                       (parts.size() <= kLongWordsUpTo ? "component " : "") +
                           std::to_string(i + 1) + (parts.size() <= kLongWordsUpTo ? ", " : ": ") +
                           ValueFigure(parts[i].massShare * 100) + " % m/m"});
    }

    const std::size_t blendLine = svg.find("<line id=\"oil-line\"");
    if (blendLine != std::string::npos) svg.insert(blendLine, lines);
    svg.insert(svg.rfind("</svg>"), Key(key));
    const std::size_t title = svg.find("<title>"), titleEnd = svg.find("</title>");
    if (title != std::string::npos && titleEnd != std::string::npos) {
        svg.replace(title + 7, titleEnd - title - 7,
                    "Viscosity\u2013temperature lines of the blend and its " +
                        std::to_string(parts.size()) + " components");
    }
    return svg;
}
