#include "tarvo-calc/oil.h"

#include <cstdint>

#include "calc/correlations.h"
#include "sheet/model.h"
#include "sheet/value_text.h"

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

// The label's unit sits in columns 63 to 68.
constexpr std::size_t kUnitColumn = 63;
constexpr std::size_t kUnitWidth = 6;

const PropertySheet& Labels() {
    static const PropertySheet sheet = [] {
        PropertySheet s;
        LoadLabels(s);
        return s;
    }();
    return sheet;
}

// The labels are code-page-437 bytes; only the degree sign and the rule's line leave ASCII.
std::string Utf8(std::string_view cp437) {
    std::string text;
    text.reserve(cp437.size() + 8);
    for (char c : cp437) {
        if (c == kDegreeSign) {
            text += "\u00B0";
        } else if (c == kRuleChar) {
            text += "\u2500";
        } else {
            text += c;
        }
    }
    return text;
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

// Powers of ten that the 80-bit real holds exactly (5^27 < 2^64).
constexpr int kExactPowers = 27;
constexpr auto kPowersOfTen = [] {
    std::array<Real, kExactPowers + 1> p{};
    Real x = 1.0L;
    for (Real& v : p) {
        v = x;
        x *= 10.0L;
    }
    return p;
}();

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

int RowOfInput(std::string_view name) {
    for (const InputName& input : kInputs) {
        if (input.name == name) return input.row;
    }
    return 0;
}

std::string_view NameOfRow(int row) {
    return row >= 1 && row <= kSheetRows ? kRowNames[row] : "";
}

std::string LabelOfRow(int row) {
    return Utf8(Labels().rows[row].label);
}

std::string UnitOfRow(int row) {
    const std::string& label = Labels().rows[row].label;
    if (label.size() < kUnitColumn) return "";
    return Utf8(TrimBlanks(std::string_view(label).substr(kUnitColumn - 1, kUnitWidth)));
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

bool ParseNumber(std::string_view text, Real& value) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    const std::string_view number = text.substr(i);
    i = 0;
    bool negative = false;
    if (i < number.size() && (number[i] == '+' || number[i] == '-')) {
        negative = number[i] == '-';
        ++i;
    }
    std::uint64_t mantissa = 0;
    int significant = 0;  // digits in the mantissa from the first non-zero one
    int scale = 0;        // power of ten to apply to the mantissa
    bool point = false;
    bool digit = false;
    for (; i < number.size(); ++i) {
        const char c = number[i];
        if (IsDigit(c)) {
            digit = true;
            if (significant > 0 || c != '0') {
                ++significant;
                if (significant <= 19) {
                    mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
                    if (point) --scale;
                }
            } else if (point) {
                --scale;
            }
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!digit && !point) return false;
    if (i < number.size()) {
        if (number[i] != 'E' && number[i] != 'e') return false;
        ++i;
        bool negativeExponent = false;
        if (i < number.size() && (number[i] == '+' || number[i] == '-')) {
            negativeExponent = number[i] == '-';
            ++i;
        }
        if (i == number.size()) return false;
        int exponent = 0;
        for (; i < number.size(); ++i) {
            if (!IsDigit(number[i])) return false;
            exponent = exponent * 10 + (number[i] - '0');
            if (exponent >= 4999) return false;
        }
        scale += negativeExponent ? -exponent : exponent;
    }
    if (significant <= 19 && scale >= -kExactPowers && scale <= kExactPowers) {
        // Both operands are exact, so one rounded operation gives the nearest real.
        const Real m = static_cast<Real>(mantissa);
        const Real magnitude = scale < 0 ? m / kPowersOfTen[-scale] : m * kPowersOfTen[scale];
        value = negative ? -magnitude : magnitude;
        return true;
    }
    value = ParseValue(number);
    // The sheet reads a number beyond the real's range as 0; here it is an error.
    return !(value == 0.0L && significant > 0);
}
