#include "pty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <utility>

#include "charset/utf8.h"
#include "job_shell.h"
#include "terminfo_string.h"

namespace {

using Clock = std::chrono::steady_clock;
using Duration = PtyTerminal::Duration;

// How often a wait looks again at what output does not announce (a stop, an end).
constexpr Duration kLookAgain{10};
// What a program wrote just before its end may still be on its way through the terminal.
constexpr Duration kLastOutput{100};
// Long enough for a program to take a key as a key of its own before the next one comes.
constexpr Duration kBetweenKeys{30};

// The settings the program's environment never inherits from the test's.
constexpr const char* kUnsetVariables[] = {"LC_ALL",    "LC_CTYPE", "NO_COLOR",
                                           "COLORTERM", "COLUMNS",  "LINES"};

// The ANSI colour order against the PC's: PC 1 blue is ANSI 4, PC 4 red is ANSI 1, and so on.
constexpr std::uint8_t kPcOfAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void WriteAll(int fd, const char* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t written = write(fd, bytes, length);
        if (written <= 0) return;
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
}

// The emulator's answers to the program's queries go back as if the terminal typed them.
void AnswerProgram(const char* bytes, std::size_t length, void* user) {
    WriteAll(*static_cast<int*>(user), bytes, length);
}

// Cooked modes with a few settings off the defaults, so that a restore to anything else shows.
void SetKnownModes(int terminal) {
    termios modes{};
    tcgetattr(terminal, &modes);
    modes.c_lflag |= ECHO | ICANON | ISIG | IEXTEN | ECHOE | ECHOK;
    modes.c_iflag |= ICRNL | IXON | IXANY;
    modes.c_oflag |= OPOST | ONLCR;
    modes.c_cc[VERASE] = 8;
    modes.c_cc[VMIN] = 1;
    tcsetattr(terminal, TCSANOW, &modes);
}

bool SameFlags(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag;
}

bool SameModes(const termios& a, const termios& b) {
    return SameFlags(a, b) && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
           cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

int KeyboardTerminal(int slave, int inputSlave) {
    return inputSlave >= 0 ? inputSlave : slave;
}

void CloseIfOpen(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const ProgramEnd& end) {
    if (end.signal != 0)
        return out << "killed by signal " << end.signal << " (" << strsignal(end.signal) << ")";
    return out << "exit status " << end.status;
}

PtyTerminal::PtyTerminal(const PtyOptions& options) {
    Start(options);
}

PtyTerminal::PtyTerminal(const std::string& program, const std::string& term,
                         const std::vector<std::string>& environment) {
    PtyOptions options;
    options.program = program;
    options.term = term;
    options.environment = environment;
    Start(options);
}

void PtyTerminal::Start(const PtyOptions& options) {
    columns_ = options.columns;
    rows_ = options.rows;
    term_ = options.term.value_or("");
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns_);
    size.ws_row = static_cast<unsigned short>(rows_);
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) {
        throw std::runtime_error("openpty failed");
    }
    SetKnownModes(slave_);
    if (options.separateInput) {
        if (openpty(&inputMaster_, &inputSlave_, nullptr, nullptr, &size) != 0) {
            throw std::runtime_error("openpty failed");
        }
        SetKnownModes(inputSlave_);
    }
    tcgetattr(KeyboardTerminal(slave_, inputSlave_), &before_);

    vterm_ = vterm_new(rows_, columns_);
    vterm_set_utf8(vterm_, 1);
    vterm_output_set_callback(vterm_, AnswerProgram, &master_);
    screen_ = vterm_obtain_screen(vterm_);
    vterm_screen_enable_altscreen(screen_, 1);
    static const VTermScreenCallbacks callbacks = [] {
        VTermScreenCallbacks c{};
        c.settermprop = [](VTermProp property, VTermValue* value, void* user) {
            auto* self = static_cast<PtyTerminal*>(user);
            if (property == VTERM_PROP_CURSORVISIBLE) self->cursorVisible_ = value->boolean != 0;
            if (property == VTERM_PROP_ALTSCREEN) self->alternateScreen_ = value->boolean != 0;
            if (property == VTERM_PROP_CURSORSHAPE) self->cursorShape_ = value->number;
            return 1;
        };
        return c;
    }();
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    vterm_screen_reset(screen_, 1);

