// The ways out of tarvo on a real (pseudo-)terminal: a normal end, Ctrl+C, the ending signals,
// a closed terminal and a resize below 80 x 25 and back must each leave the terminal's modes
// exactly as they were and the emulator with a visible cursor, normal attributes and the
// main screen; so must a stop (Ctrl+Z), and continuing must bring the screen back whole.
// Bad starts must end with a message, status 2 and the terminal untouched.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "pty_terminal.h"

namespace {

using namespace std::chrono_literals;

// The program as a user starts it at a terminal; its errors kept apart from the screen.
struct Options : PtyOptions {
    Options() {
        program = TARVO_PROGRAM;
        errorsApart = true;
    }
};

using Session = PtyTerminal;

// Every cell with its character, colours and renditions; the cursor's place and visibility.
std::string ScreenDump(const PtyTerminal& s) {
    std::string dump;
    for (int row = 1; row <= s.Rows(); ++row) {
        for (int column = 1; column <= s.Columns(); ++column) {
            const ShownCell cell = s.Cell(column, row);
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
    dump += "cursor " + std::to_string(s.CursorRow()) + ',' + std::to_string(s.CursorColumn()) +
            (s.CursorVisible() ? " shown" : " hidden") +
            (s.AlternateScreen() ? " alternate" : " main");
    return dump;
}

// The emulator's state once the program has gone: cursor visible, main screen, plain pen.
void ExpectTerminalReset(const PtyTerminal& s) {
    EXPECT_TRUE(s.CursorVisible()) << "the cursor was left hidden";
    EXPECT_FALSE(s.AlternateScreen()) << "the alternate screen was not left";
    const ShownPen pen = s.Pen();
    EXPECT_FALSE(pen.bold) << "bold left on";
    EXPECT_FALSE(pen.blink) << "blink left on";
    EXPECT_FALSE(pen.reverse) << "reverse left on";
    EXPECT_FALSE(pen.italic) << "italic left on";
    EXPECT_FALSE(pen.strike) << "strike-through left on";
    EXPECT_EQ(pen.underline, 0) << "underline left on";
    EXPECT_TRUE(pen.defaultForeground) << "a foreground colour left set";
    EXPECT_TRUE(pen.defaultBackground) << "a background colour left set";
}

constexpr const char* kSheetText = "Density at 15";

TEST(WaysOut, NormalEndThroughTheExitQuestionAndTheFarewell) {
    Session s{Options{}};
    ASSERT_TRUE(s.WaitUntil([&] { return s.Shows(kSheetText); }));
    s.Send("\x1b");
    ASSERT_TRUE(s.WaitUntil([&] { return s.Shows("exit TARVO?"); }));
    s.Send("y");
    ASSERT_TRUE(s.WaitUntil([&] { return s.Shows("Thank you for using TARVO"); }));
    s.Send(" ");
    EXPECT_EQ(s.WaitForExit(), Exited(0));
    EXPECT_TRUE(s.ModesRestored());
    ExpectTerminalReset(s);
}

TEST(WaysOut, CtrlCEndsWithStatus255) {
    Session s{Options{}};
    ASSERT_TRUE(s.WaitUntil([&] { return s.Shows(kSheetText); }));
    s.Send("\x03");
    EXPECT_EQ(s.WaitForExit(), Exited(255));
    EXPECT_TRUE(s.ModesRestored());
    ExpectTerminalReset(s);
}

// The restore sequence comes from the terminal's description: each kind of terminal must get
// its own modes and screen back.
TEST(WaysOut, CtrlCOnOtherKindsOfTerminal) {
    for (const char* term : {"xterm", "screen", "tmux-256color", "linux", "vt100", "rxvt"}) {
        SCOPED_TRACE(term);
        Options options;
        options.term = term;
        Session s{options};
        ASSERT_TRUE(s.WaitUntil([&] { return s.Shows(kSheetText); }));
        s.Send("\x03");
        EXPECT_EQ(s.WaitForExit(), Exited(255));
        EXPECT_TRUE(s.ModesRestored());
        ExpectTerminalReset(s);
    }
}

TEST(WaysOut, CtrlCInTheMiddleOfAnEntry) {
    Session s{Options{}};
    ASSERT_TRUE(s.WaitUntil([&] { return s.Shows(kSheetText); }));
    s.Send("7");  // an entry on the density, cursor shown
    s.ReadFor(200ms);
    s.Send("\x03");
    EXPECT_EQ(s.WaitForExit(), Exited(255));
    EXPECT_TRUE(s.ModesRestored());
    ExpectTerminalReset(s);
}

TEST(WaysOut, EndingSignalsFromOutside) {
    for (const int signal : {SIGTERM, SIGHUP, SIGQUIT, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        Session s{Options{}};
        ASSERT_TRUE(s.WaitUntil([&] { return s.Shows(kSheetText); }));
        s.Send("\x1b");  // with the exit question open
        ASSERT_TRUE(s.WaitUntil([&] { return s.Shows("exit TARVO?"); }));
        s.Signal(signal);
        EXPECT_EQ(s.WaitForExit(), KilledBy(signal));  // so a shell sees why it ended
        EXPECT_TRUE(s.ModesRestored());
        ExpectTerminalReset(s);
    }
}

// A closed terminal can no longer be inspected; the program must notice and end, whether the
// terminal was its controlling one (a hang-up) or only its input (the end of input).
TEST(WaysOut, ClosedTerminalEndsTheProgram) {
    for (const bool controlling : {true, false}) {
        SCOPED_TRACE(controlling ? "controlling terminal" : "input only");
        Options options;
        options.controllingTerminal = controlling;
        Session s{options};
        ASSERT_TRUE(s.WaitUntil([&] { return s.Shows(kSheetText); }));
        s.CloseTerminal();
        const std::optional<ProgramEnd> end = s.WaitForExit();
        ASSERT_TRUE(end.has_value()) << "the program kept running on a closed terminal";
        EXPECT_NE(*end, Exited(0));
    }
}

TEST(WaysOut, ResizedBelow80x25AndBack) {
    Session s{Options{}};
    ASSERT_TRUE(s.WaitUntil([&] { return s.Shows(kSheetText); }));
    s.Resize(60, 20);
    ASSERT_TRUE(s.WaitUntil([&] { return s.Shows("Ctrl+C quits"); }))
        << "the sheet stayed on a terminal too small for it";
    EXPECT_FALSE(s.Shows(kSheetText));
    s.Resize(80, 25);
    ASSERT_TRUE(s.WaitUntil([&] { return s.Shows(kSheetText); })) << "the sheet did not come back";
    s.Send("\x1b");
    ASSERT_TRUE(s.WaitUntil([&] { return s.Shows("exit TARVO?"); }));
    s.Send("y");
    ASSERT_TRUE(s.WaitUntil([&] { return s.Shows("Thank you for using TARVO"); }));
    s.Send("x");
    EXPECT_EQ(s.WaitForExit(), Exited(0));
    EXPECT_TRUE(s.ModesRestored());
    ExpectTerminalReset(s);
}

// The notice of a terminal below 80 x 25, each line cut at the terminal's width.
const std::string kTooSmallLines[] = {"TARVO needs a terminal of at least 80 x 25 characters.",
                                      "Ctrl+C quits."};

struct Size {
    int columns;
    int rows;
};

class TooSmall : public testing::TestWithParam<Size> {};

// 80 x 24 is the default size of most terminals: the notice tells how to leave, and Ctrl+C
// leaves at once even though no key reaches the sheet.
TEST_P(TooSmall, NoticeCutToTheWidthAndCtrlCQuits) {
    Options options;
    options.columns = GetParam().columns;
    options.rows = GetParam().rows;
    Session s{options};
    std::vector<std::string> expected;
    for (const std::string& line : kTooSmallLines) {
        std::string cut = line.substr(0, static_cast<std::size_t>(options.columns));
        expected.push_back(cut.erase(cut.find_last_not_of(' ') + 1));
    }
    ASSERT_TRUE(s.WaitUntil([&] { return s.TrimmedLine(1) == expected[0]; })) << s.TrimmedLine(1);
    EXPECT_EQ(s.TrimmedLine(2), expected[1]);
    for (int row = 3; row <= options.rows; ++row) EXPECT_EQ(s.TrimmedLine(row), "") << row;
    s.Send("\x03");
    EXPECT_EQ(s.WaitForExit(), Exited(255));
    EXPECT_TRUE(s.ModesRestored());
    ExpectTerminalReset(s);
    EXPECT_TRUE(s.Shows("^C"));
}

INSTANTIATE_TEST_SUITE_P(WaysOut, TooSmall,
                         testing::Values(Size{80, 24}, Size{79, 25}, Size{40, 12}, Size{10, 3}),
                         [](const testing::TestParamInfo<Size>& info) {
                             return std::to_string(info.param.columns) + "x" +
                                    std::to_string(info.param.rows);
                         });

// Keys typed while the terminal is too small wait, and act once it is large enough.
TEST(WaysOut, KeysTypedWhileTooSmallActAfterTheResize) {
    Options options;
    options.rows = 24;
    Session s{options};
    ASSERT_TRUE(s.WaitUntil([&] { return s.Shows("Ctrl+C quits"); }));
    s.Send("\x1b");
    s.ReadFor(200ms);
    EXPECT_FALSE(s.Shows(kSheetText));
    s.Resize(80, 25);
    ASSERT_TRUE(s.WaitUntil([&] { return s.Shows("exit TARVO?"); }));
    s.Send("y");
    ASSERT_TRUE(s.WaitUntil([&] { return s.Shows("Thank you for using TARVO"); }));
    s.Send(" ");
    EXPECT_EQ(s.WaitForExit(), Exited(0));
}

struct Stop {
    const char* name;
    void (*stop)(Session&);
};

void PrintTo(const Stop& stop, std::ostream* out) {
    *out << stop.name;
}

class Stops : public testing::TestWithParam<Stop> {};

// A stop gives the terminal back exactly as it was before the start; continuing takes it
// again and paints the screen as it was, and the keys work.
TEST_P(Stops, GiveTheTerminalBackAndTakeItAgain) {
    Options options;
    options.asJob = true;
    Session s{options};
    ASSERT_TRUE(s.WaitUntil([&] { return s.Shows(kSheetText); }));
    s.ReadFor(300ms);
    const std::string before = ScreenDump(s);
    GetParam().stop(s);
    ASSERT_TRUE(s.WaitUntil([&] { return s.Stopped(); })) << "the program did not stop";
    s.ReadFor(100ms);
    EXPECT_TRUE(s.ModesRestored());
    ExpectTerminalReset(s);
    s.Signal(SIGCONT);
    EXPECT_TRUE(s.WaitUntil([&] { return ScreenDump(s) == before; }))
        << "the screen did not come back as it was";
    s.Send("\x1bOP");  // F1
    EXPECT_TRUE(s.WaitUntil([&] { return s.Shows("This program is designed"); }));
    s.Send("\x03");
    EXPECT_EQ(s.WaitForExit(), Exited(255));
    EXPECT_TRUE(s.ModesRestored());
    ExpectTerminalReset(s);
}

INSTANTIATE_TEST_SUITE_P(WaysOut, Stops,
                         testing::Values(Stop{"CtrlZ", [](Session& s) { s.Send("\x1a"); }},
                                         Stop{"SIGTSTP", [](Session& s) { s.Signal(SIGTSTP); }}),
                         [](const testing::TestParamInfo<Stop>& info) {
                             return std::string(info.param.name);
                         });

// Keys typed just before Ctrl+Z are kept for after the stop.
TEST(WaysOut, KeysTypedBeforeAStopActAfterIt) {
    Options options;
    options.asJob = true;
    Session s{options};
    ASSERT_TRUE(s.WaitUntil([&] { return s.Shows(kSheetText); }));
    s.Send("\x1bOP\x1a");  // F1, Ctrl+Z
    ASSERT_TRUE(s.WaitUntil([&] { return s.Stopped(); })) << "the program did not stop";
    s.Signal(SIGCONT);
    EXPECT_TRUE(s.WaitUntil([&] { return s.Shows("This program is designed"); }));
    s.Send("\x03");
    EXPECT_EQ(s.WaitForExit(), Exited(255));
}

// Started in the background, the program stops before touching the terminal, and takes it
// once brought to the foreground.
TEST(WaysOut, StartedInTheBackground) {
    Options options;
    options.asJob = true;
    options.startInBackground = true;
    Session s{options};
    ASSERT_TRUE(s.WaitUntil([&] { return s.Stopped(); })) << "the program did not stop";
    EXPECT_EQ(s.BytesReceived(), 0u) << "bytes reached the terminal";
    EXPECT_TRUE(s.ModesRestored());
    s.BringToForeground();
    ASSERT_TRUE(s.WaitUntil([&] { return s.Shows(kSheetText); }));
    s.Send("\x03");
    EXPECT_EQ(s.WaitForExit(), Exited(255));
    EXPECT_TRUE(s.ModesRestored());
    ExpectTerminalReset(s);
}

TEST(WaysOut, EndsWhileTooSmall) {
    Options options;
    options.columns = 40;
    options.rows = 12;
    Session s{options};
    s.ReadFor(300ms);
    s.Signal(SIGTERM);
    EXPECT_EQ(s.WaitForExit(), KilledBy(SIGTERM));  // so a shell sees why it ended
    EXPECT_TRUE(s.ModesRestored());
    ExpectTerminalReset(s);
}

struct BadStart {
    const char* name;
    Options options;
};

// Named in test listings by its case, not as a dump of its bytes.
void PrintTo(const BadStart& start, std::ostream* out) {
    *out << start.name;
}

class BadStarts : public testing::TestWithParam<BadStart> {};

TEST_P(BadStarts, ClearErrorStatus2TerminalUntouched) {
    Session s{GetParam().options};
    EXPECT_EQ(s.WaitForExit(), Exited(2));
    EXPECT_NE(s.ErrorOutput().find("tarvo: "), std::string::npos) << "no message on stderr";
    EXPECT_EQ(s.BytesReceived(), 0u) << "bytes reached the terminal";
    EXPECT_TRUE(s.ModesRestored());
}

Options With(void (*change)(Options&)) {
    Options options;
    change(options);
    return options;
}

INSTANTIATE_TEST_SUITE_P(
    WaysOut, BadStarts,
    testing::Values(
        BadStart{"UnknownArgument", With([](Options& o) { o.arguments = {"--colour"}; })},
        BadStart{"TwoArguments", With([](Options& o) {
                     o.arguments = {"--help", "x"};
                 })},
        BadStart{"StdinNotATerminal", With([](Options& o) { o.stdinFromNull = true; })},
        BadStart{"StdoutNotATerminal", With([](Options& o) { o.stdoutToPipe = true; })},
        BadStart{"UnknownTerm", With([](Options& o) { o.term = "no-such-terminal-9"; })},
        BadStart{"DumbTerm", With([](Options& o) { o.term = "dumb"; })},
        BadStart{"NoTerm", With([](Options& o) { o.term = std::nullopt; })}),
    [](const testing::TestParamInfo<BadStart>& info) { return std::string(info.param.name); });

}  // namespace
