// The chart read back as XML: well-formed, and every point where the arithmetic puts it.
#include "chart/chart.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "calc/correlations.h"
#include "run_program.h"
#include "sheet_replay.h"

namespace {

struct Element {
    std::map<std::string, std::string> attributes;
    double Number(const std::string& name) const { return std::stod(attributes.at(name)); }
};

// Every element with an id, and all the texts, from a parsed document.
void Collect(xmlNode* node, std::map<std::string, Element>& byId, std::string& texts) {
    for (; node != nullptr; node = node->next) {
        if (node->type == XML_ELEMENT_NODE) {
            Element element;
            for (xmlAttr* a = node->properties; a != nullptr; a = a->next) {
                xmlChar* value = xmlNodeGetContent(reinterpret_cast<xmlNode*>(a));
                element.attributes[reinterpret_cast<const char*>(a->name)] =
                    reinterpret_cast<const char*>(value);
                xmlFree(value);
            }
            if (element.attributes.count("id")) byId[element.attributes["id"]] = element;
        } else if (node->type == XML_TEXT_NODE) {
            texts += reinterpret_cast<const char*>(node->content);
            texts += '\n';
        }
        Collect(node->children, byId, texts);
    }
}

TEST(TarvoCalcChart, PointsLieWhereTheArithmeticPutsThem) {
    // The process id in the file name keeps two runs of this test at once from writing the same
    // chart file.
    const std::string path = testing::TempDir() + "tarvo_oil_" + std::to_string(getpid()) + ".svg";
    const std::string command = std::string(TARVO_CALC) +
                                " --density 0.991 --v50 380 --op-viscosity 13 --chart " + path +
                                " >/dev/null";
    // std::system returns a wait status. WIFEXITED rejects a run ended by a signal before the exit
    // code is read.
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0);
    const std::string svg = Slurp(path);

