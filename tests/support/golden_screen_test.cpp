#include "golden_screen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace {

// A dump of 25 rows of `glyph`, the attributes `attribute(row, column)` and a cursor.
template <typename AttributeOf>
std::string Dump(const std::string& glyph, AttributeOf attribute) {
    std::string dump;
    for (int row = 0; row < 25; ++row) {
        for (int column = 0; column < 80; ++column) dump += glyph;
        dump += "\n";
    }
    dump += "\n";
    for (int row = 0; row < 25; ++row) {
        for (int column = 0; column < 80; ++column) {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02X", attribute(row, column));
            dump += hex;
        }
        dump += "\n";
    }
    return dump + "cursor 36,24 32-32\n";
}

TEST(GoldenScreen, CommonAttributesKeepTheirCharacterAndTheLegendNamesTheColours) {
    const std::string dump = Dump("═", [](int row, int column) {
        return row == 0 ? 0x1E : column == 70 ? 0x71 : 0x17;
    });
    const std::string file = golden::ScreenFileText(dump);
    const std::string legend =
        "attributes: one character a cell, standing for the PC text attribute (hex) listed "
        "here\n"
        "  b = 17 light grey on blue\n"
        "  Y = 1E yellow on blue\n"
        "  I = 71 blue on light grey\n"
        "\n";
    EXPECT_EQ(file.substr(0, legend.size()), legend);
    const std::string row2 = std::string(70, 'b') + "I" + std::string(9, 'b') + "\n";
    EXPECT_NE(file.find("\n" + std::string(80, 'Y') + "\n" + row2), std::string::npos) << file;
    EXPECT_EQ(file.substr(file.size() - 20), "\ncursor 36,24 32-32\n");
}

TEST(GoldenScreen, EveryAttributeComesBackAsItWas) {
    const std::string dump =
        Dump("ü", [](int row, int column) { return (row * 80 + column) * 7 % 256; });
    const std::string file = golden::ScreenFileText(dump);
    EXPECT_NE(file.find("  0 = 00 black on black\n"), std::string::npos);
    EXPECT_NE(file.find(" = FF white on light grey, blinking\n"), std::string::npos);
    EXPECT_EQ(golden::DumpText(golden::ParseScreenFile(file)), dump);
}

TEST(GoldenScreen, AFileThatIsNoScreenSaysWhy) {
    const std::string file = golden::ScreenFileText(Dump(" ", [](int, int) { return 0x07; }));
    EXPECT_THROW(golden::ParseScreenFile("not a screen\n"), std::runtime_error);
    std::string unknown = file;
    unknown[unknown.rfind("g\ncursor")] = 'Q';
    try {
        golden::ParseScreenFile(unknown);
        ADD_FAILURE() << "a character outside the legend was taken";
    } catch (const std::runtime_error& fault) {
        EXPECT_NE(std::string(fault.what()).find("'Q' on line 54 is not in the legend"),
                  std::string::npos)
            << fault.what();
    }
}

}  // namespace
