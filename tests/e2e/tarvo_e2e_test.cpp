// The real program in a pseudo-terminal under the common terminal types: the start screen,
// an entry, the help, the exit question with the farewell, the exit statuses, and the screens
// of a terminal one row short (80 x 24).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "golden_screen.h"
#include "pty_terminal.h"
#include "text.h"

namespace e2e {
namespace {

// The renditions a terminal without colours shows for a line of PC attributes (two hex
// digits a cell): a background shown inverse, a bright foreground bold, blue on black
// underlined; as PtyTerminal::RenditionLine gives them.
std::string Renditions(const std::string& attributes) {
    std::string line;
    for (std::size_t at = 0; at + 1 < attributes.size(); at += 2) {
        const int attribute = std::stoi(attributes.substr(at, 2), nullptr, 16);
        const int foreground = attribute & 0x0F;
        const int background = (attribute >> 4) & 7;
        const int rendition = (background != 0 ? 1 : 0) | (foreground & 8 ? 2 : 0) |
                              ((foreground & 7) == 1 && background == 0 ? 4 : 0) |
                              (attribute & 0x80 ? 8 : 0);
        line += "0123456789ABCDEF"[rendition];
    }
    return line;
}

class TarvoOnTerminal : public testing::TestWithParam<const char*> {
  protected:
    static bool StartScreenShown(PtyTerminal& terminal) {
        return terminal.WaitForText(24, "Put in the values for your fuel oil") &&
               terminal.WaitForText(25, "Nordia") &&
               (terminal.Settle(), terminal.Line(5).find("0.980") != std::string::npos);
    }

