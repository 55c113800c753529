#include "tarvo-calc/batch_records.h"

#include <algorithm>

#include "tarvo-calc/grade_report.h"
#include "tarvo-calc/oil_json.h"
#include "tarvo-calc/text_layout.h"
#include "tarvo-calc/value_format.h"

namespace {

constexpr std::size_t kLineWidth = 6;
constexpr std::size_t kTableColumn = 9;  // the width of a value on the sheet
constexpr std::string_view kLightestGrade = "lightest-grade";

std::size_t ColumnWidth(std::string_view name) {
    return std::max(name.size(), kTableColumn);
}

// The table's text columns after the figures, left-aligned: the verdict (its ids are at most
// this long), the lightest grade and the kept columns.
constexpr std::size_t kVerdictWidth = 14;
constexpr std::string_view kLightestGradeHeading = "lightest grade";
constexpr std::size_t kKeptWidth = 10;

// A text column of the table: two blanks, then the text left-aligned.
void AppendTextColumn(std::string& out, std::string_view text, std::size_t width) {
    out += "  ";
    AppendLeft(out, text, width);
}

void EndTableLine(std::string& out) {
    while (!out.empty() && out.back() == ' ') out.pop_back();
    out += '\n';
}

// The grade check's columns, from the check's own JSON: its grades, then its sulphur limits.
std::vector<std::string> GradeColumns() {
    std::vector<std::string> columns = {std::string(kLightestGrade)};
    const nlohmann::ordered_json check = GradeJson(DefaultOil());
    for (const auto& grade : check["grades"]) columns.push_back(grade["grade"]);
    for (const auto& [name, limit] : check["sulphur"].items()) {
        if (limit.is_object() && limit.contains("met")) columns.push_back("sulphur-" + name);
    }
    return columns;
}

// "met", or "exceeded:" with the properties over the limit.
std::string Judged(const nlohmann::ordered_json& check) {
    if (check["met"] == true) return "met";
    std::string text = "exceeded:";
    if (check.contains("properties")) {
        for (const auto& [name, property] : check["properties"].items()) {
            if (property.contains("met") && property["met"] == false) text += " " + name;
        }
    }
    return text;
}

}  // namespace

RecordWriter::RecordWriter(Format format, BatchLayout layout)
    : format_(format), layout_(std::move(layout)) {
    if (layout_.grade) gradeColumns_ = GradeColumns();
    if (format_ != Format::Csv) return;
    // A kept column named as one of the record's own (a laboratory's "ccai", a "line") would
    // make two columns of one name, which readers tell apart by their order only.
    std::vector<std::string> own = {"line", "verdict", "error"};
    for (int row : kShownRows) {
        own.emplace_back(NameOfRow(row));
        own.push_back(std::string(NameOfRow(row)) + std::string(kOriginSuffix));
    }
    for (LabItem item : layout_.lab) own.emplace_back(InfoOf(item).id);
    own.insert(own.end(), gradeColumns_.begin(), gradeColumns_.end());
    for (std::string& name : layout_.kept) {
        if (std::find(own.begin(), own.end(), name) == own.end()) continue;
        renamed_.push_back(name);
        name += kKeptSuffix;
    }
}

