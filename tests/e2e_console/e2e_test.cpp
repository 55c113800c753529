// The console probe in a pseudo-terminal, read back through a terminal emulator library:
// glyphs, colours, cursor, keys in, resizes and the bytes written. Its ways out are in the
// ways-out suite, beside tarvo's.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "console/console.h"
#include "pty_terminal.h"
#include "text.h"

namespace {

struct Options {
    const char* term = "xterm-256color";
    const char* lang = "C.UTF-8";
    int rows = kScreenRows;
    int columns = kScreenColumns;
    bool noColour = false;
    bool separateInput = false;  // stdin on a pty of its own, so a test can end the input
};

// The probe started under `options`.
class Terminal : public PtyTerminal {
  public:
    explicit Terminal(const Options& options) : PtyTerminal(Started(options)) {}

  private:
    static PtyOptions Started(const Options& options) {
        PtyOptions started;
        started.program = TARVO_PROBE;
        started.term = options.term;
        started.lang = options.lang;
        started.rows = options.rows;
        started.columns = options.columns;
        started.separateInput = options.separateInput;
        if (options.noColour) started.environment.push_back("NO_COLOR=1");
        return started;
    }
};

constexpr int kStatusRow = 15;  // the probe's "key ..." line

struct Setting {
    const char* term;
    const char* lang;
};
const Setting kSettings[] = {
    {"xterm-256color", "C.UTF-8"}, {"xterm-256color", "C"}, {"screen-256color", "C.UTF-8"},
    {"screen-256color", "C"},      {"linux", "C.UTF-8"},    {"linux", "C"},
};

void PrintTo(const Setting& setting, std::ostream* out) {
    *out << setting.term << " " << setting.lang;
}

class EveryTerminal : public ::testing::TestWithParam<Setting> {};

std::string SettingName(const ::testing::TestParamInfo<Setting>& info) {
    return TestNameOf(std::string(info.param.term) + "_" + info.param.lang);
}

TEST_P(EveryTerminal, GlyphsColoursCursorKeysAndACleanEnd) {
    Options options;
    options.term = GetParam().term;
    options.lang = GetParam().lang;
    const bool utf8 = std::strcmp(options.lang, "C.UTF-8") == 0;
    const bool manyColours = std::strcmp(options.term, "linux") != 0;
    Terminal t(options);
    ASSERT_TRUE(t.WaitForText(2, "TARVO console probe")) << t.Line(2);
    t.Settle();

    // Glyphs: the double frame, and code page 437 rows starting at column 3 of row 6.
    if (utf8) {
        EXPECT_EQ(t.Glyphs(1).substr(0, 3), U"╔══");
        EXPECT_EQ(t.Glyphs(kScreenRows).substr(77), U"══╝");
        EXPECT_EQ(t.Glyphs(6).substr(2, 3), U" ☺☻");
        EXPECT_EQ(t.Glyphs(10).substr(2, 5), U"Çüéâä");
        EXPECT_NE(t.Line(13).find("αßΓπ"), std::string::npos);
    } else {
        // Lines through the alternate character set, the rest as plain ASCII.
        EXPECT_EQ(t.Glyphs(1).substr(0, 3), U"┌──");
        EXPECT_EQ(t.Glyphs(kScreenRows).substr(77), U"──┘");
        EXPECT_EQ(t.Glyphs(10).substr(2, 5), U"Cueaa");
        EXPECT_EQ(t.Glyphs(8).substr(2, 4), U"@ABC");
    }
    EXPECT_NE(t.Line(19).find("Veikko Rasvane"), std::string::npos);

    // Colours: PC order to ANSI order; bright as bright colours or as bold.
    const int pcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    for (int colour = 0; colour < 16; ++colour) {
        const ShownCell cell = t.Cell(3 + colour, 3);
        const int base = pcToAnsi[colour & 7];
        if (colour >= 8 && manyColours) {
            EXPECT_EQ(cell.foreground.index, base + 8) << colour;
        } else {
            EXPECT_EQ(cell.foreground.index, base) << colour;
            EXPECT_EQ(cell.bold, colour >= 8) << colour;
        }
        EXPECT_EQ(cell.background.index, 0) << colour;
    }
    for (int colour = 0; colour < 8; ++colour) {
        EXPECT_EQ(t.Cell(3 + colour, 4).background.index, pcToAnsi[colour]) << colour;
    }
    EXPECT_TRUE(t.Cell(22, 3).blink);
    EXPECT_FALSE(t.Cell(21, 3).blink);
    EXPECT_EQ(t.Cell(22, 3).background.index, 1);  // PC red

    // Cursor: hidden at start, then an underline at (10, 20).
    EXPECT_FALSE(t.CursorVisible());
    t.Send("u");
    ASSERT_TRUE(t.WaitForText(kStatusRow, "key 117"));
    t.Settle();
    EXPECT_TRUE(t.CursorVisible());
    EXPECT_EQ(t.CursorRow(), 20);
    EXPECT_EQ(t.CursorColumn(), 10);
    t.Send("h");
    ASSERT_TRUE(t.WaitForText(kStatusRow, "key 104"));
    t.Settle();
    EXPECT_FALSE(t.CursorVisible());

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
            << testing::PrintToString(key.bytes) << " shows " << t.Line(kStatusRow);
        t.Send("z");  // a plain key between, so each expected line is new
        ASSERT_TRUE(t.WaitForText(kStatusRow, "key 122"));
    }

