#include "tarvo-calc/report.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "tarvo-calc/oil_json.h"
#include "tarvo-calc/text_layout.h"
#include "tarvo-calc/value_format.h"

namespace {

constexpr std::size_t kTableColumn = 9;  // the width of a value on the sheet

std::string Table(const Oil& oil) {
    std::string out;
    for (int row = 1; row <= kSheetRows; ++row) {
        out += LabelOfRow(row);
        if (row != kRuleRow) {
            // The value as the sheet shows it, right-aligned in its nine columns.
            char text[kValueTextSize];
            const std::size_t length = ValueText(oil.values[row], text);
            out += ' ';
            AppendRight(out, std::string_view(text, length), kTableColumn - 1);
            // The figure's origin in the column after it, the sheet's blank.
            out += OriginMark(OriginOf(oil.entries, row));
        }
        out += '\n';
    }
    const PanelText& panel = TextOf(oil.panel);
    out += "\n ";
    out += panel.line1;
    out += "\n ";
    out += panel.line2;
    out += "\n\n";
    out += kOriginFootnote;
    return out;
}

void CsvHeader(std::string& out) {
    for (int row : kShownRows) {
        out += NameOfRow(row);
        out += ',';
    }
    out += "verdict";
    AppendOriginNames(out, ',');
    out += '\n';
}

void CsvValues(std::string& out, const Oil& oil) {
    // Built in place and appended once: this runs for every oil of a batch.
    char record[std::size(kShownRows) * (kValueTextSize + 1) + 32];
    char* p = record;
    for (int row : kShownRows) {
        p += ValueText(oil.values[row], p);
        *p++ = ',';
    }
    const std::string_view id = TextOf(oil.panel).id;
    p = std::copy(id.begin(), id.end(), p);
    out.append(record, p);
    AppendOrigins(out, oil, ',');
    out += '\n';
}

}  // namespace

Format FormatNamed(std::string_view name) {
    return name == "csv" ? Format::Csv : name == "json" ? Format::Json : Format::Table;
}

char OriginMark(Origin origin) {
    switch (origin) {
        case Origin::Entered:
            return '=';
        case Origin::Standard:
            return '*';
        case Origin::Computed:
            break;
    }
    return ' ';
}

void AppendOriginNames(std::string& out, char delimiter) {
    for (int row : kShownRows) {
        out += delimiter;
        out += NameOfRow(row);
        out += kOriginSuffix;
    }
}

void AppendOrigins(std::string& out, const Oil& oil, char delimiter) {
    for (int row : kShownRows) {
        out += delimiter;
        out += OriginWord(OriginOf(oil.entries, row));
    }
}

nlohmann::ordered_json OilJson(const Oil& oil) {
    nlohmann::ordered_json rows = nlohmann::ordered_json::object();
    for (int row : kShownRows) {
        std::string label = LabelOfRow(row);
        // The label line holds name, remark and unit in columns; the name is what reads.
        const std::string unit = UnitOfRow(row);
        if (!unit.empty()) label.resize(label.rfind(unit));
        while (!label.empty() && label.back() == ' ') label.pop_back();
        label.erase(0, label.find_first_not_of(' '));
        // A remark stands apart in its own columns; here it follows the name in brackets.
        if (const std::size_t gap = label.find("  "); gap != std::string::npos) {
            const std::size_t remark = label.find_first_not_of(' ', gap);
            label = label.substr(0, gap) + " (" + label.substr(remark) + ")";
        }
        rows[std::string(NameOfRow(row))] = {{"label", label},
                                             {"unit", unit},
                                             {"value", JsonValue(oil.values[row])},
                                             {"origin", OriginWord(OriginOf(oil.entries, row))}};
    }
    const PanelText& panel = TextOf(oil.panel);
    return {{"rows", rows},
            {"verdict",
             {{"id", panel.id}, {"text", {std::string(panel.line1), std::string(panel.line2)}}}}};
}

std::string JsonText(const nlohmann::ordered_json& json, int indent) {
    // Every text put in is UTF-8 already; should one not be, it must not end the program.
    return json.dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string Report(const Oil& oil, Format format) {
    switch (format) {
        case Format::Table:
            return Table(oil);
        case Format::Csv: {
            std::string out;
            CsvHeader(out);
            CsvValues(out, oil);
            return out;
        }
        case Format::Json: {
            std::string out;
            AppendOilJson(out, oil, JsonStyle::Indented);
            return out + "\n";
        }
    }
    return {};
}

// The double nearest to the figure, which the JSON library writes in the shortest text that
// reads back as that double.
nlohmann::ordered_json JsonValue(Real value) {
    char text[kValueTextSize + 1];
    const std::size_t length = JsonNumber(value, text);
    text[length] = '\0';
    if (!std::isfinite(value)) return nullptr;
    return std::strtod(text, nullptr);
}
