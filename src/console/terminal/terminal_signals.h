// The terminal backend's signals. A handler does only what is safe there: a resize, a stop
// (SIGTSTP) or a continue is noted in the backend's state and wakes the main loop through the
// signal pipe; an ending signal gives the terminal back and then ends the process by the same
// signal, so that its parent sees why it ended.
#pragma once

// Opens the signal pipe, installs the handlers, and gives the terminal back at exit too.
void CatchTerminalSignals();

// Stops the job, as Ctrl+Z does to a program in cooked mode; returns when it is continued.
void StopJob();

// Empties the signal pipe; whether a signal had written to it.
bool DrainSignalPipe();
