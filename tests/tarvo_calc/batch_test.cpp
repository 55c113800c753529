// Batches: one record per line, bad lines reported by file and line, the run going on.
#include "tarvo-calc/batch.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "run_program.h"
#include "sheet_replay.h"

namespace {

const std::string kFigures =
    "density,v40,v50,v80,ash,water,sulphur,op-temperature,op-viscosity,op-density,ccai,energy,"
    "energy-per-litre,air";
const std::string kHeader =
    "line," + kFigures + ",verdict," +
    "density-origin,v40-origin,v50-origin,v80-origin,ash-origin,water-origin,sulphur-origin,"
    "op-temperature-origin,op-viscosity-origin,op-density-origin,ccai-origin,energy-origin,"
    "energy-per-litre-origin,air-origin,error\n";
// The fields between the line's number and its message: the figures, the verdict and the
// figures' origins.
constexpr std::size_t kRecordFields = 14 + 1 + 14;

// The record of a line that gave no oil: its figures, verdict and origins empty, its message
// last.
std::string Failed(const std::string& message) {
    return std::string(kRecordFields, ',') + "," + message + "\n";
}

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
        ",\n3" + Failed("The density has to be between 0.700 and 1.300 kg/dm3") + "5" +
        Failed("\"v50: malformed number \"\"3x0\"\"\"") + "6," +
        ExpectedCsvValues(ReplayEntries({{8, 120}})) + ",\n7" +
        Failed("2 fields where the header has 4") + "8" +
        Failed("The temperature has to be between -20\u00B0C and 500\u00B0C") + "9," +
        ExpectedCsvValues(ReplayEntries({{3, 300}, {1, 0.95L}, {6, 60}})) + ",\n";
    EXPECT_EQ(Slurp(out), expected);
    EXPECT_EQ(Slurp(err), in + ":3: The density has to be between 0.700 and 1.300 kg/dm3\n" + in +
                              ":5: v50: malformed number \"3x0\"\n" + in +
                              ":7: 2 fields where the header has 4\n" + in +
                              ":8: The temperature has to be between -20\u00B0C and 500\u00B0C\n");
}

// Bytes that are no UTF-8 never end the run: each such line gets its message, with the bad
// bytes escaped, and every record is valid JSON.
TEST(TarvoCalcBatch, BytesThatAreNoUtf8AreShownEscaped) {
    const std::string base = testing::TempDir() + "tarvo_bytes_" + std::to_string(getpid());
    const std::string in = base + ".csv", out = base + ".out", err = base + ".err";
    std::ofstream(in, std::ios::binary) << "v50,density\n"
                                           "3\xB0,0.95\n"
                                           "\xA0"
                                           "300,0.95\n"
                                           "300,0.9\xE2\x82\n"
                                           "300,\"0.\x01\"\n"
                                           "300,0.95\n";
    const std::string command =
        std::string(TARVO_CALC) + " --batch " + in + " --format json >" + out + " 2>" + err;
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 1);
    const std::string messages[] = {
        "v50: malformed number \"3\\xB0\"",
        "v50: malformed number \"\\xA0"
        "300\"",
        "density: malformed number \"0.9\\xE2\\x82\"",
        "density: malformed number \"0.\\x01\"",
    };
    std::string expectedErr;
    for (int i = 0; i < 4; ++i)
        expectedErr += in + ":" + std::to_string(i + 2) + ": " + messages[i] + "\n";
    EXPECT_EQ(Slurp(err), expectedErr);
    std::istringstream lines(Slurp(out));
    std::string line;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(std::getline(lines, line));
        const nlohmann::json record = nlohmann::json::parse(line);
        EXPECT_EQ(record["line"], i + 2);
        EXPECT_EQ(record["error"], messages[i]);
    }
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(nlohmann::json::parse(line)["line"], 6);
    EXPECT_FALSE(std::getline(lines, line));
}

struct Collected {
    std::string out;
    std::vector<std::string> errors;
    std::size_t largestWrite = 0;
    BatchSummary summary;
};

BatchOptions CsvBatch() {
    BatchOptions options;
    options.format = Format::Csv;
    return options;
}

