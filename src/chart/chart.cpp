#include "chart/chart.h"

#include <cstdio>
#include <vector>

#include "calc/rows.h"
#include "chart/chart_grid.h"
#include "chart/chart_labels.h"
#include "chart/chart_page.h"
#include "chart/chart_svg.h"
#include "oil/value_text.h"

namespace {

constexpr double kOperationRadius = 7;  // a ring shows around a point it lies on
constexpr double kPointRadius = 4.5;
constexpr double kMarkHalf = 4.5;  // the marks are squares, apart from the sheet's circles
// The labels keep this far from the circles and squares they name.
constexpr double kLabelBeyondPoint = 4;
constexpr double kMarkReach = kMarkHalf * 1.5;  // out to a square's corners, and a little
// Between the band's label and the frame, and the band's label and the band's edges.
constexpr double kBandLabelInset = 6;
constexpr double kBandLabelOutside = 3;

// The points of the sheet's own rows, drawn as circles on the line.
struct SheetPoint {
    int row;
    double temperature;  // degC
    const char* id;
};
constexpr SheetPoint kSheetPoints[] = {{kViscosity40Row, 40, "point-40"},
                                       {kViscosity50Row, 50, "point-50"},
                                       {kViscosity80Row, 80, "point-80"}};

// The chart laid out for one oil: its scale and where the band, the line and the operation
// point lie on the page.
struct Layout {
    const Oil& oil;
    std::span<const ChartMark> marks;
    ChartScale s;
    double bandTop, bandBottom;
    Segment line;
    double operationX, operationY;

