// Writing oils out: a readable table like the sheet, CSV with a header, or JSON.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "oil/oil.h"

enum class Format { Table, Csv, Json };

// The format of its name on the command line: "csv", "json", the table for any other.
Format FormatNamed(std::string_view name);

// The whole answer for one oil.
std::string Report(const Oil& oil, Format format);

// One oil as JSON: every shown row by its name with its label, unit and value (the sheet's
// figure as a number), and the verdict's id and words. Report writes it with an indent of 2.
nlohmann::ordered_json OilJson(const Oil& oil);

// A value as a JSON number, as the report writes it; null when it is not finite.
nlohmann::ordered_json JsonValue(Real value);

// JSON as text (indent -1: on one line); never throws.
std::string JsonText(const nlohmann::ordered_json& json, int indent);

// The rows shown in every record, in order: the inputs, then the results (the rule is left out).
inline constexpr int kShownRows[] = {kDensity15Row,
                                     kViscosity40Row,
                                     kViscosity50Row,
                                     kViscosity80Row,
                                     kAshRow,
                                     kWaterAndSedimentsRow,
                                     kSulphurRow,
                                     kOperationTemperatureRow,
                                     kOperationViscosityRow,
                                     kOperationDensityRow,
                                     kCcaiRow,
                                     kEnergyPerKilogramRow,
                                     kEnergyPerLitreRow,
                                     kAirMassRow};

// Where each figure comes from (entered, computed, or the standard oil's because nothing it
// rests on was given): in the table a mark in the column after the figure, explained by the
// footnote; in CSV a column NAME-origin for each figure after the verdict; in JSON the row's
// "origin".
char OriginMark(Origin origin);  // '=' entered, '*' the standard oil's, ' ' computed
inline constexpr std::string_view kOriginFootnote =
    " = entered   * the standard oil's, as nothing it rests on was given\n"
    " Figures without a mark are computed from those given.\n";
inline constexpr std::string_view kOriginSuffix = "-origin";
void AppendOriginNames(std::string& out, char delimiter);  // ",density-origin,..."
void AppendOrigins(std::string& out, const Oil& oil, char delimiter);
