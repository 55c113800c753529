// Drawing the main screen: the title bar with the payee block, and the rows of the sheet.
#pragma once

// The title box, version, year and the payee block. Drawn once when the sheet starts.
void ShowTitle();

// Regenerates every shown row's value text from its value and writes values and labels into
// the sheet box: the current row inverse, the highlight row in the highlight colour. Enter
// and leave with the resting colours.
void ShowSheetValues();
