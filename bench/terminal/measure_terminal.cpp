// Measures the program on a pseudo-terminal of 80 x 25 read through libvterm, beside a bare
// ncurses program that paints one full screen, and prints the rows of the table:
//   tarvo_measure_terminal TARVO BARE [runs] [idle seconds]
// - start -> first full frame -> exit: wall time from the start until the whole first screen
//   has arrived and the program has ended on the key sent then (median of the runs);
// - peak memory: the largest resident set of those runs;
// - idle CPU: CPU time the program takes while it waits at the sheet, from the scheduler's
//   nanosecond account;
// - bytes written for one bar move and for one typed digit, beside the cells that change.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "median.h"
#include "pty_terminal.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

PtyOptions Started(const char* program) {
    PtyOptions options;
    options.program = program;
    return options;
}

bool RowHasText(const PtyTerminal& t, int row) {
    return t.Line(row).find_first_not_of(' ') != std::string::npos;
}

// CPU time the process has had, in nanoseconds (first field of its schedstat).
double CpuNanoseconds(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/schedstat");
    double ns = 0;
    file >> ns;
    return ns;
}

bool TarvoFrame(const PtyTerminal& t) {
    return t.Shows("Density at 15") && RowHasText(t, 25);
}
bool BareFrame(const PtyTerminal& t) {
    return t.Shows("bare frame end");
}

struct StartRun {
    double milliseconds = 0;
    long peakKb = 0;
};

bool MeasureStart(const char* program, bool tarvo, StartRun& run) {
    PtyTerminal t(Started(program));
    if (!t.WaitUntil([&] { return tarvo ? TarvoFrame(t) : BareFrame(t); })) return false;
    t.Send(tarvo ? "\x03" : "q");  // Ctrl+C ends the sheet at once; any key ends the bare one
    if (!t.WaitForExit()) return false;
    run.milliseconds = std::chrono::duration<double, std::milli>(t.RunTime()).count();
    run.peakKb = t.PeakMemoryKb();
    return true;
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
        PtyTerminal t(Started(tarvo));
        PtyTerminal b(Started(bare));
        if (t.WaitUntil([&] { return TarvoFrame(t); }) &&
            b.WaitUntil([&] { return BareFrame(b); })) {
            t.Settle(milliseconds(500));
            b.Settle(milliseconds(100));
            const std::size_t bytesBefore = t.BytesReceived();
            const double t0 = CpuNanoseconds(t.Pid());
            const double b0 = CpuNanoseconds(b.Pid());
            const auto end = Clock::now() + std::chrono::seconds(idleSeconds);
            while (Clock::now() < end) {
                t.ReadFor(milliseconds(50));
                b.ReadFor(milliseconds(50));
            }
            idleTarvo = (CpuNanoseconds(t.Pid()) - t0) / (idleSeconds * 1e9) * 100;
            idleBare = (CpuNanoseconds(b.Pid()) - b0) / (idleSeconds * 1e9) * 100;
            idleBytes = t.BytesReceived() - bytesBefore;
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
        PtyTerminal t(Started(tarvo));
        if (t.WaitUntil([&] { return TarvoFrame(t); })) {
            const milliseconds quiet(300);
            t.Settle(quiet);
            auto cells = t.CellTexts(t.Rows(), t.Columns());
            std::size_t bytes = t.BytesReceived();
            t.Send("\x1b[B");  // Down
            t.Settle(quiet);
            auto after = t.CellTexts(t.Rows(), t.Columns());
            moveBytes = t.BytesReceived() - bytes;
            moveCells = CountChanged(cells, after);

            cells = after;
            bytes = t.BytesReceived();
            t.Send("5");
            t.Settle(quiet);
            after = t.CellTexts(t.Rows(), t.Columns());
            digitBytes = t.BytesReceived() - bytes;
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
