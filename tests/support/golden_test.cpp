#include "golden.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

TEST(GoldenFile, MismatchNamesTheLineAndUpdateRewritesTheFile) {
    const auto dir = std::filesystem::temp_directory_path() / "tarvo_golden_selftest";
    std::filesystem::remove_all(dir);
    const std::string path = (dir / "screen.txt").string();

    unsetenv("TARVO_UPDATE_GOLDEN");
    const auto missing = golden::MatchesFile(path, "a\nb\n");
    EXPECT_FALSE(missing);
    EXPECT_NE(std::string(missing.message()).find("TARVO_UPDATE_GOLDEN=1"), std::string::npos);

    setenv("TARVO_UPDATE_GOLDEN", "1", 1);
    EXPECT_TRUE(golden::MatchesFile(path, "a\nb\n"));
    unsetenv("TARVO_UPDATE_GOLDEN");

    EXPECT_TRUE(golden::MatchesFile(path, "a\nb\n"));
    const auto differs = golden::MatchesFile(path, "a\nc\n");
    EXPECT_FALSE(differs);
    const std::string message = differs.message();
    EXPECT_NE(message.find("line 2"), std::string::npos) << message;
    EXPECT_NE(message.find("|c|"), std::string::npos) << message;
    EXPECT_EQ(message.find("line 1"), std::string::npos) << message;
    std::filesystem::remove_all(dir);
}

}  // namespace
