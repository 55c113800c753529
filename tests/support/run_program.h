// Running a real program as its user would: arguments as they stand (no shell in between),
// a text on its standard input, its standard output, error and exit status taken back.
#pragma once

#include <string>
#include <vector>

struct ProgramRun {
    int status = -1;  // the exit status; -1 when it did not exit normally
    std::string out;
    std::string err;
};

// `command` is the program's path followed by its arguments.
ProgramRun RunProgram(const std::vector<std::string>& command, const std::string& input = "");

// The whole content of a file, byte for byte; empty when it cannot be read.
std::string Slurp(const std::string& path);