    t.Send("q");
    EXPECT_EQ(t.WaitForExit(), Exited(0));
    EXPECT_TRUE(t.ModesRestored());
    EXPECT_TRUE(t.CursorVisible());
    EXPECT_FALSE(t.AlternateScreen());
    for (int row = 1; row <= kScreenRows; ++row) {
        EXPECT_EQ(t.Line(row).find("probe"), std::string::npos) << row;
    }
}

INSTANTIATE_TEST_SUITE_P(Terminals, EveryTerminal, ::testing::ValuesIn(kSettings), SettingName);

// Without a terminal at all the probe refuses to start. Every other way out, of the probe
// and of tarvo alike, is in the ways-out suite.
TEST(Refusals, NotATerminal) {
    const std::string probe = TARVO_PROBE;
    int status = std::system((probe + " </dev/null >/dev/null 2>/dev/null").c_str());
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

TEST(Screen, MonochromeWithoutColours) {
    Options options;
    options.noColour = true;
    Terminal t(options);
    ASSERT_TRUE(t.WaitForText(2, "TARVO console probe"));
    t.Settle();
    // The blue background of the frame shows as inverse, and no colour is set.
    EXPECT_TRUE(t.Cell(1, 1).reverse);
    EXPECT_EQ(t.Cell(1, 1).foreground.index, -1);
    EXPECT_TRUE(t.Cell(3 + 15, 3).bold);
}

TEST(Screen, CentredInALargerTerminalAndANoticeInASmallerOne) {
    Options large;
    large.rows = 31;
    large.columns = 100;
    Terminal t(large);
    ASSERT_TRUE(t.WaitForText(5, "TARVO console probe"));
    t.Settle();
    EXPECT_EQ(t.Glyphs(4).substr(10, 2), U"╔═");
    EXPECT_EQ(t.Line(2).find_first_not_of(' '), std::string::npos);

    Options small;
    small.rows = kScreenRows - 1;
    Terminal s(small);
    ASSERT_TRUE(s.WaitForText(1, "80 x 25"));
    s.Send("q");  // waits unread while the terminal is too small
    s.Settle();
    EXPECT_EQ(s.Line(2).find("probe"), std::string::npos);
}

TEST(Screen, FollowsResizes) {
    Terminal t(Options{});
    ASSERT_TRUE(t.WaitForText(2, "TARVO console probe"));
    t.Settle();
    t.Resize(100, 30);
    ASSERT_TRUE(t.WaitForText(4, "TARVO console probe"));
    t.Settle();
    EXPECT_EQ(t.Glyphs(3).substr(10, 2), U"╔═");
    t.Resize(70, 20);
    ASSERT_TRUE(t.WaitForText(1, "80 x 24"));
    t.Send("z");  // waits unread until the screen fits again
    t.Settle();
    t.Resize(kScreenColumns, kScreenRows);
    ASSERT_TRUE(t.WaitForText(2, "TARVO console probe"));
    EXPECT_TRUE(t.WaitForText(kStatusRow, "key 122"));
    t.Settle();
    EXPECT_EQ(t.Glyphs(1).substr(0, 2), U"╔═");
    EXPECT_EQ(t.Glyphs(kScreenRows).substr(78), U"═╝");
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
    ASSERT_TRUE(t.WaitForText(2, "TARVO console probe"));
    t.Settle();
    int step = 0;
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 10; ++i) {
            t.Send("n");
            const std::string shown = "scatter " + std::to_string(++step) + " ";
            ASSERT_TRUE(t.WaitForText(17, shown)) << shown;
        }
        t.Settle();
        const std::vector<std::string> small = t.CellTexts(kScreenRows, kScreenColumns);
        const int cursorRow = t.CursorRow();
        const int cursorColumn = t.CursorColumn();
        EXPECT_TRUE(t.CursorVisible());

        const std::size_t before = t.BytesReceived();
        t.Resize(kScreenColumns + 1, kScreenRows);
        ASSERT_TRUE(t.WaitUntil([&] { return t.BytesReceived() > before + 2000; }));
        t.Settle();
        const std::vector<std::string> repainted = t.CellTexts(kScreenRows, kScreenColumns);
        for (std::size_t i = 0; i < small.size(); ++i) {
            EXPECT_EQ(small[i], repainted[i])
                << "round " << round << ", row " << i / kScreenColumns + 1 << " column "
                << i % kScreenColumns + 1;
        }
        EXPECT_EQ(cursorRow, t.CursorRow());
        EXPECT_EQ(cursorColumn, t.CursorColumn());
        t.Resize(kScreenColumns, kScreenRows);
        t.Settle();
    }
    t.Send("q");
    EXPECT_EQ(t.WaitForExit(), Exited(0));
}

