// The console probe in a pseudo-terminal, read back through a terminal emulator library:
// glyphs, colours, cursor, keys in, exit statuses and the terminal restored on every way out.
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
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "console/utf8.h"
#include "vterm_feed.h"

namespace {

struct Options {
    const char* term = "xterm-256color";
    const char* lang = "C.UTF-8";
    int rows = 25;
    int columns = 80;
    bool noColour = false;
    bool separateInput = false;  // stdin on a pty of its own, so a test can end the input
};

std::string Utf8(std::uint32_t c) {
    std::string s;
    AppendUtf8(s, c);
    return s;
}

class Terminal {
  public:
    explicit Terminal(const Options& options) : options_(options) {
        winsize size{};
        size.ws_row = static_cast<unsigned short>(options.rows);
        size.ws_col = static_cast<unsigned short>(options.columns);
        if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) std::abort();
        if (options.separateInput &&
            openpty(&inputMaster_, &inputSlave_, nullptr, nullptr, &size) != 0) {
            std::abort();
        }
        tcgetattr(slave_, &before_);
        vt_ = vterm_new(options.rows, options.columns);
        vterm_set_utf8(vt_, 1);
        screen_ = vterm_obtain_screen(vt_);
        callbacks_.settermprop = &Terminal::OnProperty;
        vterm_screen_set_callbacks(screen_, &callbacks_, this);
        vterm_screen_enable_altscreen(screen_, 1);
        vterm_screen_reset(screen_, 1);

        pid_ = fork();
        if (pid_ == 0) {
            setsid();
            ioctl(slave_, TIOCSCTTY, 0);
            dup2(options.separateInput ? inputSlave_ : slave_, 0);
            dup2(slave_, 1);
            dup2(slave_, 2);
            for (int fd : {master_, slave_, inputMaster_, inputSlave_}) {
                if (fd > 2) close(fd);
            }
            std::string term = std::string("TERM=") + options.term;
            std::string lang = std::string("LANG=") + options.lang;
            std::vector<char*> env = {term.data(), lang.data(),
                                      const_cast<char*>("PATH=/usr/bin:/bin")};
            if (options.noColour) env.push_back(const_cast<char*>("NO_COLOR=1"));
            env.push_back(nullptr);
            char* argv[] = {const_cast<char*>(TARVO_PROBE), nullptr};
            execve(TARVO_PROBE, argv, env.data());
            _exit(127);
        }
    }

