// tarvo-calc run as a user runs it, with arguments and a standard input; the build names the
// program (TARVO_CALC).
#pragma once

#include <string>
#include <vector>

#include "run_program.h"

inline ProgramRun RunCalc(std::vector<std::string> args, const std::string& input = "") {
    args.insert(args.begin(), TARVO_CALC);
    return RunProgram(args, input);
}