    // Compares text and colours; without colours, the renditions that stand for them (a
    // background shown inverse, a bright foreground bold, blue on black underlined).
    static void ExpectScreen(const PtyTerminal& terminal, const std::string& file,
                             bool colours = true) {
        const golden::Screen expected =
            golden::ReadScreenFile(std::string(TARVO_SHEET_GOLDEN_DIR "/") + file);
        ASSERT_EQ(expected.lines.size(), 25u) << file;
        ASSERT_EQ(expected.attributes.size(), 25u) << file;
        for (int row = 1; row <= 25; ++row) {
            EXPECT_EQ(terminal.Line(row), expected.lines[row - 1]) << "text of row " << row;
            if (colours) {
                EXPECT_EQ(terminal.AttributeLine(row), expected.attributes[row - 1])
                    << "colours of row " << row;
            } else {
                EXPECT_EQ(terminal.RenditionLine(row), Renditions(expected.attributes[row - 1]))
                    << "renditions of row " << row;
            }
        }
    }
};

TEST_P(TarvoOnTerminal, StartScreenMatchesTheGoldenScreen) {
    {
        PtyTerminal terminal(TARVO_PROGRAM, GetParam());
        ASSERT_TRUE(StartScreenShown(terminal));
        ExpectScreen(terminal, "start_colour.txt");
    }
    PtyTerminal terminal(TARVO_PROGRAM, GetParam(), {"NO_COLOR=1"});
    ASSERT_TRUE(StartScreenShown(terminal));
    ExpectScreen(terminal, "start_mono.txt", false);
}

TEST_P(TarvoOnTerminal, AnEntryRecalculatesTheSheet) {
    PtyTerminal terminal(TARVO_PROGRAM, GetParam());
    ASSERT_TRUE(StartScreenShown(terminal));
    terminal.SendKey("1.01");
    ASSERT_TRUE(terminal.WaitForText(5, "1.01____"));
    terminal.SendKey("\r");
    EXPECT_TRUE(terminal.WaitForText(16, "871.631"));
    EXPECT_TRUE(terminal.WaitForText(23, "CCAI over 860 will cause"));
    // Down moves the bar; a rejected value draws its alert over the row.
    terminal.SendKey(terminal.KeyOf("kcud1"));
    terminal.SendKey("9999\r");
    EXPECT_TRUE(terminal.WaitForText(6, "The viscosity value has to be between 1 and 5000 cSt"));
    terminal.SendKey("5\r");
    EXPECT_TRUE(terminal.WaitForText(6, "Viscosity at 40"));
    terminal.SendKey("\x03");
    EXPECT_EQ(terminal.WaitForExit(), Exited(255));
}

TEST_P(TarvoOnTerminal, HelpExitQuestionAndFarewell) {
    PtyTerminal terminal(TARVO_PROGRAM, GetParam());
    ASSERT_TRUE(StartScreenShown(terminal));
    const std::string sheetRow8 = terminal.Line(8);

    terminal.SendKey(terminal.KeyOf("kf1"));
    ASSERT_TRUE(terminal.WaitForText(8, "This program is designed to give an engineer"));
    EXPECT_TRUE(terminal.WaitForText(17, " Press F1 "));
    terminal.SendKey(terminal.KeyOf("kf1"));
    EXPECT_TRUE(terminal.WaitUntil([&] { return terminal.Line(8) == sheetRow8; }));

    terminal.SendKey("\x1b");
    ASSERT_TRUE(terminal.WaitForText(7, "Are you SURE you want to"));
    terminal.SendKey("n");
    EXPECT_TRUE(terminal.WaitUntil([&] { return terminal.Line(8) == sheetRow8; }));

    terminal.SendKey("\x1b");
    ASSERT_TRUE(terminal.WaitForText(8, "exit TARVO?  (Y/N)"));
    terminal.SendKey("y");
    ASSERT_TRUE(terminal.WaitForText(4, " Thank you for using TARVO "));
    EXPECT_TRUE(terminal.WaitForText(21, "Press any key"));
    terminal.SendKey(" ");
    EXPECT_EQ(terminal.WaitForExit(), Exited(0));
}

TEST_P(TarvoOnTerminal, CtrlCEndsTheProgramWithStatus255) {
    PtyTerminal terminal(TARVO_PROGRAM, GetParam());
    ASSERT_TRUE(StartScreenShown(terminal));
    terminal.SendKey("\x03");
    EXPECT_EQ(terminal.WaitForExit(), Exited(255));
}

// --- One row short ----------------------------------------------------------------------
// At 80 x 24 the program shows its 80 x 25 screen without one row that shows nothing: row
// 21, the band between the sheet's box and the panel, on every screen of the sheet; a blank
// row of the farewell's below its box. The rest is the 25-row screen, the rows below the left
// out one moved up by one: text, colours, the cursor's place and shape.

// A screen as the user sees it: text and colours (PC attributes, or the renditions that stand
// for them without colours) row by row, and the cursor.
struct SeenScreen {
    std::vector<std::string> lines;
    std::vector<std::string> colours;
    bool cursorVisible = false;
    int cursorColumn = 0, cursorRow = 0;
    int cursorShape = 0;  // PtyTerminal::CursorShape's numbers
};

SeenScreen FromGolden(const std::string& file, bool monochrome) {
    const golden::Screen screen =
        golden::ReadScreenFile(std::string(TARVO_SHEET_GOLDEN_DIR "/") + file);
    SeenScreen seen;
    seen.lines = screen.lines;
    for (const std::string& attributes : screen.attributes) {
        seen.colours.push_back(monochrome ? Renditions(attributes) : attributes);
    }
    // "cursor X,Y START-END": bit 5 of the start line hides it; a cursor of more than two
    // scan lines is a block, as the PC draws it.
    int start = 0, end = 0;
    if (std::sscanf(screen.cursor.c_str(), "cursor %d,%d %d-%d", &seen.cursorColumn,
                    &seen.cursorRow, &start, &end) != 4) {
        ADD_FAILURE() << "unreadable cursor line in " << file << ": " << screen.cursor;
    }
    seen.cursorVisible = (start & 0x20) == 0;
    seen.cursorShape = end - start >= 3 ? PtyTerminal::kBlockCursor : PtyTerminal::kUnderlineCursor;
    return seen;
}

SeenScreen FromTerminal(const PtyTerminal& terminal, bool monochrome) {
    SeenScreen seen;
    for (int row = 1; row <= terminal.Rows(); ++row) {
        seen.lines.push_back(terminal.Line(row));
        seen.colours.push_back(monochrome ? terminal.RenditionLine(row)
                                          : terminal.AttributeLine(row));
    }
    seen.cursorVisible = terminal.CursorVisible();
    seen.cursorColumn = terminal.CursorColumn();
    seen.cursorRow = terminal.CursorRow();
    seen.cursorShape = terminal.CursorShape();
    return seen;
}

// The screen without row `row` (from 1): the rows below it, and a cursor there, move up.
SeenScreen WithoutRow(SeenScreen screen, int row) {
    screen.lines.erase(screen.lines.begin() + (row - 1));
    screen.colours.erase(screen.colours.begin() + (row - 1));
    if (screen.cursorRow > row) --screen.cursorRow;
    return screen;
}

// What differs, row by row; empty when the user sees the same screen. A hidden cursor's place
// and shape are not seen.
std::string Differences(const SeenScreen& expected, const SeenScreen& seen) {
    std::string differences;
    if (seen.lines.size() != expected.lines.size()) {
        return "rows: " + std::to_string(seen.lines.size()) + " instead of " +
               std::to_string(expected.lines.size()) + "\n";
    }
    for (std::size_t row = 0; row < expected.lines.size(); ++row) {
        const std::string number = std::to_string(row + 1);
        if (seen.lines[row] != expected.lines[row]) {
            differences += "text of row " + number + ":\n  " + seen.lines[row] +
                           "\n  instead of\n  " + expected.lines[row] + "\n";
        }
        if (seen.colours[row] != expected.colours[row]) {
            differences += "colours of row " + number + ":\n  " + seen.colours[row] +
                           "\n  instead of\n  " + expected.colours[row] + "\n";
        }
    }
    // A terminal without cursor styles shows its own shape, not compared (0).
    if (seen.cursorVisible != expected.cursorVisible) {
        differences += std::string("the cursor is ") + (seen.cursorVisible ? "shown" : "hidden");
    } else if (expected.cursorVisible &&
               (seen.cursorColumn != expected.cursorColumn ||
                seen.cursorRow != expected.cursorRow ||
                (expected.cursorShape != 0 && seen.cursorShape != expected.cursorShape))) {
        differences += "cursor at " + std::to_string(seen.cursorColumn) + "," +
                       std::to_string(seen.cursorRow) + " shape " +
                       std::to_string(seen.cursorShape) + " instead of " +
                       std::to_string(expected.cursorColumn) + "," +
                       std::to_string(expected.cursorRow) + " shape " +
                       std::to_string(expected.cursorShape) + "\n";
    }
    return differences;
}

// Waits until the terminal shows `expected`; the differences from it when it does not.
std::string AwaitScreen(PtyTerminal& terminal, const SeenScreen& expected, bool monochrome) {
    terminal.WaitUntil(
        [&] { return Differences(expected, FromTerminal(terminal, monochrome)).empty(); });
    return Differences(expected, FromTerminal(terminal, monochrome));
}

PtyOptions Tarvo(const char* term, const std::vector<std::string>& environment, int rows) {
    PtyOptions options;
    options.program = TARVO_PROGRAM;
    options.term = term;
    options.environment = environment;
    options.rows = rows;
    return options;
}

void StartAt(PtyTerminal& terminal) {
    ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.Shows("Nordia"); }));
    terminal.Settle();
}

