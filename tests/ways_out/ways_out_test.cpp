// The ways out of tarvo on a real (pseudo-)terminal: a normal end, Ctrl+C, SIGTERM, SIGHUP,
// a closed terminal and a resize below 80 x 25 and back must each leave the terminal's modes
// exactly as they were and the emulator with a visible cursor, normal attributes and the
// main screen. Bad starts must end with a message, status 2 and the terminal untouched.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "vterm_feed.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

struct Options {
    std::vector<std::string> arguments;
    std::optional<std::string> term = "xterm-256color";  // nullopt: TERM unset
    bool stdinFromNull = false;
    bool stdoutToPipe = false;
    bool controllingTerminal = true;
    int columns = 80;
    int rows = 25;
};

// The settings that make up a terminal's modes.
bool SameModes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
           cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

class Session {
  public:
    explicit Session(const Options& options) {
        winsize size{};
        size.ws_col = static_cast<unsigned short>(options.columns);
        size.ws_row = static_cast<unsigned short>(options.rows);
        if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) {
            ADD_FAILURE() << "openpty failed";
            return;
        }
        // Cooked modes with a few settings off the defaults, so a restore to anything else
        // shows.
        termios modes{};
        tcgetattr(slave_, &modes);
        modes.c_lflag |= ECHO | ICANON | ISIG | IEXTEN | ECHOE | ECHOK;
        modes.c_iflag |= ICRNL | IXON | IXANY;
        modes.c_oflag |= OPOST | ONLCR;
        modes.c_cc[VERASE] = 8;
        modes.c_cc[VMIN] = 1;
        tcsetattr(slave_, TCSANOW, &modes);
        tcgetattr(slave_, &before_);

        int errorPipe[2];
        int outputPipe[2] = {-1, -1};
        if (pipe(errorPipe) != 0) return;
        if (options.stdoutToPipe && pipe(outputPipe) != 0) return;
        child_ = fork();
        if (child_ == 0) {
            setsid();
            if (options.controllingTerminal) ioctl(slave_, TIOCSCTTY, 0);
            const int input = options.stdinFromNull ? open("/dev/null", O_RDONLY) : slave_;
            dup2(input, STDIN_FILENO);
            dup2(options.stdoutToPipe ? outputPipe[1] : slave_, STDOUT_FILENO);
            dup2(errorPipe[1], STDERR_FILENO);
            for (int fd = 3; fd < 256; ++fd) close(fd);
            if (options.term) {
                setenv("TERM", options.term->c_str(), 1);
            } else {
                unsetenv("TERM");
            }
            setenv("LANG", "C.UTF-8", 1);
            std::vector<char*> argv{const_cast<char*>(TARVO_PROGRAM)};
            for (const std::string& a : options.arguments)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(TARVO_PROGRAM, argv.data());
            _exit(127);
        }
        close(errorPipe[1]);
        errors_ = errorPipe[0];
        if (options.stdoutToPipe) {
            close(outputPipe[1]);
            close(outputPipe[0]);
        }
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
        fcntl(errors_, F_SETFL, fcntl(errors_, F_GETFL) | O_NONBLOCK);

