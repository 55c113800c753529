#include "calc/residual_grades.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

namespace {

// viscosity 50 degC cSt, density 15 degC kg/m3, CCAI, ash % m/m, water % V/V
using P = GradeProperty;

std::string_view Lightest(const GradeFigures& oil) {
    const std::size_t g = LightestGradeMet(CheckResidualGrades(oil));
    return g < kResidualGradeCount ? kResidualGrades[g].name : "none";
}

GradeFigures With(GradeFigures oil, P property, Real value) {
    oil[static_cast<std::size_t>(property)] = value;
    return oil;
}

// The common heavy fuel oil of the sheet: 373.976 cSt, 980 kg/m3, CCAI 841.631, ash 0.04 %,
// water and sediments 0.4 % m/m = 0.4 * 0.98 / 0.999 % V/V.
const GradeFigures kDefaultOil = {373.976L, 980, 841.631L, 0.04L, 0.392392L};

}  // namespace

TEST(ResidualGrades, TheTableOfItsEdition) {
    EXPECT_EQ(kResidualGradeEdition, "ISO 8217:2012, Table 2");
    ASSERT_EQ(kResidualGrades.size(), 11u);
    EXPECT_EQ(kResidualGrades.front().name, "RMA 10");
    EXPECT_EQ(kResidualGrades.back().name, "RMK 700");
    const GradeFigures rmk380 = kResidualGrades[8].maximum;
    EXPECT_EQ(kResidualGrades[8].name, "RMK 380");
    EXPECT_EQ(rmk380, (GradeFigures{380, 1010, 870, 0.150L, 0.50L}));
}

TEST(ResidualGrades, WaterByVolumeWithWaterAt0999) {
    EXPECT_NEAR(WaterByVolume(0.4L, 0.98L), 0.4L * 0.98L / 0.999L, 1e-18L);
    EXPECT_NEAR(WaterByVolume(0.5L, 0.999L), 0.5L, 1e-18L);
    EXPECT_EQ(WaterByVolume(0, 1.3L), 0);
}

TEST(ResidualGrades, TheLightestGradeMet) {
    struct Case {
        const char* what;
        GradeFigures oil;
        std::string_view lightest;
    };
    const Case cases[] = {
        {"the sheet's default oil", kDefaultOil, "RMG 380"},
        {"every limit of RMA 10 exactly", {10, 920, 850, 0.040L, 0.30L}, "RMA 10"},
        {"RMA 10 but its water", {10, 920, 850, 0.040L, 0.301L}, "RMB 30"},
        {"RMA 10 but its CCAI", {10, 920, 850.001L, 0.040L, 0.30L}, "RMB 30"},
        {"RME 180 but its ash", {180, 991, 860, 0.071L, 0.5L}, "RMG 180"},
        {"RME 180 but its CCAI", {180, 991, 860.001L, 0.07L, 0.5L}, "RMG 180"},
        {"heavy: RMK only", {700, 1010, 870, 0.15L, 0.5L}, "RMK 700"},
        {"denser than RMG, 380 cSt", {380, 991.001L, 850, 0.05L, 0.1L}, "RMK 380"},
        {"above every viscosity", {700.001L, 900, 800, 0, 0}, "none"},
        {"too much ash for all", {10, 900, 800, 0.151L, 0}, "none"},
        {"too much water for all", {10, 900, 800, 0, 0.501L}, "none"},
        {"denser than all", {10, 1010.001L, 800, 0, 0}, "none"},
    };
    for (const Case& c : cases) EXPECT_EQ(Lightest(c.oil), c.lightest) << c.what;
}

TEST(ResidualGrades, EachPropertyMetOrExceededOnItsOwn) {
    const auto checks = CheckResidualGrades(kDefaultOil);
    // RMA 10: only the ash (0.04 = 0.040) is met.
    EXPECT_EQ(checks[0].met, (std::array<bool, kGradeProperties>{false, false, true, true, false}));
    EXPECT_FALSE(checks[0].allMet);
    // RME 180: the viscosity alone exceeds it.
    EXPECT_EQ(checks[3].met, (std::array<bool, kGradeProperties>{false, true, true, true, true}));
    for (std::size_t g = 5; g < kResidualGradeCount; ++g) EXPECT_TRUE(checks[g].allMet) << g;
    // A figure that is not a number meets no limit.
    const auto broken = CheckResidualGrades(With(kDefaultOil, P::Ccai, NAN));
    EXPECT_EQ(LightestGradeMet(broken), kResidualGradeCount);
}