    int errorPipe[2] = {-1, -1};
    int outputPipe[2] = {-1, -1};
    int pidPipe[2] = {-1, -1};
    if ((options.errorsApart && pipe(errorPipe) != 0) ||
        (options.stdoutToPipe && pipe(outputPipe) != 0) || (options.asJob && pipe(pidPipe) != 0)) {
        throw std::runtime_error("pipe failed");
    }
    startedAt_ = Clock::now();
    child_ = fork();
    if (child_ < 0) throw std::runtime_error("fork failed");
    if (child_ == 0) {
        // The program and its shell hold only the terminal's own side.
        close(master_);
        if (inputMaster_ >= 0) close(inputMaster_);
        setsid();
        if (options.controllingTerminal) ioctl(slave_, TIOCSCTTY, 0);
        const rlimit noCore{0, 0};  // an ending signal would leave a core file
        setrlimit(RLIMIT_CORE, &noCore);
        if (options.asJob) BecomeJobShell(slave_, options.startInBackground, pidPipe[1]);
        const int input = options.stdinFromNull ? open("/dev/null", O_RDONLY)
                                                : KeyboardTerminal(slave_, inputSlave_);
        dup2(input, STDIN_FILENO);
        dup2(options.stdoutToPipe ? outputPipe[1] : slave_, STDOUT_FILENO);
        dup2(options.errorsApart ? errorPipe[1] : slave_, STDERR_FILENO);
        for (int fd = 3; fd < 256; ++fd) close(fd);
        if (options.term) {
            setenv("TERM", options.term->c_str(), 1);
        } else {
            unsetenv("TERM");
        }
        setenv("LANG", options.lang.c_str(), 1);
        for (const char* name : kUnsetVariables) unsetenv(name);
        for (const std::string& setting : options.environment) {
            putenv(const_cast<char*>(setting.c_str()));
        }
        std::vector<char*> argv{const_cast<char*>(options.program.c_str())};
        for (const std::string& argument : options.arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        execv(options.program.c_str(), argv.data());
        _exit(127);
    }
    program_ = child_;
    if (options.asJob) {
        close(pidPipe[1]);
        if (read(pidPipe[0], &program_, sizeof program_) != sizeof program_) program_ = -1;
        close(pidPipe[0]);
    }
    if (options.errorsApart) {
        close(errorPipe[1]);
        errors_ = errorPipe[0];
        fcntl(errors_, F_SETFL, fcntl(errors_, F_GETFL) | O_NONBLOCK);
    }
    if (options.stdoutToPipe) {
        close(outputPipe[1]);
        close(outputPipe[0]);
    }
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    exitWatch_ = static_cast<int>(syscall(SYS_pidfd_open, child_, 0));
}

PtyTerminal::~PtyTerminal() {
    if (child_ > 0 && !end_) {
        if (program_ > 0 && program_ != child_) kill(program_, SIGKILL);
        kill(child_, SIGKILL);
        waitpid(child_, nullptr, 0);
    }
    for (int* fd : {&master_, &slave_, &inputMaster_, &inputSlave_, &errors_, &exitWatch_}) {
        CloseIfOpen(*fd);
    }
    if (vterm_ != nullptr) vterm_free(vterm_);
}

void PtyTerminal::Send(const std::string& bytes) {
    WriteAll(master_, bytes.data(), bytes.size());
}

void PtyTerminal::SendKey(const std::string& bytes) {
    Send(bytes);
    Pump(kBetweenKeys);
}

std::string PtyTerminal::KeyOf(const char* capability) const {
    return TerminfoString(term_, capability);
}

std::string PtyTerminal::StringCapability(const char* capability) const {
    return TerminfoString(term_, capability);
}

void PtyTerminal::Feed(const char* data, std::size_t size) {
    bytesReceived_ += size;
    received_.append(data, size);
    const std::string whole = feed_.Take(data, size);
    vterm_input_write(vterm_, whole.data(), whole.size());
}

bool PtyTerminal::Pump(Duration wait) {
    if (master_ < 0) {
        std::this_thread::sleep_for(wait);
        return false;
    }
    pollfd ready{master_, POLLIN, 0};
    if (poll(&ready, 1, static_cast<int>(wait.count())) <= 0) return false;
    char buffer[8192];
    bool any = false;
    for (ssize_t count; (count = read(master_, buffer, sizeof buffer)) > 0;) {
        Feed(buffer, static_cast<std::size_t>(count));
        any = true;
    }
    // Nothing to read from a terminal that says it is ready: it has hung up; do not spin on it.
    if (!any) std::this_thread::sleep_for(wait);
    return any;
}

bool PtyTerminal::WaitUntil(const std::function<bool()>& done, Duration timeout) {
    const auto deadline = Clock::now() + timeout;
    while (!done()) {
        const auto now = Clock::now();
        if (now >= deadline) return false;
        Pump(std::min(kLookAgain, std::chrono::ceil<Duration>(deadline - now)));
    }
    return true;
}

bool PtyTerminal::WaitForText(int row, const std::string& text, Duration timeout) {
    return WaitUntil([&] { return Line(row).find(text) != std::string::npos; }, timeout);
}

void PtyTerminal::ReadFor(Duration time) {
    WaitUntil([] { return false; }, time);
}

void PtyTerminal::Settle(Duration quiet) {
    while (Pump(quiet)) {
    }
}

std::string PtyTerminal::Line(int row) const {
    std::string line;
    for (const char32_t glyph : Glyphs(row)) AppendUtf8(line, glyph);
    return line;
}

std::string PtyTerminal::TrimmedLine(int row) const {
    std::string line = Line(row);
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

std::u32string PtyTerminal::Glyphs(int row) const {
    std::u32string glyphs;
    for (int column = 1; column <= columns_; ++column) {
        const char32_t glyph = Cell(column, row).glyph;
        glyphs += glyph == 0 ? U' ' : glyph;
    }
    return glyphs;
}

bool PtyTerminal::Shows(const std::string& text) const {
    for (int row = 1; row <= rows_; ++row) {
        if (Line(row).find(text) != std::string::npos) return true;
    }
    return false;
}

ShownCell PtyTerminal::Cell(int column, int row) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
    auto shown = [this](VTermColor colour) {
        ShownColour result;
        result.isDefault = VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour);
        if (VTERM_COLOR_IS_INDEXED(&colour)) result.index = colour.indexed.idx;
        vterm_screen_convert_color_to_rgb(screen_, &colour);
        result.red = colour.rgb.red;
        result.green = colour.rgb.green;
        result.blue = colour.rgb.blue;
        return result;
    };
    ShownCell result;
    result.glyph = static_cast<char32_t>(cell.chars[0]);
    result.foreground = shown(cell.fg);
    result.background = shown(cell.bg);
    result.bold = cell.attrs.bold != 0;
    result.blink = cell.attrs.blink != 0;
    result.reverse = cell.attrs.reverse != 0;
    result.underline = static_cast<int>(cell.attrs.underline);
    return result;
}

