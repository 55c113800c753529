#include "calc/primitives.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(Sign, ZeroCountsAsPositive) {
    EXPECT_EQ(Sign(0.0L), 1.0L);
    EXPECT_EQ(Sign(-0.0L), 1.0L);
    EXPECT_EQ(Sign(-3.0L), -1.0L);
    EXPECT_EQ(Sign(2.5L), 1.0L);
    EXPECT_EQ(Sign(-1e-4950L), -1.0L);
}

TEST(Power, ZeroBaseAndSignRules) {
    struct Case {
        Real x, y, expected, tolerance;
    };
    const Case cases[] = {
        {0.0L, 0.0L, 1.0L, 0.0L},
        {0.0L, -2.0L, 0.0L, 0.0L},  // nothing is divided
        {0.0L, 3.0L, 0.0L, 0.0L},
        {-2.0L, 2.0L, -4.0L, 1e-17L},
        {-8.0L, 1.0L / 3.0L, -2.0L, 1e-17L},
        {10.0L, 2.0L, 100.0L, 1e-15L},
        {2.0L, -1.0L, 0.5L, 1e-18L},
        {5.0L, 0.0L, 1.0L, 0.0L},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Power(c.x, c.y), c.expected, c.tolerance) << c.x << " ^ " << c.y;
    }
}

TEST(Log10, QuotientOfNaturalLogarithms) {
    // Not log10l: the quotient's last digits are what the correlations are built on.
    for (Real x : {0.5L, 2.0L, 15.85L, 374.826L}) {
        EXPECT_EQ(Log10(x), std::log(x) / std::log(10.0L)) << x;
    }
    EXPECT_NEAR(Log10(1000.0L), 3.0L, 1e-17L);
    EXPECT_EQ(Log10(1.0L), 0.0L);
}
