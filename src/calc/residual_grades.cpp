#include "calc/residual_grades.h"

// ISO 8217:2012, Table 2, the rows of the properties the sheet knows. RMG and RMK come in
// several viscosities with the other limits alike.
const std::array<ResidualGrade, kResidualGradeCount> kResidualGrades = {{
    //          viscosity  density   CCAI  ash      water
    {"RMA 10", {10.0L, 920.0L, 850.0L, 0.040L, 0.30L}},
    {"RMB 30", {30.0L, 960.0L, 860.0L, 0.070L, 0.50L}},
    {"RMD 80", {80.0L, 975.0L, 860.0L, 0.070L, 0.50L}},
    {"RME 180", {180.0L, 991.0L, 860.0L, 0.070L, 0.50L}},
    {"RMG 180", {180.0L, 991.0L, 870.0L, 0.100L, 0.50L}},
    {"RMG 380", {380.0L, 991.0L, 870.0L, 0.100L, 0.50L}},
    {"RMG 500", {500.0L, 991.0L, 870.0L, 0.100L, 0.50L}},
    {"RMG 700", {700.0L, 991.0L, 870.0L, 0.100L, 0.50L}},
    {"RMK 380", {380.0L, 1010.0L, 870.0L, 0.150L, 0.50L}},
    {"RMK 500", {500.0L, 1010.0L, 870.0L, 0.150L, 0.50L}},
    {"RMK 700", {700.0L, 1010.0L, 870.0L, 0.150L, 0.50L}},
}};

Real WaterByVolume(Real waterByMass, Real density15) {
    return waterByMass * density15 / kWaterDensity15;
}

std::array<GradeCheck, kResidualGradeCount> CheckResidualGrades(const GradeFigures& oil) {
    std::array<GradeCheck, kResidualGradeCount> checks{};
    for (std::size_t g = 0; g < kResidualGradeCount; ++g) {
        GradeCheck& check = checks[g];
        check.grade = &kResidualGrades[g];
        check.allMet = true;
        for (std::size_t p = 0; p < kGradeProperties; ++p) {
            check.met[p] = oil[p] <= check.grade->maximum[p];
            check.allMet = check.allMet && check.met[p];
        }
    }
    return checks;
}

std::size_t LightestGradeMet(const std::array<GradeCheck, kResidualGradeCount>& checks) {
    for (std::size_t g = 0; g < checks.size(); ++g) {
        if (checks[g].allMet) return g;
    }
    return kResidualGradeCount;
}
