// Every way out of a program on the terminal console, one table run over both programs built
// on it: the console probe and tarvo. A normal end, Ctrl+C, the ending signals, a closed
// terminal, the end of input, a terminal too small and a resize below 80 x 25 and back must
// each end with their status, the terminal's modes exactly as they were and the emulator with
// a visible cursor in the terminal's own style, normal attributes and the main screen; so
// must a stop (Ctrl+Z, SIGTSTP), and continuing must bring the screen back whole. Bad starts
// must end with a message, status 2 and the terminal untouched.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "pty_terminal.h"

namespace {

using namespace std::chrono_literals;

// A program on the terminal console, and what shows it at work.
struct Program {
    const char* name;
    const char* path;
    const char* upText;    // on the screen once it is up
    const char* f1Shows;   // on the screen after F1
    const char* escShows;  // on the screen after Esc
    // Once Esc has shown, ends the program normally (status 0); `anyKey` answers a question
    // that takes any key.
    void (*endAfterEsc)(PtyTerminal& t, const char* anyKey);
};

const Program kProbe{
    "Probe",         TARVO_PROBE,     "TARVO console probe",
    "key  59 ext 1", "key  27 ext 0", [](PtyTerminal& t, const char*) { t.Send("q"); }};

const Program kTarvo{
    "Tarvo",
    TARVO_PROGRAM,
    "Density at 15",
    "This program is designed",
    "exit TARVO?",
    [](PtyTerminal& t, const char* anyKey) {
        t.Send("y");
        ASSERT_TRUE(t.WaitUntil([&] { return t.Shows("Thank you for using TARVO"); }));
        t.Send(anyKey);
    }};

const Program* const kPrograms[] = {&kProbe, &kTarvo};

const std::string kCtrlC = "\x03";
const std::string kCtrlZ = "\x1a";
const std::string kEsc = "\x1b";
const std::string kF1 = "\x1bOP";

// What must be as before the start once the program has ended.
struct After {
    bool modes = true;   // the keyboard terminal's modes
    bool screen = true;  // the emulator's cursor, pen and main screen
};
constexpr After kEverything{};
constexpr After kModesOnly{true, false};
constexpr After kScreenOnly{false, true};  // the keyboard's terminal is gone
constexpr After kNothing{false, false};    // the terminal is gone

enum class Runs { kBoth, kTarvoOnly, kProbeOnly };

struct WayOut {
    const char* name;
    // From the start to the way out, with the checks on the way; it may wait for the end
    // itself to check what the end left.
    void (*act)(PtyTerminal& t, const Program& program);
    // How the program must end; nullopt: any way but a success.
    std::optional<ProgramEnd> end;
    After after = kEverything;
    Runs runs = Runs::kBoth;
    void (*setUp)(PtyOptions& options) = nullptr;
    const char* term = "xterm-256color";
    int columns = 80;
    int rows = 25;
};

// Every cell with its character, colours and renditions; the cursor's place and visibility.
std::string ScreenDump(const PtyTerminal& t) {
    std::string dump;
    for (int row = 1; row <= t.Rows(); ++row) {
        for (int column = 1; column <= t.Columns(); ++column) {
            const ShownCell cell = t.Cell(column, row);
            dump +=
                std::to_string(cell.glyph) + ',' + std::to_string(cell.foreground.red) + ',' +
                std::to_string(cell.foreground.green) + ',' + std::to_string(cell.foreground.blue) +
                ',' + std::to_string(cell.background.red) + ',' +
                std::to_string(cell.background.green) + ',' + std::to_string(cell.background.blue) +
                ',' + std::to_string(cell.bold) + std::to_string(cell.reverse) +
                std::to_string(cell.blink) + std::to_string(cell.underline) + ' ';
        }
        dump += '\n';
    }
    dump += "cursor " + std::to_string(t.CursorRow()) + ',' + std::to_string(t.CursorColumn()) +
            (t.CursorVisible() ? " shown" : " hidden") +
            (t.AlternateScreen() ? " alternate" : " main");
    return dump;
}

// The parameter of the last cursor style (DECSCUSR, "CSI Ps SP q") in `bytes`; nullopt when
// there is none.
std::optional<std::string> LastCursorStyle(const std::string& bytes) {
    static const std::regex kStyle("\x1b\\[([0-9]*) q");
    std::optional<std::string> last;
    for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), kStyle);
         it != std::sregex_iterator(); ++it) {
        last = (*it)[1].str();
    }
    return last;
}

