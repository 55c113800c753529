#include "tarvo-calc/grade_report.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "calc/correlations.h"
#include "calc/residual_grades.h"
#include "oil/value_text.h"
#include "tarvo-calc/report.h"
#include "tarvo-calc/text_layout.h"
#include "tarvo-calc/value_format.h"

namespace {

constexpr Real kPerCubicMetre = 1000;  // kg/dm3 on the sheet, kg/m3 in the grade table
constexpr std::size_t kWidth = 79;     // lines of the table format

struct PropertyName {
    std::string_view id;  // for CSV and JSON
    std::string_view heading;
    std::string_view unit;
};
// The sheet's own, then the laboratory's in the order of GradeProperty; headings within a cell.
constexpr std::array<PropertyName, kGradeProperties> kProperties = {{
    {"v50", "v50", "cSt"},
    {"density", "density", "kg/m3"},
    {"ccai", "CCAI", ""},
    {"ash", "ash", "% m/m"},
    {"water-by-volume", "water", "% V/V"},
    {"flash-point", "flash point", "\u00B0C"},
    {"hydrogen-sulphide", "H2S", "mg/kg"},
    {"acid-number", "acid number", "mg KOH/g"},
    {"total-sediment", "sediment", "% m/m aged"},
    {"carbon-residue", "carbon res.", "% m/m micro"},
    {"pour-point", "pour point", "\u00B0C"},
    {"vanadium", "vanadium", "mg/kg"},
    {"sodium", "sodium", "mg/kg"},
    {"aluminium-silicon", "Al + Si", "mg/kg"},
}};

constexpr std::string_view kUsedOilWords =
    "used lubricating oil (calcium and zinc, or calcium and phosphorus)";
constexpr std::size_t kPourPoint = static_cast<std::size_t>(GradeProperty::PourPoint);

struct SulphurLimit {
    std::string_view id;
    std::string_view words;
    Real limit;
};
constexpr std::array<SulphurLimit, 2> kSulphurLimits = {{
    {"global", "the global limit", kSulphurLimitGlobal},
    {"emission-control-areas", "the limit of emission control areas",
     kSulphurLimitEmissionControlArea},
}};

constexpr std::string_view kCompared =
    "figures are compared as the sheet shows them, to three decimals";

// Figures as the sheet shows them (FigureText), and the values of those figures: grades are
// judged on what the user reads.

// A limit as the standard writes it: 10, 920, 0.04.
std::string LimitText(Real limit) {
    std::string text = FigureText(limit);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

Real AsShown(Real value) {
    Real shown = value;
    ReadValueText(ValueFigure(value), shown);
    return shown;
}

// What the grades are judged on. The CCAI is the correlation's own: the sheet shows 0 for an
// oil of too little energy, which would meet every limit.
GivenGradeFigures FiguresOf(const Oil& oil, const LabFigures& lab) {
    const RowValues& v = oil.values;
    GivenGradeFigures figures = {
        AsShown(v[kViscosity50Row]), AsShown(v[kDensity15Row] * kPerCubicMetre),
        AsShown(Ccai(v[kDensity15Row] * kPerCubicMetre, v[kViscosity50Row])), AsShown(v[kAshRow]),
        AsShown(WaterByVolume(v[kWaterAndSedimentsRow], v[kDensity15Row]))};
    for (std::size_t p = kSheetGradeProperties; p < kGradeProperties; ++p) {
        if (const std::optional<Real>& given = lab[LabItemOf(p)]) figures[p] = AsShown(*given);
    }
    return figures;
}

// Everything the sections are written from, worked out once.
struct Judgement {
    GivenGradeFigures figures;
    std::array<GradeCheck, kResidualGradeCount> checks;
    std::size_t lightest;
    UsedOilVerdict usedOil;
    Season season;
};

Judgement Judge(const Oil& oil, const LabFigures& lab) {
    Judgement j;
    j.figures = FiguresOf(oil, lab);
    j.usedOil = JudgeUsedLubricatingOil(lab);
    j.season = lab.season;
    j.checks = CheckResidualGrades(j.figures, lab.season, j.usedOil);
    j.lightest = LightestGradeMet(j.checks);
    return j;
}

std::string_view LightestName(const Judgement& j) {
    return j.lightest < kResidualGradeCount ? kResidualGrades[j.lightest].name : "none";
}

// For CSV: a minimum not reached is "below", a maximum passed "exceeded".
std::string_view ResultWord(GradeResult result, std::size_t property) {
    if (result == GradeResult::Met) return "met";
    if (result == GradeResult::NotChecked) return "not checked";
    return SenseOf(property) == LimitSense::Minimum ? "below" : "exceeded";
}

std::string_view Result(bool met) {
    return met ? "met" : "exceeded";
}

// A figure and its unit stay on one line: "0.391 % V/V", "0.999 kg/dm3".
bool IsUnit(std::string_view word) {
    return word.starts_with('%') || word.starts_with("m/m") || word.starts_with("V/V") ||
           word.starts_with("kg/") || word.starts_with("\u00B0C");
}

// The letters of a grade's name, which stay on the line of its number: "RMB 30".
bool IsGradeLetters(std::string_view words) {
    const std::size_t blank = words.rfind(' ');
    const std::string_view last = blank == std::string_view::npos ? words : words.substr(blank + 1);
    return last.size() == 3 && last.starts_with("RM");
}

// Words joined with blanks into lines of at most kWidth characters (bytes: the few two-byte
// characters only make a line shorter on the screen).
void AppendWrapped(std::string& out, std::string_view text) {
    std::size_t column = 0;
    while (!text.empty()) {
        // The next word with the units that follow it.
        std::size_t end = text.find(' ');
        while (end != std::string_view::npos &&
               (IsUnit(text.substr(end + 1)) || IsGradeLetters(text.substr(0, end)))) {
            end = text.find(' ', end + 1);
        }
        const std::string_view word = text.substr(0, end);
        if (column > 0 && column + 1 + word.size() > kWidth) {
            out += '\n';
            column = 0;
        } else if (column > 0) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    out += '\n';
}

std::string NotChecked(const Judgement& j) {
    std::string list;
    for (std::size_t p = kSheetGradeProperties; p < kGradeProperties; ++p) {
        if (j.figures[p]) continue;
        if (!list.empty()) list += ", ";
        list += InfoOf(LabItemOf(p)).words;
    }
    if (j.usedOil == UsedOilVerdict::NotChecked) {
        if (!list.empty()) list += ", ";
        list += kUsedOilWords;
    }
    return list;
}

std::string WaterNote(const Oil& oil, const GivenGradeFigures& figures) {
    return "Water: the sheet's water and sediments, " +
           FigureText(oil.values[kWaterAndSedimentsRow]) +
           " % m/m, taken as water: " + FigureText(*figures[4]) + " % V/V with water at " +
           FigureText(kWaterDensity15) + " kg/dm3 at 15 \u00B0C.";
}

std::string_view SeasonName(Season season) {
    switch (season) {
        case Season::Winter:
            return "winter";
        case Season::Summer:
            return "summer";
        case Season::Unstated:
            break;
    }
    return "unstated";
}

// Which pour point limits were applied, when a pour point was given.
std::string SeasonNote(Season season) {
    if (season != Season::Unstated) {
        return "Pour point against the " + std::string(SeasonName(season)) + " limits.";
    }
    std::string summer;
    for (const ResidualGrade& grade : kResidualGrades) {
        if (grade.summerPourPoint == grade.limit[kPourPoint]) continue;
        summer += (summer.empty() ? "" : ", ") + std::string(grade.name) + " " +
                  LimitText(grade.summerPourPoint) + " \u00B0C";
    }
    return "Pour point: no season given (--season winter|summer), so each grade's stricter "
           "limit applies, the winter one; the summer limits that differ: " +
           summer + ".";
}

// The figures of used lubricating oil that were given: "calcium 42.000 mg/kg; zinc ...".
std::string UsedOilFigures(const LabFigures& lab) {
    std::string words;
    for (LabItem item : {LabItem::Calcium, LabItem::Zinc, LabItem::Phosphorus}) {
        if (!lab[item]) continue;
        words += (words.empty() ? "" : "; ") + std::string(InfoOf(item).words) + " " +
                 FigureText(*lab[item]) + " mg/kg";
    }
    return words;
}

std::string UsedOilNote(const LabFigures& lab, UsedOilVerdict verdict) {
    switch (verdict) {
        case UsedOilVerdict::Present:
            return "No grade is met: the fuel contains used lubricating oil, its calcium being "
                   "over 30 mg/kg and its zinc or phosphorus over 15 mg/kg (" +
                   UsedOilFigures(lab) + ").";
        case UsedOilVerdict::Absent:
            return "Used lubricating oil: none, the calcium being at most 30 mg/kg or both zinc "
                   "and phosphorus at most 15 mg/kg (" +
                   UsedOilFigures(lab) + ").";
        case UsedOilVerdict::NotChecked:
            break;
    }
    return "";
}

// A characteristic's cell for one grade: its limit, met or passed.
std::string Cell(GradeResult result, std::size_t property, Real limit) {
    const char* word = result == GradeResult::Met                 ? "met "
                       : SenseOf(property) == LimitSense::Minimum ? "under "
                                                                  : "over ";
    return word + LimitText(limit);
}

// Five characteristics side by side, the grades downwards; the last block ends each grade's
// row with its verdict.
void AppendBlock(std::string& out, const Judgement& j, std::span<const std::size_t> properties,
                 bool last) {
    constexpr std::size_t kName = 10;
    constexpr std::size_t kCell = 12;
    const auto endLine = [&out] {
        while (out.back() == ' ') out.pop_back();
        out += '\n';
    };
    AppendLeft(out, "", kName);
    for (std::size_t p : properties) AppendLeft(out, kProperties[p].heading, kCell);
    if (last) out += "grade";
    endLine();
    AppendLeft(out, "", kName);
    for (std::size_t p : properties) {
        AppendLeft(out,
                   std::string(kProperties[p].unit) +
                       (SenseOf(p) == LimitSense::Minimum ? std::string(" min") : std::string()),
                   kCell);
    }
    endLine();
    AppendLeft(out, "the oil", kName);
    for (std::size_t p : properties) AppendLeft(out, FigureText(*j.figures[p]), kCell);
    endLine();
    for (const GradeCheck& check : j.checks) {
        AppendLeft(out, check.grade->name, kName);
        for (std::size_t p : properties) {
            AppendLeft(out, Cell(check.result[p], p, LimitOf(*check.grade, p, j.season)), kCell);
        }
        if (last) out += Result(check.allMet);
        endLine();
    }
}

std::string Table(const Oil& oil, const LabFigures& lab) {
    const Judgement j = Judge(oil, lab);
    std::string out;
    AppendWrapped(out, "Residual marine fuels of " + std::string(kResidualGradeEdition) + " (" +
                           std::string(kResidualGradeEditionKept) + "), each grade's limits:");
    // The characteristics given, five to a block.
    std::vector<std::size_t> given;
    for (std::size_t p = 0; p < kGradeProperties; ++p) {
        if (j.figures[p]) given.push_back(p);
    }
    constexpr std::size_t kPerBlock = 5;
    for (std::size_t first = 0; first < given.size(); first += kPerBlock) {
        const std::size_t count = std::min(kPerBlock, given.size() - first);
        if (first > 0) out += '\n';
        AppendBlock(out, j, std::span(given).subspan(first, count), first + count == given.size());
    }
    out += "Lightest grade met: ";
    out += LightestName(j);
    out += '\n';
    const std::string usedOil = UsedOilNote(lab, j.usedOil);
    if (!usedOil.empty()) AppendWrapped(out, usedOil);
    if (j.figures[kPourPoint]) AppendWrapped(out, SeasonNote(j.season));
    AppendWrapped(out, WaterNote(oil, j.figures));
    std::string sulphur = "Sulphur " + FigureText(oil.values[kSulphurRow]) +
                          " % m/m, which the grades leave to the law:";
    for (const SulphurLimit& s : kSulphurLimits) {
        sulphur += std::string(&s == &kSulphurLimits[0] ? " " : "; ") +
                   (AsShown(oil.values[kSulphurRow]) <= s.limit ? "within " : "over ") +
                   std::string(s.words) + ", " + FigureText(s.limit) + " % m/m";
    }
    AppendWrapped(out, sulphur + ".");
    const std::string notChecked = NotChecked(j);
    if (!notChecked.empty()) AppendWrapped(out, "Not checked, not given: " + notChecked + ".");
    AppendWrapped(out, "The " + std::string(kCompared) + ".");
    return out;
}

// A CSV field: quoted when it holds a comma or a quote.
std::string Field(std::string_view text) {
    if (text.find_first_of(",\"") == std::string_view::npos) return std::string(text);
    std::string quoted(1, '"');
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

void CsvRow(std::string& out, std::string_view check, std::string_view property,
            std::string_view value, std::string_view unit, std::string_view limit,
            std::string_view result) {
    for (std::string_view field : {check, property, value, unit, limit}) {
        out += Field(field);
        out += ',';
    }
    out += Field(result);
    out += '\n';
}

std::string Csv(const Oil& oil, const LabFigures& lab) {
    const Judgement j = Judge(oil, lab);
    std::string out = "check,property,value,unit,limit,result\n";
    for (const GradeCheck& check : j.checks) {
        for (std::size_t p = 0; p < kGradeProperties; ++p) {
            if (!j.figures[p]) continue;
            CsvRow(out, check.grade->name, kProperties[p].id, FigureText(*j.figures[p]),
                   kProperties[p].unit, FigureText(LimitOf(*check.grade, p, j.season)),
                   ResultWord(check.result[p], p));
        }
        CsvRow(out, check.grade->name, "", "", "", "", Result(check.allMet));
    }
    CsvRow(out, "lightest grade met", "", "", "", "", LightestName(j));
    if (j.figures[kPourPoint]) {
        CsvRow(out, "season", "pour-point", "", "", "",
               j.season == Season::Unstated ? "unstated: the stricter (winter) limits"
                                            : SeasonName(j.season));
    }
    for (LabItem item : {LabItem::Calcium, LabItem::Zinc, LabItem::Phosphorus}) {
        const std::optional<Real>& figure = lab[item];
        if (!figure) continue;
        const Real threshold =
            item == LabItem::Calcium ? kUsedOilCalcium : kUsedOilZincOrPhosphorus;
        CsvRow(out, "used lubricating oil", InfoOf(item).id, FigureText(*figure), "mg/kg",
               FigureText(threshold), Result(*figure <= threshold));
    }
    if (j.usedOil != UsedOilVerdict::NotChecked) {
        CsvRow(out, "used lubricating oil", "", "", "", "",
               j.usedOil == UsedOilVerdict::Present ? "present" : "absent");
    }
    for (const SulphurLimit& s : kSulphurLimits) {
        CsvRow(out, std::string("sulphur ") + std::string(s.id), "sulphur",
               FigureText(oil.values[kSulphurRow]), "% m/m", FigureText(s.limit),
               Result(AsShown(oil.values[kSulphurRow]) <= s.limit));
    }
    for (std::size_t p = kSheetGradeProperties; p < kGradeProperties; ++p) {
        if (!j.figures[p])
            CsvRow(out, "not checked", InfoOf(LabItemOf(p)).words, "", "", "", "not checked");
    }
    if (j.usedOil == UsedOilVerdict::NotChecked) {
        CsvRow(out, "not checked", kUsedOilWords, "", "", "", "not checked");
    }
    return out;
}

}  // namespace

std::optional<std::string> WhyNotGraded(const Oil& oil) {
    const Real water = *FiguresOf(oil, {})[static_cast<std::size_t>(GradeProperty::Water)];
    if (water <= kMostWaterByVolumeGraded) return std::nullopt;
    return "not graded: " + FigureText(oil.values[kWaterAndSedimentsRow]) +
           " % m/m of water and sediments in an oil of " + FigureText(oil.values[kDensity15Row]) +
           " kg/dm3 is over " + LimitText(kMostWaterByVolumeGraded) +
           " % by volume, no fuel but mostly water";
}

std::string ReportWithGrades(const Oil& oil, Format format, const LabFigures& lab) {
    if (format != Format::Json) return Report(oil, format) + GradeSection(oil, format, lab);
    nlohmann::ordered_json json = OilJson(oil);
    json["grades"] = GradeJson(oil, lab);
    return JsonText(json, 2) + "\n";
}

std::string SheetCsvRows(std::string_view check, const Oil& oil) {
    std::string rows;
    for (int row : kShownRows) {
        CsvRow(rows, check, NameOfRow(row), FigureText(oil.values[row]), UnitOfRow(row), "",
               OriginWord(OriginOf(oil.entries, row)));
    }
    CsvRow(rows, check, "verdict", "", "", "", TextOf(oil.panel).id);
    return rows;
}

std::string GradedCsv(std::string_view sheetRows, const Oil& oil, const LabFigures& lab) {
    std::string check = Csv(oil, lab);
    return check.insert(check.find('\n') + 1, sheetRows);
}

// Appended rather than written "\n" + text: GCC 12 warns falsely (-Wrestrict) on inserting
// at the front of a string.
std::string GradeSection(const Oil& oil, Format format, const LabFigures& lab) {
    std::string section(1, '\n');
    switch (format) {
        case Format::Table:
            return section.append(Table(oil, lab));
        case Format::Csv:
            return section.append(Csv(oil, lab));
        case Format::Json:
            break;
    }
    return {};
}

nlohmann::ordered_json GradeJson(const Oil& oil, const LabFigures& lab) {
    const Judgement j = Judge(oil, lab);
    nlohmann::ordered_json oilFigures = nlohmann::ordered_json::object();
    for (std::size_t p = 0; p < kGradeProperties; ++p) {
        if (!j.figures[p]) continue;
        oilFigures[std::string(kProperties[p].id)] = {
            {"value", JsonValue(*j.figures[p])},
            {"unit", kProperties[p].unit},
            {"bound", SenseOf(p) == LimitSense::Minimum ? "min" : "max"}};
    }
    nlohmann::ordered_json grades = nlohmann::ordered_json::array();
    for (const GradeCheck& check : j.checks) {
        nlohmann::ordered_json properties = nlohmann::ordered_json::object();
        for (std::size_t p = 0; p < kGradeProperties; ++p) {
            if (!j.figures[p]) continue;
            nlohmann::ordered_json entry = {
                {"limit", JsonValue(LimitOf(*check.grade, p, j.season))},
                {"met", check.result[p] == GradeResult::Met}};
            if (p == kPourPoint) {
                entry["winter"] = JsonValue(check.grade->limit[p]);
                entry["summer"] = JsonValue(check.grade->summerPourPoint);
            }
            properties[std::string(kProperties[p].id)] = entry;
        }
        grades.push_back(
            {{"grade", check.grade->name}, {"met", check.allMet}, {"properties", properties}});
    }
    nlohmann::ordered_json sulphur = {{"value", JsonValue(oil.values[kSulphurRow])},
                                      {"unit", "% m/m"}};
    for (const SulphurLimit& s : kSulphurLimits) {
        sulphur[std::string(s.id)] = {{"limit", JsonValue(s.limit)},
                                      {"met", AsShown(oil.values[kSulphurRow]) <= s.limit}};
    }
    nlohmann::ordered_json notChecked = nlohmann::ordered_json::array();
    for (std::size_t p = kSheetGradeProperties; p < kGradeProperties; ++p) {
        if (!j.figures[p]) notChecked.push_back(InfoOf(LabItemOf(p)).words);
    }
    if (j.usedOil == UsedOilVerdict::NotChecked) notChecked.push_back(kUsedOilWords);
    nlohmann::ordered_json json = {
        {"standard", kResidualGradeEdition},
        {"edition-kept", kResidualGradeEditionKept},
        {"compared", kCompared},
        {"water", WaterNote(oil, j.figures)},
        {"figures", oilFigures},
        {"grades", grades},
        {"lightest-met", j.lightest < kResidualGradeCount ? nlohmann::ordered_json(LightestName(j))
                                                          : nlohmann::ordered_json(nullptr)}};
    if (j.figures[kPourPoint]) {
        json["season"] = {{"season", SeasonName(j.season)}, {"note", SeasonNote(j.season)}};
    }
    if (j.usedOil != UsedOilVerdict::NotChecked) {
        nlohmann::ordered_json usedOil = {{"present", j.usedOil == UsedOilVerdict::Present}};
        for (LabItem item : {LabItem::Calcium, LabItem::Zinc, LabItem::Phosphorus}) {
            if (lab[item]) usedOil[std::string(InfoOf(item).id)] = JsonValue(*lab[item]);
        }
        usedOil["note"] = UsedOilNote(lab, j.usedOil);
        json["used-lubricating-oil"] = usedOil;
    }
    json["sulphur"] = sulphur;
    json["not-checked"] = notChecked;
    return json;
}
