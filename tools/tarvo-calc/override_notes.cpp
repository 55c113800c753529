#include "tarvo-calc/override_notes.h"

#include "oil/oil.h"

namespace {

std::string Named(const GivenEntry& e) {
    return "--" + std::string(NameOfRow(e.row)) + " " + e.text;
}

}  // namespace

bool Overrides(int row, int earlierRow) {
    return KindOfRow(row) == KindOfRow(earlierRow);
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
