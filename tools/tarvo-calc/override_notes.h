// Entries that override earlier ones of the same kind: the sheet keeps the last viscosity and
// the last operation setting (an operation temperature or a viscosity wanted there), as it
// keeps the last of one row. A script deserves to hear it; the result stays the sheet's.
#pragma once

#include <string>
#include <vector>

struct GivenEntry {
    int row;
    std::string text;  // as given
};

// One note per overridden entry, naming both, in the order given.
std::vector<std::string> OverrideNotes(const std::vector<GivenEntry>& entries);

// Whether an entry on one row replaces an earlier one on the other.
bool Overrides(int row, int earlierRow);
