// Measures the program on a pseudo-terminal of 80 x 25 read through libvterm, beside a bare
// ncurses program that paints one full screen, and prints the rows of the table:
//   tarvo_measure_terminal TARVO BARE [runs] [idle seconds]
// - start -> first full frame -> exit: wall time from the start until the whole first screen
//   has arrived and the program has ended on the key sent then (median of the runs);
// - peak memory: the largest resident set of those runs;
// - idle CPU: CPU time the program takes while it waits at the sheet, from the scheduler's
//   nanosecond account;
// - bytes written for one bar move and for one typed digit, beside the cells that change.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "vterm_feed.h"

namespace {

using Clock = std::chrono::steady_clock;

class Terminal {
  public:
    explicit Terminal(const char* program) {
        winsize size{};
        size.ws_col = 80;
        size.ws_row = 25;
        started_ = Clock::now();
        child_ = forkpty(&master_, nullptr, nullptr, &size);
        if (child_ == 0) {
            setenv("TERM", "xterm-256color", 1);
            setenv("LANG", "C.UTF-8", 1);
            execl(program, program, static_cast<char*>(nullptr));
            _exit(127);
        }
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
        vterm_ = vterm_new(25, 80);
        vterm_set_utf8(vterm_, 1);
        screen_ = vterm_obtain_screen(vterm_);
        vterm_screen_enable_altscreen(screen_, 1);
        vterm_screen_reset(screen_, 1);
    }
    ~Terminal() {
        if (!ended_) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
        vterm_free(vterm_);
        close(master_);
    }

    pid_t Pid() const { return child_; }
    std::size_t Bytes() const { return bytes_; }
    void Send(const char* bytes) {
        [[maybe_unused]] const ssize_t n = write(master_, bytes, std::strlen(bytes));
    }

    // Reads output for up to `waitMs`; true when something arrived.
    bool Pump(int waitMs) {
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, waitMs) <= 0) return false;
        char buffer[8192];
        ssize_t n;
        bool any = false;
        while ((n = read(master_, buffer, sizeof buffer)) > 0) {
            bytes_ += static_cast<std::size_t>(n);
            const std::string whole = feed_.Take(buffer, static_cast<std::size_t>(n));
            vterm_input_write(vterm_, whole.data(), whole.size());
            any = true;
        }
        return any;
    }
    bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!done()) {
            if (Clock::now() > deadline) return false;
            Pump(5);
        }
        return true;
    }
    // Reads until nothing has arrived for `quietMs`.
    void Settle(int quietMs = 300) {
        while (Pump(quietMs)) {
        }
    }

    std::string Row(int row) const {
        char text[400];
        const VTermRect rect{row - 1, row, 0, 80};
        const std::size_t n = vterm_screen_get_text(screen_, text, sizeof text - 1, rect);
        return std::string(text, n);
    }
    bool Shows(const char* text) const {
        for (int row = 1; row <= 25; ++row) {
            if (Row(row).find(text) != std::string::npos) return true;
        }
        return false;
    }
    bool RowHasText(int row) const { return Row(row).find_first_not_of(' ') != std::string::npos; }

    // Every cell as its character and look, to count the cells a key changes.
    std::vector<std::string> Cells() const {
        std::vector<std::string> cells;
        for (int row = 0; row < 25; ++row) {
            for (int column = 0; column < 80; ++column) {
                VTermScreenCell cell{};
                vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
                std::string c(reinterpret_cast<const char*>(cell.chars), sizeof cell.chars);
                c.append(reinterpret_cast<const char*>(&cell.fg), sizeof cell.fg);
                c.append(reinterpret_cast<const char*>(&cell.bg), sizeof cell.bg);
                c += static_cast<char>(cell.attrs.bold | cell.attrs.underline << 1 |
                                       cell.attrs.blink << 3 | cell.attrs.reverse << 4);
                cells.push_back(c);
            }
        }
        return cells;
    }

    // Waits for the end; the milliseconds since the start and the peak resident set in kB.
    bool WaitForExit(double& milliseconds, long& peakKb) {
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        while (Clock::now() < deadline) {
            int status = 0;
            rusage usage{};
            if (wait4(child_, &status, WNOHANG, &usage) == child_) {
                milliseconds =
                    std::chrono::duration<double, std::milli>(Clock::now() - started_).count();
                peakKb = usage.ru_maxrss;
                ended_ = true;
                return true;
            }
            Pump(1);
        }
        return false;
    }

  private:
    int master_ = -1;
    pid_t child_ = -1;
    bool ended_ = false;
    std::size_t bytes_ = 0;
    Clock::time_point started_;
    VTerm* vterm_ = nullptr;
    VTermFeed feed_;
    VTermScreen* screen_ = nullptr;
};

// CPU time the process has had, in nanoseconds (first field of its schedstat).
double CpuNanoseconds(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/schedstat");
    double ns = 0;
    file >> ns;
    return ns;
}

bool TarvoFrame(const Terminal& t) {
    return t.Shows("Density at 15") && t.RowHasText(25);
}
bool BareFrame(const Terminal& t) {
    return t.Shows("bare frame end");
}

struct StartRun {
    double milliseconds = 0;
    long peakKb = 0;
};