// The emulator's state once the program has let go: cursor visible, main screen, plain pen.
// Where the terminal takes cursor styles, the last one sent asks for the terminal's own
// (DECSCUSR 0: the user's setting), not a style of the program's choosing; where it does not,
// none was sent.
void ExpectTerminalReset(const PtyTerminal& t) {
    EXPECT_TRUE(t.CursorVisible()) << "the cursor was left hidden";
    if (t.StringCapability("Ss").empty()) {
        EXPECT_EQ(LastCursorStyle(t.Received()), std::nullopt);
    } else {
        EXPECT_EQ(LastCursorStyle(t.Received()), "0") << "the cursor's style was not given back";
    }
    EXPECT_FALSE(t.AlternateScreen()) << "the alternate screen was not left";
    const ShownPen pen = t.Pen();
    EXPECT_FALSE(pen.bold) << "bold left on";
    EXPECT_FALSE(pen.blink) << "blink left on";
    EXPECT_FALSE(pen.reverse) << "reverse left on";
    EXPECT_FALSE(pen.italic) << "italic left on";
    EXPECT_FALSE(pen.strike) << "strike-through left on";
    EXPECT_EQ(pen.underline, 0) << "underline left on";
    EXPECT_TRUE(pen.defaultForeground) << "a foreground colour left set";
    EXPECT_TRUE(pen.defaultBackground) << "a background colour left set";
}

// The program's screen is up, and it has taken the keyboard's terminal.
void Up(PtyTerminal& t, const Program& program) {
    ASSERT_TRUE(t.WaitUntil([&] { return t.Shows(program.upText); }));
    EXPECT_TRUE(t.ModesChanged()) << "the terminal's modes were not set";
}

void ShowAfterEsc(PtyTerminal& t, const Program& program) {
    t.Send(kEsc);
    ASSERT_TRUE(t.WaitUntil([&] { return t.Shows(program.escShows); }));
}

void NormalEnd(PtyTerminal& t, const Program& program) {
    Up(t, program);
    ShowAfterEsc(t, program);
    program.endAfterEsc(t, " ");
}

void CtrlC(PtyTerminal& t, const Program& program) {
    Up(t, program);
    t.Send(kCtrlC);
}

// The terminal echoes the ^C once the program has given it back.
void CtrlCEchoed(PtyTerminal& t, const Program& program) {
    CtrlC(t, program);
    t.WaitForExit();
    EXPECT_EQ(t.Line(1).substr(0, 2), "^C") << t.Line(1);
}

// Killed by the signal itself, so that a shell or a service manager sees why it ended; sent
// with the program busy (tarvo's exit question open).
template <int kSignal>
void EndingSignal(PtyTerminal& t, const Program& program) {
    Up(t, program);
    ShowAfterEsc(t, program);
    t.Signal(kSignal);
}

void CloseTheTerminal(PtyTerminal& t, const Program& program) {
    Up(t, program);
    t.CloseTerminal();
    ASSERT_TRUE(t.WaitForExit().has_value()) << "the program kept running on a closed terminal";
}

// A terminal too small for the screen: the notice, each line cut at the terminal's width,
// names the size that shows the screen and tells how to leave, and Ctrl+C leaves at once even
// though no key reaches the program.
template <int kRowsNeeded>
void TooSmall(PtyTerminal& t, const Program&) {
    const std::string notice[] = {
        "TARVO needs a terminal of at least 80 x " + std::to_string(kRowsNeeded) + " characters.",
        "Ctrl+C quits."};
    std::vector<std::string> expected;
    for (const std::string& line : notice) {
        std::string cut = line.substr(0, static_cast<std::size_t>(t.Columns()));
        expected.push_back(cut.erase(cut.find_last_not_of(' ') + 1));
    }
    ASSERT_TRUE(t.WaitUntil([&] { return t.TrimmedLine(1) == expected[0]; })) << t.TrimmedLine(1);
    EXPECT_EQ(t.TrimmedLine(2), expected[1]);
    for (int row = 3; row <= t.Rows(); ++row) EXPECT_EQ(t.TrimmedLine(row), "") << row;
    t.Send(kCtrlC);
    t.WaitForExit();
    EXPECT_TRUE(t.Shows("^C"));
}