// A field as CSV writes it: quoted when the reader would otherwise split or trim it.
void RecordWriter::Cell(std::string& out, std::string_view text) const {
    const bool quoted = text.find_first_of(std::string{layout_.delimiter, '"', '\n', '\r'}) !=
                            std::string_view::npos ||
                        (!text.empty() && (text.front() == ' ' || text.back() == ' ' ||
                                           text.front() == '\t' || text.back() == '\t'));
    if (!quoted) {
        out += text;
        return;
    }
    out += '"';
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

// The kept fields from `begin` up to `end`, each after a delimiter.
void RecordWriter::KeptCells(std::string& out, std::span<const std::string_view> kept,
                             std::size_t begin, std::size_t end) const {
    for (std::size_t i = begin; i < end && i < kept.size(); ++i) {
        out += layout_.delimiter;
        Cell(out, kept[i]);
    }
}

void RecordWriter::Figure(std::string& out, Real value) const {
    char text[kValueTextSize];
    const std::size_t length = ValueText(value, text);
    if (layout_.delimiter == ';') {
        for (std::size_t i = 0; i < length; ++i) text[i] = text[i] == '.' ? ',' : text[i];
    }
    out.append(text, length);
}

// The laboratory's figures of a record, blank where the line gives none: right-aligned
// under their names in the table, a field each in CSV.
void RecordWriter::LabCells(std::string& out, const LabFigures& lab) const {
    for (LabItem item : layout_.lab) {
        if (format_ == Format::Table) {
            char text[kValueTextSize];
            const std::size_t length = lab[item] ? ValueText(*lab[item], text) : 0;
            out += ' ';
            AppendRight(out, std::string_view(text, length), ColumnWidth(InfoOf(item).id));
        } else {
            out += layout_.delimiter;
            if (lab[item]) Figure(out, *lab[item]);
        }
    }
}

void RecordWriter::GradeCells(std::string& out, const Oil& oil, const LabFigures& lab) const {
    const char d = layout_.delimiter;
    if (const std::optional<std::string> why = WhyNotGraded(oil)) {
        out += d;
        Cell(out, *why);
        out.append(gradeColumns_.size() - 1, d);
        return;
    }
    const nlohmann::ordered_json check = GradeJson(oil, lab);
    out += d;
    if (check["lightest-met"].is_string()) Cell(out, check["lightest-met"].get<std::string>());
    for (const auto& grade : check["grades"]) {
        out += d;
        Cell(out, Judged(grade));
    }
    for (const auto& [name, limit] : check["sulphur"].items()) {
        if (!limit.is_object() || !limit.contains("met")) continue;
        out += d;
        out += limit["met"] == true ? "met" : "exceeded";
    }
}

// Every JSON record of a batch opens with its line and its kept columns.
void RecordWriter::JsonOpening(std::string& out, long line,
                               std::span<const std::string_view> kept) const {
    out += "{\"line\":";
    AppendWhole(out, line);
    if (layout_.kept.empty()) return;
    nlohmann::ordered_json columns = nlohmann::ordered_json::object();
    for (std::size_t i = 0; i < layout_.kept.size() && i < kept.size(); ++i) {
        columns[layout_.kept[i]] = std::string(kept[i]);
    }
    out += ",\"kept\":";
    out += JsonText(columns, -1);
}

void RecordWriter::Header(std::string& out) const {
    const char d = layout_.delimiter;
    switch (format_) {
        case Format::Table:
            AppendRight(out, "line", kLineWidth);
            for (int row : kShownRows) {
                out += ' ';
                AppendRight(out, NameOfRow(row), ColumnWidth(NameOfRow(row)));
                out += ' ';  // over the figures' origin marks
            }
            for (LabItem item : layout_.lab) {
                out += ' ';
                AppendRight(out, InfoOf(item).id, ColumnWidth(InfoOf(item).id));
            }
            AppendTextColumn(out, "verdict", kVerdictWidth);
            if (layout_.grade) AppendTextColumn(out, kLightestGradeHeading, 0);
            for (const std::string& name : layout_.kept) {
                AppendTextColumn(out, name, std::max(name.size(), kKeptWidth));
            }
            EndTableLine(out);
            break;
        case Format::Csv:
            out += "line";
            for (std::size_t i = 0; i < layout_.keptBefore; ++i) {
                out += d;
                Cell(out, layout_.kept[i]);
            }
            for (int row : kShownRows) {
                out += d;
                out += NameOfRow(row);
            }
            out += d;
            out += "verdict";
            for (LabItem item : layout_.lab) {
                out += d;
                out += InfoOf(item).id;
            }
            for (const std::string& name : gradeColumns_) {
                out += d;
                Cell(out, name);
            }
            AppendOriginNames(out, d);
            for (std::size_t i = layout_.keptBefore; i < layout_.kept.size(); ++i) {
                out += d;
                Cell(out, layout_.kept[i]);
            }
            out += d;
            out += "error\n";
            break;
        case Format::Json:
            break;  // JSON Lines: every record stands alone
    }
}

void RecordWriter::Footer(std::string& out) const {
    if (format_ != Format::Table) return;
    out += '\n';
    out += kOriginFootnote;
}

void RecordWriter::Record(std::string& out, long line, std::span<const std::string_view> kept,
                          const Oil& oil, const LabFigures& lab) const {
    const char d = layout_.delimiter;
    switch (format_) {
        case Format::Table: {
            AppendRight(out, std::to_string(line), kLineWidth);
            for (int row : kShownRows) {
                char text[kValueTextSize];
                const std::size_t length = ValueText(oil.values[row], text);
                out += ' ';
                AppendRight(out, std::string_view(text, length), ColumnWidth(NameOfRow(row)));
                out += OriginMark(OriginOf(oil.entries, row));
            }
            LabCells(out, lab);
            AppendTextColumn(out, TextOf(oil.panel).id, kVerdictWidth);
            if (layout_.grade) {
                const std::optional<std::string> why = WhyNotGraded(oil);
                const nlohmann::ordered_json check =
                    why ? nlohmann::ordered_json() : GradeJson(oil, lab);
                AppendTextColumn(out,
                                 why ? "not graded"
                                 : check["lightest-met"].is_string()
                                     ? check["lightest-met"].get<std::string>()
                                     : "none",
                                 kLightestGradeHeading.size());
            }
            for (std::size_t i = 0; i < kept.size(); ++i) {
                AppendTextColumn(out, kept[i], std::max(layout_.kept[i].size(), kKeptWidth));
            }
            EndTableLine(out);
            break;
        }
        case Format::Csv:
            AppendWhole(out, line);
            KeptCells(out, kept, 0, layout_.keptBefore);
            for (int row : kShownRows) {
                out += d;
                Figure(out, oil.values[row]);
            }
            out += d;
            out += TextOf(oil.panel).id;
            LabCells(out, lab);
            if (layout_.grade) GradeCells(out, oil, lab);
            AppendOrigins(out, oil, d);
            KeptCells(out, kept, layout_.keptBefore, kept.size());
            out += d;
            out += '\n';
            break;
        case Format::Json: {
            JsonOpening(out, line, kept);
            out += ',';
            // The single oil's members, without its opening brace.
            const std::size_t at = out.size();
            AppendOilJson(out, oil, JsonStyle::OneLine);
            out.erase(at, 1);
            if (!layout_.lab.empty()) {
                out.pop_back();  // its closing brace
                out += ",\"lab\":{";
                bool first = true;
                for (LabItem item : layout_.lab) {
                    if (!lab[item]) continue;
                    if (!first) out += ',';
                    first = false;
                    out += '"';
                    out += InfoOf(item).id;
                    out += "\":";
                    AppendJsonValue(out, *lab[item]);
                }
                out += "}}";
            }
            if (layout_.grade) {
                out.pop_back();  // its closing brace
                out += ",\"grades\":";
                const std::optional<std::string> why = WhyNotGraded(oil);
                out += why ? JsonText(nlohmann::ordered_json{{"not-graded", *why}}, -1)
                           : JsonText(GradeJson(oil, lab), -1);
                out += '}';
            }
            out += '\n';
            break;
        }
    }
}

void RecordWriter::Failure(std::string& out, long line, std::span<const std::string_view> kept,
                           std::string_view message) const {
    const char d = layout_.delimiter;
    switch (format_) {
        case Format::Table: {
            AppendRight(out, std::to_string(line), kLineWidth);
            out += "  error: ";
            out += message;
            for (std::string_view field : kept) AppendTextColumn(out, field, 0);
            EndTableLine(out);
            break;
        }
        case Format::Csv:
            AppendWhole(out, line);
            KeptCells(out, kept, 0, layout_.keptBefore);
            // The figures, the verdict, the laboratory's figures, the grades and the origins
            // left empty.
            out.append(2 * std::size(kShownRows) + 1 + layout_.lab.size() + gradeColumns_.size(),
                       d);
            KeptCells(out, kept, layout_.keptBefore, kept.size());
            out += d;
            Cell(out, message);
            out += '\n';
            break;
        case Format::Json: {
            JsonOpening(out, line, kept);
            out += ",\"error\":";
            out += JsonText(std::string(message), -1);
            out += "}\n";
            break;
        }
    }
}
