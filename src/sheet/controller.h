// The sheet's main loop: the inverse bar over the input rows, entries, help and exit.
#pragma once

#include <cstdint>

// Draws the sheet box with `rowCount` rows below the frame on screen row `topRow`, loads the
// default fuel oil, draws the title bar and runs until the user confirms the exit; returns
// with the screen cleared. An entry starts only for rows whose form number x 100 + row lies
// in 1201..1225.
void RunSheet(std::uint8_t topRow, std::uint8_t rowCount, std::uint8_t formNumber);
