#include "tarvo-calc/override_notes.h"

#include "oil/oil.h"

namespace {

// The kinds of entry of which the sheet keeps one: the three viscosities, the two operation
// settings; every other row is a kind of its own.
int KindOf(int row) {
    if (row >= kViscosity40Row && row <= kViscosity80Row) return kViscosity40Row;
    if (row == kOperationViscosityRow) return kOperationTemperatureRow;
    return row;
}

std::string Named(const GivenEntry& e) {
    return "--" + std::string(NameOfRow(e.row)) + " " + e.text;
}

}  // namespace

bool Overrides(int row, int earlierRow) {
    return KindOf(row) == KindOf(earlierRow);
}

std::vector<std::string> OverrideNotes(const std::vector<GivenEntry>& entries) {
    std::vector<std::string> notes;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        for (std::size_t later = i + 1; later < entries.size(); ++later) {
            if (!Overrides(entries[later].row, entries[i].row)) continue;
            notes.push_back(Named(entries[later]) + " overrides " + Named(entries[i]) +
                            " given before it: the sheet keeps the last");
            break;
        }
    }
    return notes;
}
