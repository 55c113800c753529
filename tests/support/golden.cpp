#include "golden.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "text.h"

namespace golden {
namespace {

// At most this many differing lines are listed, so one broken screen stays readable.
constexpr int kShownDifferences = 8;

}  // namespace

bool UpdateRequested() {
    const char* value = std::getenv("TARVO_UPDATE_GOLDEN");
    return value != nullptr && std::string_view(value) == "1";
}

::testing::AssertionResult MatchesFile(const std::string& path, std::string_view actual) {
    if (UpdateRequested()) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << actual;
        if (!out) return ::testing::AssertionFailure() << "cannot write golden file " << path;
        return ::testing::AssertionSuccess() << "rewrote " << path;
    }

    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return ::testing::AssertionFailure()
               << "golden file " << path
               << " is missing; run with TARVO_UPDATE_GOLDEN=1 to create it, then read it";
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string expected = buffer.str();
    if (expected == actual) return ::testing::AssertionSuccess();

    const std::vector<std::string> want = SplitLines(expected);
    const std::vector<std::string> got = SplitLines(actual);
    auto failure = ::testing::AssertionFailure();
    failure << "differs from golden file " << path << " (" << want.size() << " lines expected, "
            << got.size() << " actual)\n";
    int shown = 0;
    const std::size_t count = std::max(want.size(), got.size());
    for (std::size_t i = 0; i < count && shown < kShownDifferences; ++i) {
        const std::string* w = i < want.size() ? &want[i] : nullptr;
        const std::string* g = i < got.size() ? &got[i] : nullptr;
        if (w != nullptr && g != nullptr && *w == *g) continue;
        ++shown;
        failure << "line " << (i + 1) << "\n  expected: " << (w ? "|" + *w + "|" : "(none)")
                << "\n  actual:   " << (g ? "|" + *g + "|" : "(none)") << "\n";
    }
    if (shown == 0) failure << "(the texts differ only in their line endings)\n";
    failure << "rerun with TARVO_UPDATE_GOLDEN=1 to accept the new screen on purpose";
    return failure;
}

}  // namespace golden
