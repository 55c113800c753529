// Whole screens of the program against the golden files beside this test. Run with
// TARVO_UPDATE_GOLDEN=1 to rewrite them on purpose, and read them before committing.
#include <gtest/gtest.h>

#include <string>

#include "golden_screen.h"
#include "sheet_harness.h"

namespace sheet_test {
namespace {

struct ScreenCase {
    const char* file;
    const char* script;
    bool monochrome;
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.file;
}

class ScreensTest : public SheetTest, public testing::WithParamInterface<ScreenCase> {};

TEST_P(ScreensTest, MatchesGoldenScreen) {
    const ScreenCase& c = GetParam();
    EXPECT_EQ(Run(c.script, c.monochrome), std::nullopt) << "the program waits for a key";
    EXPECT_GOLDEN_SCREEN(std::string(TARVO_GOLDEN_DIR "/") + c.file, headless::ScreenDump());
}

INSTANTIATE_TEST_SUITE_P(
    Sheet, ScreensTest,
    testing::Values(
        // The start screen: standard-values panel, row 1 under the bar.
        ScreenCase{"start_colour.txt", "", false}, ScreenCase{"start_mono.txt", "", true},
        // The edit field mid-edit: typed 7.5 on row 3, underscores after it.
        ScreenCase{"edit_field.txt", "<Down><Down>7.5", false},
        // A range alert with the edit hint, over row 1.
        ScreenCase{"alert_density.txt", "5<Enter>", false},
        ScreenCase{"alert_density_mono.txt", "5<Enter>", true},
        // The verdict panels after an accepted entry.
        ScreenCase{"verdict_830_to_860.txt", "<Enter><Enter>", false},
        ScreenCase{"verdict_below_830.txt", ".9<Enter>", false},
        ScreenCase{"verdict_over_860.txt", "1.01<Enter>", false},
        ScreenCase{"energy_too_low.txt", "<Down><Down><Down><Down><Down>60<Enter>", false},
        // A whole fuel from a bunker note: density, viscosity at 50 C, ash, water, sulphur
        // and the viscosity wanted at the injector (the browser tests type it too).
        ScreenCase{
            "bunker_note.txt",
            "0.9853<Down><Down>372.6<Down><Down>0.045<Down>0.3<Down>2.61<Down><Down>13<Enter>",
            false},
        // The farewell after one sweep: the payee's name is back in the text colour.
        ScreenCase{"farewell_colour.txt", "<Esc>y", false},
        ScreenCase{"farewell_mono.txt", "<Esc>y", true}),
    [](const testing::TestParamInfo<ScreenCase>& info) {
        std::string name = info.param.file;
        name = name.substr(0, name.find('.'));
        return name;
    });

}  // namespace
}  // namespace sheet_test
