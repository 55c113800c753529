// The entry step on one row: editing, the range alerts and their closing keys, acceptance.
#include "sheet/entry.h"

#include <gtest/gtest.h>

#include <string>

#include "sheet/display.h"
#include "sheet_harness.h"

namespace sheet_test {
namespace {

class EntryTest : public SheetTest {
  protected:
    // The sheet as the controller shows it at start, with `row` current.
    static void ShowSheetOn(int row) {
        PropertySheet& sheet = g_sheet.propertySheet;
        LoadLabels(sheet);
        sheet.topRow = 4;
        sheet.rowCount = 15;
        LoadDefaults(sheet, g_sheet.baseQuantities);
        ShowSheetValues();
        sheet.currentRow = static_cast<std::uint8_t>(row);
    }

    // Starts an entry on `row` with `startKey` and feeds `script`; true when the entry was
    // accepted, false when it still waits for a key (an alert or the editor).
    static bool Enter(int row, std::uint8_t startKey, std::string_view script) {
        StartConsole(false);
        ShowSheetOn(row);
        g_sheet.lastKey = startKey;
        Keys(script);
        try {
            EnterRowValue();
            return true;
        } catch (const headless::InputExhausted&) {
            return false;
        }
    }
};

int GlyphCount(std::string_view utf8) {
    int count = 0;
    for (char byte : utf8) count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    return count;
}

// How an entry ends: the key in LastKey, whether it was extended, and the value stored.
struct EndingCase {
    int row;
    std::uint8_t startKey;
    const char* script;
    std::uint8_t lastKey;
    bool extended;
    const char* shown;  // the row's value as redrawn
};

TEST_F(EntryTest, EveryEndingKeyCommitsTheTextAndStaysInLastKey) {
    const EndingCase cases[] = {
        {3, '7', ".5<Enter>", 13, false, "   7.500 "},
        {3, '5', "<Esc>", 27, false, "   5.000 "},
        {3, '5', "<Up>", kUp, true, "   5.000 "},
        {3, '5', "<PgUp>", kPgUp, true, "   5.000 "},
        {3, '5', "<Down>", kDown, true, "   5.000 "},
        {3, '5', "<PgDn>", kPgDn, true, "   5.000 "},
        // Typed as letters, the cursor-key codes are dropped and do not end the edit.
        {3, '5', "HIPQ<Enter>", 13, false, "   5.000 "},
        {5, '1', ".2.3<Enter>", 13, false, "   0.000 "},
        {5, '5', "e<Enter>", 13, false, "   0.000 "},
        // Enter opens the old text: the cursor stands after it, so typing appends.
        {6, 13, "5<Enter>", 13, false, "   0.401 "},
        {1, 13, "<Enter>", 13, false, "   0.980 "},
    };
    for (const EndingCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "row " << c.row << ", key " << int{c.startKey} << ", script " << c.script);
        ASSERT_TRUE(Enter(c.row, c.startKey, c.script));
        EXPECT_EQ(g_sheet.lastKey, c.lastKey);
        EXPECT_EQ(g_screenKeyboard.extendedKey, c.extended);
        EXPECT_EQ(Sheet().currentRow, c.row);
        EXPECT_EQ(ShownValue(c.row), c.shown);
        EXPECT_EQ(g_screenKeyboard.currentCursorMode, 2) << "the cursor is hidden after the edit";
    }
}

TEST_F(EntryTest, AcceptingTheStartDensityRecalculatesTheDefaultFuel) {
    ASSERT_TRUE(Enter(1, 13, "<Enter>"));
    EXPECT_EQ(ShownValue(2), " 736.366 ");  // the stored default was 736.367
    EXPECT_EQ(ShownValue(14), "  37.015 ");
    EXPECT_EQ(ShownValue(12), " 841.631 ");
    EXPECT_NE(Line(23).find("CCAI between 830 and 860"), std::string::npos);
}

// Which alert a value draws. The script ends while the alert waits for its closing key, so
// the message stands over the edited row; an accepted value returns from the entry.
struct LimitCase {
    int row;
    const char* typed;
    const char* message;  // nullptr: accepted
};

TEST_F(EntryTest, ValuesOutsideTheLimitsDrawTheirRowsAlert) {
    const char* density = " The density has to be between 0.700 and 1.300 kg/dm3";
    const char* v5000 = " The viscosity value has to be between 1 and 5000 cSt";
    const char* v500 = " The viscosity value has to be between 1 and 500 cSt";
    const char* total = " The total percentage of contaminations must not exceed 100%";
    const char* negative = " The percentage of contaminations can not be lower than zero.";
    const char* temperature = " The temperature has to be between -20\u00b0C and 500\u00b0C";
    const LimitCase cases[] = {
        {1, "0.7", nullptr},  {1, "1.3", nullptr}, {1, "0.69", density},    {1, "1.31", density},
        {1, "", density},     {2, "1", nullptr},   {2, "5001", v5000},      {3, "0.5", v5000},
        {9, "5000", nullptr}, {9, "5001", v5000},  {4, "500", nullptr},     {4, "501", v500},
        {5, "-1", negative},  {6, "100", total},   {7, "-1", negative},     {5, "", nullptr},
        {8, "-20", nullptr},  {8, "500", nullptr}, {8, "-21", temperature}, {8, "501", temperature},
        {8, "", nullptr},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << ", typed '" << c.typed << "'");
        // Ctrl+Home empties the opened text before the value is typed.
        const bool accepted = Enter(c.row, 13, std::string("<C-Home>") + c.typed + "<Enter>");
        if (c.message == nullptr) {
            EXPECT_TRUE(accepted);
            continue;
        }
        EXPECT_FALSE(accepted);
        // The message covers columns 2 to 79, padded with blanks.
        const int length = GlyphCount(c.message);
        EXPECT_EQ(Cells(4 + c.row, 2, length), c.message);
        EXPECT_EQ(Cells(4 + c.row, 2 + length, 78 - length), std::string(78 - length, ' '));
        EXPECT_NE(Line(23).find("Put in a new value directly or"), std::string::npos);
    }
}

