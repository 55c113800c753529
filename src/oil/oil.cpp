#include "oil/oil.h"

#include "calc/correlations.h"
#include "charset/cp437.h"
#include "oil/model.h"

namespace {

constexpr std::string_view kRowNames[kSheetRows + 1] = {
    "",
    "density",
    "v40",
    "v50",
    "v80",
    "ash",
    "water",
    "sulphur",
    "op-temperature",
    "op-viscosity",
    "",
    "op-density",
    "ccai",
    "energy",
    "energy-per-litre",
    "air",
};

const PropertySheet& Labels() {
    static const PropertySheet sheet = [] {
        PropertySheet s;
        LoadLabels(s);
        return s;
    }();
    return sheet;
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

Panel PanelOf(IgnitionVerdict verdict, Panel shown) {
    switch (verdict) {
        case IgnitionVerdict::Below830:
            return Panel::Below830;
        case IgnitionVerdict::From830To860:
            return Panel::From830To860;
        case IgnitionVerdict::Over860:
            return Panel::Over860;
        case IgnitionVerdict::EnergyTooLow:
            return Panel::EnergyTooLow;
        case IgnitionVerdict::NoVerdict:
            break;
    }
    return shown;  // no verdict draws no panel: the one below the sheet stays
}

}  // namespace

int RowOfInput(std::string_view name) {
    for (int row = 1; row <= kLastInputRow; ++row) {
        if (kRowNames[row] == name) return row;
    }
    return 0;
}

std::string_view NameOfRow(int row) {
    return row >= 1 && row <= kSheetRows ? kRowNames[row] : "";
}

std::string LabelOfRow(int row) {
    return Cp437ToUtf8(Labels().rows[row].label);
}

std::string UnitOfRow(int row) {
    const std::string& label = Labels().rows[row].label;
    if (label.size() < kLabelUnitColumn) return "";
    return Cp437ToUtf8(TrimBlanks(std::string_view(label).substr(kLabelUnitColumn - 1)));
}

Oil DefaultOil() {
    PropertySheet sheet;
    Oil oil;
    LoadDefaults(sheet, oil.base);
    oil.values = ValuesOf(sheet);
    return oil;
}

RangeAlert Enter(Oil& oil, int row, Real value) {
    const Real before = oil.values[row];
    oil.values[row] = value;
    const RangeAlert alert = AlertFor(oil.values, row);
    if (alert != RangeAlert::None) {
        oil.values[row] = before;
        return alert;
    }
    Recalculate(oil.values, oil.base, row);
    oil.panel = PanelOf(JudgeIgnition(oil.values), oil.panel);
    RecordEntry(oil.entries, row);
    return RangeAlert::None;
}

RangeAlert EnterAll(Oil& oil, std::span<const Entry> entries, std::size_t& failed) {
    if (entries.empty()) return RangeAlert::None;
    // Only the last recalculation shows: the limits read nothing but the entered row and the
    // contents (rows 5-7), which hold the entered values either way, and each recalculation
    // rebuilds every row from the base quantities. So fold the entries and rebuild once.
    const Oil start = oil;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        oil.values[e.row] = e.value;
        const RangeAlert alert = AlertFor(oil.values, e.row);
        if (alert != RangeAlert::None) {
            failed = i;
            oil = start;
            return alert;
        }
        if (i + 1 < entries.size()) FoldEntry(oil.base, e.row, e.value);
        RecordEntry(oil.entries, e.row);
    }
    Recalculate(oil.values, oil.base, entries.back().row);
    const IgnitionVerdict verdict = JudgeIgnition(oil.values);
    if (verdict == IgnitionVerdict::NoVerdict && entries.size() > 1) {
        // The panel would come from an earlier entry: replay them one by one.
        oil = start;
        for (const Entry& e : entries) Enter(oil, e.row, e.value);
        return RangeAlert::None;
    }
    oil.panel = PanelOf(verdict, oil.panel);
    return RangeAlert::None;
}
