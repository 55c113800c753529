#include "messages/panels.h"

#include <gtest/gtest.h>

#include <string>

#include "golden_screen.h"
#include "screen_fixture.h"

namespace {

struct Panel {
    const char* file;  // the golden screens are panel_<file>_colour.txt and _monochrome.txt
    void (*show)();
};

const Panel kPanels[] = {
    {"edit_hint", ShowEditHint},
    {"standard_values", ShowStandardValues},
    {"ccai_below_830", ShowVerdictBelow830},
    {"ccai_830_to_860", ShowVerdict830To860},
    {"ccai_over_860", ShowVerdictOver860},
    {"too_little_energy", ShowEnergyTooLow},
};

// Each panel drawn over a wider one, on a screen whose every cell has a character and an
// attribute of its own: in the golden screen the panel's double frame and its two lines in
// black stand over columns 1 to 60 of rows 22 to 25, blanks to the right of the box; the
// area right of column 60 and the rows above are as they were, and nothing scrolls.
TEST(BottomPanels, ReplaceTheWiderPanelAndTouchNothingElse) {
    for (bool monochrome : {false, true}) {
        for (const Panel& panel : kPanels) {
            const std::string file = std::string(TARVO_GOLDEN_DIR "/panel_") + panel.file +
                                     (monochrome ? "_monochrome.txt" : "_colour.txt");
            SCOPED_TRACE(file);
            PrepareScreen(monochrome, true);
            ShowVerdictBelow830();
            const ColourScheme& colours = g_sheet.colourScheme;
            if (panel.show == ShowEditHint) {
                // The hint comes while a range alert's colours are in force; its cleared
                // blanks keep the alert's foreground, on the resting background.
                SetTextColour(colours.highlight);
                SetTextBackground(colours.alertBackground);
            }
            panel.show();
            EXPECT_GOLDEN_SCREEN(file, headless::ScreenDump());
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