    ~Terminal() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        for (int fd : {master_, slave_, inputMaster_, inputSlave_}) {
            if (fd >= 0) close(fd);
        }
        vterm_free(vt_);
    }

    // Feeds what the program wrote into the emulator until `done` holds or time runs out.
    bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 3000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            if (done()) return true;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 50))) > 0) {
                char buffer[8192];
                const ssize_t n = read(master_, buffer, sizeof buffer);
                if (n > 0) {
                    bytes_ += static_cast<std::size_t>(n);
                    Feed(buffer, static_cast<std::size_t>(n));
                }
            }
        }
    }
    bool WaitForText(int row, const std::string& text, int timeoutMs = 3000) {
        return PumpUntil([&] { return Row(row).find(text) != std::string::npos; }, timeoutMs);
    }
    // Lets output settle: nothing more arrives for a while.
    void Settle() {
        std::size_t seen = bytes_;
        for (;;) {
            PumpUntil([] { return false; }, 150);
            if (bytes_ == seen) return;
            seen = bytes_;
        }
    }

    void Send(const std::string& bytes) {
        [[maybe_unused]] ssize_t n = write(master_, bytes.data(), bytes.size());
    }

    // Waits for the program's end; its exit status, or minus the signal that killed it.
    int WaitExit() {
        int status = 0;
        PumpUntil([&] {
            if (waitpid(pid_, &status, WNOHANG) == pid_) exited_ = true;
            return exited_;
        });
        Settle();
        if (!exited_) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }

    std::string Row(int row) const {
        std::string s;
        for (char32_t c : Text(row)) s += Utf8(c);
        return s;
    }
    std::u32string Text(int row) const {
        std::u32string s;
        for (int column = 0; column < options_.columns; ++column) {
            const VTermScreenCell c = Cell(row, column);
            s += c.chars[0] == 0 ? U' ' : static_cast<char32_t>(c.chars[0]);
        }
        return s;
    }
    VTermScreenCell Cell(int row, int column) const {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
        return cell;
    }
    VTermPos CursorPosition() const {
        VTermPos pos{};
        vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
        return pos;
    }
    // The keyboard's modes live on standard input's terminal.
    bool TerminalModesRestored() const {
        termios now{};
        tcgetattr(options_.separateInput ? inputSlave_ : slave_, &now);
        return now.c_iflag == before_.c_iflag && now.c_oflag == before_.c_oflag &&
               now.c_lflag == before_.c_lflag && now.c_cflag == before_.c_cflag;
    }
    bool ModesChanged() const { return !TerminalModesRestored(); }

    void Resize(int rows, int columns) {
        winsize size{};
        size.ws_row = static_cast<unsigned short>(rows);
        size.ws_col = static_cast<unsigned short>(columns);
        options_.rows = rows;
        options_.columns = columns;
        vterm_set_size(vt_, rows, columns);
        ioctl(master_, TIOCSWINSZ, &size);  // the program gets SIGWINCH
    }

    void CloseInput() {
        close(inputMaster_);
        inputMaster_ = -1;
    }
    pid_t Pid() const { return pid_; }
    std::size_t BytesSoFar() const { return bytes_; }

    bool cursorVisible = true;
    bool altScreen = false;
    int cursorShape = 0;

  private:
    // The emulator takes a character split over two writes for two bad ones, so a character
    // that a read cuts off waits for the rest.
    void Feed(const char* data, std::size_t size) {
        const std::string whole = feed_.Take(data, size);
        vterm_input_write(vt_, whole.data(), whole.size());
    }

    static int OnProperty(VTermProp prop, VTermValue* value, void* user) {
        auto* self = static_cast<Terminal*>(user);
        if (prop == VTERM_PROP_CURSORVISIBLE) self->cursorVisible = value->boolean != 0;
        if (prop == VTERM_PROP_ALTSCREEN) self->altScreen = value->boolean != 0;
        if (prop == VTERM_PROP_CURSORSHAPE) self->cursorShape = value->number;
        return 1;
    }

    Options options_;
    int master_ = -1, slave_ = -1, inputMaster_ = -1, inputSlave_ = -1;
    termios before_{};
    VTerm* vt_ = nullptr;
    VTermFeed feed_;
    VTermScreen* screen_ = nullptr;
    VTermScreenCallbacks callbacks_{};
    pid_t pid_ = -1;
    bool exited_ = false;
    std::size_t bytes_ = 0;
};

constexpr int kStatusRow = 14;  // 0-based row of the probe's "key ..." line

int ColourIndex(const VTermColor& colour) {
    return VTERM_COLOR_IS_INDEXED(&colour) ? colour.indexed.idx : -1;
}

struct Setting {
    const char* term;
    const char* lang;
};
const Setting kSettings[] = {
    {"xterm-256color", "C.UTF-8"}, {"xterm-256color", "C"}, {"screen-256color", "C.UTF-8"},
    {"screen-256color", "C"},      {"linux", "C.UTF-8"},    {"linux", "C"},
};

class EveryTerminal : public ::testing::TestWithParam<Setting> {};