// Runs a batch over `input` handed out in pieces of `piece` bytes.
Collected RunOver(const std::string& input, std::size_t piece = 7,
                  const BatchOptions& options = CsvBatch()) {
    Collected c;
    std::size_t at = 0;
    BatchIo io;
    io.read = [&](char* buffer, std::size_t size) {
        const std::size_t n = std::min({size, piece, input.size() - at});
        std::memcpy(buffer, input.data() + at, n);
        at += n;
        return static_cast<std::ptrdiff_t>(n);
    };
    io.write = [&](std::string_view text) {
        c.out += text;
        c.largestWrite = std::max(c.largestWrite, text.size());
        return true;
    };
    io.error = [&](std::string_view message) { c.errors.emplace_back(message); };
    c.summary = RunBatch("in", options, io);
    return c;
}

TEST(TarvoCalcBatch, TextConventionsOfCsvFiles) {
    // A byte order mark, CRLF line ends, quoted fields, blanks around fields and a last line
    // without its line break: computed, and noted, as its writer may have been stopped.
    const Collected c =
        RunOver("\xEF\xBB\xBF\"density\" , \"v50\"\r\n\"0.95\", 300 \r\n\r\n 0.9,\"200\"");
    EXPECT_EQ(c.errors, std::vector<std::string>{"in:4: the input ended inside this line"});
    EXPECT_EQ(c.out, kHeader + "2," + ExpectedCsvValues(ReplayEntries({{1, 0.95L}, {3, 300}})) +
                         ",\n4," + ExpectedCsvValues(ReplayEntries({{1, 0.9L}, {3, 200}})) + ",\n");
}

// Spreadsheets write a comma after the last column name when a column beside the table held
// anything: a column without a name holds no entries, and a line may leave it out.
TEST(TarvoCalcBatch, ColumnsWithoutANameHoldNoEntries) {
    const std::string first = ExpectedCsvValues(ReplayEntries({{1, 0.95L}, {3, 300}})) + ",";
    const std::string second = ExpectedCsvValues(ReplayEntries({{1, 0.9L}, {3, 200}})) + ",";
    const struct {
        const char* input;
        std::string out;
        std::vector<std::string> errors;
    } cases[] = {
        {"density,v50,\r\n0.95,300,\r\n0.9,200\r\n",
         kHeader + "2," + first + "\n3," + second + "\n",
         {}},
        {"density,,v50\n0.95,,300\n", kHeader + "2," + first + "\n", {}},
        {"density,v50,,\n0.95,300,,\n0.9,200,\n",
         kHeader + "2," + first + "\n3," + second + "\n",
         {}},
        {"density,v50,\n0.95,300,7\n0.95\n",
         kHeader + "2" + Failed("\"field 3 \"\"7\"\" lies under no column name\"") + "3" +
             Failed("1 fields where the header has 3"),
         {"in:2: field 3 \"7\" lies under no column name",
          "in:3: 1 fields where the header has 3"}},
    };
    for (const auto& c : cases) {
        const Collected r = RunOver(c.input);
        EXPECT_EQ(r.errors, c.errors) << c.input;
        EXPECT_EQ(r.out, c.out) << c.input;
    }
}

// A laboratory's figures in columns of their own names (or spelt with '_'): carried by each
// record after the verdict, blank where a line gives none; a malformed one fails its line;
// named twice, the header.
TEST(TarvoCalcBatch, LaboratoryFiguresInColumnsOfTheirNames) {
    // After the verdict, the 15th field of the sheet's values, before the origins.
    auto withLab = [](std::string record, const std::string& lab) {
        std::size_t at = 0;
        for (int field = 0; field < 15; ++field) at = record.find(',', at) + 1;
        return record.insert(at - 1, lab);
    };
    const std::string first = ExpectedCsvValues(ReplayEntries({{1, 0.95L}, {3, 300}}));
    std::string header = kHeader;
    header.insert(header.find(",density-origin"), ",flash-point,vanadium");
    const Collected r =
        RunOver("density,flash_point,v50,vanadium\n0.95,72,300,180\n0.95,,300,\n0.95,hot,300,1\n");
    EXPECT_EQ(r.out, header + "2," + withLab(first, ",72.000,180.000") + ",\n3," +
                         withLab(first, ",,") + ",\n4" + std::string(kRecordFields + 2, ',') +
                         ",\"flash-point: malformed number \"\"hot\"\"\"\n");
    EXPECT_EQ(r.errors, std::vector<std::string>{"in:4: flash-point: malformed number \"hot\""});
    const Collected twice = RunOver("v50,sodium,sodium\n300,1,2\n");
    EXPECT_EQ(twice.errors, std::vector<std::string>{"in:1: column \"sodium\" given twice"});
    // With semicolons, in decimal commas both ways.
    const Collected semicolons = RunOver("v50;sodium\n300;12,5\n");
    EXPECT_NE(semicolons.out.find(";verdict;sodium;density-origin;"), std::string::npos)
        << semicolons.out;
    EXPECT_NE(semicolons.out.find(";From830To860;12,500;"), std::string::npos) << semicolons.out;
}

