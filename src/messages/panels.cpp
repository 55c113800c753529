#include "messages/panels.h"

#include <string_view>

#include "console/console.h"
#include "screen/screen_image.h"
#include "sheet/state.h"

namespace {

constexpr std::uint8_t kBlack = 0;

// Clears the area below the sheet (columns 1 to 60 of rows 22 to 25), so a narrower panel
// leaves nothing of a wider one, and draws a framed box of two text lines there.
void ShowPanel(int width, std::string_view line1, std::string_view line2, bool clearOnBackground) {
    const ColourScheme& colours = g_sheet.colourScheme;
    SetWindow(1, 22, 60, 25);
    // The edit hint comes while an alert's colours are in force.
    if (clearOnBackground) SetTextBackground(colours.background);
    ClearWindow();
    SetWindow(1, 1, 80, 25);
    DrawBox(1, 22, width, 3, true, kDoubleLine, colours.highlight, colours.text, colours.highlight,
            colours.text);
    SetTextColour(kBlack);
    SetTextBackground(colours.text);
    MoveCursor(3, 23);
    WriteText(line1);
    MoveCursor(3, 24);
    WriteText(line2);
    SetTextColour(colours.text);
    SetTextBackground(colours.background);
}

}  // namespace

void ShowEditHint() {
    ShowPanel(36, "Put in a new value directly or", "press <Enter> and edit the value.", true);
}

void ShowStandardValues() {
    ShowPanel(57, "This is standard values for a common fuel oil.",
              "Put in the values for your fuel oil and press <ENTER>.", false);
}

void ShowVerdictBelow830() {
    ShowPanel(58, "This fuel oil with a CCAI less than 830 is very good,",
              "it will not cause you any problem with delayed ignition.", false);
}

void ShowVerdict830To860() {
    ShowPanel(52, "This fuel oil with a CCAI between 830 and 860 may",
              "cause you some problem with delayed ignition.", false);
}

void ShowVerdictOver860() {
    ShowPanel(48, "This fuel oil with a CCAI over 860 will cause",
              "you increasing problem with delayed ignition. ", false);
}

void ShowEnergyTooLow() {
    ShowPanel(35, "This fuel oil has not sufficient", "energy to be fired.             ", false);
}
