// The controller and the main sequence driven by key scripts: the bar, entries, help, exit
// and the farewell.
#include <gtest/gtest.h>

#include <string>

#include "sheet_harness.h"

namespace sheet_test {
namespace {

using ControllerTest = SheetTest;

struct BarCase {
    const char* script;
    int currentRow;
    bool editing;  // an edit is open (the edit cursor is shown)
};

TEST_F(ControllerTest, KeysMoveTheBarOverTheInputRowsAndStartEntries) {
    const BarCase cases[] = {
        {"", 1, false},
        {"<Up>", 9, false},
        {"<Up><Down>", 1, false},
        {"<End>", 9, false},
        {"<PgDn>", 9, false},
        {"<End><Home>", 1, false},
        {"<End><PgUp>", 1, false},
        {"<Down><Down><Down><Down><Down><Down><Down><Down>", 9, false},
        {"<Down><Down><Down><Down><Down><Down><Down><Down><Down>", 1, false},
        {"<Left><Right><Del>", 1, false},
        // Plain letters with the codes of cursor keys end the wait but move nothing.
        {"<Down>GHIOPQ", 2, false},
        // Entries: the key that ended an accepted edit moves the bar or leaves it.
        {"<Down><Down>5<Down>", 4, false},
        {"<Down><Down>5<Enter>", 3, false},
        {"<Down><Down>5<Esc>", 3, false},
        {"1<Up>", 9, false},
        {"<Down><Down>5<PgUp>", 1, false},
        {"<Down><Down>5<PgDn>", 9, false},
        // Each key that can begin a number starts an entry; Ctrl or Alt held starts nothing.
        {"<Down><Down><Down><Down>7", 5, true},
        {"+", 1, true},
        {"-", 1, true},
        {".", 1, true},
        {"<Enter>", 1, true},
        {"<C-7>", 1, false},
        {"<A-7>", 1, false},
        {"E", 1, false},
    };
    for (const BarCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "script " << c.script);
        EXPECT_EQ(Run(c.script), std::nullopt);
        EXPECT_EQ(Sheet().currentRow, c.currentRow);
        EXPECT_EQ(g_screenKeyboard.currentCursorMode, c.editing ? 0 : 2);
        if (!c.editing) {
            // Exactly the current row carries the inverse bar (background colour on grey).
            for (int row = 1; row <= 9; ++row) {
                EXPECT_EQ(Attributes(4 + row, 3, 1), row == c.currentRow ? "71"
                                                     : row == 8          ? "1E"
                                                                         : "17")
                    << "sheet row " << row;
            }
        }
    }
}

TEST_F(ControllerTest, TheStartedEntryTakesTheTypedCharacterAsItsFirst) {
    EXPECT_EQ(Run("<Down><Down><Down><Down>7"), std::nullopt);
    EXPECT_EQ(Cells(9, 71, 8), "7_______");
    EXPECT_EQ(Run("<Enter>"), std::nullopt);
    EXPECT_EQ(Cells(5, 71, 8), "0.980___");
    const auto& cursor = CurrentConsoleState();
    EXPECT_EQ(cursor.cursorX, 76);
    EXPECT_EQ(cursor.cursorY, 5);
}

TEST_F(ControllerTest, TheEditCursorFollowsTheInsertState) {
    // Overwrite: an underline cursor, the typed digit replaces the first one.
    EXPECT_EQ(Run("<Down><Down><Enter><Home>9"), std::nullopt);
    EXPECT_EQ(Cells(7, 71, 8), "973.976_");
    EXPECT_EQ(CurrentConsoleState().cursorStartLine, 6);
    // Insert: a block cursor, the digit goes in front.
    EXPECT_EQ(Run("<Down><Down><Enter><Home><Ins>9"), std::nullopt);
    EXPECT_EQ(Cells(7, 71, 8), "9373.976");
    EXPECT_EQ(CurrentConsoleState().cursorStartLine, 1);
    EXPECT_EQ(CurrentConsoleState().cursorX, 72);
}

TEST_F(ControllerTest, AnEscThatEndsAnEditOnlyCommitsIt) {
    EXPECT_EQ(Run("<Down><Down>5<Esc>"), std::nullopt);
    EXPECT_EQ(Sheet().rows[3].valueText, "   5.000 ");
    EXPECT_EQ(Line(7).find("Are you SURE"), std::string::npos);
    EXPECT_EQ(Run("<Down><Down>5<Esc><Esc>"), std::nullopt);
    EXPECT_NE(Line(7).find("Are you SURE"), std::string::npos);
}

TEST_F(ControllerTest, HelpAndTheExitQuestionGiveTheScreenBackCellForCell) {
    EXPECT_EQ(Run("<Down><Down>"), std::nullopt);
    const std::string sheet = ScreenCells();
    const char* closed[] = {"<F1><F1>",
                            ";;",
                            "<F1>;",
                            "<F1><Esc><Enter><F1>",
                            "<Esc>n",
                            "<Esc>N",
                            "<Esc><Esc><Enter><F1>n"};
    for (const char* script : closed) {
        SCOPED_TRACE(script);
        EXPECT_EQ(Run(std::string("<Down><Down>") + script), std::nullopt);
        EXPECT_EQ(ScreenCells(), sheet);
        EXPECT_EQ(Sheet().currentRow, 3);
    }
    // Keys that do not close a box leave it open.
    EXPECT_EQ(Run("<F1><Esc><Enter>"), std::nullopt);
    EXPECT_NE(Line(8).find("This program is designed"), std::string::npos);
    EXPECT_EQ(Run("<Esc><Esc><Enter><F1>"), std::nullopt);
    EXPECT_NE(Line(7).find("Are you SURE"), std::string::npos);
}

TEST_F(ControllerTest, RowEightKeepsItsHighlightWhenTheBarLeavesIt) {
    auto repeated = [](const char* attribute, int count) {
        std::string cells;
        for (int i = 0; i < count; ++i) cells += attribute;
        return cells;
    };
    EXPECT_EQ(Run("<End><Up>"), std::nullopt);
    EXPECT_EQ(Attributes(12, 2, 68), repeated("71", 68));
    EXPECT_EQ(Attributes(12, 70, 1), "17") << "the bar leaves a gap before the value";
    EXPECT_EQ(Attributes(12, 71, 9), repeated("71", 9));
    EXPECT_EQ(Run("<End><Up><Up>"), std::nullopt);
    EXPECT_EQ(Attributes(12, 2, 68), repeated("1E", 68));
    EXPECT_EQ(Attributes(12, 71, 9), repeated("1E", 9));
}

TEST_F(ControllerTest, ContaminationsMayReachAHundredPercentTogether) {
    // Ash 0, sulphur 0, then water and sediments 100.
    const std::string zeroed = "<Down><Down><Down><Down>0<Down><Down>0<Up>";
    EXPECT_EQ(Run(zeroed + "100<Enter>"), std::nullopt);
    EXPECT_EQ(ShownValue(6), " 100.000 ");
    EXPECT_EQ(ShownValue(13), "   0.000 ") << "water alone has no energy";
    EXPECT_EQ(Run(zeroed + "100.5<Enter>"), std::nullopt);
    EXPECT_NE(Line(10).find("must not exceed 100%"), std::string::npos);
}

TEST_F(ControllerTest, ComputedValuesMeetTheLimitsWhenEnteredBack) {
    EXPECT_EQ(Run("<End><Up>0<Down>"), std::nullopt);
    EXPECT_EQ(ShownValue(8), "   0.000 ");
    EXPECT_EQ(ShownValue(9), "38693.537");
    // The field holds eight characters: 38693.53 comes back, and it is out of range.
    EXPECT_EQ(Run("<End><Up>0<Down><Enter><Enter>"), std::nullopt);
    EXPECT_NE(Line(13).find("between 1 and 5000 cSt"), std::string::npos);
}

TEST_F(ControllerTest, TheExitEndsWithTheFarewellAndStatusZero) {
    EXPECT_EQ(Run("<Esc>y"), std::nullopt) << "the farewell waits for a key";
    EXPECT_NE(Line(4).find(" Thank you for using TARVO "), std::string::npos);

    // A key typed ahead ends the farewell after one whole sweep of 15 x 20 + 100 ms, and is
    // consumed; the screen is cleared in the colours the console started with.
    EXPECT_EQ(Run("<Esc>Yx"), 0);
    EXPECT_EQ(headless::TotalPausedMilliseconds(), 400);
    EXPECT_TRUE(headless::QueueEmpty());
    EXPECT_EQ(g_sheet.lastKey, 'x');
    EXPECT_EQ(g_screenKeyboard.currentCursorMode, 0) << "the underline cursor is back";
    for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(Line(row), std::string(80, ' '));
        EXPECT_EQ(Attributes(row, 1, 80), [] {
            std::string cells;
            for (int i = 0; i < 80; ++i) cells += "07";
            return cells;
        }());
    }
}

TEST_F(ControllerTest, CtrlBreakEndsTheProgramWithStatus255) {
    EXPECT_EQ(Run("<Break>"), 255);
    EXPECT_EQ(Run("<Down>7<Break>"), 255);
    EXPECT_EQ(Run("<F1><Break>"), 255);
}

}  // namespace
}  // namespace sheet_test