// A stop gives the terminal back exactly as it was before the start; continuing takes it
// again and paints the screen as it was, and the keys work.
template <void (*kStop)(PtyTerminal&)>
void StopAndContinue(PtyTerminal& t, const Program& program) {
    Up(t, program);
    t.ReadFor(300ms);
    const std::string before = ScreenDump(t);
    kStop(t);
    ASSERT_TRUE(t.WaitUntil([&] { return t.Stopped(); })) << "the program did not stop";
    t.ReadFor(100ms);
    EXPECT_TRUE(t.ModesRestored());
    ExpectTerminalReset(t);
    t.Signal(SIGCONT);
    EXPECT_TRUE(t.WaitUntil([&] { return ScreenDump(t) == before; }))
        << "the screen did not come back as it was";
    t.Send(kF1);
    EXPECT_TRUE(t.WaitUntil([&] { return t.Shows(program.f1Shows); }));
    t.Send(kCtrlC);
}

void TypeCtrlZ(PtyTerminal& t) {
    t.Send(kCtrlZ);
}
void SendSigtstp(PtyTerminal& t) {
    t.Signal(SIGTSTP);
}

// A bad start ends before the terminal is touched, with a message on standard error.
void BadStart(PtyTerminal& t, const Program&) {
    t.WaitForExit();
    EXPECT_NE(t.ErrorOutput().find("tarvo: "), std::string::npos) << "no message on stderr";
    EXPECT_EQ(t.BytesReceived(), 0u) << "bytes reached the terminal";
}