// A screen of the program, the keys that lead to it from the start, and the row left out of
// it at 80 x 24.
struct ShortScreen {
    const char* name;
    void (*reach)(PtyTerminal& terminal);
    // The 25-row golden screen; nullptr: the program's own screen at 80 x 25, reached by the
    // same keys, once it shows `shows`.
    const char* golden;
    const char* shows;
    bool monochrome;
    int leftOut;
};

void NoKeys(PtyTerminal&) {}
void AnAlert(PtyTerminal& t) {
    t.SendKey("5");
    t.SendKey("\r");
}
void AnEdit(PtyTerminal& t) {
    t.SendKey(t.KeyOf("kcud1"));
    t.SendKey(t.KeyOf("kcud1"));
    t.SendKey("7.5");
}
void TheHelp(PtyTerminal& t) {
    t.SendKey(t.KeyOf("kf1"));
}
void TheExitQuestion(PtyTerminal& t) {
    t.SendKey("\x1b");
}
void TheFarewell(PtyTerminal& t) {
    t.SendKey("\x1b");
    ASSERT_TRUE(t.WaitUntil([&] { return t.Shows("exit TARVO?"); }));
    t.SendKey("y");
}

const ShortScreen kShortScreens[] = {
    {"Start", NoKeys, "start_colour.txt", nullptr, false, 21},
    {"StartMonochrome", NoKeys, "start_mono.txt", nullptr, true, 21},
    {"Alert", AnAlert, "alert_density.txt", nullptr, false, 21},
    // The edit's cursor shows: its place and shape are the 25-row program's.
    {"Edit", AnEdit, "edit_field.txt", nullptr, false, 21},
    {"Help", TheHelp, nullptr, "This program is designed", false, 21},
    {"ExitQuestion", TheExitQuestion, nullptr, "exit TARVO?", false, 21},
    // Row 21 holds the payee's address and "Press any key"; rows 23 to 25 are alike, so
    // leaving out any of them gives the same screen.
    {"Farewell", TheFarewell, "farewell_colour.txt", nullptr, false, 25},
    {"FarewellMonochrome", TheFarewell, "farewell_mono.txt", nullptr, true, 25},
};

