// The command line of `tarvo-calc blend`, a subcommand beside the single-oil options.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

#include "tarvo-calc/blend_command.h"
#include "tarvo-calc/lab_cli.h"

struct BlendCli {
    CLI::App* command = nullptr;
    BlendRequest request;
    std::string format = "table";
    std::string temperature;  // the blend's operation setting, one of the two
    std::string viscosity;
    LabCli lab;             // the blend's own figures
    std::string chartPath;  // empty: no chart
    CLI::Option* chartOption = nullptr;
};

void AddBlendCommand(CLI::App& app, BlendCli& blend);

// The request as parsed: false, with `error` set, for a usage fault.
bool CompleteBlendRequest(BlendCli& blend, std::string& error);
