// tarvo-calc blend: oils mixed by their shares into one, whose sheet is printed as the
// single-oil command prints an oil; or, for two oils and a target viscosity at 50 degC, the
// share that reaches it and then the blend.
#pragma once

#include <string>
#include <vector>

#include "calc/lab_figures.h"
#include "tarvo-calc/calc_status.h"
#include "tarvo-calc/report.h"

struct BlendRequest {
    // One text per component: "SHARE,NAME=N,..." with SHARE like 70%m or 30%v and NAME one of
    // density, v40, v50, v80, ash, water, sulphur (entries on its sheet, in the order given) or
    // one of the laboratory's figures (flash-point, vanadium, ...).
    // Without SHARE when a target is given.
    std::vector<std::string> components;
    std::string targetV50;                              // empty: none
    std::vector<std::pair<int, std::string>> settings;  // operation rows 8 or 9 of the blend
    Format format = Format::Table;
    bool grade = false;
    // The laboratory's figures of the blend itself, over those it takes from its components.
    LabFigures lab;
    bool chart = false;  // the answer then carries the chart too
};

struct BlendAnswer {
    int status = calc_status::kSucceeded;
    std::string out;
    std::string chart;  // SVG, when asked for
    std::string error;  // one line, without its line break
};

BlendAnswer RunBlend(const BlendRequest& request);
