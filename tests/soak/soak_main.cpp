// tarvo_soak [keys] [seed]: the long soak (10^6 keys unless told otherwise).
#include <cstdio>
#include <cstdlib>

#include "soak.h"

int main(int argc, char** argv) {
    const std::uint64_t keys = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1000000;
    const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 20261212;
    const SoakResult result = Soak(keys, seed);
    std::printf(
        "soak: %llu keys in %llu runs (%llu ended at the farewell, %llu by Ctrl+C), seed "
        "%llu: every invariant held\n",
        static_cast<unsigned long long>(result.keys), static_cast<unsigned long long>(result.runs),
        static_cast<unsigned long long>(result.farewells),
        static_cast<unsigned long long>(result.breaks), static_cast<unsigned long long>(seed));
    std::printf(
        "keys read at the sheet %llu, in an edit %llu, in the help %llu, at the exit "
        "question %llu, under a range alert %llu, at the farewell %llu\n",
        static_cast<unsigned long long>(result.waits[0]),
        static_cast<unsigned long long>(result.waits[1]),
        static_cast<unsigned long long>(result.waits[2]),
        static_cast<unsigned long long>(result.waits[3]),
        static_cast<unsigned long long>(result.waits[4]),
        static_cast<unsigned long long>(result.waits[5]));
    return 0;
}
