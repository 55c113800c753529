// The terminal backend: shows the text memory on a terminal through terminfo and turns the
// terminal's key bytes into PC keys.
//
// Output is drawn from a copy of what the terminal shows: a flush sends only the cells that
// differ, in one write. Between flushes the backend remembers the terminal's pen (colours and
// renditions) and where its cursor stands, so a small change costs only its own bytes. The program
// busy-polls the keyboard; from the second empty poll in a row the backend flushes and sleeps in
// poll() until a key, a resize or a signal arrives.
//
// Signals that need more than a write are only noted by their handlers and acted on at the
// next flush, key fetch or pause: a stop (SIGTSTP, Ctrl+Z) gives the terminal back whole and
// takes it again on continuing; ending signals restore it and die by the same signal.
#include "console/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "console/backend.h"
#include "console/console.h"
#include "console/cp437.h"
#include "console/key_decoder.h"
#include "console/terminfo.h"

namespace {

// How long an Esc waits for the rest of a key sequence.
constexpr int kEscapeWaitMs = 25;

struct Capabilities {
    std::string cup, hpa, vpa, cuf, cub, cud, cuu, cuf1, cub1, cud1, cuu1, cr, home;
    std::string smcup, rmcup, civis, cnorm, sgr0, setaf, setab, bold, blink, rev, smul;
    std::string smacs, rmacs, enacs, clear, ss, se;
    std::array<char, 128> acs{};  // VT100 line-drawing letter -> the terminal's character
    int colours = 0;
    bool autoMarginGlitch = false;  // writing the last cell scrolls
};

Capabilities g_caps;
bool g_utf8 = false;
bool g_monochrome = false;

termios g_savedTermios{};
bool g_active = false;
std::string g_restoreSequence;  // prepared up front: signal handlers only write it
std::string g_takeOverSequence;
int g_signalPipe[2] = {-1, -1};
volatile sig_atomic_t g_stopRequested = 0;
volatile sig_atomic_t g_continued = 0;

// The terminal's size and what it shows.
int g_rows = 0;
int g_columns = 0;
int g_top = 0;  // the screen's top-left cell on the terminal, 0-based
int g_left = 0;
bool g_tooSmall = false;
std::array<std::uint8_t, kTextMemoryBytes> g_shown{};
bool g_repaintAll = true;
int g_shownCursorVisible = -1;  // unknown
int g_shownCursorShape = -1;

std::array<std::string, 256> g_glyph;
std::array<bool, 256> g_glyphIsAcs{};

std::string g_out;
std::string g_input;  // key bytes read but not decoded yet
TerminalOutputCounters g_counters;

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
    ++g_counters.writes;
    g_counters.bytes += text.size();
}

