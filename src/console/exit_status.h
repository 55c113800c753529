// The statuses the program ends with, for every way out.
#pragma once

namespace exit_status {

constexpr int kFinished = 0;      // left through the exit question and the farewell, or the
                                  // help or version printed
constexpr int kCannotWrite = 1;   // the help or version could not be written
constexpr int kBadStart = 2;      // a wrong argument, or no terminal it can run on
constexpr int kInputEnded = 129;  // the keyboard is gone: end of input, or the terminal hung up
constexpr int kBreak = 255;       // Ctrl-Break (Ctrl+C on a terminal)

// Ended by a signal that the program restores the terminal for first, as a shell reports it.
constexpr int BySignal(int signal) {
    return 128 + signal;
}

}  // namespace exit_status
