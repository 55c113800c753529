// The records of a batch, one per input line, in the three formats: the line's number, the
// columns the input keeps beside its entries (sample, ship, date ...) written through in their
// places, the sheet's figures and verdict, with --grade the grades, and for a line that gave
// no oil its message.
//
// CSV is one table, wide: line, the kept columns before the entries, the fourteen figures,
// verdict, the laboratory's figures the input gives, with --grade lightest-grade and a column per
// grade and per sulphur limit ("met", or "exceeded:" and the properties over the grade's limit),
// each figure's origin (NAME-origin), the kept columns after the entries, and error (empty for
// an oil). In the table each figure carries its origin's mark, explained after the records. An
// input separated by semicolons gets its output so, with decimal commas. JSON Lines carry the
// single oil's object with "line" and "kept" in front, and the laboratory's figures as "lab".
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/lab_figures.h"
#include "tarvo-calc/report.h"

struct BatchLayout {
    char delimiter = ',';           // ';': decimal commas as well
    std::vector<std::string> kept;  // the kept columns' names, in the input's order
    std::size_t keptBefore = 0;     // how many of them stand before the first entry column
    std::vector<LabItem> lab;       // the laboratory's figures' columns, in the input's order
    bool grade = false;
};

inline constexpr std::string_view kKeptSuffix = " (input)";

class RecordWriter {
  public:
    RecordWriter(Format format, BatchLayout layout);

    // The kept columns whose names the record's own columns have: CSV writes them with
    // kKeptSuffix after their names.
    const std::vector<std::string>& Renamed() const { return renamed_; }

    void Header(std::string& out) const;
    // After the last record: the table's footnote on its marks.
    void Footer(std::string& out) const;
    // `kept` holds the line's kept fields (as many as the layout names).
    void Record(std::string& out, long line, std::span<const std::string_view> kept, const Oil& oil,
                const LabFigures& lab = {}) const;
    // A line that gave no oil: the figures are left empty, the message goes in its own field.
    void Failure(std::string& out, long line, std::span<const std::string_view> kept,
                 std::string_view message) const;

  private:
    void Cell(std::string& out, std::string_view text) const;
    void KeptCells(std::string& out, std::span<const std::string_view> kept, std::size_t begin,
                   std::size_t end) const;
    void Figure(std::string& out, Real value) const;
    void LabCells(std::string& out, const LabFigures& lab) const;
    void GradeCells(std::string& out, const Oil& oil, const LabFigures& lab) const;
    void JsonOpening(std::string& out, long line, std::span<const std::string_view> kept) const;

    Format format_;
    BatchLayout layout_;
    std::vector<std::string> gradeColumns_;
    std::vector<std::string> renamed_;
};
