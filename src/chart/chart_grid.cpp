#include "chart/chart_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "chart/chart_labels.h"
#include "chart/chart_page.h"
#include "chart/chart_svg.h"

namespace {

constexpr double kTickLabelGap = 6;  // between neighbouring tick labels
constexpr double kMinorGridSpacing = 7;
// The tick labels' places: the viscosities' left of the frame, ending there, the
// temperatures' baseline below it.
constexpr double kViscosityLabelLeftOf = 6;
constexpr double kViscosityLabelBelow = 4;
constexpr double kTemperatureLabelBelow = 18;
constexpr int kTemperatureStep = 10;

// Candidate grid lines, the most telling first: powers of ten, then 2 and 5 of each decade,
// then 3, then the rest. A candidate is drawn with its label when it keeps its distance on
// the page from every label already chosen.
constexpr double kViscosityTicks[] = {
    0.2, 0.3, 0.5, 0.7, 1,   1.5, 2,   3,   4,    5,    6,    8,    10,   15,   20,  30,  40,  50,
    75,  100, 150, 200, 300, 400, 500, 750, 1000, 1500, 2000, 3000, 5000, 7500, 1e4, 2e4, 3e4, 5e4,
    1e5, 2e5, 5e5, 1e6, 2e6, 5e6, 1e7, 2e7, 5e7,  1e8,  2e8,  5e8,  1e9,  2e9,  5e9, 1e10};
constexpr int kRanks = 4;

int RankOfViscosity(double v) {
    const double mantissa = v / std::pow(10.0, std::floor(std::log10(v) + 1e-9));
    const auto m = static_cast<int>(std::lround(mantissa * 10));
    if (m == 10) return 0;
    if (m == 20 || m == 50) return 1;
    if (m == 30) return 2;
    return 3;
}

int RankOfTemperature(int t) {
    if (t % 100 == 0) return 0;
    if (t % 50 == 0) return 1;
    if (t % 20 == 0) return 2;
    return 3;
}

// A tick's words: plain below 10000, then mantissa and power of ten (1e4, 2e5, 1e10).
std::string TickText(double v) {
    char text[32];
    if (v < 1e4) {
        std::snprintf(text, sizeof text, "%g", v);
    } else {
        const int power = static_cast<int>(std::floor(std::log10(v) + 1e-9));
        const long mantissa = std::lround(v / std::pow(10.0, power));
        std::snprintf(text, sizeof text, "%lde%d", mantissa, power);
    }
    return text;
}

struct Grid {
    std::string minor, major, labels;
};

// Where the viscosity's grid line lies, if it is in the range and keeps its distance from the
// frame.
std::optional<double> HeightOfTick(const ChartScale& s, double v) {
    if (v < s.lowViscosity || v > s.highViscosity) return std::nullopt;
    const double y = s.Y(v);
    if (y > s.bottom - kEdgeRoom / 2 || y < s.top + kEdgeRoom / 2) return std::nullopt;
    return y;
}

// The heights of the labelled viscosities: rank by rank, each that keeps a line's height and
// a gap from the labels chosen before it.
std::vector<double> LabelledHeights(const ChartScale& s) {
    std::vector<double> labelled;
    for (int rank = 0; rank < kRanks; ++rank) {
        for (double v : kViscosityTicks) {
            if (RankOfViscosity(v) != rank) continue;
            const std::optional<double> y = HeightOfTick(s, v);
            if (!y) continue;
            const bool crowded = std::any_of(labelled.begin(), labelled.end(), [&](double other) {
                return std::fabs(other - *y) < kChartLineHeight + kTickLabelGap;
            });
            if (!crowded) labelled.push_back(*y);
        }
    }
    return labelled;
}

void AppendViscosityGrid(Grid& grid, const ChartScale& s) {
    const std::vector<double> labelled = LabelledHeights(s);
    for (double v : kViscosityTicks) {
        const std::optional<double> tick = HeightOfTick(s, v);
        if (!tick) continue;
        const double y = *tick;
        if (std::find(labelled.begin(), labelled.end(), y) != labelled.end()) {
            AppendLine(grid.major, s.left, y, s.right, y);
            Append(grid.labels, "<text x=\"%.3f\" y=\"%.3f\" text-anchor=\"end\">%s</text>\n",
                   s.left - kViscosityLabelLeftOf, y + kViscosityLabelBelow, TickText(v).c_str());
        } else if (std::none_of(labelled.begin(), labelled.end(), [&](double other) {
                       return std::fabs(other - y) < kMinorGridSpacing;
                   })) {
            AppendLine(grid.minor, s.left, y, s.right, y);
        }
    }
}

struct TemperatureSpan {
    int first, last;  // the round tens in the range, degC
};

TemperatureSpan TemperaturesOf(const ChartScale& s) {
    return {static_cast<int>(std::ceil(s.lowTemperature / kTemperatureStep)) * kTemperatureStep,
            static_cast<int>(std::floor(s.highTemperature / kTemperatureStep)) * kTemperatureStep};
}

// The labelled temperatures, in order: rank by rank, each whose label keeps a gap from the
// labels chosen before it.
std::vector<int> LabelledTemperatures(const ChartScale& s) {
    const TemperatureSpan span = TemperaturesOf(s);
    std::vector<TextBox> boxes;
    std::vector<int> chosen;
    for (int rank = 0; rank < kRanks; ++rank) {
        for (int t = span.first; t <= span.last; t += kTemperatureStep) {
            if (RankOfTemperature(t) != rank) continue;
            const TextBox box =
                BoxOfText(std::to_string(t), s.X(t), s.bottom + kTemperatureLabelBelow,
                          TextAnchor::Middle, kChartFontSize);
            const bool crowded = std::any_of(boxes.begin(), boxes.end(), [&](const TextBox& other) {
                return Overlap(Grown(box, kTickLabelGap), other);
            });
            if (crowded) continue;
            boxes.push_back(box);
            chosen.push_back(t);
        }
    }
    std::sort(chosen.begin(), chosen.end());
    return chosen;
}

void AppendTemperatureGrid(Grid& grid, const ChartScale& s) {
    const std::vector<int> chosen = LabelledTemperatures(s);
    const TemperatureSpan span = TemperaturesOf(s);
    for (int t = span.first; t <= span.last; t += kTemperatureStep) {
        const double x = s.X(t);
        if (std::binary_search(chosen.begin(), chosen.end(), t)) {
            AppendLine(grid.major, x, s.top, x, s.bottom);
            Append(grid.labels, "<text x=\"%.3f\" y=\"%.3f\" text-anchor=\"middle\">%d</text>\n", x,
                   s.bottom + kTemperatureLabelBelow, t);
        } else if (std::none_of(chosen.begin(), chosen.end(), [&](int other) {
                       return std::fabs(s.X(other) - x) < kMinorGridSpacing;
                   })) {
            AppendLine(grid.minor, x, s.top, x, s.bottom);
        }
    }
}

}  // namespace

std::string GridSvg(const ChartScale& s) {
    Grid grid{"<g stroke=\"#ececec\" stroke-width=\"1\">\n",
              "<g stroke=\"#d0d0d0\" stroke-width=\"1\">\n", ""};
    AppendViscosityGrid(grid, s);
    AppendTemperatureGrid(grid, s);
    return grid.minor + "</g>\n" + grid.major + "</g>\n<g fill=\"#333\">\n" + grid.labels +
           "</g>\n";
}
