#include "console/console.h"

#include <gtest/gtest.h>

#include "console/headless/headless.h"
#include "console/scan_codes.h"

namespace {

class Console : public ::testing::Test {
  protected:
    void SetUp() override { headless::Reset(); }
    static char At(int x, int y) { return static_cast<char>(TextMemory()[TextMemoryOffset(x, y)]); }
    static int AttrAt(int x, int y) { return TextMemory()[TextMemoryOffset(x, y) + 1]; }
    static const ConsoleState& S() { return CurrentConsoleState(); }
};

TEST_F(Console, StartsAsABlankScreenInLightGreyOnBlack) {
    EXPECT_EQ(S().attribute, 0x07);
    EXPECT_EQ(S().normalAttribute, 0x07);
    EXPECT_EQ(S().windowLeft, 1);
    EXPECT_EQ(S().windowBottom, 25);
    EXPECT_EQ(At(80, 25), ' ');
    EXPECT_EQ(AttrAt(80, 25), 0x07);
    EXPECT_EQ(EquipmentWord() & 0x30, 0x20);
    headless::Reset(true);
    EXPECT_EQ(EquipmentWord() & 0x30, 0x30);
}

TEST_F(Console, ColoursKeepTheOtherParts) {
    struct Case {
        int startAttribute;
        bool background;
        int colour;
        int expected;
    };
    const Case cases[] = {
        {0x07, false, 14, 0x0E}, {0x17, false, 14, 0x1E}, {0x9F, false, 4, 0x14},
        {0x17, false, 16, 0x90}, {0x17, false, 30, 0x9E}, {0x17, false, 255, 0x9F},
        {0x07, true, 1, 0x17},   {0x8E, true, 4, 0xCE},   {0x1E, true, 9, 0x1E},
        {0x1E, true, 15, 0x7E},  {0x7F, true, 0, 0x0F},
    };
    for (const Case& c : cases) {
        headless::Reset();
        SetTextColour(c.startAttribute & 0x0F);
        SetTextBackground(c.startAttribute >> 4);
        if (c.startAttribute & 0x80) SetTextColour((c.startAttribute & 0x0F) | 0x10);
        ASSERT_EQ(S().attribute, c.startAttribute);
        if (c.background) {
            SetTextBackground(c.colour);
        } else {
            SetTextColour(c.colour);
        }
        EXPECT_EQ(S().attribute, c.expected) << c.startAttribute << " " << c.colour;
    }
    RestoreNormalColours();
    EXPECT_EQ(S().attribute, 0x07);
}

TEST_F(Console, InvalidWindowsAreIgnored) {
    SetWindow(10, 5, 20, 8);
    MoveCursor(3, 2);
    const int invalid[][4] = {{21, 5, 20, 8}, {10, 9, 20, 8}, {0, 5, 20, 8},
                              {10, 0, 20, 8}, {10, 5, 81, 8}, {10, 5, 20, 26}};
    for (const auto& w : invalid) {
        SetWindow(w[0], w[1], w[2], w[3]);
        EXPECT_EQ(S().windowLeft, 10);
        EXPECT_EQ(S().windowTop, 5);
        EXPECT_EQ(S().windowRight, 20);
        EXPECT_EQ(S().windowBottom, 8);
        EXPECT_EQ(S().cursorX, 12);
        EXPECT_EQ(S().cursorY, 6);
    }
    SetWindow(80, 25, 80, 25);  // a one-cell window is valid
    EXPECT_EQ(S().cursorX, 80);
    EXPECT_EQ(S().cursorY, 25);
}

TEST_F(Console, MoveCursorIsWindowRelativeAndIgnoredOutside) {
    SetWindow(10, 5, 20, 8);
    EXPECT_EQ(S().cursorX, 10);
    EXPECT_EQ(S().cursorY, 5);
    MoveCursor(11, 4);
    EXPECT_EQ(S().cursorX, 20);
    EXPECT_EQ(S().cursorY, 8);
    const int outside[][2] = {{0, 1}, {1, 0}, {12, 1}, {1, 5}, {-3, 2}};
    for (const auto& p : outside) {
        MoveCursor(p[0], p[1]);
        EXPECT_EQ(S().cursorX, 20);
        EXPECT_EQ(S().cursorY, 8);
    }
}

TEST_F(Console, WritingWrapsAtTheRightEdgeAndScrollsTheWindow) {
    SetWindow(10, 5, 13, 6);  // 4 x 2
    SetTextBackground(1);
    WriteText("abcdefg");
    EXPECT_EQ(At(10, 5), 'a');
    EXPECT_EQ(At(13, 5), 'd');
    EXPECT_EQ(At(10, 6), 'e');
    EXPECT_EQ(S().cursorX, 13);
    EXPECT_EQ(S().cursorY, 6);
    WriteChar('h');  // the bottom-right cell: the window scrolls at once
    EXPECT_EQ(At(10, 5), 'e');
    EXPECT_EQ(At(13, 5), 'h');
    EXPECT_EQ(At(10, 6), ' ');
    EXPECT_EQ(AttrAt(10, 6), 0x17);  // the new line in the current attribute
    EXPECT_EQ(S().cursorX, 10);
    EXPECT_EQ(S().cursorY, 6);
    EXPECT_EQ(At(9, 5), ' ');  // nothing outside the window moved
    EXPECT_EQ(At(14, 5), ' ');
}

TEST_F(Console, TheScreensLastCellScrollsTheWholeScreen) {
    MoveCursor(1, 1);
    WriteText("top");
    MoveCursor(80, 25);
    WriteChar('z');
    EXPECT_EQ(At(1, 1), ' ');
    EXPECT_EQ(At(80, 24), 'z');
    EXPECT_EQ(S().cursorX, 1);
    EXPECT_EQ(S().cursorY, 25);
}

TEST_F(Console, ClearingFillsInTheCurrentAttribute) {
    SetTextColour(14);
    SetTextBackground(4);
    WriteText("xxxxxxxxxx");
    SetWindow(3, 1, 6, 2);
    MoveCursor(2, 1);
    ClearToEndOfLine();
    EXPECT_EQ(At(3, 1), 'x');
    EXPECT_EQ(At(4, 1), ' ');
    EXPECT_EQ(At(6, 1), ' ');
    EXPECT_EQ(At(7, 1), 'x');
    EXPECT_EQ(S().cursorX, 4);
    SetTextBackground(2);
    ClearWindow();
    EXPECT_EQ(AttrAt(3, 2), 0x2E);
    EXPECT_EQ(AttrAt(7, 2), 0x07);
    EXPECT_EQ(S().cursorX, 3);
    EXPECT_EQ(S().cursorY, 1);
}

TEST_F(Console, ExtendedKeysArriveAsZeroThenScanCode) {
    headless::PressExtended(scan::kF1);
    headless::PressKey('a', kStatusAlt);
    ASSERT_TRUE(KeyAvailable());
    EXPECT_EQ(KeyboardStatusByte(), 0);
    EXPECT_EQ(ReadConsoleKey(), 0);
    EXPECT_TRUE(KeyAvailable());  // the scan code is pending
    EXPECT_EQ(ReadConsoleKey(), scan::kF1);
    EXPECT_EQ(KeyboardStatusByte(), kStatusAlt);  // the modifiers of the next key
    EXPECT_EQ(ReadConsoleKey(), 'a');
    EXPECT_EQ(KeyboardStatusByte(), 0);
    EXPECT_FALSE(KeyAvailable());
}

TEST_F(Console, InsertTogglesWhenTheKeyArrives) {
    headless::PressInsert();
    EXPECT_EQ(KeyboardStatusByte(), kStatusInsert);
    headless::PressInsert();
    EXPECT_EQ(KeyboardStatusByte(), 0);
    EXPECT_EQ(ReadConsoleKey(), 0);
    EXPECT_EQ(ReadConsoleKey(), scan::kIns);
}

TEST_F(Console, RunningOutOfKeysHandsControlBack) {
    EXPECT_THROW(ReadConsoleKey(), headless::InputExhausted);
    EXPECT_THROW(
        {
            for (;;) KeyAvailable();
        },
        headless::InputExhausted);
}

TEST_F(Console, CtrlBreakEndsAtTheNextWriteWithCaretC) {
    MoveCursor(5, 3);
    headless::PressCtrlBreak();
    SetTextColour(2);  // not a key read or write
    try {
        WriteChar('x');
        FAIL() << "no exit";
    } catch (const headless::ProgramExit& exit) {
        EXPECT_EQ(exit.status, 255);
    }
    EXPECT_EQ(At(5, 3), '^');
    EXPECT_EQ(At(6, 3), 'C');
    EXPECT_EQ(S().cursorX, 1);
    EXPECT_EQ(S().cursorY, 4);
    headless::PressCtrlBreak();
    EXPECT_THROW(KeyAvailable(), headless::ProgramExit);
}

TEST_F(Console, PauseOnlyCounts) {
    Pause(20);
    Pause(100);
    EXPECT_EQ(headless::TotalPausedMilliseconds(), 120);
}

TEST_F(Console, ScreenDumpShowsGlyphsAttributesAndCursor) {
    SetTextBackground(1);
    WriteText("\xC9\xCD\xBB \x81\xF8");
    SetCursorType(32, 32);
    const auto lines = headless::ScreenLines();
    EXPECT_EQ(lines[0].substr(0, 14), "╔═╗ ü°");
    EXPECT_EQ(headless::AttributeLines()[0].substr(0, 16), "1717171717170707");
    const std::string dump = headless::ScreenDump();
    EXPECT_NE(dump.find(lines[24] + "\n\n" + headless::AttributeLines()[0] + "\n"),
              std::string::npos);
    EXPECT_EQ(dump.substr(dump.size() - 18), "\ncursor 7,1 32-32\n");
}

}  // namespace
