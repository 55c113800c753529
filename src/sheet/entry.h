// The entry step: edit the current input row until its value is acceptable, then recompute
// the sheet, show the ignition verdict and redraw.
#pragma once

// Runs when an entry starts on one of rows 1 to 9, with LastKey holding the key that started
// it. Returns once a value has been accepted, with LastKey holding the key that ended the
// last edit and the edited row current.
void EnterRowValue();
