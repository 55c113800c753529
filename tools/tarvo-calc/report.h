// Writing oils out: a readable table like the sheet, CSV with a header, or JSON.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "oil/oil.h"

enum class Format { Table, Csv, Json };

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
