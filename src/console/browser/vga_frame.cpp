#include "console/browser/vga_frame.h"

#include <algorithm>

namespace {

void PaintCell(VgaFrame& frame, int column, int row, std::uint8_t code, std::uint8_t attribute,
               const CellFont& font) {
    const Rgb& fore = kVgaPalette[attribute & 0x0F];
    const Rgb& back = kVgaPalette[(attribute >> 4) & 0x07];
    const bool ninthRepeats = RepeatsEighthColumn(code);
    for (int y = 0; y < kCellHeight; ++y) {
        const std::uint8_t bits = font[code][y];
        std::uint8_t* pixel =
            &frame.pixels[((row * kCellHeight + y) * kFrameWidth + column * kCellWidth) * 4];
        for (int x = 0; x < kCellWidth; ++x, pixel += 4) {
            const bool on = x < 8 ? (bits & (0x80 >> x)) != 0 : ninthRepeats && (bits & 1) != 0;
            const Rgb& colour = on ? fore : back;
            pixel[0] = colour.red;
            pixel[1] = colour.green;
            pixel[2] = colour.blue;
            pixel[3] = 0xFF;
        }
    }
}

}  // namespace

PaintedCells PaintChangedCells(VgaFrame& frame, const std::uint8_t* textMemory,
                               const CellFont& font) {
    PaintedCells area{kScreenColumns, kScreenRows, -1, -1, false};
    for (int row = 0; row < kScreenRows; ++row) {
        for (int column = 0; column < kScreenColumns; ++column) {
            const int at = TextMemoryOffset(column + 1, row + 1);
            const std::uint8_t code = textMemory[at];
            const std::uint8_t attribute = textMemory[at + 1];
            const bool codeChanged = frame.shown[at] != code;
            if (frame.painted && !codeChanged && frame.shown[at + 1] == attribute) continue;
            PaintCell(frame, column, row, code, attribute, font);
            frame.shown[at] = code;
            frame.shown[at + 1] = attribute;
            area.textChanged = area.textChanged || codeChanged || !frame.painted;
            area.left = std::min(area.left, column);
            area.top = std::min(area.top, row);
            area.right = std::max(area.right, column);
            area.bottom = std::max(area.bottom, row);
        }
    }
    frame.painted = true;
    if (area.Empty()) area = PaintedCells{};
    return area;
}

CursorRows VgaCursorRows(std::uint8_t startLine, std::uint8_t endLine, bool monochromeAdapter) {
    const int lines = monochromeAdapter ? kMonochromeCellLines : kColourCellLines;
    if ((startLine & kCursorOffBit) != 0 || startLine > endLine || startLine >= lines) return {};
    const int first = startLine * kCellHeight / lines;
    const int last = std::min((std::min<int>(endLine, lines - 1) + 1) * kCellHeight / lines - 1,
                              kCellHeight - 2);
    return {true, first, std::max(first, last)};
}
