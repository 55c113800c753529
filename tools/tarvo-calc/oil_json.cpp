#include "tarvo-calc/oil_json.h"

#include <array>
#include <cmath>
#include <string_view>
#include <vector>

#include "tarvo-calc/report.h"
#include "tarvo-calc/value_format.h"

namespace {

constexpr std::size_t kPanels = 5;
constexpr std::size_t kValues = std::size(kShownRows);

// The text of a record with its values and their origins cut out: pieces[0], value 1,
// pieces[1], origin 1, pieces[2], value 2, ... origin 14, pieces[28].
using Pieces = std::array<std::string, 2 * kValues + 1>;

// A text no figure or origin can take: put in every value's and origin's place, found again
// in the text.
std::string Mark(std::string_view what, std::size_t index) {
    // Appended piece by piece: GCC 12 at -O3 warns (-Wrestrict) of an overlap that cannot
    // happen in the temporary strings that "..." + std::string(...) makes.
    std::string mark = "\x01";
    mark += what;
    mark += std::to_string(index);
    mark += '\x01';
    return mark;
}

Pieces Cut(Panel panel, JsonStyle style) {
    Oil oil = DefaultOil();
    oil.panel = panel;
    nlohmann::ordered_json json = OilJson(oil);
    for (std::size_t i = 0; i < kValues; ++i) {
        nlohmann::ordered_json& row = json["rows"][std::string(NameOfRow(kShownRows[i]))];
        row["value"] = Mark("value", i);
        row["origin"] = Mark("origin", i);
    }
    // The marks come out quoted and with their control bytes escaped; an origin is a word in
    // quotes, which stay in the pieces.
    const std::string text = JsonText(json, style == JsonStyle::Indented ? 2 : -1);
    Pieces pieces;
    std::size_t from = 0;
    for (std::size_t i = 0; i < 2 * kValues; ++i) {
        const std::string quoted = JsonText(Mark(i % 2 == 0 ? "value" : "origin", i / 2), -1);
        const std::string mark = i % 2 == 0 ? quoted : quoted.substr(1, quoted.size() - 2);
        const std::size_t at = text.find(mark, from);
        pieces[i] = text.substr(from, at - from);
        from = at + mark.size();
    }
    pieces[2 * kValues] = text.substr(from);
    return pieces;
}

const Pieces& PiecesOf(Panel panel, JsonStyle style) {
    static const auto cut = [] {
        std::array<std::array<Pieces, kPanels>, 2> all;
        for (std::size_t p = 0; p < kPanels; ++p) {
            all[0][p] = Cut(static_cast<Panel>(p), JsonStyle::Indented);
            all[1][p] = Cut(static_cast<Panel>(p), JsonStyle::OneLine);
        }
        return all;
    }();
    return cut[style == JsonStyle::Indented ? 0 : 1][static_cast<std::size_t>(panel)];
}

}  // namespace

void AppendJsonValue(std::string& out, Real value) {
    // The figure's decimal without its trailing zeros (one kept after the point) is the
    // shortest text of the double nearest to it for every figure below the short way's limit,
    // where doubles lie closer than a thousandth; that is how the library writes a double.
    char text[kValueTextSize];
    const double figure = FigureOf(value);
    if (std::fabs(figure) < 1e12) {
        std::size_t length = JsonNumber(value, text);
        while (text[length - 1] == '0' && text[length - 2] != '.') --length;
        out.append(text, length);
        return;
    }
    out += JsonText(JsonValue(value), -1);
}

void AppendOilJson(std::string& out, const Oil& oil, JsonStyle style) {
    const Pieces& pieces = PiecesOf(oil.panel, style);
    for (std::size_t i = 0; i < kValues; ++i) {
        out += pieces[2 * i];
        AppendJsonValue(out, oil.values[kShownRows[i]]);
        out += pieces[2 * i + 1];
        out += OriginWord(OriginOf(oil.entries, kShownRows[i]));
    }
    out += pieces[2 * kValues];
}
