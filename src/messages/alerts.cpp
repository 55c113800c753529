#include "messages/alerts.h"

#include <string>
#include <string_view>

#include "console/console.h"
#include "messages/panels.h"
#include "screen/keyboard.h"
#include "screen/screen_image.h"
#include "sheet/state.h"

namespace {

constexpr std::size_t kMessageLength = 78;  // columns 2 to 79 of the row's line
// The keys that can begin a correction: Enter or Esc to edit the old text again, a digit or
// a point to type a new value. Only the temperature may begin with a minus sign.
bool ClosesAlert(std::uint8_t key, bool minusAllowed) {
    if (key == kEnter || key == kEsc || key == '.') return true;
    if (key >= '0' && key <= '9') return true;
    return minusAllowed && key == '-';
}

// Writes the message over the row that failed, shows the edit hint and waits for a key that
// can begin a correction, which stays in the last key; then puts the screen back.
void ShowAlert(std::string_view words, bool minusAllowed) {
    const ColourScheme& colours = g_sheet.colourScheme;
    std::string message(words);
    message.resize(kMessageLength, ' ');

    SaveScreen(SavedScreen);
    SetTextColour(colours.highlight);
    SetTextBackground(colours.alertBackground);
    MoveCursor(2, g_sheet.propertySheet.topRow + g_sheet.propertySheet.currentRow);
    WriteText(message);
    ShowEditHint();
    do {
        g_sheet.lastKey = PollKey();
    } while (!ClosesAlert(g_sheet.lastKey, minusAllowed));
    RestoreScreen(SavedScreen);
    SetTextColour(colours.text);
    SetTextBackground(colours.background);
}

}  // namespace

void AlertTemperatureRange() {
    const std::string words = std::string(" The temperature has to be between -20") + kDegreeSign +
                              "C and 500" + kDegreeSign + "C";
    ShowAlert(words, true);
}

void AlertViscosityRange5000() {
    ShowAlert(" The viscosity value has to be between 1 and 5000 cSt", false);
}

void AlertViscosityRange500() {
    ShowAlert(" The viscosity value has to be between 1 and 500 cSt", false);
}

void AlertDensityRange() {
    ShowAlert(" The density has to be between 0.700 and 1.300 kg/dm3", false);
}

void AlertContaminationTotal() {
    ShowAlert(" The total percentage of contaminations must not exceed 100%", false);
}

void AlertNegativeContamination() {
    ShowAlert(" The percentage of contaminations can not be lower than zero.", false);
}
