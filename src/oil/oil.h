// One oil on the sheet: the row values, the base quantities and the panel below, changed
// only by accepted entries exactly as the interactive sheet changes them.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "calc/limits.h"
#include "calc/recalculation.h"
#include "oil/origin.h"
#include "oil/texts.h"

// Short names of every shown row (inputs, then results): the options and CSV columns of the
// input rows 1 to kLastInputRow, the names in CSV headers and JSON; "" for the rule.
std::string_view NameOfRow(int row);

// The input row of a name, 0 when the name is not one of the input rows'.
int RowOfInput(std::string_view name);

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
    EntryRecord entries;  // where each figure comes from: OriginOf(oil.entries, row)
};

// The common heavy fuel oil the sheet starts with, as stored (not recomputed).
Oil DefaultOil();

// One entry on the sheet: rejected with its alert (the oil is then unchanged), or accepted,
// recalculated and judged.
RangeAlert Enter(Oil& oil, int row, Real value);

// The entries in order, each one accepted or the first rejection returned, with `failed` set
// to its index. Gives the same oil as calling Enter for each, with a single recalculation.
RangeAlert EnterAll(Oil& oil, std::span<const Entry> entries, std::size_t& failed);
