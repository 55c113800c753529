// The terminal backend's life: it checks and takes the terminal over at the start, gives it
// back at every way out, follows resizes, stops and continues with the job, and plugs the
// renderer and the key input into the console.
//
// The program busy-polls the keyboard; from the second empty poll in a row the backend
// flushes a frame and sleeps in poll() until a key, a resize or a signal arrives. Signals that
// need more than a write are only noted by their handlers and acted on at the next flush, key
// fetch or pause: a stop (SIGTSTP, Ctrl+Z) gives the terminal back whole and takes it again on
// continuing; ending signals restore it and die by the same signal.
#include "console/terminal/terminal.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "console/backend.h"
#include "console/console.h"
#include "console/exit_status.h"
#include "console/key_decoder.h"
#include "console/terminal/terminal_capabilities.h"
#include "console/terminal/terminal_input.h"
#include "console/terminal/terminal_locale.h"
#include "console/terminal/terminal_renderer.h"
#include "console/terminal/terminal_signals.h"
#include "console/terminal/terminal_state.h"
#include "console/terminal/terminfo.h"

TerminalState g_terminal;

namespace {

using C = Capability;

static_assert(static_cast<std::size_t>(C::KeyF12) - static_cast<std::size_t>(C::KeyUp) + 1 ==
                  kPcKeyCount,
              "the terminal's key capabilities follow PcKey");

// --- output -------------------------------------------------------------------------------

void WriteAll(const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = write(STDOUT_FILENO, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN) {
                pollfd p{STDOUT_FILENO, POLLOUT, 0};
                poll(&p, 1, 100);
                continue;
            }
            return;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

void Send(const std::string& text) {
    if (text.empty()) return;
    WriteAll(text.data(), text.size());
    ++g_terminal.counters.writes;
    g_terminal.counters.bytes += text.size();
}

// --- size ---------------------------------------------------------------------------------

// The screen cannot be shown: the notice shows instead, and keys wait.
bool TooSmall() {
    return g_terminal.renderer.TooSmall(TextMemory(), CurrentConsoleState());
}

// `force`: even at the same size, the terminal may have changed its screen meanwhile.
void UpdateSize(bool force) {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) {
        size.ws_row = kScreenRows;
        size.ws_col = kScreenColumns;
    }
    if (!force && size.ws_row == g_terminal.rows && size.ws_col == g_terminal.columns) return;
    g_terminal.rows = size.ws_row;
    g_terminal.columns = size.ws_col;
    g_terminal.renderer.SetSize(size.ws_row, size.ws_col);
    if (TooSmall()) Send(g_terminal.renderer.Frame(TextMemory(), CurrentConsoleState()));
}

}  // namespace

// --- giving the terminal back -------------------------------------------------------------

void RestoreTerminal(int when) {
    if (!g_terminal.active) return;
    g_terminal.active = false;
    WriteAll(g_terminal.restoreSequence.data(), g_terminal.restoreSequence.size());
    tcsetattr(STDIN_FILENO, when, &g_terminal.savedModes);
}

namespace {

[[noreturn]] void EndOfInput() {
    RestoreTerminal();
    std::exit(exit_status::kInputEnded);
}

// --- taking the terminal, stops -----------------------------------------------------------

// A job started or continued in the background stops, as a shell expects of it, until it is
// brought to the foreground; only then may it take the terminal. When the stop is refused
// (the job's group has no shell to continue it), the program goes on and meets the errors.
void WaitForForeground() {
    for (;;) {
        const pid_t foreground = tcgetpgrp(STDIN_FILENO);
        if (foreground == -1 || foreground == getpgrp()) return;
        g_terminal.continued = 0;
        kill(0, SIGTTIN);
        if (!g_terminal.continued) return;
        g_terminal.continued = 0;
    }
}

termios RawModes(const termios& cooked) {
    termios raw = cooked;
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                          ICRNL | IXON | IXOFF);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    return raw;
}

// Raw keys, the alternate screen, no cursor; everything shown is painted again at the next
// flush. At start-up, where `when` is TCSAFLUSH (keys typed before are not meant for the
// sheet), and on continuing after a stop (TCSADRAIN).
void TakeTerminal(int when) {
    WaitForForeground();
    tcgetattr(STDIN_FILENO, &g_terminal.savedModes);  // after a stop, stty may have run meanwhile
    const termios raw = RawModes(g_terminal.savedModes);
    tcsetattr(STDIN_FILENO, when, &raw);
    g_terminal.active = true;
    Send(g_terminal.takeOverSequence);
    g_terminal.renderer.CursorHidden();
    UpdateSize(true);
}

// Stopped by a signal that cannot be caught (SIGSTOP), the terminal is still ours but a shell
// may have changed its modes and screen meanwhile: both are set again. Entering the
// alternate screen twice would make some terminals forget the cursor's state from before.
void ContinueAfterOutsideStop() {
    g_terminal.continued = 0;
    WaitForForeground();
    const termios raw = RawModes(g_terminal.savedModes);
    tcsetattr(STDIN_FILENO, TCSADRAIN, &raw);
    Send(g_terminal.caps[C::HideCursor]);
    g_terminal.renderer.CursorHidden();
    UpdateSize(true);
}