// PC colour numbers run blue-green-red; ANSI's run red-green-blue.
constexpr int kAnsiOf[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// How the terminal shows one PC attribute: colour numbers (-1: none) and renditions.
struct Rendition {
    int foreground = -1;  // -1 as the pen: the terminal's default
    int background = -1;
    bool bold = false, blink = false, reverse = false, underline = false;
    bool operator==(const Rendition&) const = default;
};
std::array<Rendition, 256> g_rendition;

// The terminal's pen and cursor between flushes. Unknown at the start and after a resize;
// the repaint that follows sets both again (sgr0, then clear, which homes the cursor).
bool g_penKnown = false;
Rendition g_pen;
int g_atRow = -1;  // the terminal's cursor, 0-based; -1: unknown
int g_atColumn = -1;

Rendition RenditionOf(std::uint8_t attribute) {
    const int foreground = attribute & 0x0F;
    const int background = (attribute >> 4) & 7;
    Rendition r;
    if (g_monochrome) {
        // As a monochrome adapter shows them: a background means inverse, bright means bold,
        // blue on black means underlined.
        r.reverse = background != 0;
        r.bold = (foreground & 8) != 0;
        r.underline = (foreground & 7) == 1 && background == 0;
    } else {
        r.foreground = kAnsiOf[foreground & 7];
        if (foreground & 8) {
            if (g_caps.colours >= 16) {
                r.foreground += 8;
            } else {
                r.bold = true;
            }
        }
        r.background = kAnsiOf[background];
    }
    r.blink = (attribute & 0x80) != 0;
    return r;
}

// Joins neighbouring SGR sequences ("CSI params m") from `from` on into one, as ECMA-48
// allows: "\E[34m\E[47m" becomes "\E[34;47m". An empty parameter list stands for 0.
void JoinSgr(std::string& out, std::size_t from) {
    std::string joined;
    bool open = false;                        // joined ends in an SGR that can take more
    std::size_t emptyAt = std::string::npos;  // where that SGR's missing 0 would go
    std::size_t i = from;
    while (i < out.size()) {
        if (out.compare(i, 2, "\x1b[") == 0) {
            const std::size_t end = out.find_first_not_of("0123456789;", i + 2);
            if (end != std::string::npos && out[end] == 'm') {
                if (open) {
                    if (emptyAt != std::string::npos) joined.insert(emptyAt, 1, '0');
                    emptyAt = std::string::npos;
                    joined.back() = ';';
                    if (end == i + 2) joined += '0';
                } else {
                    joined += "\x1b[";
                    emptyAt = end == i + 2 ? joined.size() : std::string::npos;
                }
                joined.append(out, i + 2, end - i - 2);
                joined += 'm';
                open = true;
                i = end + 1;
                continue;
            }
        }
        joined += out[i++];
        open = false;
    }
    out.replace(from, std::string::npos, joined);
}

// Sets the pen for attribute `to` the shortest way: renditions can only be switched off all
// together, colours one by one; nothing at all when the terminal's pen already matches.
void AppendAttributeChange(std::string& out, std::uint8_t to) {
    const Rendition& next = g_rendition[to];
    if (g_penKnown && g_pen == next) return;
    const std::size_t from = out.size();
    Rendition now = g_pen;
    if (!g_penKnown || (now.bold && !next.bold) || (now.blink && !next.blink) ||
        (now.reverse && !next.reverse) || (now.underline && !next.underline)) {
        out += g_caps.sgr0;
        now = Rendition{};
    }
    if (next.bold && !now.bold) out += g_caps.bold;
    if (next.blink && !now.blink) out += g_caps.blink;
    if (next.reverse && !now.reverse) out += g_caps.rev;
    if (next.underline && !now.underline) out += g_caps.smul;
    if (next.foreground >= 0 && next.foreground != now.foreground) {
        out += terminfo::Param(g_caps.setaf, next.foreground);
    }
    if (next.background >= 0 && next.background != now.background) {
        out += terminfo::Param(g_caps.setab, next.background);
    }
    JoinSgr(out, from);
    g_pen = next;
    g_penKnown = true;
}

void PrepareTables() {
    for (int code = 0; code < 256; ++code) {
        const auto c = static_cast<std::uint8_t>(code);
        g_glyph[code].clear();
        g_glyphIsAcs[code] = false;
        if (g_utf8) {
            AppendUtf8(g_glyph[code], Cp437ToUnicode(c));
        } else {
            const char line = Cp437LineDrawing(c);
            if (line != 0 && !g_caps.smacs.empty() && g_caps.acs[line] != 0) {
                g_glyph[code] = std::string(1, g_caps.acs[line]);
                g_glyphIsAcs[code] = true;
            } else {
                g_glyph[code] = std::string(1, Cp437Ascii(c));
            }
        }
        g_rendition[code] = RenditionOf(c);
    }
}

// --- cursor motion ------------------------------------------------------------------------

using Steps = std::optional<std::string>;  // nullopt: the terminal has no such way

void ConsiderMotion(Steps& best, std::string candidate) {
    if (!candidate.empty() && (!best || candidate.size() < best->size())) {
        best = std::move(candidate);
    }
}

// `step` written `count` times, when that stays short.
std::string Repeated(const std::string& step, int count) {
    std::string out;
    if (step.empty() || step.size() * static_cast<std::size_t>(count) > 8) return out;
    for (int i = 0; i < count; ++i) out += step;
    return out;
}

// Along the cursor's row, from column `from` to `to`.
Steps ColumnMotion(int from, int to) {
    if (from == to) return std::string();
    Steps best;
    ConsiderMotion(best, terminfo::Param(g_caps.hpa, to));
    if (to > from) {
        ConsiderMotion(best, terminfo::Param(g_caps.cuf, to - from));
        ConsiderMotion(best, Repeated(g_caps.cuf1, to - from));
    } else {
        ConsiderMotion(best, terminfo::Param(g_caps.cub, from - to));
        ConsiderMotion(best, Repeated(g_caps.cub1, from - to));
        if (!g_caps.cr.empty()) {
            const Steps rest = ColumnMotion(0, to);
            if (rest) ConsiderMotion(best, g_caps.cr + *rest);
        }
    }
    return best;
}

// Up or down the cursor's column, from row `from` to `to`; both lie on the terminal, so a
// line feed never scrolls.
Steps RowMotion(int from, int to) {
    if (from == to) return std::string();
    Steps best;
    ConsiderMotion(best, terminfo::Param(g_caps.vpa, to));
    if (to > from) {
        ConsiderMotion(best, terminfo::Param(g_caps.cud, to - from));
        ConsiderMotion(best, Repeated(g_caps.cud1, to - from));
    } else {
        ConsiderMotion(best, terminfo::Param(g_caps.cuu, from - to));
        ConsiderMotion(best, Repeated(g_caps.cuu1, from - to));
    }
    return best;
}

// The shortest bytes that take the cursor to (row, column) from where it stands.
std::string MotionTo(int row, int column) {
    if (row == g_atRow && column == g_atColumn) return {};
    std::string best = terminfo::Param(g_caps.cup, row, column);
    if (row == 0 && column == 0 && !g_caps.home.empty() && g_caps.home.size() < best.size()) {
        best = g_caps.home;
    }
    if (g_atRow >= 0 && g_atColumn >= 0) {
        const Steps vertical = RowMotion(g_atRow, row);
        const Steps horizontal = ColumnMotion(g_atColumn, column);
        if (vertical && horizontal && vertical->size() + horizontal->size() < best.size()) {
            best = *vertical + *horizontal;
        }
    }
    return best;
}

void MoveTo(int row, int column) {
    g_out += MotionTo(row, column);
    g_atRow = row;
    g_atColumn = column;
}

// clear homes the cursor.
void AfterClear() {
    g_atRow = g_caps.clear.empty() ? -1 : 0;
    g_atColumn = 0;
}

// One line each, cut at the terminal's width: a line that reached the right edge could wrap
// over the next one.
void ShowTooSmallNotice() {
    static constexpr std::string_view kNotice[] = {
        "TARVO needs a terminal of at least 80 x 25 characters.",
        "Ctrl+C quits.",
    };
    g_out += g_caps.sgr0;
    g_out += g_caps.clear;
    g_penKnown = true;
    g_pen = Rendition{};
    AfterClear();
    for (int row = 0; row < static_cast<int>(std::size(kNotice)) && row < g_rows; ++row) {
        int width = g_columns;
        if (row == g_rows - 1 && g_caps.autoMarginGlitch) --width;  // the last cell scrolls
        MoveTo(row, 0);
        g_out += kNotice[row].substr(0, static_cast<std::size_t>(std::max(width, 0)));
        g_atRow = -1;  // the cursor may wait at the right edge
    }
}

void UpdateSize() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) {
        size.ws_row = kScreenRows;
        size.ws_col = kScreenColumns;
    }
    if (size.ws_row == g_rows && size.ws_col == g_columns) return;
    g_rows = size.ws_row;
    g_columns = size.ws_col;
    g_tooSmall = g_rows < kScreenRows || g_columns < kScreenColumns;
    g_top = g_tooSmall ? 0 : (g_rows - kScreenRows) / 2;
    g_left = g_tooSmall ? 0 : (g_columns - kScreenColumns) / 2;
    g_repaintAll = true;
    g_shownCursorVisible = -1;
    // A terminal may move its cursor when it resizes.
    g_penKnown = false;
    g_atRow = -1;
    g_out.clear();
    if (g_tooSmall) {
        ShowTooSmallNotice();
        g_out += g_caps.civis;
        Send(g_out);
        g_out.clear();
    }
}

