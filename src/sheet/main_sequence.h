// The program's main sequence: start-up, the sheet, and the farewell screen.
#pragma once

// Runs TARVO on the console that the backend has set up and returns the exit status (0 after
// the farewell screen). Ctrl-Break ends the program inside the console instead.
int RunTarvo();

// The farewell screen with its sweep over the payee's name, until a key is pressed; the key
// is consumed and the screen cleared in the colours the program started with.
void ShowFarewell();
