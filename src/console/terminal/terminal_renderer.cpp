#include "console/terminal/terminal_renderer.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "console/terminal/terminal_short_screen.h"
#include "console/terminal/terminfo.h"

namespace {

using C = Capability;

// Cursor styles of the terminal's Ss capability.
constexpr int kBlockCursor = 1;
constexpr int kUnderlineCursor = 3;

}  // namespace

void TerminalRenderer::Begin(const TerminalCapabilities& caps, bool utf8, bool monochrome) {
    caps_ = &caps;
    looks_ = MakeCellLooks(caps, utf8, monochrome);
    out_.reserve(64 * 1024);
}

void TerminalRenderer::SetSize(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
    oneRowShort_ = rows == kScreenRows - 1 && columns >= kScreenColumns;
    tooSmall_ = (rows < kScreenRows && !oneRowShort_) || columns < kScreenColumns;
    top_ = tooSmall_ || oneRowShort_ ? 0 : (rows - kScreenRows) / 2;
    left_ = tooSmall_ ? 0 : (columns - kScreenColumns) / 2;
    ForgetScreen();
}

bool TerminalRenderer::TooSmall(const std::uint8_t* memory, const ConsoleState& state) const {
    return tooSmall_ || (oneRowShort_ && RowToLeaveOut(memory, state, looks_) == kNoRowToLeaveOut);
}

void TerminalRenderer::ForgetScreen() {
    repaintAll_ = true;
    noticeShown_ = false;
    cursorVisible_ = -1;
    pen_.reset();
    atRow_ = -1;
}

// The rows below the one left out move up by one.
int TerminalRenderer::TerminalRow(int screenRow) const {
    const bool below = leftOut_ != kNoRowToLeaveOut && screenRow > leftOut_;
    return top_ + screenRow - (below ? 1 : 0);
}

void TerminalRenderer::CursorHidden() {
    cursorVisible_ = 0;
    cursorShape_ = -1;
}

void TerminalRenderer::MoveTo(int row, int column) {
    out_ += CursorMotion(*caps_, atRow_, atColumn_, row, column);
    atRow_ = row;
    atColumn_ = column;
}

void TerminalRenderer::SetPen(const Rendition& next) {
    out_ += PenChange(*caps_, pen_, next);
    pen_ = next;
}

// sgr0, then clear, which homes the cursor.
void TerminalRenderer::ClearScreen() {
    out_ += (*caps_)[C::ResetPen];
    out_ += (*caps_)[C::Clear];
    pen_ = Rendition{};
    atRow_ = (*caps_)[C::Clear].empty() ? -1 : 0;
    atColumn_ = 0;
}

// One line each, cut at the terminal's width: a line that reached the right edge could wrap
// over the next one. The screen is painted whole once it can be shown again. The size named
// is the one that shows this screen: a row short of it is enough unless every row shows
// something.
void TerminalRenderer::PaintNotice() {
    const int rowsNeeded = oneRowShort_ ? kScreenRows : kScreenRows - 1;
    const std::string notice[] = {
        "TARVO needs a terminal of at least " + std::to_string(kScreenColumns) + " x " +
            std::to_string(rowsNeeded) + " characters.",
        "Ctrl+C quits.",
    };
    ClearScreen();
    for (int row = 0; row < static_cast<int>(std::size(notice)) && row < rows_; ++row) {
        int width = columns_;
        if (row == rows_ - 1 && caps_->autoMarginGlitch) --width;  // the last cell scrolls
        MoveTo(row, 0);
        out_ += notice[row].substr(0, static_cast<std::size_t>(std::max(width, 0)));
        atRow_ = -1;  // the cursor may wait at the right edge
    }
    out_ += (*caps_)[C::HideCursor];
    CursorHidden();
    noticeShown_ = true;
    repaintAll_ = true;
}