std::string SettingName(const ::testing::TestParamInfo<Setting>& info) {
    std::string name = std::string(info.param.term) + "_" + info.param.lang;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

TEST_P(EveryTerminal, GlyphsColoursCursorKeysAndACleanEnd) {
    Options options;
    options.term = GetParam().term;
    options.lang = GetParam().lang;
    const bool utf8 = std::strcmp(options.lang, "C.UTF-8") == 0;
    const bool manyColours = std::strcmp(options.term, "linux") != 0;
    Terminal t(options);
    ASSERT_TRUE(t.WaitForText(1, "TARVO console probe")) << t.Row(1);
    t.Settle();

    // Glyphs: the double frame, and code page 437 rows starting at column 3 of row 6.
    if (utf8) {
        EXPECT_EQ(t.Text(0).substr(0, 3), U"╔══");
        EXPECT_EQ(t.Text(24).substr(77), U"══╝");
        EXPECT_EQ(t.Text(5).substr(2, 3), U" ☺☻");
        EXPECT_EQ(t.Text(9).substr(2, 5), U"Çüéâä");
        EXPECT_NE(t.Row(12).find("αßΓπ"), std::string::npos);
    } else {
        // Lines through the alternate character set, the rest as plain ASCII.
        EXPECT_EQ(t.Text(0).substr(0, 3), U"┌──");
        EXPECT_EQ(t.Text(24).substr(77), U"──┘");
        EXPECT_EQ(t.Text(9).substr(2, 5), U"Cueaa");
        EXPECT_EQ(t.Text(7).substr(2, 4), U"@ABC");
    }
    EXPECT_NE(t.Row(18).find("Veikko Rasvane"), std::string::npos);

    // Colours: PC order to ANSI order; bright as bright colours or as bold.
    const int pcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    for (int colour = 0; colour < 16; ++colour) {
        const VTermScreenCell cell = t.Cell(2, 2 + colour);
        const int base = pcToAnsi[colour & 7];
        if (colour >= 8 && manyColours) {
            EXPECT_EQ(ColourIndex(cell.fg), base + 8) << colour;
        } else {
            EXPECT_EQ(ColourIndex(cell.fg), base) << colour;
            EXPECT_EQ(cell.attrs.bold, colour >= 8 ? 1u : 0u) << colour;
        }
        EXPECT_EQ(ColourIndex(cell.bg), 0) << colour;
    }
    for (int colour = 0; colour < 8; ++colour) {
        EXPECT_EQ(ColourIndex(t.Cell(3, 2 + colour).bg), pcToAnsi[colour]) << colour;
    }
    EXPECT_EQ(t.Cell(2, 21).attrs.blink, 1u);
    EXPECT_EQ(t.Cell(2, 20).attrs.blink, 0u);
    EXPECT_EQ(ColourIndex(t.Cell(2, 21).bg), 1);  // PC red

    // Cursor: hidden at start, then an underline at (10, 20).
    EXPECT_FALSE(t.cursorVisible);
    t.Send("u");
    ASSERT_TRUE(t.WaitForText(kStatusRow, "key 117"));
    t.Settle();
    EXPECT_TRUE(t.cursorVisible);
    EXPECT_EQ(t.CursorPosition().row, 19);
    EXPECT_EQ(t.CursorPosition().col, 9);
    t.Send("h");
    ASSERT_TRUE(t.WaitForText(kStatusRow, "key 104"));
    t.Settle();
    EXPECT_FALSE(t.cursorVisible);

    // Keys as this terminal sends them.
    struct KeyCase {
        std::string bytes;
        const char* shown;
    };
    std::vector<KeyCase> keys = {
        {"\x1b[A", "key  72 ext 1 ins 0 alt 0 ctrl 0"},
        {"\x1b[2~", "key  82 ext 1 ins 1 alt 0 ctrl 0"},
        {"\x7f", "key   8 ext 0 ins 1"},
        {"\r", "key  13 ext 0"},
        {"\x01", "key   1 ext 1 ins 1 alt 0 ctrl 1"},
        {"\x1b"
         "c",
         "key  46 ext 1 ins 1 alt 1 ctrl 0"},
        {"\x1b", "key  27 ext 0"},
        {"\xc3\xa4", "key 132 ext 0"},
    };
    if (std::strcmp(options.term, "linux") == 0) {
        keys.push_back({"\x1b[[A", "key  59 ext 1"});
        keys.push_back({"\x1b[1~", "key  71 ext 1"});
    } else if (std::strcmp(options.term, "screen-256color") == 0) {
        keys.push_back({"\x1bOP", "key  59 ext 1"});
        keys.push_back({"\x1b[1~", "key  71 ext 1"});
        keys.push_back({"\x1b[1;5H", "key 119 ext 1 ins 1 alt 0 ctrl 1"});
    } else {
        keys.push_back({"\x1bOP", "key  59 ext 1"});
        keys.push_back({"\x1b[1;5F", "key 117 ext 1 ins 1 alt 0 ctrl 1"});
        keys.push_back({"\x1b[24~", "key 134 ext 1"});
    }
    for (const KeyCase& key : keys) {
        t.Send(key.bytes);
        EXPECT_TRUE(t.WaitForText(kStatusRow, key.shown))
            << testing::PrintToString(key.bytes) << " shows " << t.Row(kStatusRow);
        t.Send("z");  // a plain key between, so each expected line is new
        ASSERT_TRUE(t.WaitForText(kStatusRow, "key 122"));
    }

    t.Send("q");
    EXPECT_EQ(t.WaitExit(), 0);
    EXPECT_TRUE(t.TerminalModesRestored());
    EXPECT_TRUE(t.cursorVisible);
    EXPECT_FALSE(t.altScreen);
    for (int row = 0; row < 25; ++row) {
        EXPECT_EQ(t.Row(row).find("probe"), std::string::npos) << row;
    }
}

INSTANTIATE_TEST_SUITE_P(Terminals, EveryTerminal, ::testing::ValuesIn(kSettings), SettingName);

// Every way out ends with the modes and the screen given back.
TEST(WaysOut, StatusesAndRestoredTerminal) {
    struct Case {
        const char* what;
        std::function<void(Terminal&)> act;
        int status;  // minus a signal: killed by it
    };
    const Case cases[] = {
        {"own status", [](Terminal& t) { t.Send("x"); }, 3},
        {"Ctrl+C", [](Terminal& t) { t.Send("\x03"); }, 255},
        {"SIGTERM", [](Terminal& t) { kill(t.Pid(), SIGTERM); }, -SIGTERM},
        {"SIGHUP", [](Terminal& t) { kill(t.Pid(), SIGHUP); }, -SIGHUP},
        {"end of input", [](Terminal& t) { t.CloseInput(); }, 129},
        {"SIGSEGV", [](Terminal& t) { kill(t.Pid(), SIGSEGV); }, -SIGSEGV},
    };
    for (const Case& c : cases) {
        Options options;
        options.separateInput = std::strcmp(c.what, "end of input") == 0;
        Terminal t(options);
        ASSERT_TRUE(t.WaitForText(1, "TARVO console probe")) << c.what;
        t.Settle();
        EXPECT_TRUE(t.ModesChanged()) << c.what;
        c.act(t);
        EXPECT_EQ(t.WaitExit(), c.status) << c.what;
        // After the end of input the keyboard's terminal is gone; its screen is checked.
        if (!options.separateInput) {
            EXPECT_TRUE(t.TerminalModesRestored()) << c.what;
        }
        EXPECT_FALSE(t.altScreen) << c.what;
        EXPECT_TRUE(t.cursorVisible) << c.what;
        if (c.status == 255) {
            EXPECT_EQ(t.Row(0).substr(0, 2), "^C") << t.Row(0);
        }
    }
}

TEST(Refusals, NotATerminalOrUnknownTerminal) {
    const std::string probe = TARVO_PROBE;
    int status = std::system((probe + " </dev/null >/dev/null 2>/dev/null").c_str());
    EXPECT_EQ(WEXITSTATUS(status), 2);

    Options options;
    options.term = "no-such-terminal";
    Terminal t(options);
    EXPECT_EQ(t.WaitExit(), 2);
    EXPECT_NE(t.Row(0).find("no-such-terminal"), std::string::npos) << t.Row(0);
    EXPECT_EQ(t.Row(1).find_first_not_of(' '), std::string::npos);  // one line only
    EXPECT_TRUE(t.TerminalModesRestored());
    EXPECT_FALSE(t.altScreen);
}

TEST(Screen, MonochromeWithoutColours) {
    Options options;
    options.noColour = true;
    Terminal t(options);
    ASSERT_TRUE(t.WaitForText(1, "TARVO console probe"));
    t.Settle();
    // The blue background of the frame shows as inverse, and no colour is set.
    EXPECT_EQ(t.Cell(0, 0).attrs.reverse, 1u);
    EXPECT_EQ(ColourIndex(t.Cell(0, 0).fg), -1);
    EXPECT_EQ(t.Cell(2, 2 + 15).attrs.bold, 1u);
}

TEST(Screen, CentredInALargerTerminalAndANoticeInASmallerOne) {
    Options large;
    large.rows = 31;
    large.columns = 100;
    Terminal t(large);
    ASSERT_TRUE(t.WaitForText(4, "TARVO console probe"));
    t.Settle();
    EXPECT_EQ(t.Text(3).substr(10, 2), U"╔═");
    EXPECT_EQ(t.Row(1).find_first_not_of(' '), std::string::npos);

    Options small;
    small.rows = 24;
    Terminal s(small);
    ASSERT_TRUE(s.WaitForText(0, "80 x 25"));
    s.Send("q");  // waits unread while the terminal is too small
    s.Settle();
    EXPECT_EQ(s.Row(1).find("probe"), std::string::npos);
}

TEST(Screen, FollowsResizes) {
    Terminal t(Options{});
    ASSERT_TRUE(t.WaitForText(1, "TARVO console probe"));
    t.Settle();
    t.Resize(30, 100);
    ASSERT_TRUE(t.WaitForText(3, "TARVO console probe"));
    t.Settle();
    EXPECT_EQ(t.Text(2).substr(10, 2), U"╔═");
    t.Resize(20, 70);
    ASSERT_TRUE(t.WaitForText(0, "80 x 25"));
    t.Send("z");  // waits unread until the screen fits again
    t.Settle();
    t.Resize(25, 80);
    ASSERT_TRUE(t.WaitForText(1, "TARVO console probe"));
    EXPECT_TRUE(t.WaitForText(kStatusRow, "key 122"));
    t.Settle();
    EXPECT_EQ(t.Text(0).substr(0, 2), U"╔═");
    EXPECT_EQ(t.Text(24).substr(78), U"═╝");
}

// Each cell as text: character, colours and renditions, for comparing whole screens.
std::vector<std::string> Cells(const Terminal& t) {
    auto colour = [](const VTermColor& c) {
        if (VTERM_COLOR_IS_DEFAULT_FG(&c) || VTERM_COLOR_IS_DEFAULT_BG(&c)) return std::string("d");
        if (VTERM_COLOR_IS_INDEXED(&c)) return std::to_string(c.indexed.idx);
        return std::to_string(c.rgb.red) + "," + std::to_string(c.rgb.green) + "," +
               std::to_string(c.rgb.blue);
    };
    std::vector<std::string> cells;
    for (int row = 0; row < 25; ++row) {
        for (int column = 0; column < 80; ++column) {
            const VTermScreenCell c = t.Cell(row, column);
            cells.push_back(Utf8(c.chars[0] == 0 ? U' ' : c.chars[0]) + " fg " + colour(c.fg) +
                            " bg " + colour(c.bg) + " b" + std::to_string(c.attrs.bold) + " u" +
                            std::to_string(c.attrs.underline) + " k" +
                            std::to_string(c.attrs.blink) + " r" + std::to_string(c.attrs.reverse));
        }
    }
    return cells;
}

// Many small flushes, each starting from the pen and the cursor the previous one left, must
// give the screen that a repaint from scratch gives. A resize to 81 columns repaints the
// screen in place; the second round starts from the pen and cursor of a repaint.
struct Kind {
    Setting setting;
    bool noColour;
};
const Kind kKinds[] = {
    {kSettings[0], false}, {kSettings[1], false}, {kSettings[2], false}, {kSettings[3], false},
    {kSettings[4], false}, {kSettings[5], false}, {kSettings[0], true},
};

void PrintTo(const Kind& kind, std::ostream* out) {
    *out << kind.setting.term << " " << kind.setting.lang << (kind.noColour ? " NO_COLOR" : "");
}

class SmallChanges : public ::testing::TestWithParam<Kind> {};

std::string KindName(const ::testing::TestParamInfo<Kind>& info) {
    return SettingName({info.param.setting, info.index}) + (info.param.noColour ? "_NO_COLOR" : "");
}

TEST_P(SmallChanges, AddUpToTheRepaintedScreen) {
    Options options;
    options.term = GetParam().setting.term;
    options.lang = GetParam().setting.lang;
    options.noColour = GetParam().noColour;
    Terminal t(options);
    ASSERT_TRUE(t.WaitForText(1, "TARVO console probe"));
    t.Settle();
    int step = 0;
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 10; ++i) {
            t.Send("n");
            const std::string shown = "scatter " + std::to_string(++step) + " ";
            ASSERT_TRUE(t.WaitForText(16, shown)) << shown;
        }
        t.Settle();
        const std::vector<std::string> small = Cells(t);
        const VTermPos cursor = t.CursorPosition();
        EXPECT_TRUE(t.cursorVisible);

        const std::size_t before = t.BytesSoFar();
        t.Resize(25, 81);
        ASSERT_TRUE(t.PumpUntil([&] { return t.BytesSoFar() > before + 2000; }));
        t.Settle();
        const std::vector<std::string> repainted = Cells(t);
        for (std::size_t i = 0; i < small.size(); ++i) {
            EXPECT_EQ(small[i], repainted[i])
                << "round " << round << ", row " << i / 80 << " column " << i % 80;
        }
        EXPECT_EQ(cursor.row, t.CursorPosition().row);
        EXPECT_EQ(cursor.col, t.CursorPosition().col);
        t.Resize(25, 80);
        t.Settle();
    }
    t.Send("q");
    EXPECT_EQ(t.WaitExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Terminals, SmallChanges, ::testing::ValuesIn(kKinds), KindName);