void Suspend();
void ContinueAfterOutsideStop();

// Resizes, stops and continuations arrive through the signal pipe.
void DrainSignalPipe() {
    char buffer[64];
    bool any = false;
    while (read(g_signalPipe[0], buffer, sizeof buffer) > 0) any = true;
    if (g_stopRequested) {
        Suspend();
    } else if (g_continued) {
        ContinueAfterOutsideStop();
    } else if (any) {
        // Even at the same size again: the terminal may have changed the screen meanwhile.
        g_rows = 0;
        UpdateSize();
    }
}

// A short run of unchanged cells on the cursor's row may cost less to write again than a
// cursor move over it, when it needs no change of pen or character set. Gives the cells'
// glyphs, or nothing when they cannot be written as they are.
std::string GapText(int row, int fromColumn, int toColumn, bool inAcs) {
    std::string text;
    const int gap = toColumn - fromColumn;
    if (gap <= 0 || gap > 8 || fromColumn < 0 || !g_penKnown) return text;
    const std::uint8_t* memory = TextMemory();
    for (int column = fromColumn; column < toColumn; ++column) {
        const int offset = (row * kScreenColumns + column) * 2;
        if (!(g_rendition[memory[offset + 1]] == g_pen) || g_glyphIsAcs[memory[offset]] != inAcs) {
            return {};
        }
        text += g_glyph[memory[offset]];
    }
    return text;
}