// Gives the terminal back as it was found and stops the job, as Ctrl+Z does to a program in
// cooked mode; continues here. Keys typed before the stop are kept for after it.
void Suspend() {
    g_terminal.stopRequested = 0;
    KeepTypedKeys(g_terminal.input);
    RestoreTerminal(TCSADRAIN);
    StopJob();
    g_terminal.continued = 0;
    TakeTerminal(TCSADRAIN);
}

// Resizes, stops and continuations arrive through the signal pipe.
void HandleSignals() {
    const bool any = DrainSignalPipe();
    if (g_terminal.stopRequested) {
        Suspend();
    } else if (g_terminal.continued) {
        ContinueAfterOutsideStop();
    } else if (any) {
        UpdateSize(true);
    }
}

// --- the console's backend ----------------------------------------------------------------

void Flush() {
    HandleSignals();
    Send(g_terminal.renderer.Frame(TextMemory(), CurrentConsoleState()));
}

void Decode() {
    for (;;) {
        switch (DecodeKeys(g_terminal.input)) {
            case Decoding::Done:
                return;
            case Decoding::SuspendAsked:
                Suspend();
                break;
            case Decoding::InputEnded:
                EndOfInput();
        }
    }
}

// Waits for key bytes or a signal; false when none came.
bool WaitForKeys(int timeoutMs) {
    const InputEvents events =
        WaitForKeyBytes(g_terminal.input, timeoutMs, g_terminal.signalPipe[0]);
    if (events.wokenUp) HandleSignals();
    if (events.ended && !events.keyBytes) EndOfInput();
    return events.keyBytes;
}

void TerminalFetchKeys(int idleStreak, bool mustWait) {
    HandleSignals();
    if (TooSmall()) {
        Flush();
        if (WaitForKeys(-1)) {
            for (;;) {
                const Decoding urgent = ActOnUrgentKeys(g_terminal.input);
                if (urgent == Decoding::InputEnded) EndOfInput();
                if (urgent == Decoding::Done) break;
                Suspend();
            }
        }
        if (!TooSmall()) Flush();
        return;
    }
    // Keys may wait from before a stop or while the screen did not fit.
    if (WaitForKeys(0) || KeyBytesPending(g_terminal.input)) {
        Decode();
        return;
    }
    if (idleStreak >= 2 || mustWait) {
        Flush();
        if (WaitForKeys(-1)) Decode();
        if (!TooSmall()) Flush();  // a resize repaints at once
    }
}

void TerminalPause(int milliseconds) {
    Flush();
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += milliseconds / 1000;
    deadline.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000L;
    if (deadline.tv_nsec >= 1000000000L) {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000L;
    }
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
        Flush();  // a resize or a stop
    }
}

void TerminalEnd(int status) {
    RestoreTerminal();
    if (status == exit_status::kBreak) {
        const char breakText[] = "^C\n";
        WriteAll(breakText, sizeof breakText - 1);
    }
    std::exit(status);
}

// --- set-up -------------------------------------------------------------------------------

void Start() {
    TerminalState& s = g_terminal;
    s.caps = LoadCapabilities();
    const char* noColour = std::getenv("NO_COLOR");
    s.monochrome = s.caps.colours < 8 || (noColour != nullptr && noColour[0] != '\0');
    s.renderer.Begin(s.caps, UserLocaleIsUtf8(), s.monochrome);
    std::array<std::string, kPcKeyCount> keys;
    for (std::size_t i = 0; i < kPcKeyCount; ++i) {
        keys[i] = s.caps.strings[static_cast<std::size_t>(C::KeyUp) + i];
    }
    s.input.keys = TerminalKeys(keys);

    s.restoreSequence = s.caps[C::ResetPen] + s.caps.cursorStyleReset + s.caps[C::ShowCursor];
    if (s.caps[C::LeaveAlternateScreen].empty()) {
        s.restoreSequence += s.caps[C::Clear];
    } else {
        s.restoreSequence += s.caps[C::LeaveAlternateScreen];
    }
    s.takeOverSequence =
        s.caps[C::EnterAlternateScreen] + s.caps[C::EnableLineDrawing] + s.caps[C::HideCursor];

    CatchTerminalSignals();

    ResetConsole(s.monochrome ? DisplayAdapter::Monochrome : DisplayAdapter::Colour);
    InstallConsoleBackend({TerminalPause, TerminalFetchKeys, TerminalEnd});
    TakeTerminal(TCSAFLUSH);
}

}  // namespace

int RunOnTerminal(int (*program)()) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fputs("tarvo: standard input and output must be a terminal\n", stderr);
        return exit_status::kBadStart;
    }
    const char* name = std::getenv("TERM");
    if (name == nullptr || name[0] == '\0' || !terminfo::Load(name)) {
        std::fprintf(stderr, "tarvo: terminal type \"%s\" is not known to terminfo\n",
                     name == nullptr ? "" : name);
        return exit_status::kBadStart;
    }
    if (terminfo::String("cup").empty()) {
        std::fprintf(stderr, "tarvo: terminal type \"%s\" cannot place the cursor\n", name);
        return exit_status::kBadStart;
    }
    Start();
    int status = 0;
    try {
        status = program();
    } catch (...) {
        RestoreTerminal();
        throw;
    }
    RestoreTerminal();
    return status;
}

TerminalOutputCounters TerminalOutput() {
    return g_terminal.counters;
}
