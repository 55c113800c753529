/*
 * Runs EditLine on a headless console and checks what it leaves behind. Each case resets program
 * state, queues the keys of a script and calls EditLine until a terminator ends it or the queued
 * keys run out, which the headless input reports by throwing InputExhausted. The field's
 * characters are then read back from text memory, together with the cursor column and the ending
 * key. The case table checks text, display, cursor and key, and a second test checks the
 * attributes inside and beside the field.
 */
#include "editor/line_editor.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/headless/headless.h"
#include "program_state.h"
#include "screen/keyboard.h"

namespace {

// The value field of the sheet: 8 columns at column 71 of screen row 7.
constexpr int kColumn = 71;
constexpr int kRow = 7;
constexpr int kFore = 1;  // blue on light grey, as the sheet shows its field
constexpr int kBack = 7;

// Each code sets bit code % 8 of byte code / 8; for example, 13 sets bit 5 of byte 1. Extended
// scan codes such as kUp go into the same bit layout as plain character codes.
CharSet SetOf(std::initializer_list<int> codes) {
    CharSet set;
    for (int code : codes) set.bytes[code / 8] |= 1u << (code % 8);
    return set;
}

// What the sheet allows in a value and what ends its edit (Enter, Esc, Up, PgUp, Down, PgDn).
const CharSet kNumberChars =
    SetOf({'+', '-', '.', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'E', 'e'});
// Plain codes (13 Enter, 27 Esc) and extended scan codes share this one set.
const CharSet kSheetTerminators = SetOf({13, 27, kUp, kPgUp, kDown, kPgDn});

// Key scripts: plain characters stand for themselves; <Name> is an extended key.
void Press(const std::string& script) {
    // Maps a script name to the scan code that PressExtended queues.
    struct Named {
        const char* name;
        std::uint8_t scanCode;
    };
    static const Named kExtended[] = {
        {"Home", kHome},   {"Up", kUp},           {"PgUp", kPgUp},         {"Left", kLeft},
        {"Right", kRight}, {"End", kEnd},         {"Down", kDown},         {"PgDn", kPgDn},
        {"Del", kDel},     {"CtrlEnd", kCtrlEnd}, {"CtrlHome", kCtrlHome}, {"F1", kF1}};
    // A <Name> is first matched against the extended keys, then against Enter, Esc and BS, which
    // go in as the plain codes 13, 27 and 8.
    for (std::size_t i = 0; i < script.size(); ++i) {
        if (script[i] == '<') {
            const std::size_t close = script.find('>', i);
            const std::string name = script.substr(i + 1, close - i - 1);
            bool found = false;
            for (const Named& key : kExtended) {
                if (name == key.name) {
                    headless::PressExtended(key.scanCode);
                    found = true;
                }
            }
            // The comma operator queues the key and marks it found in one statement.
            if (name == "Enter") headless::PressKey(13), found = true;
            if (name == "Esc") headless::PressKey(27), found = true;
            if (name == "BS") headless::PressKey(8), found = true;
            // A failed assertion returns only from Press, so RunEdit still runs with the keys
            // queued before the unknown name.
            ASSERT_TRUE(found) << name;
            // Jumping to the '>' lets the loop's ++i step past it.
            i = close;
        } else {
            // Plain characters go in as single bytes, so "\x84" in a script arrives as code 132.
            headless::PressKey(static_cast<std::uint8_t>(script[i]));
        }
    }
}

struct Outcome {
    bool ended = false;  // a terminator came; otherwise the keys ran out mid-edit
    std::string result;  // fieldText after the edit (unchanged when it did not end)
    // This is the key EditLine reports through its out-parameter; the mid-edit cases expect NoKey
    // here.
    std::uint8_t key = 0;
    std::string field;     // the field's cells on the screen
    int cursorColumn = 0;  // 0 is the field's first column
};

// The defaults match the sheet's value field: 8 wide, at most 8 characters, folded to upper case,
// number characters only.
struct Edit {
    std::string text;
    std::string script;
    bool insert = false;
    std::int16_t maxLength = 8;
    std::int16_t width = 8;
    bool upperCase = true;
    CharSet allowed = kNumberChars;
    CharSet terminators = kSheetTerminators;
};

Outcome RunEdit(const Edit& edit) {
    // Both resets run before any key is queued, so no keys or screen contents carry over from the
    // previous case.
    ResetProgramState();
    DetectDisplay();
    // This is the insert state the edit starts in; the script itself cannot toggle it.
    headless::SetInsertState(edit.insert);
    Press(edit.script);

    Outcome out;
    out.result = edit.text;
    // When the script runs out before a terminator, the throw skips setting ended, and the case is
    // judged mid-edit.
    try {
        EditLine(out.result, edit.maxLength, edit.width, kColumn, kRow, kFore, kBack,
                 edit.upperCase, 0, edit.allowed, edit.terminators, out.key);
        out.ended = true;
    } catch (const headless::InputExhausted&) {
    }
    // Each cell is a character byte followed by an attribute byte; only the character bytes are
    // collected here.
    const std::uint8_t* memory = TextMemory();
    for (int c = 0; c < edit.width; ++c)
        out.field += static_cast<char>(memory[TextMemoryOffset(kColumn + c, kRow)]);
    // Subtracting kColumn makes 0 the field's first column, so 8 in an 8-wide field means just
    // past it.
    out.cursorColumn = CurrentConsoleState().cursorX - kColumn;
    return out;
}

struct Case {
    const char* what;
    Edit edit;
    bool ended;
    const char* result;  // checked only when the edit ended
    const char* field;
    int cursorColumn;  // checked only mid-edit; at the end the cursor follows the last write
    std::uint8_t key;
};

// A sheet-style edit; only the text, the script and the insert state vary.
Edit Sheet(std::string text, std::string script, bool insert = false) {
    Edit edit;
    edit.text = std::move(text);
    edit.script = std::move(script);
    edit.insert = insert;
    return edit;
}

// Seven letters in a 5-wide field with room for 10, not folded, and with an empty allowed set. The
// cases show that an empty set lets letters through.
Edit Narrow(std::string script) {
    Edit edit;
    edit.text = "abcdefg";
    edit.script = std::move(script);
    edit.width = 5;
    edit.maxLength = 10;
    edit.upperCase = false;
    edit.allowed = CharSet{};
    return edit;
}

// Replaces both sets at once and keeps every other setting of the given edit.
Edit With(Edit edit, CharSet allowed, CharSet terminators) {
    edit.allowed = allowed;
    edit.terminators = terminators;
    return edit;
}

// One trace, insert into a full text: "12345678" with Home, Right, Right puts the cursor at index
// 2; inserting 7 gives "127345678", cut to 8 as "12734567". Another, the narrow start: "abcdefg"
// in 5 columns shows "defg_" with the cursor on column 4, just after g.
const Case kCases[] = {
    {"empty text shows underscores", Sheet("", ""), false, "", "________", 0, NoKey},
    {"cursor after the text", Sheet("0.980", ""), false, "", "0.980___", 5, NoKey},
    {"Enter ends and blanks the pad", Sheet("0.980", "<Enter>"), true, "0.980", "0.980   ", 0, 13},
    {"Esc ends too", Sheet("0.980", "7<Esc>"), true, "0.9807", "0.9807  ", 0, 27},
    {"full text: cursor on the last character", Sheet("12345678", ""), false, "", "12345678", 7,
     NoKey},
    {"typing at the last position replaces it and steps past the field", Sheet("12345678", "9"),
     false, "", "12345679", 8, NoKey},
    {"nothing can be typed past the longest text", Sheet("12345678", "95"), false, "", "12345679",
     8, NoKey},
    {"Left comes back onto the last character", Sheet("12345678", "95<Left>"), false, "",
     "12345679", 7, NoKey},
    {"insert into a full text drops the pushed-out character",
     Sheet("12345678", "<Home><Right><Right>7<Enter>", true), true, "12734567", "12734567", 0, 13},
    {"overwrite replaces under the cursor", Sheet("0.980", "<Home>1<Enter>"), true, "1.980",
     "1.980   ", 0, 13},
    {"insert pushes the rest right", Sheet("0.980", "<Home>1<Enter>", true), true, "10.980",
     "10.980  ", 0, 13},
    {"Backspace deletes before the cursor", Sheet("0.980", "<BS><BS>"), false, "", "0.9_____", 3,
     NoKey},
    {"Backspace at the first position does nothing", Sheet("12", "<Home><BS>"), false, "",
     "12______", 0, NoKey},
    {"Del after the last character does nothing", Sheet("123", "<Del>"), false, "", "123_____", 3,
     NoKey},
    {"Del deletes under the cursor", Sheet("123", "<Home><Del>"), false, "", "23______", 0, NoKey},
    {"Ctrl+Home removes what stands before the cursor",
     Sheet("123456", "<Home><Right><Right><Right><CtrlHome>"), false, "", "456_____", 0, NoKey},
    {"Ctrl+End removes the rest", Sheet("0.980", "<Home><Right><CtrlEnd><Enter>"), true, "0",
     "0       ", 0, 13},
    {"Right stops after the last character", Sheet("12", "<Home><Right><Right><Right><Right>"),
     false, "", "12______", 2, NoKey},
    {"End after Home", Sheet("0.98", "<Home><End>"), false, "", "0.98____", 4, NoKey},
    {"letters are folded to upper case before the test", Sheet("0.98", "e5<Enter>"), true, "0.98E5",
     "0.98E5  ", 0, 13},
    {"characters outside the allowed set are swallowed", Sheet("", "aH+1x<Enter>"), true, "+1",
     "+1      ", 0, 13},
    {"a plain H never ends the edit, the Up arrow does", Sheet("1", "H<Up>"), true, "1", "1       ",
     0, kUp},
    {"Down, PgUp and PgDn end it", Sheet("1", "<PgDn>"), true, "1", "1       ", 0, kPgDn},
    {"a text longer than the field is cut even on a bare Enter; the field stays scrolled",
     Sheet("123456789", "<Enter>"), true, "12345678", "23456789", 0, 13},
    {"keys that are not terminators only move", Sheet("12", "<F1><Left>"), false, "", "12______", 1,
     NoKey},

    // A field narrower than its text scrolls sideways.
    {"narrow field starts scrolled", Narrow(""), false, "", "defg_", 4, NoKey},
    {"typed letters scroll", Narrow("h"), false, "", "defgh", 5, NoKey},
    {"", Narrow("hi"), false, "", "efghi", 5, NoKey},
    {"", Narrow("hij"), false, "", "fghij", 5, NoKey},
    {"the longest text is reached", Narrow("hijk"), false, "", "fghij", 5, NoKey},
    {"End puts the cursor on the last letter", Narrow("hijk<End>"), false, "", "fghij", 4, NoKey},
    {"Home shows the start", Narrow("<Home>"), false, "", "abcde", 0, NoKey},
    {"Left at the first column scrolls back", Narrow("<Left><Left><Left><Left><Left>"), false, "",
     "cdefg", 0, NoKey},
    {"Right at the last column scrolls on", Narrow("<Home><Right><Right><Right><Right><Right>"),
     false, "", "bcdef", 4, NoKey},
    {"a scrolled field stays scrolled at the end", Narrow("hij<Enter>"), true, "abcdefghij",
     "fghij", 0, 13},

    // The allowed and terminator sets as the caller chooses them.
    {"the default set takes the closing brace, not the tilde nor a-umlaut",
     With(Sheet("", "}~\x84z<Enter>"), CharSet{}, kSheetTerminators), true, "}Z", "}Z      ", 0,
     13},
    {"a-umlaut is typable when allowed and stays unfolded",
     With(Sheet("", "\x84<Enter>"), SetOf({132}), kSheetTerminators), true, "\x84", "\x84       ",
     0, 13},
    {"Backspace at the first position never ends the edit",
     With(Sheet("", "<BS>"), kNumberChars, SetOf({8, 13})), false, "", "________", 0, NoKey},
    {"with 255 a terminator, a typed character ends the edit",
     With(Sheet("1", "5"), kNumberChars, SetOf({255})), true, "15", "15      ", 0, 255},
    {"with 255 a terminator, Backspace ends the edit",
     With(Sheet("12", "<BS>"), kNumberChars, SetOf({255})), true, "1", "1       ", 0, 255},
    {"a swallowed character counts as consumed as well",
     With(Sheet("1", "x"), kNumberChars, SetOf({255})), true, "1", "1       ", 0, 255},
    {"a plain control code ends the edit when it is a terminator",
     With(Sheet("1", "\t"), kNumberChars, SetOf({9})), true, "1", "1       ", 0, 9},
};

// ASSERT_EQ on ended stops the whole loop at the first case whose ending differs, because its
// field and cursor checks would be meaningless.
TEST(LineEditor, KeyScripts) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.what) + " [" + c.edit.text + "] keys " + c.edit.script);
        const Outcome out = RunEdit(c.edit);
        ASSERT_EQ(out.ended, c.ended);
        EXPECT_EQ(out.field, c.field);
        EXPECT_EQ(out.key, c.key);
        if (c.ended)
            EXPECT_EQ(out.result, c.result);
        else
            EXPECT_EQ(out.cursorColumn, c.cursorColumn);
    }
}

// <Up> ends the edit as an extended key, so afterwards the console and the field cells should both
// hold the field colours.
TEST(LineEditor, DrawsInTheFieldColoursAndLeavesThemInForce) {
    const Outcome out = RunEdit(Sheet("0.98", "<Up>"));
    ASSERT_TRUE(out.ended);
    EXPECT_TRUE(g_screenKeyboard.extendedKey);
    // This is 7 * 16 + 1 = 113, or 0x71: light grey background in the high nibble, blue foreground
    // in the low one.
    const std::uint8_t attribute = kBack * 16 + kFore;
    EXPECT_EQ(CurrentConsoleState().attribute, attribute);
    const std::uint8_t* memory = TextMemory();
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(memory[TextMemoryOffset(kColumn + c, kRow) + 1], attribute) << c;
    // Nothing outside the field is touched.
    EXPECT_EQ(memory[TextMemoryOffset(kColumn - 1, kRow) + 1], 0x07);
    EXPECT_EQ(memory[TextMemoryOffset(kColumn + 8, kRow) + 1], 0x07);
}

}  // namespace