void Flush() {
    DrainSignalPipe();
    if (g_tooSmall) return;
    g_out.clear();
    const std::uint8_t* memory = TextMemory();
    if (g_repaintAll) {
        g_out += g_caps.sgr0;
        g_out += g_caps.clear;
        g_penKnown = true;
        g_pen = Rendition{};
        AfterClear();
    }
    bool inAcs = false;
    for (int row = 0; row < kScreenRows; ++row) {
        for (int column = 0; column < kScreenColumns; ++column) {
            const int offset = (row * kScreenColumns + column) * 2;
            const std::uint8_t character = memory[offset];
            const std::uint8_t attr = memory[offset + 1];
            if (!g_repaintAll && g_shown[offset] == character && g_shown[offset + 1] == attr) {
                continue;
            }
            g_shown[offset] = character;
            g_shown[offset + 1] = attr;
            const int termRow = g_top + row;
            const int termColumn = g_left + column;
            const bool lastCell = termRow == g_rows - 1 && termColumn == g_columns - 1;
            if (lastCell && g_caps.autoMarginGlitch) continue;
            if (termRow != g_atRow || termColumn != g_atColumn) {
                const std::string motion = MotionTo(termRow, termColumn);
                const std::string gap =
                    termRow == g_atRow ? GapText(row, g_atColumn - g_left, column, inAcs) : "";
                g_out += !gap.empty() && gap.size() < motion.size() ? gap : motion;
                g_atRow = termRow;
                g_atColumn = termColumn;
            }
            if (!g_penKnown || !(g_pen == g_rendition[attr])) {
                if (inAcs) g_out += g_caps.rmacs;  // sgr0 may end it anyway
                inAcs = false;
                AppendAttributeChange(g_out, attr);
            }
            if (g_glyphIsAcs[character] != inAcs) {
                g_out += g_glyphIsAcs[character] ? g_caps.smacs : g_caps.rmacs;
                inAcs = g_glyphIsAcs[character];
            }
            g_out += g_glyph[character];
            ++g_atColumn;
            if (g_atColumn >= g_columns) g_atRow = -1;  // the terminal may be waiting to wrap
        }
    }
    if (inAcs) g_out += g_caps.rmacs;
    g_repaintAll = false;

    // The cursor: hidden by bit 5 of the start line, otherwise a block or an underline.
    const ConsoleState& state = CurrentConsoleState();
    const bool visible = (state.cursorStartLine & 0x20) == 0;
    if (visible) {
        const int shape = state.cursorEndLine - state.cursorStartLine >= 3 ? 1 : 3;
        MoveTo(g_top + state.cursorY - 1, g_left + state.cursorX - 1);
        if (g_shownCursorVisible != 1) {
            // cnorm may set the blinking or the shape back to the terminal's own
            g_out += g_caps.cnorm;
            g_shownCursorShape = -1;
        }
        if (shape != g_shownCursorShape && !g_caps.ss.empty()) {
            g_out += terminfo::Param(g_caps.ss, shape);
        }
        g_shownCursorShape = shape;
        g_shownCursorVisible = 1;
    } else if (g_shownCursorVisible != 0) {
        g_out += g_caps.civis;
        g_shownCursorVisible = 0;
    }
    Send(g_out);
}

