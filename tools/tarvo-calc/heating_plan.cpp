#include "tarvo-calc/heating_plan.h"

#include <cmath>

#include "calc/correlations.h"
#include "calc/limits.h"
#include "oil/value_text.h"
#include "tarvo-calc/text_layout.h"
#include "tarvo-calc/value_format.h"

namespace {

// The figure as the user reads it: the notes are judged on it.
Real AsShown(Real value) {
    Real shown = value;
    ReadValueText(ValueFigure(value), shown);
    return shown;
}

std::string_view AskId(HeatingAsk ask) {
    return ask == HeatingAsk::ViscosityAt ? "viscosity-at" : "temperature-for";
}

std::string Relation(const Oil& oil) {
    return "Viscosity and temperature on the oil's line, by the sheet's relation through " +
           FigureText(oil.values[kViscosity50Row]) + " cSt at 50 \u00B0C:";
}

std::string FlowNote(const HeatingPlan& plan) {
    return "below the pour point " + FigureText(*plan.pourPoint) + " \u00B0C + " +
           FigureText(kAbovePourPoint) + " \u00B0C: the oil may not flow";
}

std::string FlashNote(const HeatingPlan& plan) {
    return "at or above the flash point " + FigureText(*plan.flashPoint) + " \u00B0C - " +
           FigureText(kBelowFlashPoint) +
           " \u00B0C: fine in a closed heater line, not for oil kept in a tank, which is held at "
           "least 10 \u00B0C below its flash point";
}

std::vector<std::string> Notes(const HeatingPlan& plan, const HeatingPoint& p) {
    std::vector<std::string> notes;
    if (p.mayNotFlow) notes.push_back(FlowNote(plan));
    if (p.nearFlashPoint) notes.push_back(FlashNote(plan));
    return notes;
}

}  // namespace

HeatingPlan PlanHeating(const Oil& oil, const std::vector<HeatingQuestion>& questions,
                        std::optional<Real> pourPoint, std::optional<Real> flashPoint) {
    HeatingPlan plan;
    plan.pourPoint = pourPoint;
    plan.flashPoint = flashPoint;
    const Real v50 = oil.base.viscosity50;
    for (const HeatingQuestion& q : questions) {
        HeatingPoint p;
        p.ask = q.ask;
        // The sheet's own limits for its operation temperature and viscosity, and its words.
        const int row =
            q.ask == HeatingAsk::ViscosityAt ? kOperationTemperatureRow : kOperationViscosityRow;
        if (!(q.value >= LimitTable[row].low && q.value <= LimitTable[row].high)) {
            RowValues sheet{};
            sheet[row] = q.value;
            plan.error = std::string(q.ask == HeatingAsk::ViscosityAt ? "--viscosity-at "
                                                                      : "--temperature-for ") +
                         FigureText(q.value) + ": " + std::string(MessageOf(AlertFor(sheet, row)));
            return plan;
        }
        if (q.ask == HeatingAsk::ViscosityAt) {
            p.temperature = q.value;
            p.viscosity = ViscosityAtTemperature(50, q.value, v50);
        } else {
            p.viscosity = q.value;
            p.temperature = TemperatureForViscosity(50, v50, q.value);
        }
        const Real shown = AsShown(p.temperature);
        p.mayNotFlow = pourPoint && shown < AsShown(*pourPoint + kAbovePourPoint);
        p.nearFlashPoint = flashPoint && shown >= AsShown(*flashPoint - kBelowFlashPoint);
        plan.points.push_back(p);
    }
    return plan;
}

std::string HeatingSection(const Oil& oil, const HeatingPlan& plan, Format format) {
    std::string out(1, '\n');
    if (format == Format::Csv) {
        out += "ask,temperature,viscosity,note\n";
        for (const HeatingPoint& p : plan.points) {
            std::string note;
            for (const std::string& n : Notes(plan, p)) note += (note.empty() ? "" : "; ") + n;
            out += std::string(AskId(p.ask)) + "," + FigureText(p.temperature) + "," +
                   FigureText(p.viscosity) + "," + CsvField(note) + "\n";
        }
        return out;
    }
    if (format != Format::Table) return {};
    AppendWrapped(out, Relation(oil));
    constexpr std::size_t kAsked = 28, kTemperature = 16, kViscosity = 16;
    out += "asked";
    out.append(kAsked - 5, ' ');
    AppendRight(out, "temperature \u00B0C", kTemperature);
    AppendRight(out, "viscosity cSt", kViscosity);
    out += '\n';
    for (const HeatingPoint& p : plan.points) {
        const std::string asked = p.ask == HeatingAsk::ViscosityAt
                                      ? "viscosity at " + FigureText(p.temperature) + " \u00B0C"
                                      : "temperature for " + FigureText(p.viscosity) + " cSt";
        out += asked;
        const std::size_t columns =
            asked.size() - (p.ask == HeatingAsk::ViscosityAt);  // the degree sign's second byte
        out.append(columns < kAsked + 1 ? kAsked + 1 - columns : 1, ' ');
        AppendRight(out, FigureText(p.temperature), kTemperature - 1);
        AppendRight(out, FigureText(p.viscosity), kViscosity);
        out += '\n';
        for (const std::string& note : Notes(plan, p)) AppendWrapped(out, note + ".", 4);
    }
    return out;
}

nlohmann::ordered_json HeatingJson(const Oil& oil, const HeatingPlan& plan) {
    nlohmann::ordered_json points = nlohmann::ordered_json::array();
    for (const HeatingPoint& p : plan.points) {
        nlohmann::ordered_json point = {{"ask", AskId(p.ask)},
                                        {"temperature", JsonValue(p.temperature)},
                                        {"viscosity", JsonValue(p.viscosity)}};
        if (plan.pourPoint) point["may-not-flow"] = p.mayNotFlow;
        if (plan.flashPoint) point["near-flash-point"] = p.nearFlashPoint;
        point["notes"] = Notes(plan, p);
        points.push_back(point);
    }
    nlohmann::ordered_json json = {{"relation", Relation(oil)}};
    if (plan.pourPoint) json["pour-point"] = JsonValue(*plan.pourPoint);
    if (plan.flashPoint) json["flash-point"] = JsonValue(*plan.flashPoint);
    json["points"] = points;
    return json;
}
