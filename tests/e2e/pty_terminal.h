// The real program in a pseudo-terminal of 80 x 25, its output read back through a terminal
// emulator library, so a test sees the screen a user would see.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "vterm_feed.h"

struct VTerm;
struct VTermScreen;

namespace e2e {

// A string capability of the terminal type `term` from the terminfo database; empty when the
// type or the capability is unknown.
std::string TerminfoString(const std::string& term, const char* capability);

class PtyTerminal {
  public:
    // Starts `program` with `arguments` under TERM=`term`, LANG=C.UTF-8, and the extra
    // environment settings "NAME=value".
    PtyTerminal(const std::string& program, const std::string& term,
                const std::vector<std::string>& environment = {});
    ~PtyTerminal();
    PtyTerminal(const PtyTerminal&) = delete;
    PtyTerminal& operator=(const PtyTerminal&) = delete;

    // Sends bytes as typed on the keyboard.
    void Send(const std::string& bytes);
    // The byte sequence the terminal sends for a terminfo key capability ("kf1", "kcuu1").
    std::string KeyOf(const char* capability) const;

    // Reads output until `done` holds for the screen, or the time is up; false on timeout.
    bool WaitUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds timeout = std::chrono::seconds(5));
    bool WaitForText(int row, const std::string& text,
                     std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // Reads output until nothing more arrives for `quiet`.
    void Settle(std::chrono::milliseconds quiet = std::chrono::milliseconds(200));

    // Row 1..25 as UTF-8 text of 80 cells.
    std::string Line(int row) const;
    // The PC attribute of a cell (column and row from 1), from the colours the terminal shows.
    std::uint8_t Attribute(int column, int row) const;
    // Rows as 80 attributes of two hex digits each, like the golden files.
    std::string AttributeLine(int row) const;

    // Rows as one hex digit per cell of the renditions a terminal without colours shows:
    // 1 inverse, 2 bold, 4 underline, 8 blink.
    std::string RenditionLine(int row) const;

    // Waits for the program to end; its exit status, or nullopt on timeout.
    std::optional<int> WaitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(5));

  private:
    bool Pump(std::chrono::milliseconds wait);

    int master_ = -1;
    pid_t child_ = -1;
    std::optional<int> status_;
    std::string term_;
    VTerm* vterm_ = nullptr;
    VTermFeed feed_;
    VTermScreen* screen_ = nullptr;
};

}  // namespace e2e