void PrintTo(const ShortScreen* screen, std::ostream* out) {
    *out << screen->name;
}

const char* const kTerminals[] = {"xterm-256color", "screen-256color", "linux"};

class OneRowShort : public testing::TestWithParam<std::tuple<const char*, const ShortScreen*>> {};

TEST_P(OneRowShort, ShowsThe25RowScreenWithoutARowThatShowsNothing) {
    const auto [term, screen] = GetParam();
    const std::vector<std::string> environment =
        screen->monochrome ? std::vector<std::string>{"NO_COLOR=1"} : std::vector<std::string>{};
    SeenScreen full;
    if (screen->golden != nullptr) {
        full = FromGolden(screen->golden, screen->monochrome);
    } else {
        PtyTerminal tall(Tarvo(term, environment, 25));
        StartAt(tall);
        screen->reach(tall);
        ASSERT_TRUE(tall.WaitUntil([&] { return tall.Shows(screen->shows); }));
        tall.Settle();
        full = FromTerminal(tall, screen->monochrome);
    }

    PtyTerminal terminal(Tarvo(term, environment, 24));
    if (terminal.StringCapability("Ss").empty()) full.cursorShape = 0;
    StartAt(terminal);
    screen->reach(terminal);
    EXPECT_EQ(AwaitScreen(terminal, WithoutRow(full, screen->leftOut), screen->monochrome), "");
    EXPECT_FALSE(terminal.Shows("TARVO needs a terminal"));
}

std::vector<const ShortScreen*> EveryShortScreen() {
    std::vector<const ShortScreen*> screens;
    for (const ShortScreen& screen : kShortScreens) screens.push_back(&screen);
    return screens;
}

INSTANTIATE_TEST_SUITE_P(Screens, OneRowShort,
                         testing::Combine(testing::ValuesIn(kTerminals),
                                          testing::ValuesIn(EveryShortScreen())),
                         [](const auto& info) {
                             return TestNameOf(std::string(std::get<0>(info.param)) + "_" +
                                               std::get<1>(info.param)->name);
                         });

// Growing the terminal to 25 rows mid-edit shows the whole screen, shrinking it back the
// short one, each repainted whole; the edit goes on with its text and its cursor.
TEST(OneRowShortResized, AnEditGoesOnAcrossResizes) {
    PtyTerminal terminal(Tarvo("xterm-256color", {}, 24));
    StartAt(terminal);
    AnEdit(terminal);
    const SeenScreen edit = FromGolden("edit_field.txt", false);
    EXPECT_EQ(AwaitScreen(terminal, WithoutRow(edit, 21), false), "");

    terminal.Resize(80, 25);
    EXPECT_EQ(AwaitScreen(terminal, edit, false), "");
    terminal.SendKey("5");
    ASSERT_TRUE(terminal.WaitForText(7, "7.55_"));
    terminal.Settle();
    const SeenScreen longer = FromTerminal(terminal, false);
    EXPECT_EQ(longer.cursorColumn, edit.cursorColumn + 1);

    terminal.Resize(80, 24);
    EXPECT_EQ(AwaitScreen(terminal, WithoutRow(longer, 21), false), "");
    terminal.Resize(80, 25);
    EXPECT_EQ(AwaitScreen(terminal, longer, false), "");
    terminal.Resize(80, 24);
    EXPECT_EQ(AwaitScreen(terminal, WithoutRow(longer, 21), false), "");

    terminal.SendKey("\r");
    EXPECT_TRUE(terminal.WaitForText(7, " 7.550 "));
    terminal.SendKey("\x03");
    EXPECT_EQ(terminal.WaitForExit(), Exited(255));
}

