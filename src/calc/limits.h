// The accepted range of each input row, and which range alert a value draws.
#pragma once

#include "calc/recalculation.h"

enum class RangeAlert {
    None,
    Density,                // 0.7 .. 1.3 kg/dm3
    Viscosity5000,          // 1 .. 5000 cSt
    Viscosity500,           // 1 .. 500 cSt
    ContaminationTotal,     // ash + water + sulphur above 100 %
    NegativeContamination,  // a content below 0 %
    Temperature,            // -20 .. 500 degC
};

struct RowLimit {
    Real low;
    Real high;
};

// Bounds of rows 1 to 9 (index 0 unused); every bound is included. Rows 5-7 have a lower
// bound of 0 and are further limited by their sum (at most 100).
extern const RowLimit LimitTable[kLastInputRow + 1];

// The alert the value of `row` draws against the limits, None when it is accepted. For rows
// 5-7 the sum (row 5 + row 6) + row 7 is tested before the sign.
RangeAlert AlertFor(const RowValues& rows, int row);

// True when the value of `row` meets the limits.
bool IsAcceptable(const RowValues& rows, int row);