const std::string& TerminalRenderer::Frame(const std::uint8_t* memory, const ConsoleState& state) {
    out_.clear();
    const int leftOut = oneRowShort_ ? RowToLeaveOut(memory, state, looks_) : kNoRowToLeaveOut;
    if (tooSmall_ || (oneRowShort_ && leftOut == kNoRowToLeaveOut)) {
        if (!noticeShown_) PaintNotice();
        return out_;
    }
    if (noticeShown_ || leftOut != leftOut_) ForgetScreen();  // rows move: paint them all
    leftOut_ = leftOut;
    if (repaintAll_) ClearScreen();
    PaintChangedCells(memory);
    repaintAll_ = false;
    PlaceCursor(state);
    return out_;
}

void TerminalRenderer::PaintChangedCells(const std::uint8_t* memory) {
    bool inLineDrawing = false;
    for (int row = 0; row < kScreenRows; ++row) {
        if (row == leftOut_) continue;
        for (int column = 0; column < kScreenColumns; ++column) {
            const int offset = TextMemoryOffset(column + 1, row + 1);
            const std::uint8_t character = memory[offset];
            const std::uint8_t attribute = memory[offset + 1];
            if (!repaintAll_ && shown_[offset] == character && shown_[offset + 1] == attribute) {
                continue;
            }
            shown_[offset] = character;
            shown_[offset + 1] = attribute;
            const int termRow = TerminalRow(row);
            const int termColumn = left_ + column;
            const bool lastCell = termRow == rows_ - 1 && termColumn == columns_ - 1;
            if (lastCell && caps_->autoMarginGlitch) continue;
            if (termRow != atRow_ || termColumn != atColumn_) {
                const std::string motion =
                    CursorMotion(*caps_, atRow_, atColumn_, termRow, termColumn);
                std::optional<std::string> gap;
                const int gapFrom = atColumn_ - left_;
                if (termRow == atRow_ && gapFrom >= 0) {
                    gap = GapText(looks_, memory + TextMemoryOffset(gapFrom + 1, row + 1),
                                  column - gapFrom, pen_, inLineDrawing);
                }
                out_ += gap && !gap->empty() && gap->size() < motion.size() ? *gap : motion;
                atRow_ = termRow;
                atColumn_ = termColumn;
            }
            const Rendition& look = looks_.rendition[attribute];
            if (!pen_ || !(*pen_ == look)) {
                if (inLineDrawing) out_ += (*caps_)[C::LeaveLineDrawing];  // sgr0 may end it anyway
                inLineDrawing = false;
                SetPen(look);
            }
            if (looks_.glyphIsLineDrawing[character] != inLineDrawing) {
                inLineDrawing = looks_.glyphIsLineDrawing[character];
                out_ += (*caps_)[inLineDrawing ? C::EnterLineDrawing : C::LeaveLineDrawing];
            }
            out_ += looks_.glyph[character];
            ++atColumn_;
            if (atColumn_ >= columns_) atRow_ = -1;  // the terminal may be waiting to wrap
        }
    }
    if (inLineDrawing) out_ += (*caps_)[C::LeaveLineDrawing];
}

// The cursor: hidden, or a block or an underline at its place.
void TerminalRenderer::PlaceCursor(const ConsoleState& state) {
    if (!CursorShown(state)) {
        if (cursorVisible_ != 0) out_ += (*caps_)[C::HideCursor];
        cursorVisible_ = 0;
        return;
    }
    const int shape =
        state.cursorEndLine - state.cursorStartLine >= 3 ? kBlockCursor : kUnderlineCursor;
    MoveTo(TerminalRow(state.cursorY - 1), left_ + state.cursorX - 1);
    if (cursorVisible_ != 1) {
        // cnorm may set the blinking or the shape back to the terminal's own
        out_ += (*caps_)[C::ShowCursor];
        cursorShape_ = -1;
    }
    if (shape != cursorShape_ && !(*caps_)[C::SetCursorStyle].empty()) {
        out_ += terminfo::Param((*caps_)[C::SetCursorStyle], shape);
    }
    cursorShape_ = shape;
    cursorVisible_ = 1;
}