bool MeasureStart(const char* program, bool tarvo, StartRun& run) {
    Terminal t(program);
    if (!t.WaitUntil([&] { return tarvo ? TarvoFrame(t) : BareFrame(t); })) return false;
    t.Send(tarvo ? "\x03" : "q");  // Ctrl+C ends the sheet at once; any key ends the bare one
    return t.WaitForExit(run.milliseconds, run.peakKb);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int CountChanged(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    int changed = 0;
    for (std::size_t i = 0; i < a.size(); ++i) changed += a[i] != b[i];
    return changed;
}

const char* Met(bool met) {
    return met ? "met" : "**missed**";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s TARVO BARE [runs] [idle seconds]\n", argv[0]);
        return 2;
    }
    const char* tarvo = argv[1];
    const char* bare = argv[2];
    const int runs = argc > 3 ? std::atoi(argv[3]) : 15;
    const int idleSeconds = argc > 4 ? std::atoi(argv[4]) : 10;

    // Idle: both programs wait at their first screen side by side for the same seconds.
    double idleTarvo = -1, idleBare = -1;
    std::size_t idleBytes = 0;
    {
        Terminal t(tarvo);
        Terminal b(bare);
        if (t.WaitUntil([&] { return TarvoFrame(t); }) &&
            b.WaitUntil([&] { return BareFrame(b); })) {
            t.Settle(500);
            b.Settle(100);
            const std::size_t bytesBefore = t.Bytes();
            const double t0 = CpuNanoseconds(t.Pid());
            const double b0 = CpuNanoseconds(b.Pid());
            const auto end = Clock::now() + std::chrono::seconds(idleSeconds);
            while (Clock::now() < end) {
                t.Pump(50);
                b.Pump(50);
            }
            idleTarvo = (CpuNanoseconds(t.Pid()) - t0) / (idleSeconds * 1e9) * 100;
            idleBare = (CpuNanoseconds(b.Pid()) - b0) / (idleSeconds * 1e9) * 100;
            idleBytes = t.Bytes() - bytesBefore;
        }
    }

    // Start-up and memory, the two programs taking turns.
    std::vector<double> startTarvo, startBare;
    long peakTarvo = 0, peakBare = 0;
    for (int i = 0; i < runs; ++i) {
        StartRun run;
        if (MeasureStart(bare, false, run)) {
            startBare.push_back(run.milliseconds);
            peakBare = std::max(peakBare, run.peakKb);
        }
        if (MeasureStart(tarvo, true, run)) {
            startTarvo.push_back(run.milliseconds);
            peakTarvo = std::max(peakTarvo, run.peakKb);
        }
    }

    // Output of one bar move and one typed digit.
    std::size_t moveBytes = 0, digitBytes = 0;
    int moveCells = 0, digitCells = 0;
    {
        Terminal t(tarvo);
        if (t.WaitUntil([&] { return TarvoFrame(t); })) {
            t.Settle();
            auto cells = t.Cells();
            std::size_t bytes = t.Bytes();
            t.Send("\x1b[B");  // Down
            t.Settle();
            auto after = t.Cells();
            moveBytes = t.Bytes() - bytes;
            moveCells = CountChanged(cells, after);

            cells = after;
            bytes = t.Bytes();
            t.Send("5");
            t.Settle();
            after = t.Cells();
            digitBytes = t.Bytes() - bytes;
            digitCells = CountChanged(cells, after);
        }
    }

    if (startTarvo.empty() || startBare.empty() || idleTarvo < 0) {
        std::fprintf(stderr, "tarvo_measure_terminal: a program did not show its screen\n");
        return 1;
    }
    const double medianTarvo = Median(startTarvo);
    const double medianBare = Median(startBare);
    const double startRatio = medianTarvo / medianBare;
    const double memoryRatio = static_cast<double>(peakTarvo) / static_cast<double>(peakBare);
    std::printf(
        "| idle CPU over %d s at the sheet | 0 (the bare program: %.4f %%) | %.4f %% of a "
        "core, %zu B written | at most 0.1 %% of a core | %s |\n",
        idleSeconds, idleBare, idleTarvo, idleBytes, Met(idleTarvo <= 0.1));
    std::printf(
        "| start → first full frame → exit (median of %d) | %.2f ms | %.2f ms, %.2f× | at "
        "most 1.3× | %s |\n",
        runs, medianBare, medianTarvo, startRatio, Met(startRatio <= 1.3));
    // The maths library is loaded shared, so the package runs on every later C library.
    constexpr double kPeakMemoryTarget = 1.25;
    std::printf("| peak memory (RSS) | %ld kB | %ld kB, %.2f× | at most %.2f× | %s |\n", peakBare,
                peakTarvo, memoryRatio, kPeakMemoryTarget, Met(memoryRatio <= kPeakMemoryTarget));
    std::printf(
        "| bytes written for one bar move | %d cells change | %zu B | at most 300 B | %s |\n",
        moveCells, moveBytes, Met(moveBytes <= 300));
    std::printf(
        "| bytes written for one typed digit | %d cells change | %zu B | at most 40 B | %s "
        "|\n",
        digitCells, digitBytes, Met(digitBytes <= 40));
    return 0;
}
