// Golden files: expected screens kept as readable text beside the tests.
//
// A test compares what it produced with a file (screens go through golden_screen.h); with
// TARVO_UPDATE_GOLDEN=1 in the environment the file is (re)written from the actual text
// instead, and the test passes.
// Rewrite on purpose only, and read the new file before committing it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace golden {

// True when TARVO_UPDATE_GOLDEN=1 asks for the files to be rewritten.
bool UpdateRequested();

// Compares `actual` with the contents of `path`. On a mismatch the failure message shows the
// first differing lines with their numbers; a missing file fails with a hint to create it.
::testing::AssertionResult MatchesFile(const std::string& path, std::string_view actual);

}  // namespace golden