const WayOut kWaysOut[] = {
    {"NormalEnd", NormalEnd, Exited(0)},
    {"OwnStatus",
     [](PtyTerminal& t, const Program& program) {
         Up(t, program);
         t.Send("x");
     },
     Exited(3), kEverything, Runs::kProbeOnly},
    {"CtrlC", CtrlCEchoed, Exited(255)},
    // The restore sequence comes from the terminal's description: each kind of terminal must
    // get its own modes and screen back.
    {"CtrlCOnXterm", CtrlC, Exited(255), kEverything, Runs::kBoth, nullptr, "xterm"},
    {"CtrlCOnScreen", CtrlC, Exited(255), kEverything, Runs::kBoth, nullptr, "screen"},
    {"CtrlCOnTmux", CtrlC, Exited(255), kEverything, Runs::kBoth, nullptr, "tmux-256color"},
    {"CtrlCOnLinux", CtrlC, Exited(255), kEverything, Runs::kBoth, nullptr, "linux"},
    {"CtrlCOnVt100", CtrlC, Exited(255), kEverything, Runs::kBoth, nullptr, "vt100"},
    {"CtrlCOnRxvt", CtrlC, Exited(255), kEverything, Runs::kBoth, nullptr, "rxvt"},
    {"CtrlCInTheMiddleOfAnEntry",
     [](PtyTerminal& t, const Program& program) {
         Up(t, program);
         t.Send("7");  // an entry on the density, cursor shown
         t.ReadFor(200ms);
         t.Send(kCtrlC);
     },
     Exited(255), kEverything, Runs::kTarvoOnly},
    {"SIGTERM", EndingSignal<SIGTERM>, KilledBy(SIGTERM)},
    {"SIGHUP", EndingSignal<SIGHUP>, KilledBy(SIGHUP)},
    {"SIGQUIT", EndingSignal<SIGQUIT>, KilledBy(SIGQUIT)},
    {"SIGINT", EndingSignal<SIGINT>, KilledBy(SIGINT)},
    {"SIGSEGV", EndingSignal<SIGSEGV>, KilledBy(SIGSEGV)},
    // A closed terminal can no longer be inspected; the program must notice and end, whether
    // the terminal was its controlling one (a hang-up) or only its input (the end of input).
    {"ClosedControllingTerminal", CloseTheTerminal, std::nullopt, kNothing},
    {"ClosedInputOnlyTerminal", CloseTheTerminal, std::nullopt, kNothing, Runs::kBoth,
     [](PtyOptions& o) { o.controllingTerminal = false; }},
    // Standard input on a terminal of its own, which ends; the screen's terminal stays.
    {"EndOfInput",
     [](PtyTerminal& t, const Program& program) {
         Up(t, program);
         t.CloseInput();
     },
     Exited(129), kScreenOnly, Runs::kBoth, [](PtyOptions& o) { o.separateInput = true; }},
    {"ResizedBelow80x25AndBack",
     [](PtyTerminal& t, const Program& program) {
         Up(t, program);
         t.Resize(60, 20);
         ASSERT_TRUE(t.WaitUntil([&] { return t.Shows("Ctrl+C quits"); }))
             << "the screen stayed on a terminal too small for it";
         EXPECT_FALSE(t.Shows(program.upText));
         t.Resize(80, 25);
         ASSERT_TRUE(t.WaitUntil([&] { return t.Shows(program.upText); }))
             << "the screen did not come back";
         ShowAfterEsc(t, program);
         program.endAfterEsc(t, "x");
     },
     Exited(0)},
    // One row short, tarvo leaves out a row that shows nothing; the probe's frame fills every
    // row, so it has none to leave out.
    {"NormalEndOneRowShort", NormalEnd, Exited(0), kEverything, Runs::kTarvoOnly, nullptr,
     "xterm-256color", 80, 24},
    {"TooSmall80x24", TooSmall<25>, Exited(255), kEverything, Runs::kProbeOnly, nullptr,
     "xterm-256color", 80, 24},
    {"TooSmall80x23", TooSmall<24>, Exited(255), kEverything, Runs::kBoth, nullptr,
     "xterm-256color", 80, 23},
    {"TooSmall79x25", TooSmall<24>, Exited(255), kEverything, Runs::kBoth, nullptr,
     "xterm-256color", 79, 25},
    {"TooSmall40x12", TooSmall<24>, Exited(255), kEverything, Runs::kBoth, nullptr,
     "xterm-256color", 40, 12},
    {"TooSmall10x3", TooSmall<24>, Exited(255), kEverything, Runs::kBoth, nullptr, "xterm-256color",
     10, 3},
    // Keys typed while the terminal is too small wait, and act once it is large enough.
    {"KeysTypedWhileTooSmallActAfterTheResize",
     [](PtyTerminal& t, const Program& program) {
         ASSERT_TRUE(t.WaitUntil([&] { return t.Shows("Ctrl+C quits"); }));
         t.Send(kEsc);
         t.ReadFor(200ms);
         EXPECT_FALSE(t.Shows(program.upText));
         t.Resize(80, 25);
         ASSERT_TRUE(t.WaitUntil([&] { return t.Shows(program.escShows); }));
         program.endAfterEsc(t, " ");
     },
     Exited(0), kEverything, Runs::kBoth, nullptr, "xterm-256color", 80, 23},
    {"EndsWhileTooSmall",
     [](PtyTerminal& t, const Program&) {
         t.ReadFor(300ms);
         t.Signal(SIGTERM);
     },
     KilledBy(SIGTERM), kEverything, Runs::kBoth, nullptr, "xterm-256color", 40, 12},
    // Run as a job of a shell with job control, so that a stop takes effect.
    {"StopByCtrlZ", StopAndContinue<TypeCtrlZ>, Exited(255), kEverything, Runs::kBoth,
     [](PtyOptions& o) { o.asJob = true; }},
    {"StopBySIGTSTP", StopAndContinue<SendSigtstp>, Exited(255), kEverything, Runs::kBoth,
     [](PtyOptions& o) { o.asJob = true; }},
    // Keys typed just before Ctrl+Z are kept for after the stop.
    {"KeysTypedBeforeAStopActAfterIt",
     [](PtyTerminal& t, const Program& program) {
         Up(t, program);
         t.Send(kF1 + kCtrlZ);
         ASSERT_TRUE(t.WaitUntil([&] { return t.Stopped(); })) << "the program did not stop";
         t.Signal(SIGCONT);
         EXPECT_TRUE(t.WaitUntil([&] { return t.Shows(program.f1Shows); }));
         t.Send(kCtrlC);
     },
     Exited(255), kEverything, Runs::kBoth, [](PtyOptions& o) { o.asJob = true; }},
    // Started in the background, the program stops before touching the terminal, and takes
    // it once brought to the foreground.
    {"StartedInTheBackground",
     [](PtyTerminal& t, const Program& program) {
         ASSERT_TRUE(t.WaitUntil([&] { return t.Stopped(); })) << "the program did not stop";
         EXPECT_EQ(t.BytesReceived(), 0u) << "bytes reached the terminal";
         EXPECT_TRUE(t.ModesRestored());
         t.BringToForeground();
         Up(t, program);
         t.Send(kCtrlC);
     },
     Exited(255), kEverything, Runs::kBoth,
     [](PtyOptions& o) {
         o.asJob = true;
         o.startInBackground = true;
     }},
    // Bad starts: a clear message, status 2, the terminal untouched.
    {"UnknownArgument", BadStart, Exited(2), kModesOnly, Runs::kTarvoOnly,
     [](PtyOptions& o) { o.arguments = {"--colour"}; }},
    {"TwoArguments", BadStart, Exited(2), kModesOnly, Runs::kTarvoOnly,
     [](PtyOptions& o) {
         o.arguments = {"--help", "x"};
     }},
    {"StdinNotATerminal", BadStart, Exited(2), kModesOnly, Runs::kBoth,
     [](PtyOptions& o) { o.stdinFromNull = true; }},
    {"StdoutNotATerminal", BadStart, Exited(2), kModesOnly, Runs::kBoth,
     [](PtyOptions& o) { o.stdoutToPipe = true; }},
    {"UnknownTerm", BadStart, Exited(2), kModesOnly, Runs::kBoth, nullptr, "no-such-terminal-9"},
    {"DumbTerm", BadStart, Exited(2), kModesOnly, Runs::kBoth, nullptr, "dumb"},
    {"NoTerm", BadStart, Exited(2), kModesOnly, Runs::kBoth,
     [](PtyOptions& o) { o.term = std::nullopt; }},
    // With standard error on the terminal, the message is its one line.
    {"UnknownTermShownOnTheScreen",
     [](PtyTerminal& t, const Program&) {
         t.WaitForExit();
         EXPECT_NE(t.Line(1).find("no-such-terminal"), std::string::npos) << t.Line(1);
         EXPECT_EQ(t.TrimmedLine(2), "");
     },
     Exited(2), kEverything, Runs::kBoth, [](PtyOptions& o) { o.errorsApart = false; },
     "no-such-terminal"},
};

