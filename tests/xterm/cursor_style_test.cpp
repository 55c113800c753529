// The cursor the user had before tarvo started comes back at every way out, in the emulator
// of xterm.js as well as in libvterm: tarvo runs in a pseudo-terminal, and what it wrote is
// replayed in xterm.js' headless emulator set up with the user's own cursor, a steady bar.
// Editing a value shows tarvo's own cursor meanwhile, so the replay sees a style set and
// given back.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <tuple>

#include "pty_terminal.h"
#include "text.h"

namespace {

using namespace std::chrono_literals;

// The cursor xterm.js is left with after `output`, where the user's own is a steady bar:
// "STYLE BLINK FROM" as replay.mjs prints it.
std::string CursorAfter(const std::string& output) {
    char path[] = "/tmp/tarvo-xterm-XXXXXX";
    const int file = mkstemp(path);
    if (file < 0) return "no temporary file";
    const bool written =
        write(file, output.data(), output.size()) == static_cast<ssize_t>(output.size());
    close(file);
    std::string answer;
    if (written) {
        const std::string command =
            TARVO_NODE " " TARVO_XTERM_REPLAY " bar false < " + std::string(path) + " 2>&1";
        if (FILE* replay = popen(command.c_str(), "r")) {
            char buffer[256];
            while (std::fgets(buffer, sizeof buffer, replay) != nullptr) answer += buffer;
            if (pclose(replay) != 0) answer += " (the replay failed)";
        }
    }
    unlink(path);
    if (!answer.empty() && answer.back() == '\n') answer.pop_back();
    return answer;
}

constexpr const char* kUsersBar = "bar false user";

// An edit on the density: tarvo's own cursor, an underline, shows.
void StartAnEdit(PtyTerminal& t) {
    ASSERT_TRUE(t.WaitUntil([&] { return t.Shows("Nordia"); }));
    t.Settle();
    t.SendKey(".9");
    ASSERT_TRUE(t.WaitForText(5, ".9_"));
    t.Settle();
    EXPECT_EQ(CursorAfter(t.Received()), "underline true program");
}

struct WayOut {
    const char* name;
    void (*act)(PtyTerminal& t);  // from the edit to the end
    bool asJob = false;
};

const WayOut kWaysOut[] = {
    {"Farewell",
     [](PtyTerminal& t) {
         t.SendKey("\x1b");  // ends the edit, the value taken
         ASSERT_TRUE(t.WaitUntil([&] { return !t.CursorVisible(); }));
         t.SendKey("\x1b");
         ASSERT_TRUE(t.WaitUntil([&] { return t.Shows("exit TARVO?"); }));
         t.SendKey("y");
         ASSERT_TRUE(t.WaitUntil([&] { return t.Shows("Press any key"); }));
         t.SendKey(" ");
     }},
    {"CtrlC", [](PtyTerminal& t) { t.SendKey("\x03"); }},
    {"SIGTERM", [](PtyTerminal& t) { t.Signal(SIGTERM); }},
    {"SIGHUP", [](PtyTerminal& t) { t.Signal(SIGHUP); }},
    // The stop gives the user's cursor back; continuing takes the terminal again, and the
    // edit's cursor with it.
    {"CtrlZ",
     [](PtyTerminal& t) {
         t.Send("\x1a");
         ASSERT_TRUE(t.WaitUntil([&] { return t.Stopped(); }));
         t.ReadFor(100ms);
         EXPECT_EQ(CursorAfter(t.Received()), kUsersBar) << "while stopped";
         t.Signal(SIGCONT);
         t.WaitUntil([&] { return CursorAfter(t.Received()) == "underline true program"; });
         EXPECT_EQ(CursorAfter(t.Received()), "underline true program") << "after continuing";
         t.SendKey("\x03");
     },
     true},
};

void PrintTo(const WayOut& way, std::ostream* out) {
    *out << way.name;
}

class CursorStyle : public testing::TestWithParam<std::tuple<const char*, WayOut>> {};

TEST_P(CursorStyle, TheUsersCursorComesBack) {
    const auto& [term, way] = GetParam();
    PtyOptions options;
    options.program = TARVO_PROGRAM;
    options.term = term;
    options.asJob = way.asJob;
    PtyTerminal t(options);
    StartAnEdit(t);
    if (HasFatalFailure()) return;
    way.act(t);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(t.WaitForExit().has_value());
    EXPECT_EQ(CursorAfter(t.Received()), kUsersBar);
}

// The terminal types that take cursor styles.
INSTANTIATE_TEST_SUITE_P(WaysOut, CursorStyle,
                         testing::Combine(testing::Values("xterm-256color", "tmux-256color"),
                                          testing::ValuesIn(kWaysOut)),
                         [](const auto& info) {
                             return TestNameOf(std::string(std::get<0>(info.param)) + "_" +
                                               std::get<1>(info.param).name);
                         });

}  // namespace