// Prints the measured output sizes; the figures are for reading, not asserted.
TEST(Measure, BytesForAFullFrameAndForOneRow) {
    Terminal t(Options{});
    ASSERT_TRUE(t.WaitForText(1, "TARVO console probe"));
    t.Settle();
    const std::size_t start = t.BytesSoFar();
    t.Send("f");
    ASSERT_TRUE(t.PumpUntil([&] { return t.Row(0).substr(0, 3) == "BCD"; }));
    t.Settle();
    const std::size_t frame = t.BytesSoFar() - start;
    t.Send("f");
    t.PumpUntil([&] { return t.Row(0).substr(0, 3) == "CDE"; });
    t.Settle();
    const std::size_t afterFrame = t.BytesSoFar();
    t.Send("r");
    ASSERT_TRUE(t.WaitForText(17, "ddddd"));
    t.Settle();
    const std::size_t row = t.BytesSoFar() - afterFrame;
    t.Send("c");
    ASSERT_TRUE(t.WaitForText(15, "writes"));
    std::printf("start-up %zu bytes; full frame %zu bytes; one row %zu bytes; %s\n", start, frame,
                row, t.Row(15).c_str());
    EXPECT_GT(frame, 4000u);
    EXPECT_LT(row, frame / 10);
}

}  // namespace
