#include "chart/chart_scale.h"

#include <cmath>

#include "calc/correlations.h"
#include "chart/chart_page.h"
#if defined(TARVO_SOFT_REAL)
#include "real/x87_format.h"
#endif

namespace {

// The thinnest viscosity the chart shows: log log (v + 0.85) runs off to minus infinity
// at 0.15 cSt.
constexpr double kThinnestShown = 0.16;

// The temperatures always shown, degC, and the furthest the range reaches for an operation
// point or a mark outside them.
constexpr double kUsualLowTemperature = 20;
constexpr double kUsualHighTemperature = 150;
constexpr double kColdestShown = -200.0;
constexpr double kHottestShown = 2000.0;
// The operation point when the sheet has none to show.
constexpr double kOperationTemperatureWithoutOne = 100.0;

// The grid lines the range ends on: the highest of the low ones at or below the thinnest
// viscosity shown, the lowest of the high ones at or above the thickest.
constexpr double kLowEnds[] = {0.2, 0.3, 0.5, 0.7, 1.0, 2.0, 3.0, 5.0, 8.0};
constexpr double kHighEnds[] = {100.0, 200.0, 500.0, 1e3, 2e3, 5e3, 1e4,
                                2e4,   5e4,   1e5,   1e6, 1e7, 1e8, 1e9};
constexpr double kHighestEnd = 1e10;

double TemperatureScale(double temperature) {
    return std::log10(temperature + NearestDouble(kAbsoluteOffset));
}

double ViscosityScale(double viscosity) {
    return std::log10(std::log10(viscosity + NearestDouble(kViscosityOffset)));
}

double ViscosityOfScale(double scale) {
    return std::pow(10.0, std::pow(10.0, scale)) - NearestDouble(kViscosityOffset);
}

// Widens the temperature range to hold t, with room to its left and right, in round tens
// below and round fifties above, as far as the coldest and the hottest shown.
void TakeInTemperature(ChartScale& s, double t) {
    if (t - 10 < s.lowTemperature) {
        s.lowTemperature = std::fmax(std::floor((t - 10) / 10) * 10, kColdestShown);
    }
    if (t + 20 > s.highTemperature) {
        s.highTemperature = std::fmin(std::ceil((t + 20) / 50) * 50, kHottestShown);
    }
}

void ChooseTemperatures(ChartScale& s, const Oil& oil, std::span<const ChartMark> marks) {
    const double operation = NearestDouble(oil.values[kOperationTemperatureRow]);
    s.lowTemperature = kUsualLowTemperature;
    s.highTemperature = kUsualHighTemperature;
    TakeInTemperature(s, std::isfinite(operation) ? operation : kOperationTemperatureWithoutOne);
    for (const ChartMark& m : marks) TakeInTemperature(s, NearestDouble(m.temperature));
}

struct ViscosityRange {
    double low, high;
};

// Every point and the band inside; the line's ends too, as far as the scale reaches.
ViscosityRange ViscositiesToShow(const ChartScale& s, const Oil& oil,
                                 std::span<const ChartMark> marks) {
    const Real v50 = oil.values[kViscosity50Row];
    const double v40 = NearestDouble(oil.values[kViscosity40Row]),
                 v80 = NearestDouble(oil.values[kViscosity80Row]);
    const double atOperation = NearestDouble(oil.values[kOperationViscosityRow]);
    ViscosityRange range{std::fmin(std::fmin(v80, atOperation), kBandLow),
                         std::fmax(std::fmax(v40, atOperation), kBandHigh)};
    for (const ChartMark& m : marks) {
        range.low = std::fmin(range.low, NearestDouble(m.viscosity));
        range.high = std::fmax(range.high, NearestDouble(m.viscosity));
    }
    const double thinnest = NearestDouble(ViscosityAtTemperature(50, s.highTemperature, v50));
    const double thickest = NearestDouble(ViscosityAtTemperature(50, s.lowTemperature, v50));
    if (thinnest > kThinnestShown) range.low = std::fmin(range.low, thinnest);
    if (std::isfinite(thickest)) range.high = std::fmax(range.high, thickest);
    return range;
}

double LowEndFor(double low) {
    double end = kThinnestShown;
    for (double v : kLowEnds) {
        if (v <= low) end = v;
    }
    return end;
}

double HighEndFor(double high) {
    for (double v : kHighEnds) {
        if (v >= high) return v;
    }
    return kHighestEnd;
}

// The range runs from grid line to grid line, and beyond them by the edge's room, so that no
// grid line lies on an axis.
void ChooseViscosities(ChartScale& s, const Oil& oil, std::span<const ChartMark> marks) {
    const ViscosityRange shown = ViscositiesToShow(s, oil, marks);
    const double lowEnd = LowEndFor(shown.low);
    const double lowScale = ViscosityScale(lowEnd),
                 highScale = ViscosityScale(HighEndFor(shown.high));
    const double room = (highScale - lowScale) * kEdgeRoom / (s.bottom - s.top - 2 * kEdgeRoom);
    s.lowViscosity = ViscosityOfScale(lowScale - room);
    s.highViscosity = ViscosityOfScale(highScale + room);
    if (!(s.lowViscosity > 0.15)) s.lowViscosity = lowEnd;  // the scale's own end
}

}  // namespace

double NearestDouble(Real x) {
#if defined(TARVO_SOFT_REAL)
    if (isnan(x)) return std::nan("");
    if (isinf(x)) return signbit(x) ? -HUGE_VAL : HUGE_VAL;
    constexpr int kBitsBelowLeading = 63;  // the significand's bits below its leading one
    const double magnitude = std::ldexp(static_cast<double>(x.Significand()),
                                        x.BiasedExponent() - x87_format::kBias - kBitsBelowLeading);
    return signbit(x) ? -magnitude : magnitude;
#else
    return static_cast<double>(x);
#endif
}

double ChartScale::X(double temperature) const {
    const double f = (TemperatureScale(temperature) - TemperatureScale(lowTemperature)) /
                     (TemperatureScale(highTemperature) - TemperatureScale(lowTemperature));
    return left + f * (right - left);
}

double ChartScale::Y(double viscosity) const {
    const double f = (ViscosityScale(viscosity) - ViscosityScale(lowViscosity)) /
                     (ViscosityScale(highViscosity) - ViscosityScale(lowViscosity));
    return bottom - f * (bottom - top);
}

ChartScale ScaleFor(const Oil& oil, std::span<const ChartMark> marks) {
    ChartScale s;
    s.left = 90;
    s.top = 70;
    s.right = kChartWidth - 40;
    s.bottom = kChartHeight - 70;
    ChooseTemperatures(s, oil, marks);
    ChooseViscosities(s, oil, marks);
    return s;
}
