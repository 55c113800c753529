// One oil's JSON record written fast: the text of OilJson(oil) dumped as JsonText dumps it,
// without building the JSON object. The record's shape comes from OilJson itself: its text is
// cut once, per panel, around the values and their origins, and only the numbers and the
// origins' words are written per oil.
#pragma once

#include <string>

#include "oil/oil.h"

enum class JsonStyle {
    Indented,  // JsonText(json, 2): the single oil, the SQL function tarvo()
    OneLine,   // JsonText(json, -1)
};

// Appends exactly JsonText(OilJson(oil), 2 or -1).
void AppendOilJson(std::string& out, const Oil& oil, JsonStyle style);

// Appends the value as the JSON library writes JsonValue(value).
void AppendJsonValue(std::string& out, Real value);
