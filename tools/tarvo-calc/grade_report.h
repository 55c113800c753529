// An oil against the residual marine fuel grades: which grades it meets, characteristic by
// characteristic, with the laboratory's figures given beside the sheet's; the statutory
// sulphur limits; and what was not given.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "calc/lab_figures.h"
#include "oil/oil.h"
#include "tarvo-calc/report.h"

// Why the oil cannot be checked against the grades (one line, without its line break), or
// nothing when it can: a sample that is mostly water is no fuel to grade.
std::optional<std::string> WhyNotGraded(const Oil& oil);

// Report(oil, format) with the check: after the oil's output for the table and CSV, as the
// member "grades" of the oil's object for JSON.
std::string ReportWithGrades(const Oil& oil, Format format, const LabFigures& lab = {});

// The check as a section after the oil's own output: for the table, lines to read; for CSV,
// its own table (check,property,value,unit,limit,result) after an empty line (GradedCsv
// makes one table of it). Not for JSON.
std::string GradeSection(const Oil& oil, Format format, const LabFigures& lab = {});

// The oil's figures as rows of the check's CSV table, the check named `check`:
// "CHECK,NAME,VALUE,UNIT,,ORIGIN" for each figure and "CHECK,verdict,,,,ID".
std::string SheetCsvRows(std::string_view check, const Oil& oil);

// The whole answer with --grade in CSV as one long table, the check's
// (check,property,value,unit,limit,result): `sheetRows` (SheetCsvRows of the oils shown)
// first, then the check of `oil`.
std::string GradedCsv(std::string_view sheetRows, const Oil& oil, const LabFigures& lab = {});

// The same as a JSON object, to stand beside the oil's rows as "grades".
nlohmann::ordered_json GradeJson(const Oil& oil, const LabFigures& lab = {});