    double X(Real temperature) const { return s.X(NearestDouble(temperature)); }
    double Y(Real viscosity) const { return s.Y(NearestDouble(viscosity)); }
    double PointY(const SheetPoint& p) const { return Y(oil.values[p.row]); }
};

// The oil's line: straight on this chart, so the points at 40 and 80 degC give it whole,
// from frame to frame.
Segment LineAcross(const ChartScale& s, const Oil& oil) {
    const double x40 = s.X(40), y40 = s.Y(NearestDouble(oil.values[kViscosity40Row]));
    const double x80 = s.X(80), y80 = s.Y(NearestDouble(oil.values[kViscosity80Row]));
    const double slope = (y80 - y40) / (x80 - x40);
    return {s.left, y40 + (s.left - x40) * slope, s.right, y40 + (s.right - x40) * slope};
}

Layout LayOut(const Oil& oil, std::span<const ChartMark> marks) {
    const ChartScale s = ScaleFor(oil, marks);
    return {oil,
            marks,
            s,
            s.Y(kBandHigh),
            s.Y(kBandLow),
            LineAcross(s, oil),
            s.X(NearestDouble(oil.values[kOperationTemperatureRow])),
            s.Y(NearestDouble(oil.values[kOperationViscosityRow]))};
}

// The value as the sheet shows it, without its blanks.
std::string Shown(Real value) {
    const std::string text = FormatValue(value);
    const std::size_t begin = text.find_first_not_of(' ');
    return begin == std::string::npos ? ""
                                      : text.substr(begin, text.find_last_not_of(' ') + 1 - begin);
}

// The document's head, the plot area's clip and the white page.
void AppendStart(std::string& out, const ChartScale& s) {
    Append(out,
           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%g\" height=\"%g\" "
           "viewBox=\"0 0 %g %g\" font-family=\"sans-serif\" font-size=\"%g\">\n",
           kChartWidth, kChartHeight, kChartWidth, kChartHeight, kChartFontSize);
    out += "<title>Viscosity\u2013temperature line of the fuel oil</title>\n";
    Append(out,
           "<defs><clipPath id=\"plot\"><rect x=\"%.3f\" y=\"%.3f\" width=\"%.3f\" "
           "height=\"%.3f\"/></clipPath></defs>\n",
           s.left, s.top, s.right - s.left, s.bottom - s.top);
    Append(out, "<rect width=\"%g\" height=\"%g\" fill=\"white\"/>\n", kChartWidth, kChartHeight);
}

// Drawn before the grid, so that the grid and the line lie over it.
void AppendBand(std::string& out, const Layout& l) {
    Append(out,
           "<rect id=\"injection-band\" x=\"%.3f\" y=\"%.3f\" width=\"%.3f\" height=\"%.3f\" "
           "fill=\"#cfe8ff\"/>\n",
           l.s.left, l.bandTop, l.s.right - l.s.left, l.bandBottom - l.bandTop);
}

// The plot area's frame, the axes' titles and the chart's title with the oil it shows.
void AppendFrameAndTitles(std::string& out, const Layout& l) {
    const ChartScale& s = l.s;
    Append(out,
           "<rect x=\"%.3f\" y=\"%.3f\" width=\"%.3f\" height=\"%.3f\" fill=\"none\" "
           "stroke=\"#333\"/>\n",
           s.left, s.top, s.right - s.left, s.bottom - s.top);
    Append(out,
           "<text x=\"%.3f\" y=\"%.3f\" text-anchor=\"middle\" font-size=\"14\">Temperature "
           "(\u00B0C), logarithmic in absolute temperature</text>\n",
           (s.left + s.right) / 2, kChartHeight - 22);
    Append(out,
           "<text x=\"24\" y=\"%.3f\" transform=\"rotate(-90 24 %.3f)\" text-anchor=\"middle\" "
           "font-size=\"14\">Kinematic viscosity (cSt), log-log scale</text>\n",
           (s.top + s.bottom) / 2, (s.top + s.bottom) / 2);
    Append(out,
           "<text x=\"%.3f\" y=\"28\" font-size=\"16\" font-weight=\"bold\">Viscosity\u2013"
           "temperature line</text>\n",
           s.left);
    Append(out,
           "<text x=\"%.3f\" y=\"50\">Density at 15 \u00B0C %s kg/dm3, viscosity at 50 "
           "\u00B0C %s cSt</text>\n",
           s.left, Shown(l.oil.values[kDensity15Row]).c_str(),
           Shown(l.oil.values[kViscosity50Row]).c_str());
}

void AppendOilLine(std::string& out, const Layout& l) {
    Append(out,
           "<line id=\"oil-line\" clip-path=\"url(#plot)\" x1=\"%.3f\" y1=\"%.3f\" x2=\"%.3f\" "
           "y2=\"%.3f\" stroke=\"%s\" stroke-width=\"2\"/>\n",
           l.line.x1, l.line.y1, l.line.x2, l.line.y2, kOilLineColour);
}

// The operation point, with its guides to the axes.
void AppendOperationPoint(std::string& out, const Layout& l) {
    Append(out,
           "<path clip-path=\"url(#plot)\" d=\"M%.3f %.3f H%.3f M%.3f %.3f V%.3f\" "
           "stroke=\"#c0392b\" stroke-dasharray=\"4 3\" fill=\"none\"/>\n",
           l.s.left, l.operationY, l.operationX, l.operationX, l.operationY, l.s.bottom);
    Append(out,
           "<circle id=\"point-operation\" cx=\"%.3f\" cy=\"%.3f\" r=\"%g\" fill=\"#c0392b\"/>\n",
           l.operationX, l.operationY, kOperationRadius);
}

void AppendSheetPoints(std::string& out, const Layout& l) {
    for (const SheetPoint& p : kSheetPoints) {
        Append(out,
               "<circle id=\"%s\" cx=\"%.3f\" cy=\"%.3f\" r=\"%g\" fill=\"white\" "
               "stroke=\"%s\" stroke-width=\"2\"/>\n",
               p.id, l.s.X(p.temperature), l.PointY(p), kPointRadius, kOilLineColour);
    }
}

void AppendMarks(std::string& out, const Layout& l) {
    for (std::size_t i = 0; i < l.marks.size(); ++i) {
        Append(out,
               "<rect id=\"mark-%zu\" x=\"%.3f\" y=\"%.3f\" width=\"%g\" height=\"%g\" "
               "fill=\"#e67e22\" stroke=\"%s\" stroke-width=\"1.5\"/>\n",
               i + 1, l.X(l.marks[i].temperature) - kMarkHalf,
               l.Y(l.marks[i].viscosity) - kMarkHalf, 2 * kMarkHalf, 2 * kMarkHalf, kOilLineColour);
    }
}

// What the labels keep clear of: the line, every point and mark, and, where there is room,
// the operation point's guides and the band's edges.
Obstacles ObstaclesOf(const Layout& l) {
    Obstacles obstacles;
    obstacles.lines.push_back(l.line);
    obstacles.points.push_back({l.operationX, l.operationY, kOperationRadius + 1});
    for (const SheetPoint& p : kSheetPoints) {
        obstacles.points.push_back({l.s.X(p.temperature), l.PointY(p), kPointRadius + 1});
    }
    for (const ChartMark& m : l.marks) {
        obstacles.points.push_back({l.X(m.temperature), l.Y(m.viscosity), kMarkReach + 1});
    }
    obstacles.guides = {{l.s.left, l.operationY, l.operationX, l.operationY},
                        {l.operationX, l.operationY, l.operationX, l.s.bottom},
                        {l.s.left, l.bandTop, l.s.right, l.bandTop},
                        {l.s.left, l.bandBottom, l.s.right, l.bandBottom}};
    return obstacles;
}

// Places the labels one after another inside the plot area, each clear of those before it.
class LabelWriter {
  public:
    LabelWriter(std::string& out, const Layout& l)
        : out_(out),
          obstacles_(ObstaclesOf(l)),
          plot_{l.s.left + 2, l.s.top + 2, l.s.right - 2, l.s.bottom - 2} {}

