/*
 * Reads a blend's components from their command-line texts, settles their mass and volume shares,
 * mixes their figures into one oil and renders it as a table, CSV or JSON, optionally with a grade
 * check and a chart. RunBlend drives the steps in order: ReadComponent for each text, then
 * ShareForTarget when a target viscosity at 50 °C is asked, otherwise ShareOut. The mixed figures
 * and the blend's own operation setting enter a default oil as one oil's entries would, and the
 * laboratory figures are blended by mass and then overridden by those given for the blend. Any
 * step can end the run with a Failure carrying a usage or rejection status and its message.
 */
#include "tarvo-calc/blend_command.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "calc/blend.h"
#include "oil/value_text.h"
#include "oil/whole_oil.h"
#include "tarvo-calc/blend_chart.h"
#include "tarvo-calc/calc_status.h"
#include "tarvo-calc/grade_report.h"
#include "tarvo-calc/quoted.h"
#include "tarvo-calc/report.h"
#include "tarvo-calc/text_layout.h"
#include "tarvo-calc/value_format.h"

namespace {

using calc_status::kRejected;
using calc_status::kUsage;
// Shares are in percent: three shares of 33.3333 sum to 99.9999 and pass, three of 33.33 sum to
// 99.99 and fail.
constexpr Real kShareTolerance = 0.001L;  // % that the shares may miss 100 by
// A component gives the rows up to its contents; the operation rows are the blend's.
constexpr int kLastComponentRow = kLastContentRow;

// Heads the table, and stands as "mixing" in the JSON.
constexpr std::string_view kMixing =
    "ideal mixing: density by volume, viscosity at 50 °C by the Refutas method, ash, water and "
    "sediments and sulphur by mass";
// Said beside the grade check of a blend.
constexpr std::string_view kLabMixing =
    "The laboratory's figures blend by mass where every component gives them, but flash point "
    "and pour point, which no average of the components' gives: those count for the blend only "
    "when given for the blend itself.";

// The blend's rows that come of mixing its components' figures.
constexpr int kMixedRows[] = {kDensity15Row, kViscosity50Row, kAshRow, kWaterAndSedimentsRow,
                              kSulphurRow};

// None means the text gave no share, which is allowed only with --target-v50.
enum class ShareKind { None, Mass, Volume };

// The fractions massShare and volumeShare stay 0 until ShareOut or ShareForTarget fills them; the
// mass fractions then add up to 1.
struct Component {
    Oil oil;
    LabFigures lab;
    Real share = 0;  // as given, in %
    ShareKind kind = ShareKind::None;
    Real massShare = 0;  // fractions of the blend
    Real volumeShare = 0;
};

struct Failure {
    int status;
    std::string message;
};

std::string Named(std::size_t index) {
    return "component " + std::to_string(index + 1);
}

// One component's text: its share, then its entries applied to the default oil.
std::optional<Failure> ReadComponent(std::size_t index, std::string_view text, Component& c) {
    // Rows the text does not give keep the default oil's values.
    c.oil = DefaultOil();
    bool viscosity = false;
    bool first = true;
    // Each pass takes the field up to the next comma and drops it from text. For
    // "70%m,density=991,v50=380": "70%m" is the share (Mass, 70), then density and v50 are
    // entered, and v50 satisfies the viscosity check.
    while (true) {
        const std::size_t comma = text.find(',');
        const std::string_view field = text.substr(0, comma);
        const std::size_t equals = field.find('=');
        // Only the first field may be a share; a later field without '=' falls to the last branch
        // and is refused there.
        if (first && equals == std::string_view::npos && !field.empty()) {
            const std::string_view unit = field.size() >= 2 ? field.substr(field.size() - 2) : "";
            c.kind = unit == "%m"   ? ShareKind::Mass
                     : unit == "%v" ? ShareKind::Volume
                                    : ShareKind::None;
            if (c.kind == ShareKind::None ||
                !ReadValueText(field.substr(0, field.size() - 2), c.share)) {
                return Failure{kUsage, Named(index) + ": the share " + Quoted(field) +
                                           " is not a number followed by %m or %v"};
            }
            // Written as a negation so that a NaN also fails.
            if (!(c.share >= 0 && c.share <= 100)) {
                return Failure{kUsage, Named(index) + ": a share lies between 0 and 100 %"};
            }
            if (c.share == 0) c.share = 0;  // -0 % is no share either, and is shown as 0.000
        } else if (const std::optional<LabItem> item = LabItemOfId(field.substr(0, equals));
                   equals != std::string_view::npos && item) {
            // A figure of the component's laboratory report.
            Real value = 0;
            const std::string_view number = field.substr(equals + 1);
            if (!ReadValueText(number, value)) {
                return Failure{kUsage, Named(index) + ": malformed number " + Quoted(number)};
            }
            // A repeated laboratory id overwrites the earlier value.
            c.lab[*item] = value;
        } else {
            const std::string_view name = field.substr(0, equals);
            const int row = RowOfInput(name);
            // A field without '=' or whose name RowOfInput answers with 0 is refused; an empty
            // first field, as in a leading comma, ends here too.
            if (equals == std::string_view::npos || row == 0) {
                return Failure{kUsage, Named(index) + ": " + Quoted(field) +
                                           " is not NAME=N with NAME one of density, v40, "
                                           "v50, v80, ash, water, sulphur or a laboratory "
                                           "figure (flash-point, vanadium, ...)"};
            }
            if (row > kLastComponentRow) {
                return Failure{kUsage, Named(index) + ": " + std::string(name) +
                                           " is the blend's: give it as --" + std::string(name)};
            }
            Real value = 0;
            const std::string_view number = field.substr(equals + 1);
            if (!ReadValueText(number, value)) {
                return Failure{kUsage, Named(index) + ": malformed number " + Quoted(number)};
            }
            // A well-formed number out of range is a rejection, not a usage fault.
            const RangeAlert alert = Enter(c.oil, row, value);
            if (alert != RangeAlert::None) {
                return Failure{kRejected, Named(index) + ": " + std::string(MessageOf(alert))};
            }
            // Any row from v40 to v80 counts as a viscosity given.
            viscosity = viscosity || (row >= kViscosity40Row && row <= kViscosity80Row);
        }
        first = false;
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    // Each component must give a viscosity of its own; without this the default oil's would stand
    // in unnoticed.
    if (!viscosity) {
        return Failure{kUsage, Named(index) + " gives no viscosity (v40, v50 or v80)"};
    }
    return std::nullopt;
}

// The mass and volume shares from the shares given, which must add up to 100 %.
std::optional<Failure> ShareOut(std::vector<Component>& components) {
    Real total = 0;
    for (std::size_t i = 0; i < components.size(); ++i) {
        // A missing share is reported before a mismatch of kinds, component by component.
        if (components[i].kind == ShareKind::None) {
            return Failure{kUsage, Named(i) + " has no share (like 70%m or 30%v)"};
        }
        if (components[i].kind != components[0].kind) {
            return Failure{kUsage, "the shares are all by mass (%m) or all by volume (%v)"};
        }
        total += components[i].share;
    }
    // Negated so that a NaN total also fails.
    if (!(std::fabs(total - 100) <= kShareTolerance)) {
        // The whole figure: a sum of many shares does not fit the sheet's nine characters.
        return Failure{kUsage, "the shares add up to " + ValueFigure(total) + " %, not 100 %"};
    }
    std::vector<Real> given, densities, mass(components.size()), volume(components.size());
    for (const Component& c : components) {
        // Dividing by the total makes the fractions add up to 1 even when the shares miss 100
        // within the tolerance: 70 and 30.0005 give about 0.699997 and 0.300003.
        given.push_back(c.share / total);
        densities.push_back(c.oil.base.density15);
    }
    if (components[0].kind == ShareKind::Mass) {
        mass = given;
    } else {
        MassSharesOfVolumeShares(given, densities, mass);
    }
    // Volume shares are derived from the mass shares for both kinds, so the pair shown always
    // agrees through the densities.
    VolumeSharesOfMassShares(mass, densities, volume);
    for (std::size_t i = 0; i < components.size(); ++i) {
        components[i].massShare = mass[i];
        components[i].volumeShare = volume[i];
    }
    return std::nullopt;
}

// The mass share of the second component that gives the target, then both shares.
std::optional<Failure> ShareForTarget(std::vector<Component>& components, std::string_view text,
                                      Real& target) {
    // The target's share is solved for exactly two components; any other count is a usage fault.
    if (components.size() != 2) {
        return Failure{
            kUsage, "--target-v50 blends two components, not " + std::to_string(components.size())};
    }
    for (std::size_t i = 0; i < 2; ++i) {
        if (components[i].kind != ShareKind::None) {
            return Failure{kUsage,
                           "--target-v50 finds the shares: " + Named(i) + " takes no share"};
        }
    }
    if (!ReadValueText(text, target)) {
        return Failure{kUsage, "--target-v50: malformed number " + Quoted(text)};
    }
    // The components' viscosities at 50 °C, as their sheets hold them after entry, whichever
    // viscosity was given.
    const Real a = components[0].oil.base.viscosity50;
    const Real b = components[1].oil.base.viscosity50;
    // The result is the second component's mass share; an empty result is taken as the target
    // lying outside a and b.
    const std::optional<Real> share = MassShareForViscosity(a, b, target);
    if (!share) {
        // The target as the user wrote it: a sheet figure would cut or round it.
        const std::string_view given = text.substr(text.find_first_not_of(' '));
        return Failure{kRejected, "the target " + std::string(given) +
                                      " cSt at 50 °C lies outside the components' viscosities "
                                      "at 50 °C, " +
                                      FigureText(a) + " and " + FigureText(b) + " cSt"};
    }
    // The first component takes the rest: a share of 0.25 gives mass fractions 0.75 and 0.25.
    const Real mass[] = {1 - *share, *share};
    const Real densities[] = {components[0].oil.base.density15, components[1].oil.base.density15};
    Real volume[2];
    VolumeSharesOfMassShares(mass, densities, volume);
    for (std::size_t i = 0; i < 2; ++i) {
        components[i].massShare = mass[i];
        components[i].volumeShare = volume[i];
    }
    return std::nullopt;
}

// A fraction shown as a sheet figure in percent: 0.7 gives the figure of 70.
std::string Percent(Real fraction) {
    return FigureText(fraction * 100);
}

// A figure with its origin's mark, as the sheet's table shows it.
std::string Marked(const Oil& oil, int row) {
    std::string text = FigureText(oil.values[row]);
    const char mark = OriginMark(OriginOf(oil.entries, row));
    // A blank mark adds nothing, so a figure with no mark keeps its plain width.
    if (mark != ' ') text += mark;
    return text;
}

std::string TargetLine(Real target, const Component& second) {
    return "The share of component 2 for " + FigureText(target) +
           " cSt at 50 °C: " + Percent(second.massShare) + " % m/m, " +
           Percent(second.volumeShare) + " % V/V.\n";
}

std::string Table(const std::vector<Component>& components, const Oil& blend,
                  std::optional<Real> target, bool grade, const LabFigures& lab) {
    std::string out = "Blend by " + std::string(kMixing) + ".\n";
    // Breaks the heading once, at the last space before column 80; the text must fit two lines.
    if (out.size() > 80) out[out.rfind(' ', 79)] = '\n';  // two lines within the terminal
    // Columns are twelve characters wide; CCAI comes last and is not padded.
    constexpr std::size_t kCell = 12;
    AppendLeft(out, "component", kCell);
    for (std::string_view heading : {"% m/m", "% V/V", "v50 cSt"}) AppendLeft(out, heading, kCell);
    out += "CCAI\n";
    for (std::size_t i = 0; i < components.size(); ++i) {
        const Component& c = components[i];
        AppendLeft(out, std::to_string(i + 1), kCell);
        AppendLeft(out, Percent(c.massShare), kCell);
        AppendLeft(out, Percent(c.volumeShare), kCell);
        AppendLeft(out, Marked(c.oil, kViscosity50Row), kCell);
        out += Marked(c.oil, kCcaiRow);
        out += '\n';
    }
    // For each component, the rows up to its contents that still come from the standard oil,
    // listed so the reader sees what was not given.
    for (std::size_t i = 0; i < components.size(); ++i) {
        std::string standard;
        for (int row = 1; row <= kLastComponentRow; ++row) {
            if (OriginOf(components[i].oil.entries, row) != Origin::Standard) continue;
            standard += (standard.empty() ? "" : ", ") + std::string(NameOfRow(row)) + " " +
                        FigureText(components[i].oil.values[row]) + " " + UnitOfRow(row);
        }
        if (!standard.empty()) {
            out += Named(i) + " takes the standard oil's " + standard + " (not given)\n";
        }
    }
    if (target) out += TargetLine(*target, components[1]);
    out += '\n';
    // With --grade the blend's report carries the grade check, and the note on how laboratory
    // figures blend follows it.
    out += grade ? ReportWithGrades(blend, Format::Table, lab) : Report(blend, Format::Table);
    if (grade) out += std::string(kLabMixing) + "\n";
    return out;
}

std::string Csv(const std::vector<Component>& components, const Oil& blend) {
    // The sheet's own CSV of each part, with the part and its shares in front.
    std::string out;
    const auto add = [&out](std::string_view part, std::string_view mass, std::string_view volume,
                            const Oil& oil) {
        const std::string sheet = Report(oil, Format::Csv);
        // The header is everything up to and including the first newline; it is taken once, from
        // the first part, and each part's remaining text follows its part number and shares.
        const std::size_t record = sheet.find('\n') + 1;
        if (out.empty()) out = "part,mass-share,volume-share," + sheet.substr(0, record);
        out += std::string(part) + "," + std::string(mass) + "," + std::string(volume) + "," +
               sheet.substr(record);
    };
    for (std::size_t i = 0; i < components.size(); ++i) {
        add(std::to_string(i + 1), Percent(components[i].massShare),
            Percent(components[i].volumeShare), components[i].oil);
    }
    // The blend is the whole, so both its shares read 100.000.
    add("blend", "100.000", "100.000", blend);
    return out;
}

// With the grade check, one long table, the check's: each component's shares and figures,
// then the blend's, as rows of the checks "component N" and "blend", then the blend's check.
std::string GradedCsv(const std::vector<Component>& components, const Oil& blend,
                      const LabFigures& lab) {
    std::string rows;
    for (std::size_t i = 0; i < components.size(); ++i) {
        const Component& c = components[i];
        // Each component's shares go in as two rows of the check, ahead of its sheet rows.
        rows += Named(i) + ",mass-share," + Percent(c.massShare) + ",% m/m,,\n";
        rows += Named(i) + ",volume-share," + Percent(c.volumeShare) + ",% V/V,,\n";
        rows += SheetCsvRows(Named(i), c.oil);
    }
    // The leading :: calls the GradedCsv at global scope that takes the rows as text, not this one
    // of the same name.
    return ::GradedCsv(rows + SheetCsvRows("blend", blend), blend, lab);
}

std::string Json(const std::vector<Component>& components, const Oil& blend,
                 std::optional<Real> target, bool grade, const LabFigures& lab) {
    nlohmann::ordered_json parts = nlohmann::ordered_json::array();
    for (const Component& c : components) {
        parts.push_back({{"mass-share", JsonValue(c.massShare * 100)},
                         {"volume-share", JsonValue(c.volumeShare * 100)},
                         {"v50", JsonValue(c.oil.values[kViscosity50Row])},
                         {"ccai", JsonValue(c.oil.values[kCcaiRow])},
                         {"oil", OilJson(c.oil)}});
    }
    // An ordered object keeps the keys as inserted: mixing, components, target-v50 when asked,
    // blend, then grades.
    nlohmann::ordered_json json = {{"mixing", kMixing}, {"components", parts}};
    if (target) json["target-v50"] = JsonValue(*target);
    json["blend"] = OilJson(blend);
    if (grade) {
        json["grades"] = GradeJson(blend, lab);
        // The note on blending laboratory figures sits inside the grades object.
        json["grades"]["blend-figures"] = kLabMixing;
    }
    return JsonText(json, 2) + "\n";
}

}  // namespace

BlendAnswer RunBlend(const BlendRequest& request) {
    BlendAnswer answer;
    // Fills status and error and returns the answer, with out left empty.
    const auto fail = [&answer](const Failure& f) {
        answer.status = f.status;
        answer.error = f.message;
        return answer;
    };
    if (request.components.empty()) return fail({kUsage, "a blend needs --component"});
    std::vector<Component> components(request.components.size());
    for (std::size_t i = 0; i < components.size(); ++i) {
        // The first component that fails ends the run; later ones are not read.
        if (auto f = ReadComponent(i, request.components[i], components[i])) return fail(*f);
    }
    std::optional<Real> target;
    // A target makes the shares an output; otherwise every component must give its own.
    if (!request.targetV50.empty()) {
        Real value = 0;
        if (auto f = ShareForTarget(components, request.targetV50, value)) return fail(*f);
        target = value;
    } else if (auto f = ShareOut(components)) {
        return fail(*f);
    }

    std::vector<BlendComponent> parts;
    for (const Component& c : components) {
        const BaseQuantities& b = c.oil.base;
        parts.push_back(
            {b.density15, b.viscosity50, b.ash, b.waterAndSediments, b.sulphur, c.massShare});
    }
    // Mixes density, v50, ash, water and sediments and sulphur by the mass shares.
    const BlendResult mixed = Blend(parts);
    std::vector<Entry> entries = {{kDensity15Row, mixed.density15},
                                  {kViscosity50Row, mixed.viscosity50},
                                  {kAshRow, mixed.ash},
                                  {kWaterAndSedimentsRow, mixed.waterAndSediments},
                                  {kSulphurRow, mixed.sulphur}};
    // The blend's operation setting follows the mixed figures; its text is parsed only here.
    for (const auto& [row, text] : request.settings) {
        Real value = 0;
        if (!ReadValueText(text, value)) {
            return fail({kUsage, "malformed number " + Quoted(text)});
        }
        entries.push_back({row, value});
    }
    Oil blend = DefaultOil();
    OrderForOneOil(blend, entries);
    std::size_t failed = 0;
    // A mixed figure or setting out of range rejects the blend as a whole.
    const RangeAlert alert = EnterAll(blend, entries, failed);
    if (alert != RangeAlert::None) return fail({kRejected, std::string(MessageOf(alert))});
    // The mixed figures are the blend's results, resting on the components' figures: the
    // standard oil's where no component gave its own.
    for (int row : kMixedRows) {
        const bool given = std::any_of(components.begin(), components.end(), [row](const auto& c) {
            return OriginOf(c.oil.entries, row) != Origin::Standard;
        });
        RecordDerived(blend.entries, row, given);
    }
    if (request.grade) {
        // The grade check's precondition is tested before any output is built, so a refused blend
        // writes nothing.
        if (const std::optional<std::string> why = WhyNotGraded(blend)) {
            return fail({kRejected, *why});
        }
    }

    // The laboratory's figures: by mass from the components, then those given for the blend.
    std::vector<LabComponent> labParts;
    for (const Component& c : components) labParts.push_back({&c.lab, c.massShare});
    // Blends the components' laboratory figures by mass, then a figure given for the blend itself
    // replaces the blended one; the season comes from the blend's options only.
    LabFigures lab = BlendLabFigures(labParts);
    for (std::size_t i = 0; i < kLabItems; ++i) {
        if (request.lab.figures[i]) lab.figures[i] = request.lab.figures[i];
    }
    lab.season = request.lab.season;

    // The chart parts point into components, which outlive the call to BlendChartSvg.
    if (request.chart) {
        std::vector<BlendChartPart> chartParts;
        for (const Component& c : components) chartParts.push_back({&c.oil, c.massShare});
        answer.chart = BlendChartSvg(blend, chartParts);
    }
    switch (request.format) {
        case Format::Table:
            answer.out = Table(components, blend, target, request.grade, lab);
            break;
        case Format::Csv:
            // CSV with --grade is the check's single long table; without it, one sheet record per
            // component and one for the blend.
            answer.out = request.grade ? GradedCsv(components, blend, lab) : Csv(components, blend);
            break;
        case Format::Json:
            answer.out = Json(components, blend, target, request.grade, lab);
            break;
    }
    return answer;
}
