// The framed two-line panels below the sheet (columns 1 to 60 of rows 22 to 25).
#pragma once

void ShowEditHint();
void ShowStandardValues();
void ShowVerdictBelow830();
void ShowVerdict830To860();
void ShowVerdictOver860();
void ShowEnergyTooLow();
