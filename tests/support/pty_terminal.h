// A program run in a pseudo-terminal and read back through a terminal emulator library, so a
// test or a benchmark sees the screen a user would see: text, colours, renditions, cursor, the
// bytes written, the terminal's modes and how the program ended.
//
// Rows and columns count from 1, as on the PC screen and in the golden files.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "vterm_feed.h"

struct VTerm;
struct VTermScreen;

// How the program is started.
struct PtyOptions {
    std::string program;
    std::vector<std::string> arguments;
    std::optional<std::string> term = "xterm-256color";  // nullopt: TERM unset
    std::string lang = "C.UTF-8";
    // Further settings "NAME=value"; NO_COLOR, COLORTERM, LC_ALL, LC_CTYPE, COLUMNS and LINES
    // are unset unless given here.
    std::vector<std::string> environment;
    int columns = 80;
    int rows = 25;
    bool stdinFromNull = false;
    bool separateInput = false;  // standard input on a terminal of its own, for CloseInput
    bool stdoutToPipe = false;   // a pipe whose reader has gone
    bool errorsApart = false;    // standard error on a pipe, for ErrorOutput; else on the screen
    bool controllingTerminal = true;
    // Run as a job of a small shell with job control (job_shell.h), so that a stop is not
    // discarded; started in the background, BringToForeground hands it the terminal.
    bool asJob = false;
    bool startInBackground = false;
};

// How the program ended: an exit status, or the signal that killed it.
struct ProgramEnd {
    int status = 0;  // when `signal` is 0
    int signal = 0;
    friend bool operator==(const ProgramEnd&, const ProgramEnd&) = default;
};
inline ProgramEnd Exited(int status) {
    return {status, 0};
}
inline ProgramEnd KilledBy(int signal) {
    return {0, signal};
}
std::ostream& operator<<(std::ostream& out, const ProgramEnd& end);

// A colour as the terminal was told it, and as it looks in the emulator's palette.
struct ShownColour {
    bool isDefault = false;
    int index = -1;  // one of the 256 indexed colours, or -1
    std::uint8_t red = 0, green = 0, blue = 0;
};

struct ShownCell {
    char32_t glyph = 0;  // 0 for an erased cell, which shows a blank
    ShownColour foreground, background;
    bool bold = false, blink = false, reverse = false;
    int underline = 0;  // 0 none, 1 single, 2 double, 3 curly
};

// The pen the emulator writes with: what a program leaves behind at its end.
struct ShownPen {
    bool bold = false, blink = false, reverse = false, italic = false, strike = false;
    int underline = 0;
    bool defaultForeground = true, defaultBackground = true;
};

class PtyTerminal {
  public:
    using Duration = std::chrono::milliseconds;
    static constexpr Duration kPatience{5000};

    explicit PtyTerminal(const PtyOptions& options);
    // `program` under TERM=`term` at 80 x 25, with further environment settings.
    PtyTerminal(const std::string& program, const std::string& term,
                const std::vector<std::string>& environment = {});
    ~PtyTerminal();
    PtyTerminal(const PtyTerminal&) = delete;
    PtyTerminal& operator=(const PtyTerminal&) = delete;

    // Keys -----------------------------------------------------------------------------------
    // Writes bytes as typed on the keyboard.
    void Send(const std::string& bytes);
    // Sends a key and reads output a moment, so that the next key arrives apart from it (an
    // Esc alone is not the start of a longer sequence).
    void SendKey(const std::string& bytes);
    // The bytes this terminal type sends for a terminfo key capability ("kf1", "kcuu1").
    std::string KeyOf(const char* capability) const;
    // Any string capability of this terminal type ("Ss"); empty when it has none.
    std::string StringCapability(const char* capability) const;

    // Reading --------------------------------------------------------------------------------
    // Reads output until `done` holds (checked first), or the time is up; false on timeout.
    bool WaitUntil(const std::function<bool()>& done, Duration timeout = kPatience);
    bool WaitForText(int row, const std::string& text, Duration timeout = kPatience);
    // Reads output for the whole `time`.
    void ReadFor(Duration time);
    // Reads output until nothing more arrives for `quiet`.
    void Settle(Duration quiet = Duration(200));
    // Every byte the program has written to the terminal so far: their count, and the bytes
    // themselves (to replay them in another emulator).
    std::size_t BytesReceived() const { return bytesReceived_; }
    const std::string& Received() const { return received_; }

