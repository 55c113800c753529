// Recalculate shares logarithms between rows and keeps fixed factors; every row and base
// quantity must still be, to the last bit, what the correlations give when composed as the
// sheet's formulas state them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "calc/correlations.h"
#include "calc/limits.h"
#include "calc/recalculation.h"

namespace {

// The sheet's formulas, one correlation call per row, in row order.
void ReferenceRecalculate(RowValues& rows, BaseQuantities& base, int acceptedRow) {
    const Real v = rows[acceptedRow];
    switch (acceptedRow) {
        case 1:
            base.density15 = v;
            break;
        case 2:
            base.viscosity50 = ViscosityAtTemperature(40.0L, 50.0L, v);
            break;
        case 3:
            base.viscosity50 = v;
            break;
        case 4:
            base.viscosity50 = ViscosityAtTemperature(80.0L, 50.0L, v);
            break;
        case 5:
            base.ash = v;
            break;
        case 6:
            base.waterAndSediments = v;
            break;
        case 7:
            base.sulphur = v;
            break;
        case 8:
            base.viscosityAtOperation = ViscosityAtTemperature(50.0L, v, base.viscosity50);
            break;
        case 9:
            base.viscosityAtOperation = v;
            break;
    }
    rows[1] = base.density15;
    rows[2] = ViscosityAtTemperature(50.0L, 40.0L, base.viscosity50);
    rows[3] = base.viscosity50;
    rows[4] = ViscosityAtTemperature(50.0L, 80.0L, base.viscosity50);
    rows[5] = base.ash;
    rows[6] = base.waterAndSediments;
    rows[7] = base.sulphur;
    rows[8] = TemperatureForViscosity(50.0L, base.viscosity50, base.viscosityAtOperation);
    rows[9] = base.viscosityAtOperation;
    rows[11] = DensityAtTemperature(15.0L, rows[8], rows[1] * 1000.0L) * 0.001L;
    rows[12] = Ccai(rows[1] * 1000.0L, rows[3]);
    rows[13] = SpecificEnergy(rows[1] * 1000.0L, rows[5], rows[6], rows[7]);
    rows[14] = rows[13] * rows[11];
    rows[15] = 0.34582L * rows[13] - 0.4278L;
    if (rows[13] < 0.0L) rows[13] = 0.0L;
    if (rows[14] < 0.0L) rows[14] = 0.0L;
    if (rows[15] < 0.0L) rows[15] = 0.0L;
}

// The 80 bits of a real; the padding bytes of its storage are left out.
bool SameBits(Real a, Real b) {
    return std::memcmp(&a, &b, 10) == 0;
}

struct Oil {
    RowValues rows{};
    BaseQuantities base;
};

std::string Describe(const Oil& before, int row) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "row %d = %.21Lg on density %.21Lg, v50 %.21Lg, contents %.21Lg %.21Lg %.21Lg, "
                  "op-viscosity %.21Lg",
                  row, before.rows[row], before.base.density15, before.base.viscosity50,
                  before.base.ash, before.base.waterAndSediments, before.base.sulphur,
                  before.base.viscosityAtOperation);
    return text;
}

// Runs both recalculations on copies of the oil; the first difference found, or "".
std::string Difference(const Oil& before, int row) {
    Oil fast = before;
    Oil reference = before;
    Recalculate(fast.rows, fast.base, row);
    ReferenceRecalculate(reference.rows, reference.base, row);
    for (int r = 0; r <= kSheetRows; ++r) {
        if (!SameBits(fast.rows[r], reference.rows[r])) {
            return Describe(before, row) + ": row " + std::to_string(r) + " differs";
        }
    }
    const Real BaseQuantities::*entries[] = {
        &BaseQuantities::density15, &BaseQuantities::viscosity50,
        &BaseQuantities::ash,       &BaseQuantities::waterAndSediments,
        &BaseQuantities::sulphur,   &BaseQuantities::viscosityAtOperation};
    for (const auto entry : entries) {
        if (!SameBits(fast.base.*entry, reference.base.*entry)) {
            return Describe(before, row) + ": a base quantity differs";
        }
    }
    return "";
}

// A quantity drawn log-uniformly between two bounds, both included.
struct Span {
    Span(Real low, Real high)
        : low(low), high(high), logLow(std::log(low)), logHigh(std::log(high)) {}
    Real low, high, logLow, logHigh;
};

const Span kDensity(0.7L, 1.3L);
const Span kViscosity(1.0L, 5000.0L);
const Span kViscosity80(1.0L, 500.0L);
const Span kContent(1e-4L, 100.0L);
const Span kAbsoluteTemperature(253.0L, 773.0L);

class Oils {
  public:
    explicit Oils(unsigned seed) : random_(seed) {}

    Real Draw(const Span& span) {
        const Real u = std::uniform_real_distribution<Real>(0.0L, 1.0L)(random_);
        return std::clamp(std::exp(span.logLow + u * (span.logHigh - span.logLow)), span.low,
                          span.high);
    }

