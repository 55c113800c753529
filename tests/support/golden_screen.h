// Golden screens: a whole 80 x 25 text screen kept as a readable file beside the tests.
//
// The file, in UTF-8, one line each:
//
//   attributes: one character a cell, standing for the PC text attribute (hex) listed here
//     b = 17 light grey on blue
//     Y = 1E yellow on blue
//     ...                              one legend line for each attribute on the screen
//   (empty line)
//   25 lines of 80 glyphs              the characters of the screen
//   (empty line)
//   25 lines of 80 legend characters   the attribute of each cell
//   cursor X,Y START-END               cursor column and row from 1, its scan lines
//
// A legend line is two spaces, the character, " = ", two upper-case hex digits, a space and
// the colours in words. The common attributes always get the same character (b, Y, I, ...);
// any other gets the next free one of a fixed list, so the same screen always gives the same
// file. A reader needs nothing but the legend to recover every attribute.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace golden {

// The screen of a golden file, attributes back as two hex digits a cell.
struct Screen {
    std::vector<std::string> lines;       // 25 rows of 80 UTF-8 glyphs
    std::vector<std::string> attributes;  // 25 rows of 160 hex digits
    std::string cursor;                   // "cursor X,Y START-END"
};

// The file text of a screen given as headless::ScreenDump writes it (text rows, an empty
// line, rows of two hex digits a cell, the cursor line).
std::string ScreenFileText(std::string_view dump);

// The screen of a file's text; throws std::runtime_error naming the fault when the text is
// not a golden screen.
Screen ParseScreenFile(std::string_view text);
Screen ReadScreenFile(const std::string& path);

// The screen back in the form of headless::ScreenDump.
std::string DumpText(const Screen& screen);

// Compares the screen `dump` with the golden file at `path`, as MatchesFile does; with
// TARVO_UPDATE_GOLDEN=1 the file is rewritten.
::testing::AssertionResult MatchesScreen(const std::string& path, std::string_view dump);

}  // namespace golden

// Usage, with TARVO_GOLDEN_DIR set by the test target:
//   EXPECT_GOLDEN_SCREEN(TARVO_GOLDEN_DIR "/help_colour.txt", headless::ScreenDump());
#define EXPECT_GOLDEN_SCREEN(path, dump) EXPECT_TRUE(::golden::MatchesScreen((path), (dump)))