// The key that closes an alert begins the next edit: a character that can begin a number
// starts a new text, Enter or Esc brings the rejected text back. Others leave it open.
struct ClosingCase {
    int row;
    const char* rejected;  // typed after the start key 13 and Ctrl+Home, ended with Enter
    const char* closing;
    const char* field;  // the edit field afterwards, or nullptr while the alert stays open
};

TEST_F(EntryTest, TheKeyThatClosesAnAlertBeginsTheNextEdit) {
    const ClosingCase cases[] = {
        {1, "5", "7", "7_______"},     {1, "5", ".", "._______"},   {1, "5", "<Enter>", "5_______"},
        {1, "5", "<Esc>", "5_______"}, {1, "5", "-", nullptr},      {1, "5", "+", nullptr},
        {1, "5", "<F1>", nullptr},     {8, "600", "-", "-_______"}, {8, "600", "<Esc>", "600_____"},
        {6, "100", "0", "0_______"},   {5, "-1", "-", nullptr},
    };
    for (const ClosingCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << ", rejected " << c.rejected
                                        << ", closed by " << c.closing);
        EXPECT_FALSE(
            Enter(c.row, 13, std::string("<C-Home>") + c.rejected + "<Enter>" + c.closing));
        const std::string field = Cells(4 + c.row, 71, 8);
        if (c.field == nullptr) {
            EXPECT_EQ(Cells(4 + c.row, 2, 4), " The") << "the alert is still open";
        } else {
            EXPECT_EQ(field, c.field);
            EXPECT_EQ(g_screenKeyboard.currentCursorMode, 0) << "the edit cursor is shown";
        }
    }
}

}  // namespace
}  // namespace sheet_test
