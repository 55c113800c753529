#include "messages/alerts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "messages/panels.h"
#include "screen_fixture.h"

namespace {

struct Alert {
    const char* name;
    void (*show)();
    std::string message;  // the words; the rest of the 78 columns is blank
    bool closesOnMinus;
};

const std::string kDeg(1, static_cast<char>(248));

const Alert kAlerts[] = {
    {"temperature", AlertTemperatureRange,
     " The temperature has to be between -20" + kDeg + "C and 500" + kDeg + "C", true},
    {"viscosity 5000", AlertViscosityRange5000,
     " The viscosity value has to be between 1 and 5000 cSt", false},
    {"viscosity 500", AlertViscosityRange500,
     " The viscosity value has to be between 1 and 500 cSt", false},
    {"density", AlertDensityRange, " The density has to be between 0.700 and 1.300 kg/dm3", false},
    {"contamination total", AlertContaminationTotal,
     " The total percentage of contaminations must not exceed 100%", false},
    {"negative contamination", AlertNegativeContamination,
     " The percentage of contaminations can not be lower than zero.", false},
};

// Keys that can never begin a correction: they are read and dropped.
void PressIgnoredKeys() {
    headless::PressKey('+');
    headless::PressKey('a');
    headless::PressKey(8);
    headless::PressExtended(kF1);
    headless::PressExtended(kUp);
}

struct Closing {
    const char* what;
    void (*press)();
    std::uint8_t code;
};

const Closing kClosingKeys[] = {
    {"Enter", [] { headless::PressKey(13); }, 13},
    {"Esc", [] { headless::PressKey(27); }, 27},
    {"point", [] { headless::PressKey('.'); }, '.'},
    {"0", [] { headless::PressKey('0'); }, '0'},
    {"7", [] { headless::PressKey('7'); }, '7'},
    {"9", [] { headless::PressKey('9'); }, '9'},
    // Compared by code alone: Alt+C arrives as the extended code 46, that of the point.
    {"Alt+C", [] { headless::PressExtended(scan::LetterKey('C'), kStatusAlt); },
     scan::LetterKey('C')},
};

// Open: the message over columns 2 to 79 of the row's line in the alert colours, the edit
// hint below the sheet, every other cell as it was before the hint; waiting with NoKey.
TEST(RangeAlerts, WriteTheMessageOverTheRowAndWait) {
    for (bool monochrome : {false, true}) {
        for (const Alert& alert : kAlerts) {
            for (int row : {1, 15}) {
                SCOPED_TRACE(std::string(alert.name) + " row " + std::to_string(row) +
                             (monochrome ? " monochrome" : " colour"));
                PrepareScreen(monochrome, true);
                ShowStandardValues();
                g_sheet.propertySheet.currentRow = static_cast<std::uint8_t>(row);
                // What the screen looks like with the edit hint and nothing else changed.
                const Screen before = Snapshot();
                SetTextColour(g_sheet.colourScheme.highlight);
                SetTextBackground(g_sheet.colourScheme.alertBackground);
                ShowEditHint();
                Screen expected = Snapshot();
                std::copy_n(before.begin(), kTextMemoryBytes, TextMemory());

                PressIgnoredKeys();
                if (!alert.closesOnMinus) headless::PressKey('-');
                ASSERT_FALSE(RunUntilClosed(alert.show));
                EXPECT_EQ(g_sheet.lastKey, NoKey);

                const int line = 4 + row;
                const std::uint8_t colours =
                    monochrome ? Attribute(15, 0) : Attribute(14, 4);  // white/black, yellow/red
                std::string message = alert.message;
                message.resize(78, ' ');
                for (int column = 2; column <= 79; ++column) {
                    expected[(line - 1) * 160 + (column - 1) * 2] =
                        static_cast<std::uint8_t>(message[column - 2]);
                    expected[(line - 1) * 160 + (column - 1) * 2 + 1] = colours;
                }
                const Screen shown = Snapshot();
                int wrong = 0;
                for (int cell = 0; cell < kTextMemoryBytes; ++cell)
                    if (shown[cell] != expected[cell] && ++wrong <= 5)
                        ADD_FAILURE() << "cell " << (cell / 2) % 80 + 1 << "," << cell / 160 + 1
                                      << (cell % 2 ? " attribute " : " character ")
                                      << int(shown[cell]) << ", expected " << int(expected[cell]);
            }
        }
    }
}

// Closed: by exactly its keys, the key left in LastKey, the screen back cell for cell (the
// earlier panel included) and the resting colours in force.
TEST(RangeAlerts, CloseOnAKeyThatBeginsACorrection) {
    for (const Alert& alert : kAlerts) {
        std::vector<Closing> keys(std::begin(kClosingKeys), std::end(kClosingKeys));
        if (alert.closesOnMinus) keys.push_back({"minus", [] { headless::PressKey('-'); }, '-'});
        for (const Closing& key : keys) {
            SCOPED_TRACE(std::string(alert.name) + " closed by " + key.what);
            PrepareScreen(false, true);
            ShowVerdictOver860();
            g_sheet.propertySheet.currentRow = 3;
            const Screen before = Snapshot();
            PressIgnoredKeys();
            if (!alert.closesOnMinus) headless::PressKey('-');
            key.press();
            headless::PressKey('5');  // typed ahead: stays for the edit that follows

            ASSERT_TRUE(RunUntilClosed(alert.show));
            EXPECT_EQ(g_sheet.lastKey, key.code);
            EXPECT_FALSE(headless::QueueEmpty());
            EXPECT_TRUE(Snapshot() == before) << "the screen was not restored";
            EXPECT_EQ(CurrentConsoleState().attribute, Attribute(7, 1));
        }
    }
}

}  // namespace