        vterm_ = vterm_new(options.rows, options.columns);
        vterm_set_utf8(vterm_, 1);
        screen_ = vterm_obtain_screen(vterm_);
        vterm_screen_enable_altscreen(screen_, 1);
        static const VTermScreenCallbacks callbacks = [] {
            VTermScreenCallbacks c{};
            c.settermprop = [](VTermProp prop, VTermValue* value, void* user) {
                auto* self = static_cast<Session*>(user);
                if (prop == VTERM_PROP_CURSORVISIBLE) self->cursorVisible_ = value->boolean;
                if (prop == VTERM_PROP_ALTSCREEN) self->altScreen_ = value->boolean;
                return 1;
            };
            return c;
        }();
        vterm_screen_set_callbacks(screen_, &callbacks, this);
        vterm_screen_reset(screen_, 1);
    }

    ~Session() {
        if (child_ > 0 && !status_) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
        if (vterm_) vterm_free(vterm_);
        for (int fd : {master_, slave_, errors_}) {
            if (fd >= 0) close(fd);
        }
    }

    void Send(const std::string& bytes) {
        [[maybe_unused]] const ssize_t n = write(master_, bytes.data(), bytes.size());
    }

    // Reads the terminal's output into the emulator until `done` holds or the time is up.
    template <typename Done>
    bool WaitUntil(Done done, std::chrono::milliseconds timeout = 5s) {
        const auto deadline = Clock::now() + timeout;
        for (;;) {
            Pump(20);
            if (done()) return true;
            if (Clock::now() > deadline) return false;
        }
    }

    bool ScreenShows(const std::string& text) {
        std::string all;
        int rows = 0, columns = 0;
        vterm_get_size(vterm_, &rows, &columns);
        std::vector<char> line(static_cast<std::size_t>(columns) * 4 + 1);
        for (int row = 0; row < rows; ++row) {
            const VTermRect rect{row, row + 1, 0, columns};
            const std::size_t n =
                vterm_screen_get_text(screen_, line.data(), line.size() - 1, rect);
            all.append(line.data(), n);
            all += '\n';
        }
        return all.find(text) != std::string::npos;
    }

    void Resize(int columns, int rows) {
        winsize size{};
        size.ws_col = static_cast<unsigned short>(columns);
        size.ws_row = static_cast<unsigned short>(rows);
        ioctl(master_, TIOCSWINSZ, &size);
        vterm_set_size(vterm_, rows, columns);
    }

    void Signal(int signal) { kill(child_, signal); }

    // Closes the terminal's far end: the program's side of it hangs up.
    void CloseTerminal() {
        close(master_);
        master_ = -1;
    }

    // The wait status once the program has ended, reading its output meanwhile.
    std::optional<int> WaitForExit(std::chrono::milliseconds timeout = 5s) {
        const auto deadline = Clock::now() + timeout;
        while (!status_ && Clock::now() < deadline) {
            Pump(10);
            int status = 0;
            if (waitpid(child_, &status, WNOHANG) == child_) status_ = status;
        }
        if (status_) Pump(50);  // what was written just before the end
        return status_;
    }

    std::string ErrorOutput() {
        std::string text;
        char buffer[512];
        ssize_t n;
        while ((n = read(errors_, buffer, sizeof buffer)) > 0) text.append(buffer, n);
        return text;
    }

    std::size_t BytesShown() const { return bytesShown_; }
    bool ModesRestored() {
        termios after{};
        tcgetattr(slave_, &after);
        return SameModes(before_, after);
    }

    // The emulator's state once the program has gone: cursor visible, main screen, plain pen.
    void ExpectTerminalReset() {
        EXPECT_TRUE(cursorVisible_) << "the cursor was left hidden";
        EXPECT_FALSE(altScreen_) << "the alternate screen was not left";
        VTermState* state = vterm_obtain_state(vterm_);
        VTermValue value;
        for (VTermAttr attribute : {VTERM_ATTR_BOLD, VTERM_ATTR_BLINK, VTERM_ATTR_REVERSE,
                                    VTERM_ATTR_ITALIC, VTERM_ATTR_STRIKE}) {
            vterm_state_get_penattr(state, attribute, &value);
            EXPECT_FALSE(value.boolean) << "attribute " << attribute << " left on";
        }
        vterm_state_get_penattr(state, VTERM_ATTR_UNDERLINE, &value);
        EXPECT_EQ(value.number, 0) << "underline left on";
        vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &value);
        EXPECT_TRUE(VTERM_COLOR_IS_DEFAULT_FG(&value.color)) << "a foreground colour left set";
        vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &value);
        EXPECT_TRUE(VTERM_COLOR_IS_DEFAULT_BG(&value.color)) << "a background colour left set";
    }

  private:
    void Pump(int waitMs) {
        if (master_ < 0) {
            usleep(static_cast<useconds_t>(waitMs) * 1000);
            return;
        }
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, waitMs) <= 0) return;
        char buffer[4096];
        ssize_t n;
        while ((n = read(master_, buffer, sizeof buffer)) > 0) {
            bytesShown_ += static_cast<std::size_t>(n);
            const std::string whole = feed_.Take(buffer, static_cast<std::size_t>(n));
            vterm_input_write(vterm_, whole.data(), whole.size());
        }
    }

    int master_ = -1;
    int slave_ = -1;
    int errors_ = -1;
    pid_t child_ = -1;
    std::optional<int> status_;
    termios before_{};
    VTerm* vterm_ = nullptr;
    VTermFeed feed_;
    VTermScreen* screen_ = nullptr;
    bool cursorVisible_ = true;
    bool altScreen_ = false;
    std::size_t bytesShown_ = 0;
};

constexpr const char* kSheetText = "Density at 15";

bool EndedWith(const std::optional<int>& status, int code) {
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == code;
}

// Ended by the signal, either killed by it or exiting with 128 + its number.
bool EndedBySignal(const std::optional<int>& status, int signal) {
    return status && ((WIFSIGNALED(*status) && WTERMSIG(*status) == signal) ||
                      (WIFEXITED(*status) && WEXITSTATUS(*status) == 128 + signal));
}

