// Where each figure of an oil comes from: entered on its row, computed from figures of which
// at least one was given, or the standard oil's because nothing it rests on was given.
#pragma once

#include <array>
#include <string_view>

#include "calc/rows.h"

enum class Origin { Entered, Computed, Standard };

// "entered", "computed", "standard": the word JSON and CSV write.
std::string_view OriginWord(Origin origin);

// The entries an oil has taken, as far as its figures show them.
struct EntryRecord {
    // The rows whose entered value the sheet still shows.
    std::array<bool, kLastInputRow + 1> entered{};
    // The kinds of entry ever given (by KindOfRow), each a bit: a row resting only on kinds
    // never given shows the standard oil's figure.
    unsigned given = 0;
};

// The kinds of entry of which the sheet keeps one: the three viscosities are one kind, the
// operation temperature and the viscosity wanted there another; every other input row is a
// kind of its own. The kind's number is its first row.
int KindOfRow(int row);

// Notes an accepted entry on `row`.
void RecordEntry(EntryRecord& record, int row);

// Notes that the row's figure was put in as the result of other figures (a blend's mixing):
// computed when any of them was given, else the standard oil's.
void RecordDerived(EntryRecord& record, int row, bool fromGiven);

Origin OriginOf(const EntryRecord& record, int row);
