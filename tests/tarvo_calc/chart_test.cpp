// The chart read back as XML: well-formed, and every point where the arithmetic puts it.
#include "tarvo-calc/chart.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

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
    const std::string path = testing::TempDir() + "tarvo_oil_" + std::to_string(getpid()) + ".svg";
    const std::string command = std::string(TARVO_CALC) +
                                " --density 0.991 --v50 380 --op-viscosity 13 --chart " + path +
                                " >/dev/null";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0);
    std::ifstream file(path, std::ios::binary);
    std::ostringstream svg;
    svg << file.rdbuf();

    xmlDoc* doc = xmlReadMemory(svg.str().data(), static_cast<int>(svg.str().size()), path.c_str(),
                                nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    ASSERT_NE(doc, nullptr) << "not well-formed";
    xmlNode* root = xmlDocGetRootElement(doc);
    ASSERT_STREQ(reinterpret_cast<const char*>(root->name), "svg");
    ASSERT_NE(root->ns, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(root->ns->href), "http://www.w3.org/2000/svg");
    std::map<std::string, Element> byId;
    std::string texts;
    Collect(root, byId, texts);
    xmlFreeDoc(doc);

    // The oil as the sheet holds it, and the chart's frame; the positions are worked out here
    // from the chart's definition: log (T + 273) across, log log (v + 0.85) upwards.
    const Replay oil = ReplayEntries({{1, 0.991L}, {3, 380}, {9, 13}});
    Oil shown = DefaultOil();
    shown.values = oil.values;
    const ChartScale s = ScaleFor(shown);
    auto x = [&](Real t) {
        return s.left +
               (std::log10(t + 273) - std::log10(s.lowTemperature + 273)) /
                   (std::log10(s.highTemperature + 273) - std::log10(s.lowTemperature + 273)) *
                   (s.right - s.left);
    };
    auto y = [&](Real v) {
        auto ll = [](Real w) { return std::log10(std::log10(w + 0.85L)); };
        return s.bottom - (ll(v) - ll(s.lowViscosity)) /
                              (ll(s.highViscosity) - ll(s.lowViscosity)) * (s.bottom - s.top);
    };
    const struct {
        const char* id;
        Real temperature;
        Real viscosity;
    } points[] = {{"point-40", 40, oil.values[2]},
                  {"point-50", 50, oil.values[3]},
                  {"point-80", 80, oil.values[4]},
                  {"point-operation", oil.values[8], oil.values[9]}};
    const Element& line = byId.at("oil-line");
    const double x1 = line.Number("x1"), y1 = line.Number("y1");
    const double x2 = line.Number("x2"), y2 = line.Number("y2");
    for (const auto& p : points) {
        SCOPED_TRACE(p.id);
        const Element& circle = byId.at(p.id);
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
    EXPECT_NEAR(band.Number("y"), static_cast<double>(y(15)), 0.002);
    EXPECT_NEAR(band.Number("y") + band.Number("height"), static_cast<double>(y(10)), 0.004);
    for (const char* words : {"Temperature (\u00B0C)", "Kinematic viscosity (cSt)",
                              "injection band 10\u201315 cSt", "operation 136.539 \u00B0C"}) {
        EXPECT_NE(texts.find(words), std::string::npos) << words;
    }
}

}  // namespace
