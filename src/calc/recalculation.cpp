#include "calc/recalculation.h"

#include "calc/correlation_parts.h"
#include "calc/correlations.h"

namespace {

// The factors of the Walther-type relation between the fixed temperatures, the same on every
// recalculation; worked out on first use. The quotient of the absolute temperatures rounds
// alike whether the compiler or the processor divides; the power is taken by Power at run
// time, exactly as in ViscosityAtTemperature.
struct FixedFactors {
    Real from50To40;
    Real from50To80;
    Real from40To50;
    Real from80To50;
};

const FixedFactors& Factors() {
    static const FixedFactors factors{WaltherFactor(50.0L, 40.0L), WaltherFactor(50.0L, 80.0L),
                                      WaltherFactor(40.0L, 50.0L), WaltherFactor(80.0L, 50.0L)};
    return factors;
}

}  // namespace

void FoldEntry(BaseQuantities& base, int row, Real v) {
    const FixedFactors& factors = Factors();
    switch (row) {
        case 1:
            base.density15 = v;
            break;
        case 2:
            base.viscosity50 = ViscosityFromLog(LogOfViscosity(v), factors.from40To50);
            break;
        case 3:
            base.viscosity50 = v;
            break;
        case 4:
            base.viscosity50 = ViscosityFromLog(LogOfViscosity(v), factors.from80To50);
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
        case 8:  // the temperature is not stored: it becomes the viscosity at that temperature
            base.viscosityAtOperation =
                ViscosityFromLog(LogOfViscosity(base.viscosity50), WaltherFactor(50.0L, v));
            break;
        case 9:
            base.viscosityAtOperation = v;
            break;
        default:  // not an input row: nothing to fold
            break;
    }
}

// Every row follows from the correlations; the logarithm of the viscosity at 50 degC that four
// of them start from is taken once, and the fixed factors are taken from Factors().
void Recalculate(RowValues& rows, BaseQuantities& base, int acceptedRow) {
    const FixedFactors& factors = Factors();
    if (acceptedRow >= 1 && acceptedRow <= kLastInputRow) {
        FoldEntry(base, acceptedRow, rows[acceptedRow]);
    }
    const Real logViscosity50 = LogOfViscosity(base.viscosity50);

    rows[1] = base.density15;
    rows[2] = ViscosityFromLog(logViscosity50, factors.from50To40);
    rows[3] = base.viscosity50;
    rows[4] = ViscosityFromLog(logViscosity50, factors.from50To80);
    rows[5] = base.ash;
    rows[6] = base.waterAndSediments;
    rows[7] = base.sulphur;
    rows[8] = TemperatureFromLogs(50.0L, logViscosity50, LogOfViscosity(base.viscosityAtOperation));
    rows[9] = base.viscosityAtOperation;

    rows[11] = DensityAtTemperature(15.0L, rows[8], rows[1] * 1000.0L) * 0.001L;
    rows[12] = CcaiFromLog(rows[1] * 1000.0L, logViscosity50);
    rows[13] = SpecificEnergy(rows[1] * 1000.0L, rows[5], rows[6], rows[7]);
    rows[14] = rows[13] * rows[11];  // per litre at operation temperature, not at 15 degC
    rows[15] = 0.34582L * rows[13] - 0.4278L;

    // Negative energies and air mass have no physical sense; clamped only after all are known.
    if (rows[13] < 0.0L) rows[13] = 0.0L;
    if (rows[14] < 0.0L) rows[14] = 0.0L;
    if (rows[15] < 0.0L) rows[15] = 0.0L;
}

IgnitionVerdict JudgeIgnition(RowValues& rows) {
    if (rows[13] <= 15.0L) {
        rows[12] = 0.0L;
        return IgnitionVerdict::EnergyTooLow;
    }
    const Real c = rows[12];
    if (c <= 830.0L) return IgnitionVerdict::Below830;
    // 860 itself counts as "between 830 and 860": otherwise no panel would be drawn and the
    // previous oil's verdict would stay on screen.
    if (c <= 860.0L) return IgnitionVerdict::From830To860;
    if (c > 860.0L) return IgnitionVerdict::Over860;
    return IgnitionVerdict::NoVerdict;  // only a CCAI that is not a number
}