// Nothing is written for a header that cannot be read: no record, no later line taken for it.
TEST(TarvoCalcBatch, BadHeadersStopTheRun) {
    const struct {
        std::string input;
        const char* message;
    } cases[] = {
        {"", "in: no header line"},
        {"\n\n", "in: no header line"},
        {"sample,dens\n0.9,1\n",
         "in:1: no entry column in the header, only \"sample\", \"dens\" (the entries: "
         "density, v40, v50, v80, ash, water, sulphur, op-temperature, op-viscosity)"},
        {"v50,v50\n", "in:1: column \"v50\" given twice"},
        {"sample,v50,sample\n", "in:1: column \"sample\" given twice"},
        {"\"v50\n", "in:1: unterminated quote in the header"},
        {",\n", "in:1: no column name in the header"},
        {"v5\xB0\n300\n",
         "in:1: no entry column in the header, only \"v5\\xB0\" (the entries: density, v40, v50, "
         "v80, ash, water, sulphur, op-temperature, op-viscosity)"},
        {"\"density\"x,v50\n0.9,100\n", "in:1: text after a closing quote in the header"},
        {"density,v50" + std::string(5000, ',') + "\n0.9,100\n", "in:1: header line too long"},
        {"\n\n" + std::string(kMaxLineLength + 1, 'v') + "\r\nv50\n", "in:3: header line too long"},
    };
    // Small pieces meet a long line before its line break, large ones with it.
    for (const std::size_t piece : {std::size_t{7}, std::size_t{1} << 16}) {
        for (const auto& c : cases) {
            const Collected r = RunOver(c.input, piece);
            EXPECT_TRUE(r.summary.broken) << c.message;
            EXPECT_EQ(r.errors, std::vector<std::string>{c.message});
            EXPECT_EQ(r.out, "") << c.message;
        }
    }
}

// A field is malformed when anything but blanks follows its closing quote.
TEST(TarvoCalcBatch, MalformedFieldsFailTheirLine) {
    const std::string good = "2," + ExpectedCsvValues(ReplayEntries({{1, 0.9L}, {3, 100}})) + ",\n";
    const struct {
        const char* line;
        std::string out;
        const char* error;
    } cases[] = {
        {"0.9,\"1\"00", "2" + Failed("field 2: text after the closing quote"),
         "in:2: field 2: text after the closing quote"},
        {"\"0.9\"5,100", "2" + Failed("field 1: text after the closing quote"),
         "in:2: field 1: text after the closing quote"},
        {"0.9,\"100", "2" + Failed("field 2: unterminated quote"),
         "in:2: field 2: unterminated quote"},
        {"0.9,\"1\"\"00\"", "2" + Failed("\"v50: malformed number \"\"1\\\"\"00\"\"\""),
         "in:2: v50: malformed number \"1\\\"00\""},
        {"\"0.9\" ,\"100\"\t", good, nullptr},
        {"\"0.9\",\"100\"\r", good, nullptr},
    };
    for (const auto& c : cases) {
        const Collected r = RunOver("density,v50\n" + std::string(c.line) + "\n");
        EXPECT_EQ(r.out, kHeader + c.out) << c.line;
        EXPECT_EQ(r.errors,
                  c.error ? std::vector<std::string>{c.error} : std::vector<std::string>{})
            << c.line;
    }
}

TEST(TarvoCalcBatch, TooLongLineIsSkippedAndCounted) {
    const std::string input = "v50\n" + std::string(kMaxLineLength * 3, '1') + "\n500\n";
    const Collected c = RunOver(input, 1000);
    EXPECT_EQ(c.errors, std::vector<std::string>{"in:2: line too long"});
    EXPECT_EQ(c.out, kHeader + "2" + Failed("line too long") + "3," +
                         ExpectedCsvValues(ReplayEntries({{3, 500}})) + ",\n");
    EXPECT_EQ(c.summary.failed, 1);
    EXPECT_EQ(c.summary.oils, 1);
}

