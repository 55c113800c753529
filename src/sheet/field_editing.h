// Editing the value of the current sheet row in place, in the value column.
#pragma once

#include <cstdint>

// Edits the current row's value text, starting from the key in LastKey: a key that can begin
// a number starts a new text with that character, any other key (Enter) opens the old text.
// Stores the parsed value, whatever key ended the edit, and leaves that key in LastKey.
// `editedRow` receives the number of the row edited. Checks and recomputes nothing.
void EditCurrentRow(std::uint8_t& editedRow);