    void Write(const std::string& text, const char* fill, double x, double y, double clearance,
               const std::vector<TextBox>& preferred = {}) {
        const TextBox box = PlaceLabel(TextWidth(text, kChartFontSize), kChartLineHeight, x, y,
                                       clearance, preferred, plot_, obstacles_);
        obstacles_.labels.push_back(box);
        AppendLabel(out_, box, fill, text);
    }

  private:
    std::string& out_;
    Obstacles obstacles_;
    TextBox plot_;
};

void WriteOperationLabel(LabelWriter& labels, const Layout& l) {
    const std::string text = "operation " + Shown(l.oil.values[kOperationTemperatureRow]) +
                             " \u00B0C, " + Shown(l.oil.values[kOperationViscosityRow]) + " cSt";
    labels.Write(text, "#c0392b", l.operationX, l.operationY, kOperationRadius + kLabelBeyondPoint);
}

void WritePointLabels(LabelWriter& labels, const Layout& l) {
    for (const SheetPoint& p : kSheetPoints) {
        char text[64];
        std::snprintf(text, sizeof text, "%g \u00B0C: %s cSt", p.temperature,
                      Shown(l.oil.values[p.row]).c_str());
        labels.Write(text, nullptr, l.s.X(p.temperature), l.PointY(p),
                     kPointRadius + kLabelBeyondPoint);
    }
}

void WriteMarkLabels(LabelWriter& labels, const Layout& l) {
    for (const ChartMark& m : l.marks) {
        const std::string text = Shown(m.temperature) + " \u00B0C: " + Shown(m.viscosity) + " cSt";
        labels.Write(text, "#a04000", l.X(m.temperature), l.Y(m.viscosity),
                     kMarkReach + kLabelBeyondPoint);
    }
}

// The band's label inside the band at one of its ends if it fits there, else just below or
// above it, else wherever there is room nearest to its right end.
void WriteBandLabel(LabelWriter& labels, const Layout& l) {
    const std::string text = "injection band 10\u201315 cSt";
    const double width = TextWidth(text, kChartFontSize);
    const double right = l.s.right - kBandLabelInset - width, left = l.s.left + kBandLabelInset;
    std::vector<TextBox> spots;
    if (l.bandBottom - l.bandTop >= kChartLineHeight + 2) {
        for (double x : {right, left}) {
            spots.push_back(BoxAt(x, l.bandBottom - 1 - kChartLineHeight, width, kChartLineHeight));
        }
    }
    for (double x : {right, left}) {
        spots.push_back(BoxAt(x, l.bandBottom + kBandLabelOutside, width, kChartLineHeight));
        spots.push_back(
            BoxAt(x, l.bandTop - kBandLabelOutside - kChartLineHeight, width, kChartLineHeight));
    }
    labels.Write(text, "#1f5f99", l.s.right - kBandLabelInset - width / 2, l.bandBottom, 8, spots);
}

}  // namespace

std::string ChartSvg(const Oil& oil, std::span<const ChartMark> marks) {
    const Layout layout = LayOut(oil, marks);
    std::string out;
    out.reserve(16384);
    AppendStart(out, layout.s);
    AppendBand(out, layout);
    out += GridSvg(layout.s);
    AppendFrameAndTitles(out, layout);
    AppendOilLine(out, layout);
    AppendOperationPoint(out, layout);
    AppendSheetPoints(out, layout);
    AppendMarks(out, layout);
    LabelWriter labels(out, layout);
    WriteOperationLabel(labels, layout);
    WritePointLabels(labels, layout);
    WriteMarkLabels(labels, layout);
    WriteBandLabel(labels, layout);
    out += "</svg>\n";
    return out;
}
