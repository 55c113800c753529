// One oil on the sheet: the row values, the base quantities and the panel below, changed
// only by accepted entries exactly as the interactive sheet changes them.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "calc/limits.h"
#include "calc/recalculation.h"
#include "tarvo-calc/texts.h"

// The input rows by the names used for options and CSV columns, in row order.
struct InputName {
    std::string_view name;
    int row;
};
inline constexpr std::array<InputName, kLastInputRow> kInputs{{
    {"density", 1},
    {"v40", 2},
    {"v50", 3},
    {"v80", 4},
    {"ash", 5},
    {"water", 6},
    {"sulphur", 7},
    {"op-temperature", 8},
    {"op-viscosity", 9},
}};

// The input row of a name, 0 when the name is not one of kInputs.
int RowOfInput(std::string_view name);

// Short names of every shown row (inputs, then results), for CSV headers and JSON; "" for
// the rule.
std::string_view NameOfRow(int row);

// What the sheet shows about a row, in UTF-8: the full label line and the unit alone.
std::string LabelOfRow(int row);
std::string UnitOfRow(int row);

struct Entry {
    int row;
    Real value;
};

struct Oil {
    RowValues values{};
    BaseQuantities base{};
    Panel panel = Panel::StandardValues;
};

// The common heavy fuel oil the sheet starts with, as stored (not recomputed).
Oil DefaultOil();

// One entry on the sheet: rejected with its alert (the oil is then unchanged), or accepted,
// recalculated and judged.
RangeAlert Enter(Oil& oil, int row, Real value);

// The entries in order, each one accepted or the first rejection returned, with `failed` set
// to its index. Gives the same oil as calling Enter for each, with a single recalculation.
RangeAlert EnterAll(Oil& oil, std::span<const Entry> entries, std::size_t& failed);
