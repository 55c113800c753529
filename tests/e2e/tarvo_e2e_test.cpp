// The real program in a pseudo-terminal under the common terminal types: the start screen,
// an entry, the help, the exit question with the farewell, and the exit statuses.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "golden_screen.h"
#include "pty_terminal.h"

namespace e2e {
namespace {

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

    static std::string Renditions(const std::string& attributes) {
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

struct CommandResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the program with `arguments`, its standard streams on pipes (no terminal at all), or
// its standard output on the file `outputFile`.
CommandResult RunWithArguments(const std::vector<std::string>& arguments,
                               const char* outputFile = nullptr) {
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

INSTANTIATE_TEST_SUITE_P(Terminals, TarvoOnTerminal,
                         testing::Values("xterm-256color", "screen-256color", "linux"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& c : name) {
                                 if (c == '-') c = '_';
                             }
                             return name;
                         });

}  // namespace
}  // namespace e2e
