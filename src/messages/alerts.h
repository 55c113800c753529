// Range alerts: a one-line message over the edited row until a key that can begin a
// correction closes it; the screen comes back as it was.
#pragma once

void AlertTemperatureRange();
void AlertViscosityRange5000();
void AlertViscosityRange500();
void AlertDensityRange();
void AlertContaminationTotal();
void AlertNegativeContamination();
