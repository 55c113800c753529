// The program's single global instances of the sheet: the form, its base quantities, the
// colour scheme chosen at start-up and the key read last.
#pragma once

#include <cstdint>

#include "sheet/model.h"

struct SheetGlobals {
    PropertySheet propertySheet;
    BaseQuantities baseQuantities;
    ColourScheme colourScheme = kColourScheme;
    std::uint8_t lastKey = 0;  // code of the key read last (scan code for an extended key)
};

extern SheetGlobals g_sheet;
// Back to the state at the program's start.
void ResetSheet();