// --- restoring ----------------------------------------------------------------------------

// `when` is TCSAFLUSH at the end (keys typed to the program do not reach the shell) and
// TCSADRAIN at a stop (they wait for the program's return).
void Restore(int when = TCSAFLUSH) {
    if (!g_active) return;
    g_active = false;
    WriteAll(g_restoreSequence.data(), g_restoreSequence.size());
    tcsetattr(STDIN_FILENO, when, &g_savedTermios);
}

// The terminal is given back, then the process dies by the signal itself, so that its parent
// sees why it ended.
void OnEndingSignal(int signal) {
    Restore();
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
    [[maybe_unused]] const ssize_t n = write(g_signalPipe[1], &byte, 1);
    errno = saved;
}

void OnResize(int) {
    WakeMainLoop();
}

void OnStop(int) {
    g_stopRequested = 1;
    WakeMainLoop();
}

void OnContinue(int) {
    g_continued = 1;
    WakeMainLoop();
}

void OnExit() {
    Restore();
}

void Catch(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(signal, &action, nullptr);
}

// A job started or continued in the background stops, as a shell expects of it, until it is
// brought to the foreground; only then may it take the terminal. When the stop is refused
// (the job's group has no shell to continue it), the program goes on and meets the errors.
void WaitForForeground() {
    for (;;) {
        const pid_t foreground = tcgetpgrp(STDIN_FILENO);
        if (foreground == -1 || foreground == getpgrp()) return;
        g_continued = 0;
        kill(0, SIGTTIN);
        if (!g_continued) return;
        g_continued = 0;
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
    tcgetattr(STDIN_FILENO, &g_savedTermios);  // after a stop, stty may have run meanwhile
    const termios raw = RawModes(g_savedTermios);
    tcsetattr(STDIN_FILENO, when, &raw);
    g_active = true;
    Send(g_takeOverSequence);
    g_shownCursorVisible = 0;
    g_shownCursorShape = -1;
    g_rows = 0;  // measured again
    UpdateSize();
}

// Stopped by a signal that cannot be caught (SIGSTOP), the terminal is still ours but a shell
// may have changed its modes and screen meanwhile: both are set again. Entering the
// alternate screen twice would make some terminals forget the cursor's state from before.
void ContinueAfterOutsideStop() {
    g_continued = 0;
    WaitForForeground();
    const termios raw = RawModes(g_savedTermios);
    tcsetattr(STDIN_FILENO, TCSADRAIN, &raw);
    Send(g_caps.civis);
    g_shownCursorVisible = 0;
    g_rows = 0;  // measured again, and everything painted again
    UpdateSize();
}

// Keys typed before a stop are kept for after it.
void KeepTypedKeys() {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    char buffer[256];
    while (poll(&input, 1, 0) > 0 && (input.revents & POLLIN)) {
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) return;
        g_input.append(buffer, static_cast<std::size_t>(n));
    }
}

