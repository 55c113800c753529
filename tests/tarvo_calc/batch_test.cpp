// Batches: one record per line, bad lines reported by file and line, the run going on.
#include "tarvo-calc/batch.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sheet_replay.h"

namespace {

std::string Slurp(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

const std::string kHeader =
    "line,density,v40,v50,v80,ash,water,sulphur,op-temperature,op-viscosity,op-density,ccai,"
    "energy,energy-per-litre,air,verdict\n";
const std::string kFailed = ",,,,,,,,,,,,,,,error\n";

TEST(TarvoCalcBatch, GoodAndBadLinesThroughTheProgram) {
    const std::string base = testing::TempDir() + "tarvo_oils_" + std::to_string(getpid());
    const std::string in = base + ".csv", out = base + ".out", err = base + ".err";
    std::ofstream(in, std::ios::binary) << "v50,density,op-temperature,water\n"
                                           "380,0.991,,0.2\n"
                                           "380,1.5,,\n"
                                           "\n"
                                           "3x0,0.95,,\n"
                                           ",,120,\n"
                                           "300,0.95\n"
                                           "300,0.95,-30,\n"
                                           "300,0.95,,60\n";
    const std::string command =
        std::string(TARVO_CALC) + " --batch " + in + " --format csv >" + out + " 2>" + err;
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 1);
    const std::string expected =
        kHeader + "2," + ExpectedCsvValues(ReplayEntries({{3, 380}, {1, 0.991L}, {6, 0.2L}})) +
        "\n3" + kFailed + "5" + kFailed + "6," + ExpectedCsvValues(ReplayEntries({{8, 120}})) +
        "\n7" + kFailed + "8" + kFailed + "9," +
        ExpectedCsvValues(ReplayEntries({{3, 300}, {1, 0.95L}, {6, 60}})) + "\n";
    EXPECT_EQ(Slurp(out), expected);
    EXPECT_EQ(Slurp(err), in + ":3: The density has to be between 0.700 and 1.300 kg/dm3\n" + in +
                              ":5: v50: malformed number \"3x0\"\n" + in +
                              ":7: 2 fields where the header has 4\n" + in +
                              ":8: The temperature has to be between -20\u00B0C and 500\u00B0C\n");
}

struct Collected {
    std::string out;
    std::vector<std::string> errors;
    std::size_t largestWrite = 0;
    BatchSummary summary;
};

// Runs a batch over `input` handed out in pieces of `piece` bytes.
Collected RunOver(const std::string& input, std::size_t piece = 7) {
    Collected c;
    std::size_t at = 0;
    BatchIo io;
    io.read = [&](char* buffer, std::size_t size) {
        const std::size_t n = std::min({size, piece, input.size() - at});
        std::memcpy(buffer, input.data() + at, n);
        at += n;
        return n;
    };
    io.write = [&](std::string_view text) {
        c.out += text;
        c.largestWrite = std::max(c.largestWrite, text.size());
    };
    io.error = [&](std::string_view message) { c.errors.emplace_back(message); };
    c.summary = RunBatch("in", Format::Csv, io);
    return c;
}

TEST(TarvoCalcBatch, TextConventionsOfCsvFiles) {
    // A byte order mark, CRLF line ends, quoted fields, blanks around fields and a last line
    // without its line break.
    const Collected c =
        RunOver("\xEF\xBB\xBF\"density\" , v50\r\n\"0.95\", 300 \r\n\r\n 0.9,\"200\"");
    EXPECT_EQ(c.errors, std::vector<std::string>{});
    EXPECT_EQ(c.out, kHeader + "2," + ExpectedCsvValues(ReplayEntries({{1, 0.95L}, {3, 300}})) +
                         "\n4," + ExpectedCsvValues(ReplayEntries({{1, 0.9L}, {3, 200}})) + "\n");
}

TEST(TarvoCalcBatch, BadHeadersStopTheRun) {
    const struct {
        const char* input;
        const char* message;
    } cases[] = {
        {"", "in: no header line"},
        {"\n\n", "in: no header line"},
        {"density,dens\n0.9,1\n", "in:1: unknown column \"dens\""},
        {"v50,v50\n", "in:1: column \"v50\" given twice"},
        {"\"v50\n", "in:1: unterminated quote in the header"},
    };
    for (const auto& c : cases) {
        const Collected r = RunOver(c.input);
        EXPECT_TRUE(r.summary.broken) << c.input;
        EXPECT_EQ(r.errors, std::vector<std::string>{c.message});
        EXPECT_EQ(r.out, "");
    }
}

TEST(TarvoCalcBatch, TooLongLineIsSkippedAndCounted) {
    const std::string input = "v50\n" + std::string(kMaxLineLength * 3, '1') + "\n500\n";
    const Collected c = RunOver(input, 1000);
    EXPECT_EQ(c.errors, std::vector<std::string>{"in:2: line too long"});
    EXPECT_EQ(c.out,
              kHeader + "2" + kFailed + "3," + ExpectedCsvValues(ReplayEntries({{3, 500}})) + "\n");
    EXPECT_EQ(c.summary.failed, 1);
    EXPECT_EQ(c.summary.oils, 1);
}

// A long batch goes out as it is read, in pieces of bounded size.
TEST(TarvoCalcBatch, OutputIsStreamed) {
    std::string input = "density,v50,op-viscosity\n";
    for (int i = 0; i < 50000; ++i) input += "0.95,300,13\n";
    const Collected c = RunOver(input, 1 << 16);
    EXPECT_EQ(c.summary.oils, 50000);
    EXPECT_GT(c.out.size(), 50000u * 60);
    EXPECT_LT(c.largestWrite, 200000u);
}

}  // namespace