struct CommandResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the program with `arguments`, its standard streams on pipes (no terminal at all), or
// its standard output on the file `outputFile`; with `environment`, in that environment only.
CommandResult RunWithArguments(const std::vector<std::string>& arguments,
                               const char* outputFile = nullptr,
                               const std::vector<std::string>* environment = nullptr) {
    int out[2];
    int err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        dup2(outputFile != nullptr ? open(outputFile, O_WRONLY) : out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        close(out[0]);
        close(err[0]);
        std::vector<char*> argv{const_cast<char*>(TARVO_PROGRAM)};
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        if (environment != nullptr) {
            std::vector<char*> envp;
            for (const std::string& setting : *environment) {
                envp.push_back(const_cast<char*>(setting.c_str()));
            }
            envp.push_back(nullptr);
            execve(TARVO_PROGRAM, argv.data(), envp.data());
        }
        execv(TARVO_PROGRAM, argv.data());
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    CommandResult result;
    auto drain = [](int fd, std::string& text) {
        char buffer[4096];
        for (ssize_t count; (count = read(fd, buffer, sizeof buffer)) > 0;) {
            text.append(buffer, static_cast<std::size_t>(count));
        }
        close(fd);
    };
    drain(out[0], result.out);
    drain(err[0], result.err);
    int raw = 0;
    waitpid(child, &raw, 0);
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
}

TEST(TarvoArguments, HelpAndVersionGoToStandardOutput) {
    const CommandResult help = RunWithArguments({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("usage: tarvo [--help | --version]\n")) << help.out;
    EXPECT_EQ(help.err, "");
    const CommandResult version = RunWithArguments({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "tarvo " TARVO_VERSION "\n");
    EXPECT_EQ(version.err, "");
}

// The degree sign where the locale's character set is UTF-8, as the sheet decides it: LC_ALL
// before LC_CTYPE before LANG; elsewhere "degC".
TEST(TarvoArguments, HelpWritesTheDegreeSignWhereTheLocaleIsUtf8) {
    struct Case {
        std::vector<std::string> environment;
        bool degreeSign;
    };
    const Case cases[] = {
        {{"LANG=C.UTF-8"}, true},
        {{"LC_CTYPE=C.UTF-8", "LANG=C"}, true},
        {{"LC_ALL=C.UTF-8", "LC_CTYPE=C"}, true},
        {{"LANG=C"}, false},
        {{"LC_ALL=C", "LANG=C.UTF-8"}, false},
        {{"LC_CTYPE=POSIX", "LANG=C.UTF-8"}, false},
        {{}, false},
        // A locale that is not installed falls back to C.
        {{"LANG=xx_NO.UTF-8"}, false},
    };
    const std::string sign = "15 °C, a viscosity at 40, 50 or 80 °C,";
    const std::string letters = "15 degC, a viscosity at 40, 50 or 80 degC,";
    for (const Case& c : cases) {
        std::string settings;
        for (const std::string& setting : c.environment) settings += setting + " ";
        SCOPED_TRACE(settings);
        const CommandResult help = RunWithArguments({"--help"}, nullptr, &c.environment);
        EXPECT_EQ(help.status, 0);
        EXPECT_NE(help.out.find(c.degreeSign ? sign : letters), std::string::npos) << help.out;
        EXPECT_EQ(help.out.find(c.degreeSign ? "degC" : "°"), std::string::npos) << help.out;
    }
}

TEST(TarvoArguments, ShortHelpIsHelp) {
    EXPECT_EQ(RunWithArguments({"-h"}).out, RunWithArguments({"--help"}).out);
    EXPECT_EQ(RunWithArguments({"-h"}).status, 0);
}

// A full disk must not pass for a written help or version.
TEST(TarvoArguments, HelpAndVersionThatCannotBeWrittenEndWithStatus1) {
    for (const char* option : {"--help", "-h", "--version"}) {
        const CommandResult result = RunWithArguments({option}, "/dev/full");
        EXPECT_EQ(result.status, 1) << option;
        EXPECT_EQ(result.err, "tarvo: cannot write to standard output: No space left on device\n")
            << option;
    }
}

TEST(TarvoArguments, AnyOtherArgumentIsAUsageErrorBeforeTheTerminalIsTouched) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"-x"}, {"file.txt"}, {"--help", "--version"}, {""}}) {
        const CommandResult result = RunWithArguments(arguments);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_TRUE(result.err.starts_with("tarvo: ")) << result.err;
        EXPECT_NE(result.err.find("usage: tarvo [--help | --version]\n"), std::string::npos);
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 2) << result.err;
    }
}

INSTANTIATE_TEST_SUITE_P(Terminals, TarvoOnTerminal, testing::ValuesIn(kTerminals),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return TestNameOf(info.param);
                         });

}  // namespace
}  // namespace e2e