// Gives the terminal back as it was found and stops the job, as Ctrl+Z does to a program in
// cooked mode; continues here.
void Suspend() {
    g_stopRequested = 0;
    KeepTypedKeys();
    Restore(TCSADRAIN);
    Catch(SIGTSTP, SIG_DFL);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    kill(0, SIGTSTP);
    Catch(SIGTSTP, OnStop);
    g_continued = 0;
    TakeTerminal(TCSADRAIN);
}

// --- input --------------------------------------------------------------------------------

[[noreturn]] void EndOfInput() {
    Restore();
    std::exit(129);
}

// Reads what the terminal has sent, waiting at most `timeoutMs` (-1: as long as it takes)
// for something to happen. Returns true when key bytes arrived.
bool ReadInput(int timeoutMs) {
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {g_signalPipe[0], POLLIN, 0}};
    const int ready = poll(fds, 2, timeoutMs);
    if (ready <= 0) return false;
    if (fds[1].revents) DrainSignalPipe();
    if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
        if (!(fds[0].revents & POLLIN)) EndOfInput();
    }
    if (!(fds[0].revents & POLLIN)) return false;
    char buffer[256];
    const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) EndOfInput();
    if (n <= 0) return false;
    g_input.append(buffer, static_cast<std::size_t>(n));
    return true;
}

void DecodeInput() {
    while (!g_input.empty()) {
        DecodeStep step = DecodeKey(g_input, false);
        if (step.consumed == 0) {
            // Part of a sequence: give the rest a moment to arrive.
            if (ReadInput(kEscapeWaitMs)) continue;
            step = DecodeKey(g_input, true);
        }
        g_input.erase(0, step.consumed);
        if (!step.hasKey) continue;
        switch (step.key.kind) {
            case DecodedKey::Kind::Suspend:
                Suspend();
                break;
            case DecodedKey::Kind::Character:
                QueueKey(step.key.code, step.key.modifiers);
                break;
            case DecodedKey::Kind::Extended:
                QueueExtendedKey(step.key.code, step.key.modifiers);
                break;
            case DecodedKey::Kind::CtrlBreak:
                QueueCtrlBreak();
                break;
        }
    }
}

// While the screen does not fit, typed keys wait undecoded for the resize; only Ctrl+C and
// Ctrl+Z act at once.
void ActOnUrgentKeys() {
    std::size_t at = 0;
    while (at < g_input.size()) {
        const DecodeStep step = DecodeKey(std::string_view(g_input).substr(at), false);
        if (step.consumed == 0) return;
        if (step.hasKey && step.key.kind == DecodedKey::Kind::CtrlBreak) {
            g_input.clear();
            QueueCtrlBreak();
            return;
        }
        if (step.hasKey && step.key.kind == DecodedKey::Kind::Suspend) {
            g_input.erase(at, step.consumed);
            Suspend();
            continue;
        }
        at += step.consumed;
    }
}

