// A string capability of a terminal type from the terminfo database, as the tests' own view of
// what that terminal sends and expects.
#pragma once

#include <string>

// Empty when the type or the capability is unknown.
std::string TerminfoString(const std::string& term, const char* capability);
