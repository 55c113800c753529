#include "tarvo-calc/chart.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <initializer_list>

#include "calc/correlations.h"
#include "tarvo-calc/value_format.h"

namespace {

constexpr double kWidth = 860;
constexpr double kHeight = 600;
constexpr Real kBandLow = 10.0L;  // cSt, the viscosity wanted at the injector
constexpr Real kBandHigh = 15.0L;

Real TemperatureScale(Real temperature) {
    return std::log10(temperature + kAbsoluteOffset);
}

Real ViscosityScale(Real viscosity) {
    return std::log10(std::log10(viscosity + kViscosityOffset));
}

void Append(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Append(std::string& out, const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (length > 0) out.append(text, std::min<std::size_t>(length, sizeof text - 1));
}

std::string Shown(Real value) {
    char text[kValueTextSize];
    return std::string(text, ValueText(value, text));
}

// Viscosities drawn as grid lines, thinned out where they crowd.
constexpr Real kViscosityTicks[] = {
    1,   1.5, 2,   3,    4,    5,    6,    8,     10,  15,  20,  30,  40,  50,  75,  100, 150, 200,
    300, 500, 750, 1000, 2000, 3000, 5000, 10000, 2e4, 5e4, 1e5, 2e5, 5e5, 1e6, 1e7, 1e8, 1e9, 1e10,
};

}  // namespace

double ChartScale::X(Real temperature) const {
    const Real f = (TemperatureScale(temperature) - TemperatureScale(lowTemperature)) /
                   (TemperatureScale(highTemperature) - TemperatureScale(lowTemperature));
    return left + static_cast<double>(f) * (right - left);
}

double ChartScale::Y(Real viscosity) const {
    const Real f = (ViscosityScale(viscosity) - ViscosityScale(lowViscosity)) /
                   (ViscosityScale(highViscosity) - ViscosityScale(lowViscosity));
    return bottom - static_cast<double>(f) * (bottom - top);
}

ChartScale ScaleFor(const Oil& oil) {
    ChartScale s;
    s.left = 90;
    s.top = 70;
    s.right = kWidth - 40;
    s.bottom = kHeight - 70;

    const Real operation = std::isfinite(oil.values[8]) ? oil.values[8] : 100.0L;
    s.lowTemperature = 20;
    if (operation - 10 < s.lowTemperature) {
        s.lowTemperature = std::fmax(std::floor((operation - 10) / 10) * 10, -200.0L);
    }
    s.highTemperature = 150;
    if (operation + 20 > s.highTemperature) {
        s.highTemperature = std::fmin(std::ceil((operation + 20) / 50) * 50, 2000.0L);
    }

    const Real v50 = oil.values[3];
    const Real thinnest = ViscosityAtTemperature(50, s.highTemperature, v50);
    const Real thickest = ViscosityAtTemperature(50, s.lowTemperature, v50);
    Real low = std::fmin(std::fmin(thinnest, kBandLow), std::fmin(oil.values[9], oil.values[4]));
    Real high = std::fmax(std::fmax(thickest, oil.values[2]), oil.values[9]);
    s.lowViscosity = 1;
    for (Real v : {2.0L, 3.0L, 5.0L, 8.0L}) {
        if (v <= low) s.lowViscosity = v;
    }
    s.highViscosity = 1e10L;
    for (Real v : {100.0L, 200.0L, 500.0L, 1e3L, 2e3L, 5e3L, 1e4L, 2e4L, 5e4L, 1e5L, 1e6L, 1e7L,
                   1e8L, 1e9L}) {
        if (v >= high) {
            s.highViscosity = v;
            break;
        }
    }
    return s;
}

std::string ChartSvg(const Oil& oil) {
    const ChartScale s = ScaleFor(oil);
    std::string out;
    out.reserve(16384);
    Append(out,
           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%g\" height=\"%g\" "
           "viewBox=\"0 0 %g %g\" font-family=\"sans-serif\" font-size=\"12\">\n",
           kWidth, kHeight, kWidth, kHeight);
    out += "<title>Viscosity\u2013temperature line of the fuel oil</title>\n";
    Append(out,
           "<defs><clipPath id=\"plot\"><rect x=\"%.3f\" y=\"%.3f\" width=\"%.3f\" "
           "height=\"%.3f\"/></clipPath></defs>\n",
           s.left, s.top, s.right - s.left, s.bottom - s.top);
    Append(out, "<rect width=\"%g\" height=\"%g\" fill=\"white\"/>\n", kWidth, kHeight);

    // The injection band first, so the grid and the line lie over it.
    Append(out,
           "<rect id=\"injection-band\" x=\"%.3f\" y=\"%.3f\" width=\"%.3f\" height=\"%.3f\" "
           "fill=\"#cfe8ff\"/>\n",
           s.left, s.Y(kBandHigh), s.right - s.left, s.Y(kBandLow) - s.Y(kBandHigh));
    Append(out,
           "<text x=\"%.3f\" y=\"%.3f\" text-anchor=\"end\" fill=\"#1f5f99\">injection "
           "band 10\u201315 cSt</text>\n",
           s.right - 6, s.Y(kBandLow) - 4);

    // Grid and tick labels.
    out += "<g stroke=\"#d0d0d0\" stroke-width=\"1\">\n";
    std::string labels;
    double lastLabel = 1e9;
    for (Real v : kViscosityTicks) {
        if (v < s.lowViscosity || v > s.highViscosity) continue;
        const double y = s.Y(v);
        Append(out, "<line x1=\"%.3f\" y1=\"%.3f\" x2=\"%.3f\" y2=\"%.3f\"/>\n", s.left, y, s.right,
               y);
        if (lastLabel - y >= 14) {
            Append(labels, "<text x=\"%.3f\" y=\"%.3f\" text-anchor=\"end\">%g</text>\n",
                   s.left - 6, y + 4, static_cast<double>(v));
            lastLabel = y;
        }
    }
    double lastX = -1e9;
    for (Real t = -200; t <= s.highTemperature; t += (t < 100 ? 10 : t < 200 ? 20 : 50)) {
        if (t < s.lowTemperature) continue;
        const double x = s.X(t);
        Append(out, "<line x1=\"%.3f\" y1=\"%.3f\" x2=\"%.3f\" y2=\"%.3f\"/>\n", x, s.top, x,
               s.bottom);
        if (x - lastX >= 28) {
            Append(labels, "<text x=\"%.3f\" y=\"%.3f\" text-anchor=\"middle\">%g</text>\n", x,
                   s.bottom + 18, static_cast<double>(t));
            lastX = x;
        }
    }
    out += "</g>\n<g fill=\"#333\">\n" + labels + "</g>\n";
    Append(out,
           "<rect x=\"%.3f\" y=\"%.3f\" width=\"%.3f\" height=\"%.3f\" fill=\"none\" "
           "stroke=\"#333\"/>\n",
           s.left, s.top, s.right - s.left, s.bottom - s.top);

    // Axis titles and the chart's title.
    Append(out,
           "<text x=\"%.3f\" y=\"%.3f\" text-anchor=\"middle\" font-size=\"14\">Temperature "
           "(\u00B0C), logarithmic in absolute temperature</text>\n",
           (s.left + s.right) / 2, kHeight - 22);
    Append(out,
           "<text transform=\"translate(24 %.3f) rotate(-90)\" text-anchor=\"middle\" "
           "font-size=\"14\">Kinematic viscosity (cSt), log-log scale</text>\n",
           (s.top + s.bottom) / 2);
    Append(out,
           "<text x=\"%.3f\" y=\"28\" font-size=\"16\" font-weight=\"bold\">Viscosity\u2013"
           "temperature line</text>\n",
           s.left);
    Append(out,
           "<text x=\"%.3f\" y=\"50\">Density at 15 \u00B0C %s kg/dm3, viscosity at 50 "
           "\u00B0C %s cSt</text>\n",
           s.left, Shown(oil.values[1]).c_str(), Shown(oil.values[3]).c_str());

    // The oil's line: straight on this chart, so its two ends draw it whole.
    const Real v50 = oil.values[3];
    Append(out,
           "<line id=\"oil-line\" clip-path=\"url(#plot)\" x1=\"%.3f\" y1=\"%.3f\" x2=\"%.3f\" "
           "y2=\"%.3f\" stroke=\"#14365c\" stroke-width=\"2\"/>\n",
           s.X(s.lowTemperature), s.Y(ViscosityAtTemperature(50, s.lowTemperature, v50)),
           s.X(s.highTemperature), s.Y(ViscosityAtTemperature(50, s.highTemperature, v50)));

    // The operation point, with its guides to the axes.
    const double ox = s.X(oil.values[8]);
    const double oy = s.Y(oil.values[9]);
    Append(out,
           "<path clip-path=\"url(#plot)\" d=\"M%.3f %.3f H%.3f M%.3f %.3f V%.3f\" "
           "stroke=\"#c0392b\" stroke-dasharray=\"4 3\" fill=\"none\"/>\n",
           s.left, oy, ox, ox, oy, s.bottom);
    Append(out,
           "<circle id=\"point-operation\" cx=\"%.3f\" cy=\"%.3f\" r=\"6\" fill=\"#c0392b\"/>\n",
           ox, oy);
    // The label goes to the point's left when the right edge is near, below it near the top.
    const bool leftSide = ox > s.right - 260;
    Append(out,
           "<text x=\"%.3f\" y=\"%.3f\" text-anchor=\"%s\" fill=\"#c0392b\">operation %s "
           "\u00B0C, %s cSt</text>\n",
           leftSide ? ox - 9 : ox + 9, oy - 9 < s.top + 14 ? oy + 20 : oy - 9,
           leftSide ? "end" : "start", Shown(oil.values[8]).c_str(), Shown(oil.values[9]).c_str());

    const struct {
        int row;
        Real temperature;
        const char* id;
    } points[] = {{2, 40, "point-40"}, {3, 50, "point-50"}, {4, 80, "point-80"}};
    for (const auto& p : points) {
        const double x = s.X(p.temperature);
        const double y = s.Y(oil.values[p.row]);
        Append(out,
               "<circle id=\"%s\" cx=\"%.3f\" cy=\"%.3f\" r=\"4.5\" fill=\"white\" "
               "stroke=\"#14365c\" stroke-width=\"2\"/>\n",
               p.id, x, y);
        Append(out, "<text x=\"%.3f\" y=\"%.3f\">%g \u00B0C: %s cSt</text>\n", x + 8, y - 8,
               static_cast<double>(p.temperature), Shown(oil.values[p.row]).c_str());
    }
    out += "</svg>\n";
    return out;
}
