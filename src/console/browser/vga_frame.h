// The text screen as a VGA card puts it on the monitor: 80 x 25 cells of 9 x 16 pixels in
// the 16 colours of the text attribute. A backend that draws pixels (the browser) keeps one
// frame and repaints only the cells whose character or attribute changed.
#pragma once

#include <array>
#include <cstdint>

#include "console/console.h"

constexpr int kCellWidth = 9;
constexpr int kCellHeight = 16;
constexpr int kFrameWidth = kScreenColumns * kCellWidth;  // 720
constexpr int kFrameHeight = kScreenRows * kCellHeight;   // 400

// A code-page-437 font: for each code, 16 rows of 8 pixels, the leftmost in bit 7.
using CellFont = std::array<std::array<std::uint8_t, kCellHeight>, 256>;

// The VGA card's 16 colours as red, green and blue (colour 6 is brown, not dark yellow).
struct Rgb {
    std::uint8_t red, green, blue;
};
constexpr std::array<Rgb, 16> kVgaPalette{{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

// The pixel columns a cell shows: the glyph's 8, and a ninth that repeats the eighth for the
// line-drawing codes C0h-DFh (so lines join across cells) and is background for all others.
constexpr bool RepeatsEighthColumn(std::uint8_t code) {
    return code >= 0xC0 && code <= 0xDF;
}

// The rectangle of cells painted by one call, in cells; empty when nothing changed.
struct PaintedCells {
    int left = 0, top = 0, right = -1, bottom = -1;  // inclusive, 0-based
    bool textChanged = false;                        // some character (not only colour) changed
    bool Empty() const { return right < left; }
};

struct VgaFrame {
    // Pixels in memory order red, green, blue, alpha, row after row (as a canvas takes them).
    std::array<std::uint8_t, kFrameWidth * kFrameHeight * 4> pixels{};
    // The text memory as painted, and whether anything was painted yet.
    std::array<std::uint8_t, kTextMemoryBytes> shown{};
    bool painted = false;
};

// The pixel rows of a cell that the hardware cursor covers, from the start and end scan lines
// the BIOS was given (counted in cells of 8 lines on a colour adapter, 14 on a monochrome
// one), scaled to the 16-line cell as the VGA's cursor emulation does and kept off the
// cell's bottom row. `visible` is false when bit 5 of the start line switches it off.
struct CursorRows {
    bool visible = false;
    int first = 0, last = 0;  // inclusive, 0-15
};
CursorRows VgaCursorRows(std::uint8_t startLine, std::uint8_t endLine, bool monochromeAdapter);

// Paints every cell of `textMemory` (the console's, character then attribute) that differs from
// what the frame shows; the first call paints all. Attribute bit 7 (blink) is shown steady.
PaintedCells PaintChangedCells(VgaFrame& frame, const std::uint8_t* textMemory,
                               const CellFont& font);
