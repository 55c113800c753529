#include "messages/panels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen_fixture.h"

namespace {

struct Panel {
    const char* name;
    void (*show)();
    int width;
    std::string line1;
    std::string line2;
};

const Panel kPanels[] = {
    {"edit hint", ShowEditHint, 36, "Put in a new value directly or",
     "press <Enter> and edit the value."},
    {"standard values", ShowStandardValues, 57, "This is standard values for a common fuel oil.",
     "Put in the values for your fuel oil and press <ENTER>."},
    {"CCAI below 830", ShowVerdictBelow830, 58,
     "This fuel oil with a CCAI less than 830 is very good,",
     "it will not cause you any problem with delayed ignition."},
    {"CCAI 830 to 860", ShowVerdict830To860, 52,
     "This fuel oil with a CCAI between 830 and 860 may",
     "cause you some problem with delayed ignition."},
    {"CCAI over 860", ShowVerdictOver860, 48, "This fuel oil with a CCAI over 860 will cause",
     "you increasing problem with delayed ignition. "},
    {"too little energy", ShowEnergyTooLow, 35, "This fuel oil has not sufficient",
     "energy to be fired.             "},
};

// The screen a panel should leave: `before` outside columns 1-60 of rows 22-25; there, a
// double frame over columns 1 to 1 + width with the two lines in black, and blanks with
// attribute `cleared` to the right of the box.
Screen Expected(const Screen& before, const Panel& panel, std::uint8_t cleared) {
    const ColourScheme& colours = g_sheet.colourScheme;
    Screen screen = before;
    auto put = [&](int column, int row, std::uint8_t ch, std::uint8_t attr) {
        screen[(row - 1) * 160 + (column - 1) * 2] = ch;
        screen[(row - 1) * 160 + (column - 1) * 2 + 1] = attr;
    };
    const std::uint8_t frame = Attribute(colours.highlight, colours.text);
    const int right = 1 + panel.width;
    for (int row = 22; row <= 25; ++row) {
        for (int column = 1; column <= 60; ++column) {
            if (column > right) {
                put(column, row, ' ', cleared);
            } else if (row == 22 || row == 25) {
                std::uint8_t ch = 0xCD;
                if (column == 1) ch = row == 22 ? 0xC9 : 0xC8;
                if (column == right) ch = row == 22 ? 0xBB : 0xBC;
                put(column, row, ch, frame);
            } else if (column == 1 || column == right) {
                put(column, row, 0xBA, frame);
            } else {
                put(column, row, ' ', frame);
            }
        }
    }
    const std::string* lines[] = {&panel.line1, &panel.line2};
    for (int i = 0; i < 2; ++i) {
        for (std::size_t k = 0; k < lines[i]->size(); ++k)
            put(3 + static_cast<int>(k), 23 + i, static_cast<std::uint8_t>((*lines[i])[k]),
                Attribute(0, colours.text));
    }
    return screen;
}

// Each panel drawn over a wider one: everything of the wider box goes, the area right of
// column 60 and the rows above stay as they were, and nothing scrolls.
TEST(BottomPanels, ReplaceTheWiderPanelAndTouchNothingElse) {
    for (bool monochrome : {false, true}) {
        for (const Panel& panel : kPanels) {
            SCOPED_TRACE(std::string(panel.name) + (monochrome ? " monochrome" : " colour"));
            PrepareScreen(monochrome, true);
            const Screen before = Snapshot();
            ShowVerdictBelow830();
            const ColourScheme& colours = g_sheet.colourScheme;
            if (panel.show == ShowEditHint) {
                // The hint comes while a range alert's colours are in force.
                SetTextColour(colours.highlight);
                SetTextBackground(colours.alertBackground);
            }
            panel.show();
            // The hint's cleared blanks keep the alert's foreground, on the resting background.
            const std::uint8_t cleared = panel.show == ShowEditHint
                                             ? Attribute(colours.highlight, colours.background)
                                             : Attribute(colours.text, colours.background);
            const Screen after = Snapshot();
            const Screen expected = Expected(before, panel, cleared);
            for (int row = 1; row <= 25; ++row)
                for (int column = 1; column <= 80; ++column)
                    if (CharAt(after, column, row) != CharAt(expected, column, row) ||
                        AttrAt(after, column, row) != AttrAt(expected, column, row))
                        ADD_FAILURE() << "cell " << column << "," << row << " is "
                                      << int(CharAt(after, column, row)) << "/"
                                      << int(AttrAt(after, column, row)) << ", expected "
                                      << int(CharAt(expected, column, row)) << "/"
                                      << int(AttrAt(expected, column, row));
            const ConsoleState& console = CurrentConsoleState();
            EXPECT_EQ(console.attribute, Attribute(colours.text, colours.background));
            EXPECT_EQ(console.windowLeft, 1);
            EXPECT_EQ(console.windowTop, 1);
            EXPECT_EQ(console.windowRight, 80);
            EXPECT_EQ(console.windowBottom, 25);
        }
    }
}

}  // namespace
