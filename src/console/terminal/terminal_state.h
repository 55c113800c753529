// The terminal backend's state, all of it in one place. The backend's files share it: a
// signal handler, which takes no argument, finds it here too.
#pragma once

#include <termios.h>

#include <csignal>
#include <string>

#include "console/terminal/terminal.h"
#include "console/terminal/terminal_capabilities.h"
#include "console/terminal/terminal_input.h"
#include "console/terminal/terminal_renderer.h"

struct TerminalState {
    TerminalCapabilities caps;
    bool monochrome = false;
    termios savedModes{};
    bool active = false;          // the terminal is ours: raw modes, alternate screen
    std::string restoreSequence;  // prepared up front: signal handlers only write it
    std::string takeOverSequence;
    int rows = 0;  // the terminal's size as last measured
    int columns = 0;
    TerminalOutputCounters counters;
    TerminalRenderer renderer;
    TerminalInput input;
    // Noted by the signal handlers and acted on by the main loop, which a byte written to the
    // pipe wakes.
    volatile sig_atomic_t stopRequested = 0;
    volatile sig_atomic_t continued = 0;
    int signalPipe[2] = {-1, -1};
};
extern TerminalState g_terminal;

// Gives the terminal back as it was found, if it is still ours; safe in a signal handler.
// `when` is TCSAFLUSH at the end (keys typed to the program do not reach the shell) and
// TCSADRAIN at a stop (they wait for the program's return).
void RestoreTerminal(int when = TCSAFLUSH);