    // Any state an oil can reach: inputs within their limits, and now and then a viscosity at
    // operation temperature that an entered temperature put beyond them. The input rows hold
    // the base quantities, as the sheet holds them between two entries.
    Oil Any() {
        Oil oil;
        oil.base.density15 = Draw(kDensity);
        oil.base.viscosity50 = Draw(kViscosity);
        do {
            oil.base.ash = Content();
            oil.base.waterAndSediments = Content();
            oil.base.sulphur = Content();
        } while ((oil.base.ash + oil.base.waterAndSediments) + oil.base.sulphur > 100.0L);
        oil.base.viscosityAtOperation =
            random_() % 4 == 0 ? ViscosityAtTemperature(50.0L, Temperature(), oil.base.viscosity50)
                               : Draw(kViscosity);
        oil.rows = {0.0L,
                    oil.base.density15,
                    0.0L,
                    oil.base.viscosity50,
                    0.0L,
                    oil.base.ash,
                    oil.base.waterAndSediments,
                    oil.base.sulphur,
                    0.0L,
                    oil.base.viscosityAtOperation,
                    7.0L};  // the rule row, never written
        return oil;
    }

    Real Content() { return random_() % 16 == 0 ? 0.0L : Draw(kContent); }

    Real Temperature() { return Draw(kAbsoluteTemperature) - 273.0L; }

    // Enters a value that the row accepts on this oil.
    void Enter(Oil& oil, int row) {
        for (int tries = 0; tries < 100; ++tries) {
            switch (row) {
                case 1:
                    oil.rows[row] = Draw(kDensity);
                    break;
                case 4:
                    oil.rows[row] = Draw(kViscosity80);
                    break;
                case 5:
                case 6:
                case 7:
                    oil.rows[row] = Content();
                    break;
                case 8:
                    oil.rows[row] = Temperature();
                    break;
                default:
                    oil.rows[row] = Draw(kViscosity);
                    break;
            }
            if (IsAcceptable(oil.rows, row)) return;
        }
        oil.rows[row] = 0.0L;  // contents that leave no room
    }

  private:
    std::mt19937_64 random_;
};

// Where each input row's limits lie, and a few values that test signs and exact figures.
const std::vector<Real> kEdges[kLastInputRow + 1] = {
    {},
    {0.7L, 1.3L, 0.98L, 1.0L},
    {1.0L, 5000.0L, 736.367L, 9.15L},
    {1.0L, 5000.0L, 373.976L, 9.15L},
    {1.0L, 500.0L, 78.0L},
    {0.0L, -0.0L, 100.0L, 97.0L},
    {0.0L, -0.0L, 100.0L, 60.0L},
    {0.0L, -0.0L, 100.0L},
    {-20.0L, 500.0L, 0.0L, -0.0L, 50.0L, 130.303L},
    {1.0L, 5000.0L, 15.0L, 9.15L},
};

}  // namespace

TEST(RecalculateBits, SameAsTheFormulasOnRandomOils) {
    constexpr int kOilsPerRow = 30000;
    Oils oils(20240601);
    for (int row = 1; row <= kLastInputRow; ++row) {
        for (int i = 0; i < kOilsPerRow; ++i) {
            Oil oil = oils.Any();
            oils.Enter(oil, row);
            ASSERT_TRUE(IsAcceptable(oil.rows, row)) << Describe(oil, row);
            const std::string difference = Difference(oil, row);
            ASSERT_EQ(difference, "");
        }
    }
}

TEST(RecalculateBits, SameAsTheFormulasAtTheEdges) {
    // Random oils, and oils whose every base quantity sits on a limit.
    Oils oils(7);
    std::vector<Oil> bases;
    for (int i = 0; i < 100; ++i) bases.push_back(oils.Any());
    const Real contents[][3] = {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}, {0, 0, 100}};
    for (const Real density : {0.7L, 1.3L}) {
        for (const Real viscosity50 : {1.0L, 5000.0L}) {
            for (const Real atOperation : {1.0L, 5000.0L}) {
                for (const auto& c : contents) {
                    Oil oil = oils.Any();
                    oil.base = {density, viscosity50, c[0], c[1], c[2], atOperation};
                    oil.rows[1] = density;
                    oil.rows[3] = viscosity50;
                    oil.rows[5] = c[0];
                    oil.rows[6] = c[1];
                    oil.rows[7] = c[2];
                    oil.rows[9] = atOperation;
                    bases.push_back(oil);
                }
            }
        }
    }
    for (int row = 1; row <= kLastInputRow; ++row) {
        for (const Real value : kEdges[row]) {
            for (Oil oil : bases) {
                if (row >= 5 && row <= 7) {
                    // The other two contents empty, so that even 100 % is accepted.
                    oil.base.ash = oil.base.waterAndSediments = oil.base.sulphur = 0.0L;
                    oil.rows[5] = oil.rows[6] = oil.rows[7] = 0.0L;
                }
                oil.rows[row] = value;
                ASSERT_TRUE(IsAcceptable(oil.rows, row)) << Describe(oil, row);
                ASSERT_EQ(Difference(oil, row), "");
            }
        }
    }
}

TEST(RecalculateBits, RowsOutsideTheInputsOnlyRecompute) {
    Oils oils(11);
    for (const int row : {0, 10, 12, 16, -1}) {
        Oil oil = oils.Any();
        Oil reference = oil;
        Recalculate(oil.rows, oil.base, row);
        // Entering the density the oil already has folds nothing either.
        reference.rows[1] = reference.base.density15;
        ReferenceRecalculate(reference.rows, reference.base, 1);
        for (int r = 0; r <= kSheetRows; ++r) {
            EXPECT_TRUE(SameBits(oil.rows[r], reference.rows[r])) << "row " << r;
        }
    }
}