    // The screen -----------------------------------------------------------------------------
    int Rows() const { return rows_; }
    int Columns() const { return columns_; }
    // A row as UTF-8 text, one glyph a cell.
    std::string Line(int row) const;
    // A row without its trailing blanks.
    std::string TrimmedLine(int row) const;
    std::u32string Glyphs(int row) const;
    // Whether any row holds `text`.
    bool Shows(const std::string& text) const;
    ShownCell Cell(int column, int row) const;
    // The cells of the first `rows` rows and `columns` columns, each as text of its glyph (an
    // erased cell as the blank it shows), colours and renditions, row by row: to compare
    // whole screens, or count the cells a key changes.
    std::vector<std::string> CellTexts(int rows, int columns) const;
    // The PC attribute of a cell, from the colours the terminal shows.
    std::uint8_t Attribute(int column, int row) const;
    // A row as two hex digits a cell of PC attributes.
    std::string AttributeLine(int row) const;
    // A row as one hex digit a cell of the renditions a terminal without colours shows:
    // 1 inverse, 2 bold, 4 underline, 8 blink.
    std::string RenditionLine(int row) const;
    int CursorColumn() const;
    int CursorRow() const;
    bool CursorVisible() const { return cursorVisible_; }
    // One of the shapes below, as libvterm numbers them.
    int CursorShape() const { return cursorShape_; }
    static constexpr int kBlockCursor = 1, kUnderlineCursor = 2;
    bool AlternateScreen() const { return alternateScreen_; }
    ShownPen Pen() const;

    // The terminal ---------------------------------------------------------------------------
    // Sets the terminal's size; the kernel sends the program SIGWINCH.
    void Resize(int columns, int rows);
    // Whether the keyboard's terminal has every mode (flags, control characters, speeds) it
    // had before the start.
    bool ModesRestored() const;
    // Whether the program has changed the keyboard terminal's mode flags.
    bool ModesChanged() const;
    // Closes the terminal's far end: the program's side of it hangs up.
    void CloseTerminal();
    // Closes the far end of a separate input terminal: the end of the program's input.
    void CloseInput();

    // The program ----------------------------------------------------------------------------
    // The program itself (within its shell when run as a job).
    pid_t Pid() const { return program_; }
    void Signal(int signal);
    // Whether the program is stopped.
    bool Stopped() const;
    // A job started in the background goes to the foreground and is continued.
    void BringToForeground();
    // Waits for the end, reading output meanwhile and what came just before the end.
    std::optional<ProgramEnd> WaitForExit(Duration timeout = kPatience);
    // From just before the start to the end that WaitForExit saw.
    std::chrono::steady_clock::duration RunTime() const { return endedAt_ - startedAt_; }
    // The largest resident set the program had, in kB, once it has ended.
    long PeakMemoryKb() const { return peakMemoryKb_; }
    // What the program wrote to standard error, with `errorsApart`.
    std::string ErrorOutput();

  private:
    void Start(const PtyOptions& options);
    // Reads what is there, waiting up to `wait` for something; true when anything came.
    bool Pump(Duration wait);
    void Feed(const char* data, std::size_t size);
    // Takes the end of the program once it has come; true then.
    bool Reap();

    int master_ = -1, slave_ = -1;
    int inputMaster_ = -1, inputSlave_ = -1;
    int errors_ = -1;
    int exitWatch_ = -1;  // becomes readable when the program's process has ended
    pid_t child_ = -1;    // the program, or its shell
    pid_t program_ = -1;
    std::optional<ProgramEnd> end_;
    std::chrono::steady_clock::time_point startedAt_, endedAt_;
    long peakMemoryKb_ = 0;
    std::string term_;
    int columns_ = 80, rows_ = 25;
    termios before_{};
    VTerm* vterm_ = nullptr;
    VTermScreen* screen_ = nullptr;
    VTermFeed feed_;
    std::size_t bytesReceived_ = 0;
    std::string received_;
    bool cursorVisible_ = true;
    bool alternateScreen_ = false;
    int cursorShape_ = 0;
};
