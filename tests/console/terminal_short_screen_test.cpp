// Which row a terminal one row short leaves out: the lowest that shows nothing, seen as the
// terminal shows the cells (in colour, or in the renditions of a monochrome terminal).
#include "console/terminal/terminal_short_screen.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>

#include "console/terminal/terminfo.h"

namespace {

using Memory = std::array<std::uint8_t, kTextMemoryBytes>;

// Every row text in light grey on blue, but the rows given blank.
Memory Filled(std::initializer_list<int> blankRows, std::uint8_t attribute = 0x17) {
    Memory memory{};
    for (int row = 0; row < kScreenRows; ++row) {
        for (int column = 0; column < kScreenColumns; ++column) {
            memory[TextMemoryOffset(column + 1, row + 1)] = 'x';
            memory[TextMemoryOffset(column + 1, row + 1) + 1] = attribute;
        }
    }
    for (int row : blankRows) {
        for (int column = 0; column < kScreenColumns; ++column) {
            memory[TextMemoryOffset(column + 1, row + 1)] = ' ';
        }
    }
    return memory;
}

void SetCell(Memory& memory, int row, int column, std::uint8_t character, std::uint8_t attribute) {
    memory[TextMemoryOffset(column + 1, row + 1)] = character;
    memory[TextMemoryOffset(column + 1, row + 1) + 1] = attribute;
}

ConsoleState CursorAt(int x, int y, bool shown) {
    ConsoleState state{};
    state.cursorX = x;
    state.cursorY = y;
    state.cursorStartLine = shown ? 6 : 0x20;
    state.cursorEndLine = 7;
    return state;
}

const ConsoleState kHidden = CursorAt(1, 1, false);

struct Case {
    const char* what;
    bool monochrome;
    std::function<Memory()> screen;
    ConsoleState state;
    int leftOut;  // from 0
};

TEST(ShortScreen, LeavesOutTheLowestRowThatShowsNothing) {
    ASSERT_TRUE(terminfo::Load("xterm-256color"));
    const TerminalCapabilities caps = LoadCapabilities();
    const Case cases[] = {
        {"the lowest blank row", false,
         [] {
             return Filled({0, 1, 20, 22});
         },
         kHidden, 22},
        {"no blank row", false, [] { return Filled({}); }, kHidden, kNoRowToLeaveOut},
        {"all blank", false,
         [] {
             return Filled({0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                            13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24});
         },
         kHidden, 24},
        {"NUL and the no-break space are blanks", false,
         [] {
             Memory m = Filled({20});
             SetCell(m, 20, 0, 0x00, 0x17);
             SetCell(m, 20, 79, 0xFF, 0x17);
             return m;
         },
         kHidden, 20},
        {"a line-drawing character is a mark", false,
         [] {
             Memory m = Filled({20});
             SetCell(m, 20, 40, 0xC4, 0x17);
             return m;
         },
         kHidden, kNoRowToLeaveOut},
        {"two backgrounds along the row", false,
         [] {
             Memory m = Filled({20});
             SetCell(m, 20, 79, ' ', 0x47);
             return m;
         },
         kHidden, kNoRowToLeaveOut},
        {"a blank's foreground is not seen", false,
         [] {
             Memory m = Filled({20});
             SetCell(m, 20, 5, ' ', 0x1E);
             SetCell(m, 20, 6, ' ', 0x9F);  // blinking white on blue
             return m;
         },
         kHidden, 20},
        {"one colour, not the rows' around", false,
         [] {
             Memory m = Filled({20});
             for (int column = 0; column < kScreenColumns; ++column)
                 SetCell(m, 20, column, ' ', 0x40);
             return m;
         },
         kHidden, 20},
        {"the shown cursor is a mark", false,
         [] {
             return Filled({20, 23});
         },
         CursorAt(10, 24, true), 20},
        {"a hidden cursor is not", false,
         [] {
             return Filled({20, 23});
         },
         CursorAt(10, 24, false), 23},
        // Without colours blue on black shows underlined: a line along a blank row.
        {"underlined blanks are a mark", true,
         [] {
             Memory m = Filled({20}, 0x07);
             SetCell(m, 20, 3, ' ', 0x01);
             return m;
         },
         kHidden, kNoRowToLeaveOut},
        // Without colours every background shows inverse alike, a bright one bold in inverse.
        {"inverse blanks of two colours look alike", true,
         [] {
             Memory m = Filled({20}, 0x07);
             for (int column = 0; column < kScreenColumns; ++column) {
                 SetCell(m, 20, column, ' ', column < 40 ? 0x17 : 0x47);
             }
             return m;
         },
         kHidden, 20},
        {"a bright inverse blank differs", true,
         [] {
             Memory m = Filled({20}, 0x07);
             for (int column = 0; column < kScreenColumns; ++column) {
                 SetCell(m, 20, column, ' ', column < 40 ? 0x17 : 0x1F);
             }
             return m;
         },
         kHidden, kNoRowToLeaveOut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CellLooks looks = MakeCellLooks(caps, true, c.monochrome);
        const Memory memory = c.screen();
        EXPECT_EQ(RowToLeaveOut(memory.data(), c.state, looks), c.leftOut);
    }
}

}  // namespace
