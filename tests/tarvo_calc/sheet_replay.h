// The expected answers, worked out through the sheet model directly: the same entries on a
// PropertySheet, the same recalculation and value texts the interactive program uses.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "calc/limits.h"
#include "oil/model.h"
#include "oil/origin.h"

struct Replay {
    RowValues values{};
    std::string verdict = "StandardValues";  // the panel's id after the entries
    RangeAlert alert = RangeAlert::None;     // the first rejection, if any
    EntryRecord entries;                     // the accepted entries, by the oil model's record
};

// (row, value) entries starting from the default fuel oil, as the sheet takes them.
Replay ReplayEntries(const std::vector<std::pair<int, Real>>& entries);

// The record's values as FormatValue shows them, blanks trimmed, comma-separated, followed by
// the verdict's id and each figure's origin: what a CSV record of tarvo-calc must hold.
std::string ExpectedCsvValues(const Replay& replay);
