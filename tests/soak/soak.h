// Random keys through the whole program, run after run, with every invariant checked at
// every key (a broken one aborts with the keys and the screen).
#pragma once

#include <cstdint>

struct SoakResult {
    std::uint64_t keys = 0;
    std::uint64_t runs = 0;
    std::uint64_t farewells = 0;
    std::uint64_t breaks = 0;
    std::uint64_t waits[6] = {};  // sheet, edit, help, exit question, range alert, farewell
};

SoakResult Soak(std::uint64_t keys, std::uint64_t seed);