// The limit counts a line's content: its line break, LF or CRLF, is not part of it.
TEST(TarvoCalcBatch, LineLimitCountsTheContentOnly) {
    const std::string record = "2," + ExpectedCsvValues(ReplayEntries({{3, 500}})) + ",\n";
    const struct {
        std::size_t length;
        const char* lineBreak;
        bool accepted;
    } cases[] = {
        {kMaxLineLength, "\n", true},
        {kMaxLineLength, "\r\n", true},
        {kMaxLineLength + 1, "\n", false},
        {kMaxLineLength + 1, "\r\n", false},
    };
    // One byte a read leaves the CR alone at the end of what was read.
    for (const std::size_t piece : {std::size_t{1}, std::size_t{1} << 16}) {
        for (const auto& c : cases) {
            // "500" and blanks, which the field's trimming drops.
            const std::string line = "500" + std::string(c.length - 3, ' ');
            const Collected r = RunOver("v50\n" + line + c.lineBreak, piece);
            const std::string what =
                std::to_string(c.length) + (c.lineBreak[0] == '\r' ? " CRLF" : " LF");
            EXPECT_EQ(r.out, kHeader + (c.accepted ? record : "2" + Failed("line too long")))
                << what;
            EXPECT_EQ(r.errors, c.accepted ? std::vector<std::string>{}
                                           : std::vector<std::string>{"in:2: line too long"})
                << what;
        }
    }
}