void TerminalFetchKeys(int idleStreak, bool mustWait) {
    DrainSignalPipe();
    if (g_tooSmall) {
        Flush();
        if (ReadInput(-1)) ActOnUrgentKeys();
        if (!g_tooSmall) Flush();
        return;
    }
    // Keys may wait from before a stop or while the screen did not fit.
    if (ReadInput(0) || !g_input.empty()) {
        DecodeInput();
        return;
    }
    if (idleStreak >= 2 || mustWait) {
        Flush();
        if (ReadInput(-1)) DecodeInput();
        if (!g_tooSmall) Flush();  // a resize repaints at once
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
    Restore();
    if (status == 255) {
        const char breakText[] = "^C\n";
        WriteAll(breakText, sizeof breakText - 1);
    }
    std::exit(status);
}

// --- set-up -------------------------------------------------------------------------------

void LoadCapabilities() {
    Capabilities& c = g_caps;
    c.cup = terminfo::String("cup");
    c.hpa = terminfo::String("hpa");
    c.vpa = terminfo::String("vpa");
    c.cuf = terminfo::String("cuf");
    c.cub = terminfo::String("cub");
    c.cud = terminfo::String("cud");
    c.cuu = terminfo::String("cuu");
    c.cuf1 = terminfo::String("cuf1");
    c.cub1 = terminfo::String("cub1");
    c.cud1 = terminfo::String("cud1");
    c.cuu1 = terminfo::String("cuu1");
    c.cr = terminfo::String("cr");
    c.home = terminfo::String("home");
    c.smcup = terminfo::String("smcup");
    c.rmcup = terminfo::String("rmcup");
    c.civis = terminfo::String("civis");
    c.cnorm = terminfo::String("cnorm");
    c.sgr0 = terminfo::String("sgr0");
    c.setaf = terminfo::String("setaf");
    c.setab = terminfo::String("setab");
    c.bold = terminfo::String("bold");
    c.blink = terminfo::String("blink");
    c.rev = terminfo::String("rev");
    c.smul = terminfo::String("smul");
    c.smacs = terminfo::String("smacs");
    c.rmacs = terminfo::String("rmacs");
    c.enacs = terminfo::String("enacs");
    c.clear = terminfo::String("clear");
    c.ss = terminfo::String("Ss");
    c.se = terminfo::String("Se");
    c.colours = terminfo::Number("colors");
    c.autoMarginGlitch = terminfo::Flag("am") && !terminfo::Flag("xenl");
    const std::string acsc = terminfo::String("acsc");
    for (std::size_t i = 0; i + 1 < acsc.size(); i += 2) {
        const auto from = static_cast<unsigned char>(acsc[i]);
        if (from < 128) c.acs[from] = acsc[i + 1];
    }
    if (c.setaf.empty() || c.setab.empty()) c.colours = 0;
}

void Start() {
    LoadCapabilities();
    const char* noColour = std::getenv("NO_COLOR");
    g_monochrome = g_caps.colours < 8 || (noColour != nullptr && noColour[0] != '\0');
    std::setlocale(LC_ALL, "");
    g_utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    PrepareTables();

    g_restoreSequence = g_caps.sgr0 + g_caps.se + g_caps.cnorm;
    if (g_caps.rmcup.empty()) {
        g_restoreSequence += g_caps.clear;
    } else {
        g_restoreSequence += g_caps.rmcup;
    }
    g_takeOverSequence = g_caps.smcup + g_caps.enacs + g_caps.civis;

    if (pipe(g_signalPipe) == 0) {
        for (int fd : g_signalPipe) {
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
            fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
    }
    std::atexit(OnExit);
    Catch(SIGWINCH, OnResize);
    Catch(SIGTSTP, OnStop);
    Catch(SIGCONT, OnContinue);
    for (int s : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) Catch(s, OnEndingSignal);
    for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) Catch(s, OnEndingSignal);
    Catch(SIGPIPE, SIG_IGN);

    ResetConsole(g_monochrome ? 0x0030 : 0x0020, g_monochrome ? 12 : 6, g_monochrome ? 13 : 7);
    InstallConsoleBackend({TerminalPause, TerminalFetchKeys, TerminalEnd});
    g_out.reserve(64 * 1024);
    TakeTerminal(TCSAFLUSH);
}

}  // namespace

int RunOnTerminal(int (*program)()) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fputs("tarvo: standard input and output must be a terminal\n", stderr);
        return 2;
    }
    const char* name = std::getenv("TERM");
    if (name == nullptr || name[0] == '\0' || !terminfo::Load(name)) {
        std::fprintf(stderr, "tarvo: terminal type \"%s\" is not known to terminfo\n",
                     name == nullptr ? "" : name);
        return 2;
    }
    if (terminfo::String("cup").empty()) {
        std::fprintf(stderr, "tarvo: terminal type \"%s\" cannot place the cursor\n", name);
        return 2;
    }
    Start();
    int status = 0;
    try {
        status = program();
    } catch (...) {
        Restore();
        throw;
    }
    Restore();
    return status;
}

TerminalOutputCounters TerminalOutput() {
    return g_counters;
}
