// Laying out the texts every command writes: paragraphs folded at the width of a line, cells
// aligned by the columns they take on the screen, the sheet's figures and whole numbers as
// text, and CSV fields quoted where they must be.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "calc/primitives.h"

// The width of the table format's lines.
inline constexpr std::size_t kTableLineWidth = 79;

// Words joined with blanks into lines of at most kTableLineWidth characters, each line
// indented by `indent` blanks, and a line break after the last.
void AppendWrapped(std::string& out, std::string_view text, std::size_t indent = 0);

// Right-aligned in `width` characters on the screen: UTF-8 continuation bytes take no column.
void AppendRight(std::string& out, std::string_view text, std::size_t width);

// Left-aligned: the text, then blanks up to `width` characters on the screen.
void AppendLeft(std::string& out, std::string_view text, std::size_t width);

// A figure as the sheet shows it: its nine characters without their blanks.
std::string FigureText(Real value);

// A whole number, such as an input line's.
void AppendWhole(std::string& out, long number);

// A CSV field: in double quotes, with its quotes doubled, where it holds a comma, a quote or
// a line break.
std::string CsvField(std::string_view text);
