// A short soak in every test run; `make soak` runs the long one under the sanitizers.
#include "soak.h"

#include <gtest/gtest.h>

TEST(Soak, RandomKeysKeepEveryInvariant) {
    const SoakResult result = Soak(20000, 1);
    EXPECT_EQ(result.keys, 20000u);
    // The stream is meant to reach the end of the program now and then, not only the sheet.
    EXPECT_GT(result.farewells, 0u);
    for (const std::uint64_t waits : result.waits) EXPECT_GT(waits, 0u);
}
