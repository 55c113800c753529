// The whole program on the headless console under random key streams. The first byte picks
// the adapter; every further byte (or pair) is one key.
#include <cstddef>
#include <cstdint>

#include "fuzz/whole_program_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool monochrome = (data[0] & 1) != 0;
    const std::uint8_t* next = data + 1;
    const std::uint8_t* end = data + size;
    wholeprogram::Run(monochrome, [&](wholeprogram::ScriptedKey& key) {
        return wholeprogram::KeyFromBytes(next, end, key);
    });
    return 0;
}
