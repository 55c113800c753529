#include "console/terminal/terminal_short_screen.h"

namespace {

// The PC's blank characters: NUL, the space and the no-break space.
bool IsBlank(std::uint8_t character) {
    return character == 0x00 || character == 0x20 || character == 0xFF;
}

// What a blank cell paints on this terminal: its background, or, shown inverse, its
// foreground with what brightens or blinks it. Underline is a mark even on a blank.
Rendition BlankLook(Rendition look) {
    if (!look.reverse) {
        look.foreground = -1;
        look.bold = false;
        look.blink = false;
    }
    return look;
}

// A row shows nothing when the user sees no mark on it: every cell a blank, none underlined,
// all in one colour, and not the visible cursor's row. It may be a band of colour (the
// sheet's blue one between its box and the panel), but leaving it out loses no text, line,
// cursor or change of colour along the row: only the band's height.
bool ShowsNothing(const std::uint8_t* memory, int row, const CellLooks& looks) {
    const std::uint8_t* cells = memory + row * kTextRowBytes;
    const Rendition look = BlankLook(looks.rendition[cells[1]]);
    if (look.underline) return false;
    for (int column = 0; column < kScreenColumns; ++column) {
        const std::uint8_t* cell = cells + column * kCellBytes;
        if (!IsBlank(cell[0])) return false;
        if (!(BlankLook(looks.rendition[cell[1]]) == look)) return false;
    }
    return true;
}

}  // namespace

int RowToLeaveOut(const std::uint8_t* memory, const ConsoleState& state, const CellLooks& looks) {
    for (int row = kScreenRows - 1; row >= 0; --row) {
        if (CursorShown(state) && row == state.cursorY - 1) continue;
        if (ShowsNothing(memory, row, looks)) return row;
    }
    return kNoRowToLeaveOut;
}
