// Runs a fuzz target over every input of its corpus, one test per input, so the g++ build
// keeps the seeds and every input that once found a fault passing without a fuzzer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::vector<std::string> CorpusFiles() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(TARVO_FUZZ_CORPUS)) {
        if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class Corpus : public testing::TestWithParam<std::string> {};

TEST_P(Corpus, InputRunsCleanly) {
    std::ifstream file(std::filesystem::path(TARVO_FUZZ_CORPUS) / GetParam(), std::ios::binary);
    ASSERT_TRUE(file) << GetParam();
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)),
                                  std::istreambuf_iterator<char>());
    // A broken rule aborts inside the target; returning is the pass.
    EXPECT_EQ(
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
        0);
}

std::string TestName(const testing::TestParamInfo<std::string>& info) {
    return TestNameOf(info.param);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Corpus, testing::ValuesIn(CorpusFiles()), TestName);

}  // namespace
