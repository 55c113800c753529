#include "pty_terminal.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "console/utf8.h"

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

void WriteBack(const char* bytes, size_t length, void* user) {
    const int fd = *static_cast<int*>(user);
    while (length > 0) {
        const ssize_t written = write(fd, bytes, length);
        if (written <= 0) return;
        bytes += written;
        length -= static_cast<size_t>(written);
    }
}

// The ANSI colour order against the PC's: PC 1 blue is ANSI 4, PC 4 red is ANSI 1, and so on.
constexpr std::uint8_t kPcOfAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

PtyTerminal::PtyTerminal(const std::string& program, const std::string& term,
                         const std::vector<std::string>& environment)
    : term_(term) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    child_ = forkpty(&master_, nullptr, nullptr, &size);
    if (child_ < 0) throw std::runtime_error("forkpty failed");
    if (child_ == 0) {
        setenv("TERM", term.c_str(), 1);
        setenv("LANG", "C.UTF-8", 1);
        unsetenv("LC_ALL");
        unsetenv("NO_COLOR");
        unsetenv("COLORTERM");
        for (const std::string& setting : environment) putenv(const_cast<char*>(setting.c_str()));
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    vterm_ = vterm_new(25, 80);
    vterm_set_utf8(vterm_, 1);
    vterm_output_set_callback(vterm_, WriteBack, &master_);
    screen_ = vterm_obtain_screen(vterm_);
    vterm_screen_reset(screen_, 1);
}

PtyTerminal::~PtyTerminal() {
    if (!status_ && child_ > 0) {
        kill(child_, SIGKILL);
        waitpid(child_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    if (vterm_ != nullptr) vterm_free(vterm_);
}

void PtyTerminal::Send(const std::string& bytes) {
    WriteBack(bytes.data(), bytes.size(), &master_);
    // Give the program a moment to take each key as a key of its own.
    Pump(std::chrono::milliseconds(30));
}

std::string PtyTerminal::KeyOf(const char* capability) const {
    return TerminfoString(term_, capability);
}

bool PtyTerminal::Pump(std::chrono::milliseconds wait) {
    pollfd fd{master_, POLLIN, 0};
    const int ready = poll(&fd, 1, static_cast<int>(wait.count()));
    if (ready <= 0) return false;
    char buffer[8192];
    const ssize_t count = read(master_, buffer, sizeof buffer);
    if (count <= 0) {
        // The program has closed the terminal; keep from spinning on the hung-up pty.
        usleep(static_cast<useconds_t>(wait.count()) * 1000);
        return false;
    }
    const std::string whole = feed_.Take(buffer, static_cast<size_t>(count));
    vterm_input_write(vterm_, whole.data(), whole.size());
    return true;
}

bool PtyTerminal::WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (!done()) {
        if (Clock::now() >= deadline) return false;
        Pump(std::chrono::milliseconds(20));
    }
    return true;
}

bool PtyTerminal::WaitForText(int row, const std::string& text, std::chrono::milliseconds timeout) {
    return WaitUntil([&] { return Line(row).find(text) != std::string::npos; }, timeout);
}

void PtyTerminal::Settle(std::chrono::milliseconds quiet) {
    while (Pump(quiet)) {
    }
}

std::string PtyTerminal::Line(int row) const {
    std::string line;
    for (int column = 0; column < 80; ++column) {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen_, VTermPos{row - 1, column}, &cell);
        AppendUtf8(line, cell.chars[0] == 0 ? U' ' : cell.chars[0]);
    }
    return line;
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
    for (int column = 1; column <= 80; ++column) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", Attribute(column, row));
        line += hex;
    }
    return line;
}

std::string PtyTerminal::RenditionLine(int row) const {
    std::string line;
    for (int column = 0; column < 80; ++column) {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen_, VTermPos{row - 1, column}, &cell);
        const int rendition = (cell.attrs.reverse ? 1 : 0) | (cell.attrs.bold ? 2 : 0) |
                              (cell.attrs.underline ? 4 : 0) | (cell.attrs.blink ? 8 : 0);
        line += "0123456789ABCDEF"[rendition];
    }
    return line;
}

std::optional<int> PtyTerminal::WaitForExit(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (!status_) {
        int raw = 0;
        const pid_t done = waitpid(child_, &raw, WNOHANG);
        if (done == child_) {
            Settle(std::chrono::milliseconds(50));
            status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            break;
        }
        if (Clock::now() >= deadline) return std::nullopt;
        Pump(std::chrono::milliseconds(20));
    }
    return status_;
}

}  // namespace e2e
