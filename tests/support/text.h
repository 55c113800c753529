// Small text helpers the test suites share.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The lines of a text: a newline ends a line, so a last newline adds no empty line.
std::vector<std::string> SplitLines(std::string_view text);
// The text without the spaces at its start and end; empty when it has nothing else.
std::string Trimmed(const std::string& text);
// One character in UTF-8.
std::string Utf8(char32_t character);
// The text as the name of a parameterised test: each character but a letter or a digit as _.
std::string TestNameOf(std::string text);