std::vector<std::string> PtyTerminal::CellTexts(int rows, int columns) const {
    auto colour = [](const ShownColour& c) {
        if (c.isDefault) return std::string("d");
        if (c.index >= 0) return std::to_string(c.index);
        return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue);
    };
    std::vector<std::string> cells;
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= columns; ++column) {
            const ShownCell c = Cell(column, row);
            std::string glyph;
            AppendUtf8(glyph, c.glyph == 0 ? U' ' : c.glyph);
            cells.push_back(glyph + " fg " + colour(c.foreground) + " bg " + colour(c.background) +
                            " b" + std::to_string(c.bold) + " u" + std::to_string(c.underline) +
                            " k" + std::to_string(c.blink) + " r" + std::to_string(c.reverse));
        }
    }
    return cells;
}

std::uint8_t PtyTerminal::Attribute(int column, int row) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
    VTermState* state = vterm_obtain_state(vterm_);
    auto pcColour = [state](const VTermColor& colour, std::uint8_t fallback) -> std::uint8_t {
        if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour)) {
            return fallback;
        }
        if (VTERM_COLOR_IS_INDEXED(&colour) && colour.indexed.idx < 16) {
            const std::uint8_t index = colour.indexed.idx;
            return static_cast<std::uint8_t>(kPcOfAnsi[index & 7] | (index & 8));
        }
        for (int index = 0; index < 16; ++index) {
            VTermColor palette{};
            vterm_state_get_palette_color(state, index, &palette);
            if (VTERM_COLOR_IS_RGB(&colour) && palette.rgb.red == colour.rgb.red &&
                palette.rgb.green == colour.rgb.green && palette.rgb.blue == colour.rgb.blue) {
                return static_cast<std::uint8_t>(kPcOfAnsi[index & 7] | (index & 8));
            }
        }
        return 0xFF;
    };
    std::uint8_t foreground = pcColour(cell.fg, 7);
    std::uint8_t background = pcColour(cell.bg, 0);
    if (cell.attrs.reverse) std::swap(foreground, background);
    // With eight colours, or none, a bright foreground is shown bold.
    if (cell.attrs.bold && foreground < 8) foreground = static_cast<std::uint8_t>(foreground | 8);
    return static_cast<std::uint8_t>((cell.attrs.blink ? 0x80 : 0) | ((background & 7) << 4) |
                                     (foreground & 0x0F));
}

std::string PtyTerminal::AttributeLine(int row) const {
    std::string line;
    for (int column = 1; column <= columns_; ++column) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", Attribute(column, row));
        line += hex;
    }
    return line;
}

