#include "sheet_replay.h"

#include "oil/value_text.h"
#include "text.h"

Replay ReplayEntries(const std::vector<std::pair<int, Real>>& entries) {
    PropertySheet sheet;
    BaseQuantities base;
    LoadDefaults(sheet, base);
    Replay replay;
    for (const auto& [row, value] : entries) {
        RowValues values = ValuesOf(sheet);
        values[row] = value;
        replay.alert = AlertFor(values, row);
        if (replay.alert != RangeAlert::None) break;
        Recalculate(values, base, row);
        switch (JudgeIgnition(values)) {
            case IgnitionVerdict::Below830:
                replay.verdict = "Below830";
                break;
            case IgnitionVerdict::From830To860:
                replay.verdict = "From830To860";
                break;
            case IgnitionVerdict::Over860:
                replay.verdict = "Over860";
                break;
            case IgnitionVerdict::EnergyTooLow:
                replay.verdict = "EnergyTooLow";
                break;
            case IgnitionVerdict::NoVerdict:
                break;
        }
        StoreValues(sheet, values);
        RecordEntry(replay.entries, row);
    }
    replay.values = ValuesOf(sheet);
    return replay;
}

std::string ExpectedCsvValues(const Replay& replay) {
    constexpr int kShown[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15};
    std::string text;
    for (int row : kShown) text += Trimmed(FormatValue(replay.values[row])) + ",";
    text += replay.verdict;
    for (int row : kShown) text += "," + std::string(OriginWord(OriginOf(replay.entries, row)));
    return text;
}
