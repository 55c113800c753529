// A small shell with job control, as the user's shell runs a program: the program in a process
// group of its own, so that a stop (Ctrl+Z, SIGTSTP) takes effect instead of being discarded
// as it is for a process group without a shell.
#pragma once

#include <signal.h>

// The signal that asks the shell to bring its job to the foreground and continue it.
inline constexpr int kJobToForegroundSignal = SIGUSR1;

// Turns a fresh process that leads its session on `terminal` into the shell, and forks the
// job. Returns in the job, which goes on to run the program: in a process group of its own,
// in the foreground unless `inBackground`. The shell never returns: it writes the job's
// process id to `pidPipe`, hands the job the terminal on kJobToForegroundSignal, and ends as
// the job ended (with its exit status, or by its signal).
void BecomeJobShell(int terminal, bool inBackground, int pidPipe);
