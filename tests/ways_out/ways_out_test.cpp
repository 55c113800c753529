// The ways out of tarvo on a real (pseudo-)terminal: a normal end, Ctrl+C, the ending signals,
// a closed terminal and a resize below 80 x 25 and back must each leave the terminal's modes
// exactly as they were and the emulator with a visible cursor, normal attributes and the
// main screen; so must a stop (Ctrl+Z), and continuing must bring the screen back whole.
// Bad starts must end with a message, status 2 and the terminal untouched.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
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
    // Run as a job of a small shell, in a process group of its own, as a shell with job
    // control would: then a stop is not discarded. Started in the background, the shell
    // brings it to the foreground on SIGUSR1.
    bool asJob = false;
    bool startInBackground = false;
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
        int pidPipe[2] = {-1, -1};
        if (pipe(errorPipe) != 0) return;
        if (options.stdoutToPipe && pipe(outputPipe) != 0) return;
        if (options.asJob && pipe(pidPipe) != 0) return;
        child_ = fork();
        if (child_ == 0) {
            setsid();
            if (options.controllingTerminal) ioctl(slave_, TIOCSCTTY, 0);
            const rlimit noCore{0, 0};  // SIGQUIT would leave a core file
            setrlimit(RLIMIT_CORE, &noCore);
            if (options.asJob) RunAsJob(options.startInBackground, pidPipe[1]);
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
        program_ = child_;
        if (options.asJob) {
            close(pidPipe[1]);
            if (read(pidPipe[0], &program_, sizeof program_) != sizeof program_) program_ = -1;
            close(pidPipe[0]);
        }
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

    // One row's text without its trailing blanks.
    std::string RowText(int row) {
        int rows = 0, columns = 0;
        vterm_get_size(vterm_, &rows, &columns);
        std::vector<char> line(static_cast<std::size_t>(columns) * 4 + 1);
        const VTermRect rect{row, row + 1, 0, columns};
        std::string text(line.data(),
                         vterm_screen_get_text(screen_, line.data(), line.size() - 1, rect));
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }

    void Resize(int columns, int rows) {
        winsize size{};
        size.ws_col = static_cast<unsigned short>(columns);
        size.ws_row = static_cast<unsigned short>(rows);
        ioctl(master_, TIOCSWINSZ, &size);
        vterm_set_size(vterm_, rows, columns);
    }

    void Signal(int signal) { kill(program_, signal); }

    // A job started in the background goes to the foreground and is continued.
    void BringToForeground() { kill(child_, SIGUSR1); }

    bool Stopped() const {
        std::ifstream stat("/proc/" + std::to_string(program_) + "/stat");
        std::string pid, name, state;
        stat >> pid >> name >> state;
        return state == "T";
    }

    // Every cell with its character, colours and renditions; the cursor's place and
    // visibility.
    std::string ScreenDump() {
        std::string dump;
        int rows = 0, columns = 0;
        vterm_get_size(vterm_, &rows, &columns);
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                VTermScreenCell cell{};
                vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
                vterm_screen_convert_color_to_rgb(screen_, &cell.fg);
                vterm_screen_convert_color_to_rgb(screen_, &cell.bg);
                dump += std::to_string(cell.chars[0]) + ',' + std::to_string(cell.fg.rgb.red) +
                        ',' + std::to_string(cell.fg.rgb.green) + ',' +
                        std::to_string(cell.fg.rgb.blue) + ',' + std::to_string(cell.bg.rgb.red) +
                        ',' + std::to_string(cell.bg.rgb.green) + ',' +
                        std::to_string(cell.bg.rgb.blue) + ',' + std::to_string(cell.attrs.bold) +
                        std::to_string(cell.attrs.reverse) + std::to_string(cell.attrs.blink) +
                        std::to_string(cell.attrs.underline) + ' ';
            }
            dump += '\n';
        }
        VTermPos cursor{};
        vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &cursor);
        dump += "cursor " + std::to_string(cursor.row) + ',' + std::to_string(cursor.col) +
                (cursorVisible_ ? " shown" : " hidden") + (altScreen_ ? " alternate" : " main");
        return dump;
    }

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
    // The small shell: the program in a process group of its own, in the foreground unless
    // started in the background; the shell ends as the program did.
    void RunAsJob(bool inBackground, int pidPipe) {
        static volatile sig_atomic_t foregroundAsked = 0;
        struct sigaction ask {};
        ask.sa_handler = [](int) { foregroundAsked = 1; };
        sigaction(SIGUSR1, &ask, nullptr);
        signal(SIGTTOU, SIG_IGN);  // a shell may hand the terminal over
        const pid_t job = fork();
        if (job == 0) {
            setpgid(0, 0);
            if (!inBackground) tcsetpgrp(slave_, getpid());
            signal(SIGTTOU, SIG_DFL);
            signal(SIGUSR1, SIG_DFL);
            return;  // on to exec the program
        }
        setpgid(job, job);
        [[maybe_unused]] const ssize_t n = write(pidPipe, &job, sizeof job);
        for (;;) {
            int status = 0;
            if (waitpid(job, &status, 0) == job) {
                if (WIFEXITED(status)) _exit(WEXITSTATUS(status));
                signal(WTERMSIG(status), SIG_DFL);
                kill(getpid(), WTERMSIG(status));
                _exit(128 + WTERMSIG(status));
            }
            if (errno == EINTR && foregroundAsked) {
                foregroundAsked = 0;
                tcsetpgrp(slave_, job);
                kill(-job, SIGCONT);
            }
        }
    }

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
    pid_t program_ = -1;  // the child itself, or the shell's job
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