struct Run {
    const Program* program;
    const WayOut* way;
};

std::string RunName(const Run& run) {
    return std::string(run.program->name) + "_" + run.way->name;
}

void PrintTo(const Run& run, std::ostream* out) {
    *out << RunName(run);
}

std::vector<Run> EveryRun() {
    std::vector<Run> runs;
    for (const Program* program : kPrograms) {
        for (const WayOut& way : kWaysOut) {
            const bool tarvo = program == &kTarvo;
            if ((way.runs == Runs::kTarvoOnly && !tarvo) ||
                (way.runs == Runs::kProbeOnly && tarvo)) {
                continue;
            }
            runs.push_back({program, &way});
        }
    }
    return runs;
}

class WaysOut : public testing::TestWithParam<Run> {};

TEST_P(WaysOut, EndAsTheyShouldAndLeaveTheTerminalAsItWas) {
    const Program& program = *GetParam().program;
    const WayOut& way = *GetParam().way;
    PtyOptions options;
    options.program = program.path;
    options.errorsApart = true;
    options.term = way.term;
    options.columns = way.columns;
    options.rows = way.rows;
    if (way.setUp != nullptr) way.setUp(options);
    PtyTerminal t(options);

    way.act(t, program);
    if (HasFatalFailure()) return;
    const std::optional<ProgramEnd> end = t.WaitForExit();
    ASSERT_TRUE(end.has_value()) << "the program did not end";
    if (way.end) {
        EXPECT_EQ(*end, *way.end);
    } else {
        EXPECT_NE(*end, Exited(0));
    }
    if (way.after.modes) {
        EXPECT_TRUE(t.ModesRestored());
    }
    if (way.after.screen) ExpectTerminalReset(t);
}

INSTANTIATE_TEST_SUITE_P(Programs, WaysOut, testing::ValuesIn(EveryRun()),
                         [](const testing::TestParamInfo<Run>& info) {
                             return RunName(info.param);
                         });

}  // namespace
