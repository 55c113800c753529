#include "oil/origin.h"

#include <initializer_list>

namespace {

unsigned Bit(int kind) {
    return 1u << kind;
}

// The kinds each shown row rests on, as the recalculation computes it: the viscosities on
// the viscosity, the operation rows on the viscosity and the operation setting, the results
// on the figures their correlations read.
unsigned KindsUnder(int row) {
    const unsigned density = Bit(kDensity15Row), viscosity = Bit(kViscosity40Row),
                   operation = Bit(kOperationTemperatureRow);
    const unsigned contents = Bit(kAshRow) | Bit(kWaterAndSedimentsRow) | Bit(kSulphurRow);
    switch (row) {
        case kDensity15Row:
        case kAshRow:
        case kWaterAndSedimentsRow:
        case kSulphurRow:
            return Bit(row);
        case kViscosity40Row:
        case kViscosity50Row:
        case kViscosity80Row:
            return viscosity;
        case kOperationTemperatureRow:
            return viscosity | operation;
        case kOperationViscosityRow:
            return operation;
        case kOperationDensityRow:
            return density | viscosity | operation;
        case kCcaiRow:  // nought when the energy is too low to judge it
            return density | viscosity | contents;
        case kEnergyPerKilogramRow:
        case kAirMassRow:
            return density | contents;
        case kEnergyPerLitreRow:
            return density | contents | viscosity | operation;
        default:
            return 0;
    }
}

}  // namespace

std::string_view OriginWord(Origin origin) {
    switch (origin) {
        case Origin::Entered:
            return "entered";
        case Origin::Computed:
            return "computed";
        case Origin::Standard:
            return "standard";
    }
    return "";
}

int KindOfRow(int row) {
    if (row >= kViscosity40Row && row <= kViscosity80Row) return kViscosity40Row;
    if (row == kOperationViscosityRow) return kOperationTemperatureRow;
    return row;
}

void RecordEntry(EntryRecord& record, int row) {
    const int kind = KindOfRow(row);
    for (int r = 1; r <= kLastInputRow; ++r) {
        if (KindOfRow(r) == kind) record.entered[r] = false;
    }
    // The sheet keeps the viscosity wanted at the operation temperature: an operation
    // temperature entered before a new viscosity moves with it.
    if (kind == kViscosity40Row) record.entered[kOperationTemperatureRow] = false;
    record.entered[row] = true;
    record.given |= Bit(kind);
}

void RecordDerived(EntryRecord& record, int row, bool fromGiven) {
    record.entered[row] = false;
    if (fromGiven) {
        record.given |= Bit(KindOfRow(row));
    } else {
        record.given &= ~Bit(KindOfRow(row));
    }
}

Origin OriginOf(const EntryRecord& record, int row) {
    if (row >= 1 && row <= kLastInputRow && record.entered[row]) return Origin::Entered;
    return (KindsUnder(row) & record.given) != 0 ? Origin::Computed : Origin::Standard;
}