// Killed by the signal itself, so that a shell or a service manager sees why it ended.
bool EndedBySignal(const std::optional<int>& status, int signal) {
    return status && WIFSIGNALED(*status) && WTERMSIG(*status) == signal;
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

TEST(WaysOut, EndingSignalsFromOutside) {
    for (const int signal : {SIGTERM, SIGHUP, SIGQUIT, SIGINT}) {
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
    ASSERT_TRUE(s.WaitUntil([&] { return s.ScreenShows("Ctrl+C quits"); }))
        << "the sheet stayed on a terminal too small for it";
    EXPECT_FALSE(s.ScreenShows(kSheetText));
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
    ASSERT_TRUE(s.WaitUntil([&] { return s.RowText(0) == expected[0]; })) << s.RowText(0);
    EXPECT_EQ(s.RowText(1), expected[1]);
    for (int row = 2; row < options.rows; ++row) EXPECT_EQ(s.RowText(row), "") << row;
    s.Send("\x03");
    EXPECT_TRUE(EndedWith(s.WaitForExit(), 255));
    EXPECT_TRUE(s.ModesRestored());
    s.ExpectTerminalReset();
    EXPECT_TRUE(s.ScreenShows("^C"));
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
    ASSERT_TRUE(s.WaitUntil([&] { return s.ScreenShows("Ctrl+C quits"); }));
    s.Send("\x1b");
    s.WaitUntil([] { return false; }, 200ms);
    EXPECT_FALSE(s.ScreenShows(kSheetText));
    s.Resize(80, 25);
    ASSERT_TRUE(s.WaitUntil([&] { return s.ScreenShows("exit TARVO?"); }));
    s.Send("y");
    ASSERT_TRUE(s.WaitUntil([&] { return s.ScreenShows("Thank you for using TARVO"); }));
    s.Send(" ");
    EXPECT_TRUE(EndedWith(s.WaitForExit(), 0));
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
    ASSERT_TRUE(s.WaitUntil([&] { return s.ScreenShows(kSheetText); }));
    s.WaitUntil([] { return false; }, 300ms);
    const std::string before = s.ScreenDump();
    GetParam().stop(s);
    ASSERT_TRUE(s.WaitUntil([&] { return s.Stopped(); })) << "the program did not stop";
    s.WaitUntil([] { return false; }, 100ms);
    EXPECT_TRUE(s.ModesRestored());
    s.ExpectTerminalReset();
    s.Signal(SIGCONT);
    EXPECT_TRUE(s.WaitUntil([&] { return s.ScreenDump() == before; }))
        << "the screen did not come back as it was";
    s.Send("\x1bOP");  // F1
    EXPECT_TRUE(s.WaitUntil([&] { return s.ScreenShows("This program is designed"); }));
    s.Send("\x03");
    EXPECT_TRUE(EndedWith(s.WaitForExit(), 255));
    EXPECT_TRUE(s.ModesRestored());
    s.ExpectTerminalReset();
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
    ASSERT_TRUE(s.WaitUntil([&] { return s.ScreenShows(kSheetText); }));
    s.Send("\x1bOP\x1a");  // F1, Ctrl+Z
    ASSERT_TRUE(s.WaitUntil([&] { return s.Stopped(); })) << "the program did not stop";
    s.Signal(SIGCONT);
    EXPECT_TRUE(s.WaitUntil([&] { return s.ScreenShows("This program is designed"); }));
    s.Send("\x03");
    EXPECT_TRUE(EndedWith(s.WaitForExit(), 255));
}

// Started in the background, the program stops before touching the terminal, and takes it
// once brought to the foreground.
TEST(WaysOut, StartedInTheBackground) {
    Options options;
    options.asJob = true;
    options.startInBackground = true;
    Session s{options};
    ASSERT_TRUE(s.WaitUntil([&] { return s.Stopped(); })) << "the program did not stop";
    EXPECT_EQ(s.BytesShown(), 0u) << "bytes reached the terminal";
    EXPECT_TRUE(s.ModesRestored());
    s.BringToForeground();
    ASSERT_TRUE(s.WaitUntil([&] { return s.ScreenShows(kSheetText); }));
    s.Send("\x03");
    EXPECT_TRUE(EndedWith(s.WaitForExit(), 255));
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