std::string PtyTerminal::RenditionLine(int row) const {
    std::string line;
    for (int column = 1; column <= columns_; ++column) {
        const ShownCell cell = Cell(column, row);
        const int rendition = (cell.reverse ? 1 : 0) | (cell.bold ? 2 : 0) |
                              (cell.underline != 0 ? 4 : 0) | (cell.blink ? 8 : 0);
        line += "0123456789ABCDEF"[rendition];
    }
    return line;
}

int PtyTerminal::CursorColumn() const {
    VTermPos cursor{};
    vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &cursor);
    return cursor.col + 1;
}

int PtyTerminal::CursorRow() const {
    VTermPos cursor{};
    vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &cursor);
    return cursor.row + 1;
}

ShownPen PtyTerminal::Pen() const {
    VTermState* state = vterm_obtain_state(vterm_);
    auto flag = [state](VTermAttr attribute) {
        VTermValue value{};
        vterm_state_get_penattr(state, attribute, &value);
        return value.boolean != 0;
    };
    ShownPen pen;
    pen.bold = flag(VTERM_ATTR_BOLD);
    pen.blink = flag(VTERM_ATTR_BLINK);
    pen.reverse = flag(VTERM_ATTR_REVERSE);
    pen.italic = flag(VTERM_ATTR_ITALIC);
    pen.strike = flag(VTERM_ATTR_STRIKE);
    VTermValue value{};
    vterm_state_get_penattr(state, VTERM_ATTR_UNDERLINE, &value);
    pen.underline = value.number;
    vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &value);
    pen.defaultForeground = VTERM_COLOR_IS_DEFAULT_FG(&value.color);
    vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &value);
    pen.defaultBackground = VTERM_COLOR_IS_DEFAULT_BG(&value.color);
    return pen;
}

void PtyTerminal::Resize(int columns, int rows) {
    columns_ = columns;
    rows_ = rows;
    vterm_set_size(vterm_, rows, columns);
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    ioctl(master_, TIOCSWINSZ, &size);
}

bool PtyTerminal::ModesRestored() const {
    termios now{};
    tcgetattr(KeyboardTerminal(slave_, inputSlave_), &now);
    return SameModes(before_, now);
}

bool PtyTerminal::ModesChanged() const {
    termios now{};
    tcgetattr(KeyboardTerminal(slave_, inputSlave_), &now);
    return !SameFlags(before_, now);
}

void PtyTerminal::CloseTerminal() {
    CloseIfOpen(master_);
}

void PtyTerminal::CloseInput() {
    CloseIfOpen(inputMaster_);
}

void PtyTerminal::Signal(int signal) {
    kill(program_, signal);
}

bool PtyTerminal::Stopped() const {
    std::ifstream stat("/proc/" + std::to_string(program_) + "/stat");
    std::string pid, name, state;
    stat >> pid >> name >> state;
    return state == "T";
}

void PtyTerminal::BringToForeground() {
    kill(child_, kJobToForegroundSignal);
}

bool PtyTerminal::Reap() {
    if (end_) return true;
    int raw = 0;
    rusage usage{};
    if (wait4(child_, &raw, WNOHANG, &usage) != child_) return false;
    endedAt_ = Clock::now();
    peakMemoryKb_ = usage.ru_maxrss;
    end_ = WIFEXITED(raw) ? Exited(WEXITSTATUS(raw)) : KilledBy(WTERMSIG(raw));
    return true;
}

std::optional<ProgramEnd> PtyTerminal::WaitForExit(Duration timeout) {
    if (end_) return end_;
    const auto deadline = Clock::now() + timeout;
    bool watchOutput = master_ >= 0;
    while (!Reap()) {
        const auto now = Clock::now();
        if (now >= deadline) return std::nullopt;
        Duration wait = std::chrono::ceil<Duration>(deadline - now);
        if (exitWatch_ < 0 || !watchOutput) wait = std::min(wait, kLookAgain);
        // Output as it comes, and the end the moment it comes.
        pollfd watch[2];
        nfds_t count = 0;
        if (watchOutput) watch[count++] = pollfd{master_, POLLIN, 0};
        if (exitWatch_ >= 0) watch[count++] = pollfd{exitWatch_, POLLIN, 0};
        if (count == 0) {
            std::this_thread::sleep_for(wait);
        } else if (poll(watch, count, static_cast<int>(wait.count())) > 0 && watchOutput &&
                   watch[0].revents != 0 && !Pump(Duration(0))) {
            watchOutput = false;  // hung up: only the end is left to wait for
        }
    }
    Settle(kLastOutput);
    return end_;
}

std::string PtyTerminal::ErrorOutput() {
    std::string text;
    if (errors_ < 0) return text;
    char buffer[512];
    for (ssize_t count; (count = read(errors_, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(count));
    }
    return text;
}
