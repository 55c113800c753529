#include "console/terminal/terminal_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "console/terminal/terminal_state.h"

namespace {

void OnEndingSignal(int signal) {
    RestoreTerminal();
    std::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
}

void WakeMainLoop() {
    const int saved = errno;
    const char byte = 'w';
    [[maybe_unused]] const ssize_t n = write(g_terminal.signalPipe[1], &byte, 1);
    errno = saved;
}

void OnResize(int) {
    WakeMainLoop();
}

void OnStop(int) {
    g_terminal.stopRequested = 1;
    WakeMainLoop();
}

void OnContinue(int) {
    g_terminal.continued = 1;
    WakeMainLoop();
}

void OnExit() {
    RestoreTerminal();
}

void Catch(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(signal, &action, nullptr);
}

}  // namespace

void CatchTerminalSignals() {
    if (pipe(g_terminal.signalPipe) == 0) {
        for (int fd : g_terminal.signalPipe) {
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
            fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
    }
    std::atexit(OnExit);
    Catch(SIGWINCH, OnResize);
    Catch(SIGTSTP, OnStop);
    Catch(SIGCONT, OnContinue);
    for (int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) Catch(signal, OnEndingSignal);
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) Catch(signal, OnEndingSignal);
    Catch(SIGPIPE, SIG_IGN);
}

void StopJob() {
    Catch(SIGTSTP, SIG_DFL);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    kill(0, SIGTSTP);
    Catch(SIGTSTP, OnStop);
}

bool DrainSignalPipe() {
    char buffer[64];
    bool any = false;
    while (read(g_terminal.signalPipe[0], buffer, sizeof buffer) > 0) any = true;
    return any;
}