    // XML_PARSE_NONET stops libxml from fetching anything over the network, and the two quiet
    // flags keep its messages off the test output. A null document is the only sign that the chart
    // is not well-formed.
    xmlDoc* doc = xmlReadMemory(svg.data(), static_cast<int>(svg.size()), path.c_str(), nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    ASSERT_NE(doc, nullptr) << "not well-formed";
    xmlNode* root = xmlDocGetRootElement(doc);
    ASSERT_STREQ(reinterpret_cast<const char*>(root->name), "svg");
    ASSERT_NE(root->ns, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(root->ns->href), "http://www.w3.org/2000/svg");
    std::map<std::string, Element> byId;
    std::string texts;
    // Collect copies every attribute and text into std::string, so the document can be freed
    // straight after.
    Collect(root, byId, texts);
    xmlFreeDoc(doc);

    // The oil as the sheet holds it, and the chart's frame; the positions are worked out here
    // from the chart's definition: log (T + 273) across, log log (v + 0.85) upwards.
    const Replay oil = ReplayEntries({{1, 0.991L}, {3, 380}, {9, 13}});
    // The chart is scaled from a default oil holding the replayed values, the same inputs the
    // program had, so ScaleFor gives the frame it drew in.
    Oil shown = DefaultOil();
    shown.values = oil.values;
    const ChartScale s = ScaleFor(shown);
    // Across the frame, lowTemperature maps to s.left and highTemperature to s.right, with
    // positions in between in proportion to log10(T + 273). A temperature whose log lies halfway
    // between the two ends lands at (left + right) / 2.
    auto x = [&](Real t) {
        return s.left +
               (std::log10(t + 273) - std::log10(s.lowTemperature + 273)) /
                   (std::log10(s.highTemperature + 273) - std::log10(s.lowTemperature + 273)) *
                   (s.right - s.left);
    };
    // SVG's y grows downwards, so the position is taken from s.bottom. lowViscosity lands on the
    // bottom edge and highViscosity on the top, spaced by the double log of v + 0.85.
    auto y = [&](Real v) {
        auto ll = [](Real w) { return std::log10(std::log10(w + 0.85L)); };
        return s.bottom - (ll(v) - ll(s.lowViscosity)) /
                              (ll(s.highViscosity) - ll(s.lowViscosity)) * (s.bottom - s.top);
    };
    // The indexes into oil.values are the sheet's rows, as in the replayed entries: 2, 3 and 4
    // hold the viscosities at 40, 50 and 80 degC, and 8 and 9 the operation temperature and
    // viscosity.
    const struct {
        const char* id;
        Real temperature;
        Real viscosity;
    } points[] = {{"point-40", 40, oil.values[2]},
                  {"point-50", 50, oil.values[3]},
                  {"point-80", 80, oil.values[4]},
                  {"point-operation", oil.values[8], oil.values[9]}};
    const Element& line = byId.at("oil-line");
    // Number throws std::out_of_range if an attribute is missing, which fails the test instead of
    // reading a default.
    const double x1 = line.Number("x1"), y1 = line.Number("y1");
    const double x2 = line.Number("x2"), y2 = line.Number("y2");
    for (const auto& p : points) {
        SCOPED_TRACE(p.id);
        const Element& circle = byId.at(p.id);
        // The expected position is worked out in Real and only then cast, so the 0.002 allowance
        // covers just the rounding in the written figures.
        EXPECT_NEAR(circle.Number("cx"), static_cast<double>(x(p.temperature)), 0.002);
        EXPECT_NEAR(circle.Number("cy"), static_cast<double>(y(p.viscosity)), 0.002);
        // Straight on this chart: every point of the oil sits on its line.
        const double across = (circle.Number("cx") - x1) / (x2 - x1);
        EXPECT_NEAR(circle.Number("cy"), y1 + across * (y2 - y1), 0.01);
        // Inside the plot.
        EXPECT_GT(circle.Number("cx"), s.left);
        EXPECT_LT(circle.Number("cx"), s.right);
        EXPECT_GT(circle.Number("cy"), s.top);
        EXPECT_LT(circle.Number("cy"), s.bottom);
    }
    const Element& band = byId.at("injection-band");
    // A higher viscosity sits higher up, so the band's top edge y is at 15 cSt and its foot, y +
    // height, at 10 cSt. The foot is the sum of two written figures, hence the wider allowance.
    EXPECT_NEAR(band.Number("y"), static_cast<double>(y(15)), 0.002);
    EXPECT_NEAR(band.Number("y") + band.Number("height"), static_cast<double>(y(10)), 0.004);
    // Each text node was added followed by a newline, so a phrase is only found if it sits inside
    // one node. The operation figure is this oil's own.
    for (const char* words : {"Temperature (\u00B0C)", "Kinematic viscosity (cSt)",
                              "injection band 10\u201315 cSt", "operation 136.539 \u00B0C"}) {
        EXPECT_NE(texts.find(words), std::string::npos) << words;
    }
}

// What the chart draws, read back from the document.
struct Drawing {
    // box is where the text is taken to lie, worked out by BoxOfText from the words, anchor point
    // and size.
    struct Text {
        std::string words;
        TextBox box;
    };
    std::vector<Text> texts;
    std::vector<std::map<std::string, std::string>> lines;  // every <line>
    // Keyed by id; should an id repeat, the later element replaces the earlier.
    std::map<std::string, std::map<std::string, std::string>> byId;
};

std::string Attribute(xmlNode* node, const char* name) {
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    // An absent attribute reads as an empty string, which std::stod later rejects by throwing.
    if (value == nullptr) return "";
    std::string text = reinterpret_cast<const char*>(value);
    xmlFree(value);
    return text;
}

// Walks depth-first in document order, siblings in a loop and children by recursion, so texts ends
// up in drawing order.
void Read(xmlNode* node, Drawing& drawing) {
    for (; node != nullptr; node = node->next) {
        if (node->type != XML_ELEMENT_NODE) continue;
        const std::string name = reinterpret_cast<const char*>(node->name);
        std::map<std::string, std::string> attributes;
        for (xmlAttr* a = node->properties; a != nullptr; a = a->next) {
            attributes[reinterpret_cast<const char*>(a->name)] =
                Attribute(node, reinterpret_cast<const char*>(a->name));
        }
        // The map is copied into byId and lines here, before the operator[] lookups below add
        // empty entries for attributes that are missing.
        if (attributes.count("id")) drawing.byId[attributes["id"]] = attributes;
        if (name == "line") drawing.lines.push_back(attributes);
        if (name == "text") {
            // xmlNodeGetContent joins the text of every descendant, so words nested inside the
            // text element are read as one.
            xmlChar* content = xmlNodeGetContent(node);
            Drawing::Text text{reinterpret_cast<const char*>(content), {}};
            xmlFree(content);
            const std::string anchorName = attributes["text-anchor"];
            // Any anchor other than "middle" or "end", including none, is taken as Start, which is
            // also SVG's default.
            const TextAnchor anchor = anchorName == "middle" ? TextAnchor::Middle
                                      : anchorName == "end"  ? TextAnchor::End
                                                             : TextAnchor::Start;
            const double size =
                attributes.count("font-size") ? std::stod(attributes["font-size"]) : 12;
            const double x = std::stod(attributes["x"]), y = std::stod(attributes["y"]);
            text.box = BoxOfText(text.words, x, y, anchor, size);
            if (attributes.count("transform")) {
                // rotate(-90 x y): the box turns a quarter about the text's own point.
                EXPECT_EQ(attributes["transform"].rfind("rotate(-90 ", 0), 0u);
                const TextBox b = text.box;
                // A point (px, py) goes to (x + (py - y), y - (px - x)). With x 100 and y 200, the
                // box {100, 190, 160, 202} becomes {90, 140, 102, 200}.
                text.box = {x + (b.top - y), y - (b.right - x), x + (b.bottom - y),
                            y - (b.left - x)};
            }
            drawing.texts.push_back(text);
        }
        Read(node->children, drawing);
    }
}

bool Overlap(const TextBox& a, const TextBox& b) {
    // Strict comparisons, so boxes that only share an edge do not count as overlapping.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The part of a segment inside a box (Liang-Barsky); false when none is.
bool Clip(double& x1, double& y1, double& x2, double& y2, const TextBox& box) {
    double t0 = 0, t1 = 1;
    const double dx = x2 - x1, dy = y2 - y1;
    // For each side, p is the motion across it and q the distance to it: left, right, top, bottom
    // in turn. Where p < 0 the segment enters and t0 rises; where p > 0 it leaves and t1 falls.
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {x1 - box.left, box.right - x1, y1 - box.top, box.bottom - y1};
    for (int i = 0; i < 4; ++i) {
        // A segment parallel to a side is either wholly outside it (q < 0) or puts no bound on t
        // from that side.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) t0 = std::max(t0, t);
        if (p[i] > 0) t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    // The endpoints are rewritten only on success; on false they are left as given. Example:
    // (0,0)-(10,0) against the box {2, -1, 5, 1} gives t0 0.2 and t1 0.5, leaving (2,0)-(5,0).
    const double ax = x1 + t0 * dx, ay = y1 + t0 * dy;
    x2 = x1 + t1 * dx;
    y2 = y1 + t1 * dy;
    x1 = ax;
    y1 = ay;
    return true;
}

// On a table of oils, ordinary and extreme, and with the operation point on or beside the
// points at 40, 50 and 80 degC: no two texts overlap, none crosses the oil's line (as far as
// it shows) or a point, every point lies in the plot, and no grid line lies on the frame.
TEST(TarvoCalcChart, LabelsKeepClearOfEachOtherTheLineAndThePoints) {
    // Each oil is a list of (sheet row, value) entries entered in order; the empty list leaves the
    // default oil.
    const std::vector<std::pair<int, Real>> oils[] = {
        {},
        {{1, 0.991L}, {3, 380}, {9, 13}},
        {{1, 0.93L}, {3, 15}, {9, 15}},  // the operation point on the point at 50 degC
        {{3, 30}, {8, 40}},              // ... at 40 degC
        {{3, 100}, {8, 80}},             // ... at 80 degC
        {{3, 10}, {9, 10}},
        {{3, 5000}, {8, -20}},  // the thickest: 3.7e8 cSt at the operation point
        {{2, 5000}, {8, -20}},
        {{4, 500}, {8, -20}},
        {{3, 1}, {8, 500}},  // the thinnest: 0.18 cSt
        {{4, 1}, {8, 500}},
        {{3, 1}, {9, 5000}},  // far below freezing
        {{2, 1}, {9, 5000}},
        {{3, 5000}, {9, 1}},
        {{1, 1.3L}, {4, 500}, {9, 1}},
        {{1, 0.7L}, {2, 1}, {8, -20}},
    };
    for (const auto& entries : oils) {
        SCOPED_TRACE(
            testing::PrintToString(entries.size()) + " entries, first row " +
            (entries.empty() ? "none" : std::to_string(entries[0].first)) + ", then " +
            (entries.size() > 1 ? std::to_string(static_cast<double>(entries[1].second)) : ""));
        Oil oil = DefaultOil();
        for (const auto& [row, value] : entries)
            ASSERT_EQ(Enter(oil, row, value), RangeAlert::None);
        const std::string svg = ChartSvg(oil);
        xmlDoc* doc = xmlReadMemory(svg.data(), static_cast<int>(svg.size()), "chart.svg", nullptr,
                                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
        ASSERT_NE(doc, nullptr) << "not well-formed";
        Drawing drawing;
        Read(xmlDocGetRootElement(doc), drawing);
        xmlFreeDoc(doc);

        const ChartScale s = ScaleFor(oil);
        const TextBox plot{s.left, s.top, s.right, s.bottom};
        const auto& line = drawing.byId.at("oil-line");
        double x1 = std::stod(line.at("x1")), y1 = std::stod(line.at("y1"));
        double x2 = std::stod(line.at("x2")), y2 = std::stod(line.at("y2"));
        // After the call, x1 to y2 hold only the part of the oil's line inside the plot, and the
        // label checks below use that part.
        const bool lineShows = Clip(x1, y1, x2, y2, plot);
        EXPECT_TRUE(lineShows);
        ASSERT_GE(drawing.texts.size(), 10u);
        // Each pair of texts is compared once, since j starts after i.
        for (std::size_t i = 0; i < drawing.texts.size(); ++i) {
            const Drawing::Text& a = drawing.texts[i];
            for (std::size_t j = i + 1; j < drawing.texts.size(); ++j) {
                EXPECT_FALSE(Overlap(a.box, drawing.texts[j].box))
                    << '"' << a.words << "\" and \"" << drawing.texts[j].words << '"';
            }
            // The visible segment is copied because Clip overwrites its arguments.
            double cx1 = x1, cy1 = y1, cx2 = x2, cy2 = y2;
            // When no part of the line shows, there is nothing for a text to cross.
            EXPECT_FALSE(lineShows && Clip(cx1, cy1, cx2, cy2, a.box))
                << '"' << a.words << "\" crosses the line";
            for (const char* id : {"point-40", "point-50", "point-80", "point-operation"}) {
                const auto& c = drawing.byId.at(id);
                const double cx = std::stod(c.at("cx")), cy = std::stod(c.at("cy"));
                const double r = std::stod(c.at("r"));
                // Clamping the circle's centre into the box gives the box's nearest point to it.
                // Example: box {10, 10, 20, 20} and centre (25, 15) give (20, 15), a distance of
                // 5, clear of a radius of 3.
                const double nx = std::clamp(cx, a.box.left, a.box.right);
                const double ny = std::clamp(cy, a.box.top, a.box.bottom);
                EXPECT_GT(std::hypot(nx - cx, ny - cy), r) << '"' << a.words << "\" covers " << id;
            }
        }
        for (const char* id : {"point-40", "point-50", "point-80", "point-operation"}) {
            const auto& c = drawing.byId.at(id);
            EXPECT_GT(std::stod(c.at("cy")), s.top) << id;
            EXPECT_LT(std::stod(c.at("cy")), s.bottom) << id;
            EXPECT_GT(std::stod(c.at("cx")), s.left) << id;
            EXPECT_LT(std::stod(c.at("cx")), s.right) << id;
        }
        for (const auto& grid : drawing.lines) {
            // Grid lines are the horizontal lines without an id. y1 and y2 are compared as written
            // text, not as numbers.
            if (grid.count("id") || grid.at("y1") != grid.at("y2")) continue;
            const double y = std::stod(grid.at("y1"));
            EXPECT_GE(std::fabs(y - s.bottom), 4) << "a grid line on the bottom axis";
            EXPECT_GE(std::fabs(y - s.top), 4) << "a grid line on the top edge";
        }
    }
}

// Points of a heating plan marked on the chart: each on the oil's line, inside the plot (whose
// ranges grow to hold them), labelled with its figures, and no label over another or a mark.
TEST(TarvoCalcChart, MarkedPointsLieOnTheLineInsideThePlot) {
    Oil oil = DefaultOil();
    ASSERT_EQ(Enter(oil, 3, 380), RangeAlert::None);
    std::vector<ChartMark> marks;
    // The marks lie on the oil's own line through its v50, and -15 and 190 degC reach past the
    // frame, which must widen to hold them.
    for (Real t : {-15.0L, 20.0L, 36.146L, 60.0L, 130.618L, 190.0L}) {
        marks.push_back({t, ViscosityAtTemperature(50, t, oil.base.viscosity50)});
    }
    const std::string svg = ChartSvg(oil, marks);
    xmlDoc* doc = xmlReadMemory(svg.data(), static_cast<int>(svg.size()), "chart.svg", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    ASSERT_NE(doc, nullptr) << "not well-formed";
    Drawing drawing;
    Read(xmlDocGetRootElement(doc), drawing);
    xmlFreeDoc(doc);
    // The scale is asked for with the same marks, so it reproduces the frame the chart was drawn
    // in.
    const ChartScale s = ScaleFor(oil, marks);
    EXPECT_LE(s.lowTemperature, -25);
    EXPECT_GE(s.highTemperature, 210);
    const auto& line = drawing.byId.at("oil-line");
    const double x1 = std::stod(line.at("x1")), y1 = std::stod(line.at("y1"));
    const double x2 = std::stod(line.at("x2")), y2 = std::stod(line.at("y2"));
    std::vector<TextBox> markBoxes;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        // Mark ids start at mark-1 for the first entry of marks.
        const std::string id = "mark-" + std::to_string(i + 1);
        SCOPED_TRACE(id);
        const auto& rect = drawing.byId.at(id);
        // A mark is a rect, so its centre is its corner plus half its size.
        const double cx = std::stod(rect.at("x")) + std::stod(rect.at("width")) / 2;
        const double cy = std::stod(rect.at("y")) + std::stod(rect.at("height")) / 2;
        EXPECT_NEAR(cx, s.X(static_cast<double>(marks[i].temperature)), 0.002);
        EXPECT_NEAR(cy, s.Y(static_cast<double>(marks[i].viscosity)), 0.002);
        EXPECT_NEAR(cy, y1 + (cx - x1) / (x2 - x1) * (y2 - y1), 0.01);
        EXPECT_GT(cx, s.left);
        EXPECT_LT(cx, s.right);
        EXPECT_GT(cy, s.top);
        EXPECT_LT(cy, s.bottom);
        // Kept as {left, top, right, bottom}; cx plus half the width is x + width.
        markBoxes.push_back({std::stod(rect.at("x")), std::stod(rect.at("y")),
                             cx + std::stod(rect.at("width")) / 2,
                             cy + std::stod(rect.at("height")) / 2});
    }
    std::size_t labels = 0;
    for (std::size_t i = 0; i < drawing.texts.size(); ++i) {
        const Drawing::Text& a = drawing.texts[i];
        // A bool adds 0 or 1. Only the labels of the 130.618 and -15.000 degC marks are counted,
        // and the total must come to two.
        labels += a.words.rfind("130.618 \u00B0C: ", 0) == 0 ||
                  a.words.rfind("-15.000 \u00B0C: ", 0) == 0;
        for (std::size_t j = i + 1; j < drawing.texts.size(); ++j) {
            EXPECT_FALSE(Overlap(a.box, drawing.texts[j].box))
                << '"' << a.words << "\" and \"" << drawing.texts[j].words << '"';
        }
        for (const TextBox& mark : markBoxes) {
            EXPECT_FALSE(Overlap(a.box, mark)) << '"' << a.words << "\" covers a mark";
        }
    }
    EXPECT_EQ(labels, 2u);
}

// A blend's chart: the blend's own chart with a dashed line for each component through its
// point at 50 degC (marked, with its figure), and a key naming each line with its share; no
// two texts overlap, the key's included, however many components there are. "-" writes that
// chart in place of the figures; a file gets the same chart and the figures go to standard
// output as without it.
TEST(TarvoCalcChart, ABlendsChartShowsItsComponentsLines) {
    // Each case gives the blend's component specifications, each component's v50 as its label
    // should print it, and lines the chart's key must hold.
    const struct {
        std::vector<std::string> components;
        std::vector<std::string> v50s;  // each component's, as its mark's label shows it
        std::vector<std::string> key;
    } cases[] = {
        {{"70%m,density=0.991,v50=380,sulphur=2.8", "30%m,density=0.85,v50=3,sulphur=0.08"},
         {"380.000", "3.000"},
         {"blend", "component 1, 70.000 % m/m", "component 2, 30.000 % m/m"}},
        {{"50%m,density=0.991,v50=380", "20%m,density=0.85,v50=3", "10%m,density=0.95,v80=30",
          "10%m,v40=100", "10%m,v50=700"},
         {"380.000", "3.000", "104.060", "62.016", "700.000"},
         {"blend", "1: 50.000 % m/m", "2: 20.000 % m/m", "5: 10.000 % m/m"}},
    };
    // One path serves every case; each run overwrites the file before it is compared.
    const std::string path =
        testing::TempDir() + "tarvo_blend_" + std::to_string(getpid()) + ".svg";
    for (const auto& c : cases) {
        std::vector<std::string> blend = {TARVO_CALC, "blend"};
        for (const std::string& component : c.components) {
            blend.insert(blend.end(), {"--component", component});
        }
        // The same blend is run three times: the chart to standard output, the chart to a file,
        // and no chart at all, whose figures the file run must repeat.
        std::vector<std::string> toOutput = blend, toFile = blend;
        toOutput.insert(toOutput.end(), {"--chart", "-"});
        toFile.insert(toFile.end(), {"--chart", path});
        const ProgramRun svg = RunProgram(toOutput);
        ASSERT_EQ(svg.status, 0) << svg.err;
        const ProgramRun figures = RunProgram(toFile);
        EXPECT_EQ(figures.status, 0);
        EXPECT_EQ(figures.out, RunProgram(blend).out);
        EXPECT_EQ(Slurp(path), svg.out);

        xmlDoc* doc =
            xmlReadMemory(svg.out.data(), static_cast<int>(svg.out.size()), "blend.svg", nullptr,
                          XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
        ASSERT_NE(doc, nullptr) << "not well-formed";
        Drawing drawing;
        Read(xmlDocGetRootElement(doc), drawing);
        xmlFreeDoc(doc);
        // along gives the y of a line at x by straight interpolation between its ends.
        auto along = [](const std::map<std::string, std::string>& line, double x) {
            const double x1 = std::stod(line.at("x1")), y1 = std::stod(line.at("y1"));
            const double x2 = std::stod(line.at("x2")), y2 = std::stod(line.at("y2"));
            return y1 + (x - x1) / (x2 - x1) * (y2 - y1);
        };
        const auto& point50 = drawing.byId.at("point-50");
        EXPECT_NEAR(along(drawing.byId.at("oil-line"), std::stod(point50.at("cx"))),
                    std::stod(point50.at("cy")), 0.01);
        std::string texts;
        // Texts are joined with a newline after each, so the key check, wrapped in newlines,
        // matches a whole text and not part of one.
        for (const Drawing::Text& t : drawing.texts) texts += t.words + "\n";
        for (std::size_t i = 0; i < c.components.size(); ++i) {
            const std::string n = std::to_string(i + 1);
            SCOPED_TRACE("component " + n);
            // Each component's mark must lie on its own dashed line, component-n, matched by its
            // 1-based number.
            const auto& mark = drawing.byId.at("mark-" + n);
            const double cx = std::stod(mark.at("x")) + std::stod(mark.at("width")) / 2;
            const double cy = std::stod(mark.at("y")) + std::stod(mark.at("height")) / 2;
            EXPECT_NEAR(along(drawing.byId.at("component-" + n), cx), cy, 0.01);
            EXPECT_NE(texts.find("50.000 \u00B0C: " + c.v50s[i] + " cSt"), std::string::npos);
        }
        for (const std::string& words : c.key) {
            EXPECT_NE(texts.find("\n" + words + "\n"), std::string::npos) << words;
        }
        for (std::size_t i = 0; i < drawing.texts.size(); ++i) {
            for (std::size_t j = i + 1; j < drawing.texts.size(); ++j) {
                EXPECT_FALSE(Overlap(drawing.texts[i].box, drawing.texts[j].box))
                    << '"' << drawing.texts[i].words << "\" and \"" << drawing.texts[j].words
                    << '"';
            }
        }
    }
    // A chart's name is refused before anything is computed, and given once.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{TARVO_CALC, "blend", "--component", "100%m,v50=380", "--chart",
                                   "blend.png"},
          std::vector<std::string>{TARVO_CALC, "--chart", "a.svg", "blend", "--component",
                                   "100%m,v50=380", "--chart", "b.svg"}}) {
        // Both a name not ending in .svg and a second --chart give status 2, write nothing on
        // standard output, and name --chart in the message.
        const ProgramRun run = RunProgram(args);
        EXPECT_EQ(run.status, 2) << args.back();
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("--chart"), std::string::npos) << run.err;
    }
}

}  // namespace
