#include "console/browser/vga_frame.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>

namespace {

using ScreenBytes = std::array<std::uint8_t, kTextMemoryBytes>;

struct Area {
    int left, top, right, bottom;
    bool textChanged;
};

Area Paint(VgaFrame& frame, const ScreenBytes& memory) {
    static const CellFont font{};
    const PaintedCells painted = PaintChangedCells(frame, memory.data(), font);
    return {painted.left, painted.top, painted.right, painted.bottom, painted.textChanged};
}

bool operator==(const Area& a, const Area& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom &&
           a.textChanged == b.textChanged;
}

// Only what changed since the last frame is painted: the whole screen first, then nothing,
// then the rectangle around the changed cells.
TEST(VgaFrame, PaintsOnlyTheCellsThatChanged) {
    auto frame = std::make_unique<VgaFrame>();
    ScreenBytes memory{};
    EXPECT_TRUE((Paint(*frame, memory) == Area{0, 0, 79, 24, true}));
    EXPECT_TRUE(PaintChangedCells(*frame, memory.data(), CellFont{}).Empty());

    memory[TextMemoryOffset(11, 4)] = 'A';       // a character
    memory[TextMemoryOffset(3, 21) + 1] = 0x1E;  // a colour
    EXPECT_TRUE((Paint(*frame, memory) == Area{2, 3, 10, 20, true}));

    memory[TextMemoryOffset(3, 21) + 1] = 0x71;
    EXPECT_TRUE((Paint(*frame, memory) == Area{2, 20, 2, 20, false})) << "colour only";
}

// The ninth column repeats the eighth for C0h-DFh only, in the cell's colours.
TEST(VgaFrame, NinthColumnRepeatsTheLineDrawingGlyphs) {
    CellFont font{};
    for (int code : {0xB3, 0xC0, 0xC4, 0xDF, 0xE0}) font[code].fill(0x01);
    auto frame = std::make_unique<VgaFrame>();
    ScreenBytes memory{};
    const int codes[] = {0xB3, 0xC0, 0xC4, 0xDF, 0xE0};
    for (int i = 0; i < 5; ++i) {
        memory[TextMemoryOffset(i + 1, 1)] = static_cast<std::uint8_t>(codes[i]);
        memory[TextMemoryOffset(i + 1, 1) + 1] = 0x1E;  // yellow on blue
    }
    PaintChangedCells(*frame, memory.data(), font);
    for (int i = 0; i < 5; ++i) {
        const std::uint8_t* ninth = &frame->pixels[(i * kCellWidth + 8) * 4];
        const bool repeated = codes[i] >= 0xC0 && codes[i] <= 0xDF;
        const Rgb& expected = kVgaPalette[repeated ? 0x0E : 0x01];
        EXPECT_EQ(ninth[0], expected.red) << std::hex << codes[i];
        EXPECT_EQ(ninth[1], expected.green) << std::hex << codes[i];
        EXPECT_EQ(ninth[2], expected.blue) << std::hex << codes[i];
    }
}

TEST(VgaFrame, CursorRowsByTheBiosScanLines) {
    struct Case {
        std::uint8_t start, end;
        bool monochrome;
        bool visible;
        int first, last;
    };
    const Case cases[] = {
        {6, 7, false, true, 12, 14},   // underline, colour
        {12, 13, true, true, 13, 14},  // underline, monochrome
        {1, 7, false, true, 2, 14},    // block, colour
        {1, 13, true, true, 1, 14},    // block, monochrome
        {32, 32, false, false, 0, 0},  // bit 5: hidden
        {7, 6, false, false, 0, 0},    // start after end: hidden
    };
    for (const Case& c : cases) {
        const CursorRows rows = VgaCursorRows(c.start, c.end, c.monochrome);
        EXPECT_EQ(rows.visible, c.visible) << int(c.start) << "-" << int(c.end);
        if (!c.visible) continue;
        EXPECT_EQ(rows.first, c.first) << int(c.start) << "-" << int(c.end);
        EXPECT_EQ(rows.last, c.last) << int(c.start) << "-" << int(c.end);
    }
}

}  // namespace