// How a batch ends, as its caller sees it: the status, and nothing on standard output when
// there is no header to go by.
TEST(TarvoCalcBatch, StatusAndStreamsOfTheProgram) {
    const struct {
        std::string input;
        int status;
        std::string out;
        std::string err;
    } cases[] = {
        {"density,v50" + std::string(5000, ',') + "\n0.9,100\n", 2, "",
         "<stdin>:1: header line too long\n"},
        {"sample,dens\n0.9,1\n", 2, "",
         "<stdin>:1: no entry column in the header, only \"sample\", \"dens\" (the entries: "
         "density, v40, v50, v80, ash, water, sulphur, op-temperature, op-viscosity)\n"},
        {"v50\n380", 0, kHeader + "2," + ExpectedCsvValues(ReplayEntries({{3, 380}})) + ",\n",
         "<stdin>:2: the input ended inside this line\n"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = RunProgram({TARVO_CALC, "--batch", "-", "--format", "csv"}, c.input);
        EXPECT_EQ(run.status, c.status) << c.err;
        EXPECT_EQ(run.out, c.out) << c.err;
        EXPECT_EQ(run.err, c.err);
    }
}

// Records of a slow feed come out as soon as their lines are complete, not at its end.
TEST(TarvoCalcBatch, SlowFeedStreamsEachRecord) {
    int input[2], output[2];
    ASSERT_EQ(pipe(input), 0);
    ASSERT_EQ(pipe(output), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(input[0], STDIN_FILENO);
        dup2(output[1], STDOUT_FILENO);
        for (int fd : {input[0], input[1], output[0], output[1]}) close(fd);
        execl(TARVO_CALC, "tarvo-calc", "--batch", "-", "--format", "csv", nullptr);
        _exit(127);
    }
    close(input[0]);
    close(output[1]);
    std::string got;
    // What the program has written once `lines` lines are out; waits at most 30 s for them.
    auto awaitLines = [&](std::size_t lines) {
        while (static_cast<std::size_t>(std::count(got.begin(), got.end(), '\n')) < lines) {
            pollfd ready{output[0], POLLIN, 0};
            if (poll(&ready, 1, 30000) <= 0) break;
            char buffer[4096];
            const ssize_t n = read(output[0], buffer, sizeof buffer);
            if (n <= 0) break;
            got.append(buffer, static_cast<std::size_t>(n));
        }
        return got;
    };
    auto feed = [&](const std::string& text) {
        ASSERT_EQ(write(input[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    };
    feed("v50\n380\n");
    const std::string record2 = "2," + ExpectedCsvValues(ReplayEntries({{3, 380}})) + ",\n";
    EXPECT_EQ(awaitLines(2), kHeader + record2);
    feed("50");  // half a line gives nothing yet
    feed("0\n");
    const std::string record3 = "3," + ExpectedCsvValues(ReplayEntries({{3, 500}})) + ",\n";
    EXPECT_EQ(awaitLines(3), kHeader + record2 + record3);
    close(input[1]);
    awaitLines(4);
    close(output[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(got, kHeader + record2 + record3);
}

// Every column that is no entry is the line's own: written through in its place, quoted as
// CSV wants it, and named once on standard error so that a misspelt entry shows.
TEST(TarvoCalcBatch, KeptColumnsAreWrittenThroughInTheirPlaces) {
    const Collected c = RunOver(
        "sample,density,ship,v50,\"date, taken\"\n"
        "A1,0.95,\"Borealis, II\",300,2026-01-02\n"
        "B7,1.5,Cygnus,3,\n");
    EXPECT_EQ(c.errors, (std::vector<std::string>{
                            "in:1: kept as they stand: \"sample\", \"ship\", \"date, taken\"",
                            "in:3: The density has to be between 0.700 and 1.300 kg/dm3"}));
    std::string header = kHeader;
    header.insert(header.find(",error"), ",ship,\"date, taken\"");
    header.insert(header.find(",density"), ",sample");
    EXPECT_EQ(c.out, header + "2,A1," + ExpectedCsvValues(ReplayEntries({{1, 0.95L}, {3, 300}})) +
                         ",\"Borealis, II\",2026-01-02,\n" + "3,B7" +
                         std::string(kRecordFields, ',') +
                         ",Cygnus,,The density has to be between 0.700 and 1.300 kg/dm3\n");
    // A kept column named as one of the record's own gets a name of its own, and says so.
    const Collected same = RunOver("line,v50,ccai\n7,300,850\n");
    std::string renamed = kHeader;
    renamed.insert(renamed.find(",density"), ",line (input)");
    renamed.insert(renamed.find(",error"), ",ccai (input)");
    EXPECT_EQ(same.out.substr(0, same.out.find('\n') + 1), renamed);
    EXPECT_EQ(same.errors,
              (std::vector<std::string>{
                  "in:1: kept as they stand: \"line\", \"ccai\"",
                  "in:1: the kept column \"line\" is written as \"line (input)\", apart from the "
                  "record's own",
                  "in:1: the kept column \"ccai\" is written as \"ccai (input)\", apart from the "
                  "record's own"}));
    // A doubled quote inside a quoted field is one quote of the text: CSV quotes it again,
    // JSON holds the text.
    const std::string quotes = "sample,v50\n\"Star \"\"Nord\"\"\",300\n";
    const std::string csv = RunOver(quotes).out;
    EXPECT_TRUE(csv.substr(csv.find('\n') + 1).starts_with("2,\"Star \"\"Nord\"\"\",")) << csv;
    const ProgramRun json = RunProgram({TARVO_CALC, "--batch", "-", "--format", "json"}, quotes);
    EXPECT_EQ(nlohmann::ordered_json::parse(json.out)["kept"]["sample"], "Star \"Nord\"");
}

// A header that uses semicolons makes the file one of decimal commas, and the output too.
TEST(TarvoCalcBatch, SemicolonsAndDecimalCommas) {
    const Collected c = RunOver("sample;density;v50\nA1;0,95;300,5\nB2;0.9;200\n");
    std::string expected;
    for (const std::string& line :
         {kHeader, "2,A1," + ExpectedCsvValues(ReplayEntries({{1, 0.95L}, {3, 300.5L}})) + ",\n",
          "3,B2," + ExpectedCsvValues(ReplayEntries({{1, 0.9L}, {3, 200}})) + ",\n"}) {
        std::string converted = line;
        for (char& ch : converted) ch = ch == ',' ? ';' : ch == '.' ? ',' : ch;
        expected += converted;
    }
    expected.insert(expected.find("density"), "sample;");
    EXPECT_EQ(c.out, expected);
}

// Entries given with --batch go on every line, after the line's own: the sheet keeps the
// last operation setting, so the option's wins over the line's.
TEST(TarvoCalcBatch, OptionsApplyToEveryLineAfterItsOwnEntries) {
    const ProgramRun run =
        RunProgram({TARVO_CALC, "--batch", "-", "--op-viscosity", "13", "--format", "csv"},
                   "v50,op-temperature\n380,\n380,100\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, kHeader + "2," + ExpectedCsvValues(ReplayEntries({{3, 380}, {9, 13}})) +
                           ",\n3," +
                           ExpectedCsvValues(ReplayEntries({{3, 380}, {8, 100}, {9, 13}})) + ",\n");
    EXPECT_EQ(run.err,
              "<stdin>:1: --op-viscosity, given for every line, overrides the column "
              "\"op-temperature\": the sheet keeps the last\n");
    // The laboratory's figures and the season as well: each record graded as the one oil
    // with the same options.
    const ProgramRun graded = RunProgram({TARVO_CALC, "--batch", "-", "--grade", "--flash-point",
                                          "61", "--season", "winter", "--format", "json"},
                                         "v50,flash-point,pour-point\n380,50,3\n");
    const ProgramRun single =
        RunProgram({TARVO_CALC, "--v50", "380", "--pour-point", "3", "--grade", "--flash-point",
                    "61", "--season", "winter", "--format", "json"});
    const nlohmann::ordered_json record = nlohmann::ordered_json::parse(graded.out);
    EXPECT_EQ(record["lab"], nlohmann::ordered_json::parse(R"({"flash-point":61,"pour-point":3})"));
    EXPECT_EQ(record["grades"], nlohmann::ordered_json::parse(single.out)["grades"]);
    EXPECT_EQ(graded.err,
              "<stdin>:1: --flash-point, given for every line, overrides the column "
              "\"flash-point\"\n");
}

// A batch record is the single oil's JSON object with the line and the kept columns in front;
// a line that gave no oil has its message instead.
TEST(TarvoCalcBatch, JsonRecordIsTheSingleOilsObject) {
    const ProgramRun batch = RunProgram({TARVO_CALC, "--batch", "-", "--format", "json"},
                                        "sample,density,v50\nA1,0.991,380\nB7,2,\n");
    const ProgramRun single =
        RunProgram({TARVO_CALC, "--density", "0.991", "--v50", "380", "--format", "json"});
    std::istringstream lines(batch.out);
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    nlohmann::ordered_json record = nlohmann::ordered_json::parse(line);
    EXPECT_EQ(record["line"], 2);
    EXPECT_EQ(record["kept"], nlohmann::ordered_json({{"sample", "A1"}}));
    record.erase("line");
    record.erase("kept");
    EXPECT_EQ(record, nlohmann::ordered_json::parse(single.out));
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(nlohmann::ordered_json::parse(line),
              nlohmann::ordered_json::parse(
                  R"({"line":3,"kept":{"sample":"B7"},)"
                  R"("error":"The density has to be between 0.700 and 1.300 kg/dm3"})"));
}

// With --grade every record carries the grades: in CSV as columns of one table whose every
// line has the header's fields, in JSON as the single oil's "grades".
TEST(TarvoCalcBatch, GradedBatchIsOneTable) {
    const std::string input = "sample,density,v50,water\nA1,0.991,380,0.2\nB7,0.85,3,\nC2,,,90\n";
    const ProgramRun csv =
        RunProgram({TARVO_CALC, "--batch", "-", "--grade", "--format", "csv"}, input);
    EXPECT_EQ(csv.status, 0) << csv.err;
    std::istringstream lines(csv.out);
    std::string header, line;
    ASSERT_TRUE(std::getline(lines, header));
    EXPECT_NE(header.find(",verdict,lightest-grade,RMA 10,"), std::string::npos) << header;
    auto fields = [](const std::string& text) {
        std::size_t count = 1;
        bool quoted = false;
        for (char ch : text) {
            if (ch == '"') quoted = !quoted;
            if (ch == ',' && !quoted) ++count;
        }
        return count;
    };
    std::vector<std::string> records;
    while (std::getline(lines, line)) {
        EXPECT_EQ(fields(line), fields(header)) << line;
        records.push_back(line);
    }
    ASSERT_EQ(records.size(), 3u);
    const ProgramRun single = RunProgram({TARVO_CALC, "--density", "0.991", "--v50", "380",
                                          "--water", "0.2", "--grade", "--format", "json"});
    const nlohmann::ordered_json oil = nlohmann::ordered_json::parse(single.out);
    const std::string lightest = oil["grades"]["lightest-met"];
    EXPECT_NE(records[0].find(",From830To860," + lightest + ",exceeded: v50 density"),
              std::string::npos)
        << records[0];
    // A sample that is mostly water is not graded; its record says so.
    EXPECT_NE(records[2].find(",\"not graded: "), std::string::npos) << records[2];

    const ProgramRun json =
        RunProgram({TARVO_CALC, "--batch", "-", "--grade", "--format", "json"}, input);
    std::istringstream jsonLines(json.out);
    ASSERT_TRUE(std::getline(jsonLines, line));
    EXPECT_EQ(nlohmann::ordered_json::parse(line)["grades"], oil["grades"]);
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