INSTANTIATE_TEST_SUITE_P(Terminals, SmallChanges, ::testing::ValuesIn(kKinds), KindName);

// Prints the measured output sizes; the figures are for reading, not asserted.
TEST(Measure, BytesForAFullFrameAndForOneRow) {
    Terminal t(Options{});
    ASSERT_TRUE(t.WaitForText(2, "TARVO console probe"));
    t.Settle();
    const std::size_t start = t.BytesReceived();
    t.Send("f");
    ASSERT_TRUE(t.WaitUntil([&] { return t.Line(1).substr(0, 3) == "BCD"; }));
    t.Settle();
    const std::size_t frame = t.BytesReceived() - start;
    t.Send("f");
    t.WaitUntil([&] { return t.Line(1).substr(0, 3) == "CDE"; });
    t.Settle();
    const std::size_t afterFrame = t.BytesReceived();
    t.Send("r");
    ASSERT_TRUE(t.WaitForText(18, "ddddd"));
    t.Settle();
    const std::size_t row = t.BytesReceived() - afterFrame;
    t.Send("c");
    ASSERT_TRUE(t.WaitForText(16, "writes"));
    std::printf("start-up %zu bytes; full frame %zu bytes; one row %zu bytes; %s\n", start, frame,
                row, t.Line(16).c_str());
    EXPECT_GT(frame, 4000u);
    EXPECT_LT(row, frame / 10);
}

}  // namespace