TEST(WaysOut, NormalEndThroughTheExitQuestionAndTheFarewell) {
    Session s{Options{}};
    ASSERT_TRUE(s.WaitUntil([&] { return s.ScreenShows(kSheetText); }));
    s.Send("\x1b");
    ASSERT_TRUE(s.WaitUntil([&] { return s.ScreenShows("exit TARVO?"); }));
    s.Send("y");
    ASSERT_TRUE(s.WaitUntil([&] { return s.ScreenShows("Thank you for using TARVO"); }));
    s.Send(" ");
    EXPECT_TRUE(EndedWith(s.WaitForExit(), 0));
    EXPECT_TRUE(s.ModesRestored());
    s.ExpectTerminalReset();
}

TEST(WaysOut, CtrlCEndsWithStatus255) {
    Session s{Options{}};
    ASSERT_TRUE(s.WaitUntil([&] { return s.ScreenShows(kSheetText); }));
    s.Send("\x03");
    EXPECT_TRUE(EndedWith(s.WaitForExit(), 255));
    EXPECT_TRUE(s.ModesRestored());
    s.ExpectTerminalReset();
}

// The restore sequence comes from the terminal's description: each kind of terminal must get
// its own modes and screen back.
TEST(WaysOut, CtrlCOnOtherKindsOfTerminal) {
    for (const char* term : {"xterm", "screen", "tmux-256color", "linux", "vt100", "rxvt"}) {
        SCOPED_TRACE(term);
        Options options;
        options.term = term;
        Session s{options};
        ASSERT_TRUE(s.WaitUntil([&] { return s.ScreenShows(kSheetText); }));
        s.Send("\x03");
        EXPECT_TRUE(EndedWith(s.WaitForExit(), 255));
        EXPECT_TRUE(s.ModesRestored());
        s.ExpectTerminalReset();
    }
}

TEST(WaysOut, CtrlCInTheMiddleOfAnEntry) {
    Session s{Options{}};
    ASSERT_TRUE(s.WaitUntil([&] { return s.ScreenShows(kSheetText); }));
    s.Send("7");  // an entry on the density, cursor shown
    s.WaitUntil([] { return false; }, 200ms);
    s.Send("\x03");
    EXPECT_TRUE(EndedWith(s.WaitForExit(), 255));
    EXPECT_TRUE(s.ModesRestored());
    s.ExpectTerminalReset();
}

TEST(WaysOut, TerminationAndHangUpSignals) {
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        Session s{Options{}};
        ASSERT_TRUE(s.WaitUntil([&] { return s.ScreenShows(kSheetText); }));
        s.Send("\x1b");  // with the exit question open
        ASSERT_TRUE(s.WaitUntil([&] { return s.ScreenShows("exit TARVO?"); }));
        s.Signal(signal);
        EXPECT_TRUE(EndedBySignal(s.WaitForExit(), signal));
        EXPECT_TRUE(s.ModesRestored());
        s.ExpectTerminalReset();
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
        ASSERT_TRUE(s.WaitUntil([&] { return s.ScreenShows(kSheetText); }));
        s.CloseTerminal();
        const std::optional<int> status = s.WaitForExit();
        ASSERT_TRUE(status.has_value()) << "the program kept running on a closed terminal";
        EXPECT_FALSE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    }
}

TEST(WaysOut, ResizedBelow80x25AndBack) {
    Session s{Options{}};
    ASSERT_TRUE(s.WaitUntil([&] { return s.ScreenShows(kSheetText); }));
    s.Resize(60, 20);
    ASSERT_TRUE(s.WaitUntil([&] { return !s.ScreenShows(kSheetText); }))
        << "the sheet stayed on a terminal too small for it";
    s.Resize(80, 25);
    ASSERT_TRUE(s.WaitUntil([&] { return s.ScreenShows(kSheetText); }))
        << "the sheet did not come back";
    s.Send("\x1b");
    ASSERT_TRUE(s.WaitUntil([&] { return s.ScreenShows("exit TARVO?"); }));
    s.Send("y");
    ASSERT_TRUE(s.WaitUntil([&] { return s.ScreenShows("Thank you for using TARVO"); }));
    s.Send("x");
    EXPECT_TRUE(EndedWith(s.WaitForExit(), 0));
    EXPECT_TRUE(s.ModesRestored());
    s.ExpectTerminalReset();
}

TEST(WaysOut, EndsWhileTooSmall) {
    Options options;
    options.columns = 40;
    options.rows = 12;
    Session s{options};
    s.WaitUntil([] { return false; }, 300ms);
    s.Signal(SIGTERM);
    EXPECT_TRUE(EndedBySignal(s.WaitForExit(), SIGTERM));
    EXPECT_TRUE(s.ModesRestored());
    s.ExpectTerminalReset();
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
    const std::optional<int> status = s.WaitForExit();
    EXPECT_TRUE(EndedWith(status, 2));
    EXPECT_NE(s.ErrorOutput().find("tarvo: "), std::string::npos) << "no message on stderr";
    EXPECT_EQ(s.BytesShown(), 0u) << "bytes reached the terminal";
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
