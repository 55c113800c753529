#include "soak.h"

#include "fuzz/whole_program_harness.h"

namespace {

// splitmix64: fast, and every seed gives a different, repeatable stream.
std::uint64_t NextRandom(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

}  // namespace

SoakResult Soak(std::uint64_t keys, std::uint64_t seed) {
    SoakResult result;
    std::uint64_t state = seed;
    while (result.keys < keys) {
        const bool monochrome = (NextRandom(state) & 7) == 0;
        const wholeprogram::RunResult run =
            wholeprogram::Run(monochrome, [&](wholeprogram::ScriptedKey& key) {
                if (result.keys >= keys) return false;
                ++result.keys;
                key = wholeprogram::RandomKey(NextRandom(state), true);
                return true;
            });
        ++result.runs;
        for (int i = 0; i < 6; ++i) result.waits[i] += run.waits[i];
        if (run.ending == wholeprogram::Ending::Farewell) ++result.farewells;
        if (run.ending == wholeprogram::Ending::CtrlBreak) ++result.breaks;
    }
    return result;
}
