// The floor for start-up and memory: a bare ncurses program that paints one full 80 x 25
// screen like the sheet's (colours, a double frame, a line of text in every row), waits for
// a key and ends.
#include <curses.h>

#include <clocale>
#include <cstdio>

int main() {
    std::setlocale(LC_ALL, "");
    initscr();
    raw();
    noecho();
    curs_set(0);
    start_color();
    init_pair(1, COLOR_WHITE, COLOR_BLUE);
    init_pair(2, COLOR_YELLOW, COLOR_BLUE);
    init_pair(3, COLOR_BLUE, COLOR_WHITE);
    bkgd(COLOR_PAIR(1));
    attron(COLOR_PAIR(2));
    box(stdscr, 0, 0);
    attroff(COLOR_PAIR(2));
    for (int row = 1; row < 24; ++row) {
        char line[79];
        std::snprintf(line, sizeof line, " bare frame row %2d %-59s", row + 1,
                      "........................................................");
        attron(row == 5 ? COLOR_PAIR(3) : COLOR_PAIR(1));
        mvaddnstr(row, 1, line, 78);
        attroff(row == 5 ? COLOR_PAIR(3) : COLOR_PAIR(1));
    }
    attron(COLOR_PAIR(2));
    mvaddstr(24, 30, " bare frame end ");
    attroff(COLOR_PAIR(2));
    refresh();
    getch();
    endwin();
    return 0;
}
