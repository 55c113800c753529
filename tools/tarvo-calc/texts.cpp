#include "tarvo-calc/texts.h"

namespace {

// Trailing blanks of the panels' lines are left out: they only fill the box.
constexpr PanelText kPanels[] = {
    {"StandardValues", "This is standard values for a common fuel oil.",
     "Put in the values for your fuel oil and press <ENTER>."},
    {"Below830", "This fuel oil with a CCAI less than 830 is very good,",
     "it will not cause you any problem with delayed ignition."},
    {"From830To860", "This fuel oil with a CCAI between 830 and 860 may",
     "cause you some problem with delayed ignition."},
    {"Over860", "This fuel oil with a CCAI over 860 will cause",
     "you increasing problem with delayed ignition."},
    {"EnergyTooLow", "This fuel oil has not sufficient", "energy to be fired."},
};

}  // namespace

const PanelText& TextOf(Panel panel) {
    return kPanels[static_cast<int>(panel)];
}

std::string_view MessageOf(RangeAlert alert) {
    switch (alert) {
        case RangeAlert::Density:
            return "The density has to be between 0.700 and 1.300 kg/dm3";
        case RangeAlert::Viscosity5000:
            return "The viscosity value has to be between 1 and 5000 cSt";
        case RangeAlert::Viscosity500:
            return "The viscosity value has to be between 1 and 500 cSt";
        case RangeAlert::ContaminationTotal:
            return "The total percentage of contaminations must not exceed 100%";
        case RangeAlert::NegativeContamination:
            return "The percentage of contaminations can not be lower than zero.";
        case RangeAlert::Temperature:
            return "The temperature has to be between -20\u00B0C and 500\u00B0C";
        case RangeAlert::None:
            break;
    }
    return "";
}
