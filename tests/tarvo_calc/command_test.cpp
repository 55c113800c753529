// tarvo-calc as a user runs it: command lines in, output and exit status out.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "oil/value_text.h"
#include "run_calc.h"
#include "sheet_replay.h"

namespace {

// tarvo-calc with `args`, without a shell in between.
const std::string kCsvHeader =
    "density,v40,v50,v80,ash,water,sulphur,op-temperature,op-viscosity,op-density,ccai,energy,"
    "energy-per-litre,air,verdict,density-origin,v40-origin,v50-origin,v80-origin,ash-origin,"
    "water-origin,sulphur-origin,op-temperature-origin,op-viscosity-origin,op-density-origin,"
    "ccai-origin,energy-origin,energy-per-litre-origin,air-origin\n";

using Entries = std::vector<std::pair<int, Real>>;

struct Accepted {
    std::vector<std::string> args;
    Entries entries;  // the same entries, as the sheet takes them
};

TEST(TarvoCalcCommand, AcceptedEntriesGiveWhatTheSheetShows) {
    const Accepted cases[] = {
        {{}, {}},  // the stored defaults, before any recalculation
        {{"--density", "0.98"}, {{1, 0.98L}}},
        {{"--density", "0.991", "--v50", "380", "--ash", "0.05", "--water", "0.2", "--sulphur",
          "2.8", "--op-viscosity", "13"},
         {{1, 0.991L}, {3, 380}, {5, 0.05L}, {6, 0.2L}, {7, 2.8L}, {9, 13}}},
        // The order of the entries counts: a temperature folds in the viscosity it meets.
        {{"--op-temperature", "100", "--v50", "500"}, {{8, 100}, {3, 500}}},
        {{"--v50", "500", "--op-temperature", "100"}, {{3, 500}, {8, 100}}},
        {{"--v40", "736.367"}, {{2, 736.367L}}},
        {{"--v80=78"}, {{4, 78}}},
        {{"--water", "60"}, {{6, 60}}},
        {{"--ash", "0", "--sulphur", "0", "--water", "100"}, {{5, 0}, {7, 0}, {6, 100}}},
        {{"--ash", "97", "--water", "0", "--sulphur", "0"}, {{5, 97}, {6, 0}, {7, 0}}},
        {{"--density", "1.3", "--v50", "5000"}, {{1, 1.3L}, {3, 5000}}},
        {{"--density", "0.7", "--v80", "500", "--op-viscosity", "1"},
         {{1, 0.7L}, {4, 500}, {9, 1}}},
        {{"--op-temperature", "-20"}, {{8, -20}}},
        {{"--op-temperature", "500"}, {{8, 500}}},
        {{"--v50", "1e3", "--ash", ".5", "--water", "  7", "--sulphur", "-0"},
         {{3, 1000}, {5, 0.5L}, {6, 7}, {7, -0.0L}}},
        // Too small for the real: 0 with its sign, as the sheet reads it.
        {{"--ash", "1E-4998"}, {{5, 0}}},
        {{"--sulphur", "-1e-4990"}, {{7, -0.0L}}},
    };
    for (const Accepted& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--format", "csv"});
        const ProgramRun outcome = RunCalc(args);
        const std::string expected =
            kCsvHeader + ExpectedCsvValues(ReplayEntries(c.entries)) + "\n";
        EXPECT_EQ(outcome.status, 0) << testing::PrintToString(c.args);
        EXPECT_EQ(outcome.out, expected) << testing::PrintToString(c.args);
        EXPECT_EQ(outcome.err, "");
    }
}

TEST(TarvoCalcCommand, RejectedEntryGivesTheAlertAndStatus1) {
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--density", "0.69"}, "The density has to be between 0.700 and 1.300 kg/dm3"},
        {{"--v50", "500", "--density", "1.31"},
         "The density has to be between 0.700 and 1.300 kg/dm3"},
        {{"--v40", "5001"}, "The viscosity value has to be between 1 and 5000 cSt"},
        {{"--v50", "0.5"}, "The viscosity value has to be between 1 and 5000 cSt"},
        {{"--op-viscosity", "0"}, "The viscosity value has to be between 1 and 5000 cSt"},
        {{"--v80", "501"}, "The viscosity value has to be between 1 and 500 cSt"},
        {{"--ash", "0", "--sulphur", "0", "--water", "100.5"},
         "The total percentage of contaminations must not exceed 100%"},
        {{"--sulphur", "-1"}, "The percentage of contaminations can not be lower than zero."},
        {{"--op-temperature", "-21"},
         "The temperature has to be between -20\u00B0C and 500\u00B0C"},
        {{"--op-temperature=501"}, "The temperature has to be between -20\u00B0C and 500\u00B0C"},
    };
    for (const auto& c : cases) {
        const ProgramRun outcome = RunCalc(c.args);
        EXPECT_EQ(outcome.status, 1) << testing::PrintToString(c.args);
        EXPECT_EQ(outcome.err, c.message + "\n");
        EXPECT_EQ(outcome.out, "");
    }
}

TEST(TarvoCalcCommand, MalformedInputGivesTheUsageAndStatus2) {
    const std::vector<std::string> cases[] = {
        {"--density", "abc"},
        {"--density", ""},
        {"--v50", "1e"},
        {"--v50", "1e5000"},
        {"--v50", "1e4990"},  // beyond the real's range: the sheet would read 0
        {"--v50", "3 "},
        {"--v50", "1,5"},
        {"--density"},
        {"--bogus"},
        {"extra"},
        {"--format", "xml"},
        {"--batch", "-", "--chart", "x.svg"},
        {"--batch", "-", "--viscosity-at", "50"},
        {"--batch", "-", "--season", "winter"},  // the laboratory's options are for --grade
        {"--chart", "x.png"},
        {"--chart", "svg"},
        // Each option takes exactly one value: the stray one is not a second entry.
        {"--v50", "380", "40"},
        {"--density", "0.9", "0.95", "--v50", "300"},
        {"--v50=380", "40"},
        {"--format", "json", "csv"},
        {"--batch", "-", "extra.csv"},
    };
    for (const auto& args : cases) {
        const ProgramRun outcome = RunCalc(args);
        EXPECT_EQ(outcome.status, 2) << testing::PrintToString(args);
        EXPECT_EQ(outcome.err.rfind("tarvo-calc: ", 0), 0u) << outcome.err;
        EXPECT_NE(outcome.err.find("Usage: tarvo-calc"), std::string::npos);
        EXPECT_EQ(outcome.out, "");
    }
}

// A value text that is no UTF-8 is named with its bad bytes escaped.
TEST(TarvoCalcCommand, MalformedNumberShowsBadBytesEscaped) {
    const ProgramRun outcome = RunCalc({"--v50", "3\xB0"});
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err.rfind("tarvo-calc: --v50: malformed number \"3\\xB0\"", 0), 0u)
        << outcome.err;
}

TEST(TarvoCalcCommand, HelpAndVersion) {
    const ProgramRun help = RunCalc({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--op-viscosity"), std::string::npos);
    EXPECT_EQ(RunCalc({"-h"}).out, help.out);
    const ProgramRun version = RunCalc({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("tarvo-calc ", 0), 0u);
}

// The table is the sheet itself: each label with its value in the sheet's nine columns, the
// rule, then the panel's words.
TEST(TarvoCalcCommand, TableShowsLabelsUnitsValuesAndThePanel) {
    const ProgramRun outcome = RunCalc({"--water", "60"});
    ASSERT_EQ(outcome.status, 0);
    constexpr const char* kMarks = " *****=***-*    ";  // by row, 1 to 15
    const Replay replay = ReplayEntries({{6, 60}});
    PropertySheet sheet;
    LoadLabels(sheet);
    std::string expected;
    for (int row = 1; row <= kSheetRows; ++row) {
        std::string label;
        for (char c : sheet.rows[row].label) {
            label += c == kDegreeSign ? "\u00B0" : c == kRuleChar ? "\u2500" : std::string(1, c);
        }
        expected += label;
        if (row != 10) {
            // The sheet's figure, its last column holding the figure's origin: the water
            // entered, the figures resting on it computed, the others the standard oil's.
            std::string figure = FormatValue(replay.values[row]);
            figure.back() = kMarks[row];
            expected.append(" ").append(figure);
        }
        expected += "\n";
    }
    expected +=
        "\n This fuel oil has not sufficient\n energy to be fired.\n\n"
        " = entered   * the standard oil's, as nothing it rests on was given\n"
        " Figures without a mark are computed from those given.\n";
    EXPECT_EQ(outcome.out, expected);
}

// Every figure says where it comes from: entered, computed from figures of which one at
// least was given, or the standard oil's as nothing it rests on was given. The same in the
// JSON rows, the CSV's origin columns and the table's marks.
TEST(TarvoCalcCommand, EveryFigureSaysWhereItComesFrom) {
    const char* const names[] = {"density",
                                 "v40",
                                 "v50",
                                 "v80",
                                 "ash",
                                 "water",
                                 "sulphur",
                                 "op-temperature",
                                 "op-viscosity",
                                 "op-density",
                                 "ccai",
                                 "energy",
                                 "energy-per-litre",
                                 "air"};
    const struct {
        std::vector<std::string> args;
        const char* origins;  // by figure in the order above: e entered, c computed, s standard
    } cases[] = {
        {{}, "ssssssssssssss"},
        {{"--density", "0.95"}, "essssssssccccc"},
        {{"--v80", "30"}, "sccessscsccscs"},
        {{"--water", "60"}, "sssssesssscccc"},
        // An operation temperature moves with a later viscosity, as the sheet keeps the
        // viscosity wanted there; entered after it, it stays.
        {{"--op-temperature", "120", "--v50", "380"}, "scecsssccccscs"},
        {{"--v50", "380", "--op-temperature", "120"}, "scecsssecccscs"},
        {{"--ash", "0.1", "--op-viscosity", "13"}, "ssssessceccccc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        auto word = [&](std::size_t i) {
            return std::string(c.origins[i] == 'e'   ? "entered"
                               : c.origins[i] == 'c' ? "computed"
                                                     : "standard");
        };
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--format", "json"});
        const nlohmann::json json = nlohmann::json::parse(RunCalc(args).out);
        args.back() = "csv";
        std::istringstream csv(RunCalc(args).out);
        std::string header, record;
        std::getline(csv, header);
        std::getline(csv, record);
        auto fieldsOf = [](const std::string& line) {
            std::vector<std::string> fields;
            std::istringstream in(line);
            for (std::string f; std::getline(in, f, ',');) fields.push_back(f);
            return fields;
        };
        const std::vector<std::string> columns = fieldsOf(header), values = fieldsOf(record);
        args.pop_back();
        args.pop_back();
        std::istringstream table(RunCalc(args).out);
        std::vector<std::string> lines;
        for (std::string line; std::getline(table, line);) lines.push_back(line);
        for (std::size_t i = 0; i < std::size(names); ++i) {
            EXPECT_EQ(json["rows"][names[i]]["origin"], word(i)) << names[i];
            const auto column =
                std::find(columns.begin(), columns.end(), std::string(names[i]) + "-origin");
            ASSERT_NE(column, columns.end()) << names[i];
            EXPECT_EQ(values.at(column - columns.begin()), word(i)) << names[i];
            // The table's rows 1 to 9, the rule, then 11 to 15: the mark after the figure.
            const std::string& line = lines.at(i < 9 ? i : i + 1);
            EXPECT_EQ(line.back(), c.origins[i] == 'e'   ? '='
                                   : c.origins[i] == 'c' ? ' '
                                                         : '*')
                << line;
        }
        EXPECT_NE(std::find(lines.begin(), lines.end(),
                            " = entered   * the standard oil's, as nothing it rests on was given"),
                  lines.end());
    }
}

TEST(TarvoCalcCommand, JsonHoldsNamesUnitsNumbersAndTheVerdict) {
    const ProgramRun outcome = RunCalc({"--v50", "500", "--format", "json"});
    ASSERT_EQ(outcome.status, 0);
    const nlohmann::json json = nlohmann::json::parse(outcome.out);
    const Replay replay = ReplayEntries({{3, 500}});
    const struct {
        const char* name;
        int row;
        const char* unit;
    } rows[] = {{"density", 1, "kg/dm3"}, {"v40", 2, "cSt"},
                {"v80", 4, "cSt"},        {"op-temperature", 8, "\u00B0C"},
                {"ccai", 12, "CCAI"},     {"energy-per-litre", 14, "MJ/l"},
                {"air", 15, "kg/kg"}};
    for (const auto& r : rows) {
        const nlohmann::json& row = json["rows"][r.name];
        EXPECT_EQ(row["unit"], r.unit);
        EXPECT_DOUBLE_EQ(row["value"].get<double>(), std::stod(FormatValue(replay.values[r.row])));
    }
    // The remark that stands apart on the sheet follows the name in brackets, unpadded.
    EXPECT_EQ(json["rows"]["v80"]["label"], "Viscosity at 80\u00B0C (standard for heavy fuel oil)");
    EXPECT_EQ(json["rows"]["density"]["label"], "Density at 15\u00B0C");
    EXPECT_EQ(json["rows"].size(), 14u);
    EXPECT_EQ(json["verdict"]["id"], replay.verdict);
    EXPECT_EQ(json["verdict"]["text"][0], "This fuel oil with a CCAI between 830 and 860 may");
}

// Every value of JSON output is a valid JSON number holding the sheet's whole figure, also
// where the sheet's nine characters cut it (33608636.608 shows as "33608636.").
TEST(TarvoCalcCommand, JsonNumbersAreValidAndWhole) {
    const struct {
        std::vector<std::string> args;
        std::string csv;  // the same entries as a batch
        Entries entries;
    } cases[] = {
        {{"--v50", "3000", "--op-temperature", "-15"},
         "v50,op-temperature\n3000,-15\n",
         {{3, 3000}, {8, -15}}},
        {{"--v50", "5000", "--op-temperature", "-20"},
         "v50,op-temperature\n5000,-20\n",
         {{3, 5000}, {8, -20}}},
        {{"--v50", "1", "--op-temperature", "500"},
         "v50,op-temperature\n1,500\n",
         {{3, 1}, {8, 500}}},
        {{"--sulphur", "-0", "--ash", "1e-4990"},
         "sulphur,ash\n-0,1e-4990\n",
         {{7, -0.0L}, {5, 0}}},
        {{}, "density\n\n0.98\n", {{1, 0.98L}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const Replay replay = ReplayEntries(c.entries);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--format", "json"});
        const ProgramRun single = RunCalc(args);
        ASSERT_EQ(single.status, 0) << single.err;
        const nlohmann::json oil = nlohmann::json::parse(single.out);
        const ProgramRun batch = RunCalc({"--batch", "-", "--format", "json"}, c.csv);
        ASSERT_EQ(batch.status, 0) << batch.err;
        ASSERT_EQ(batch.out.back(), '\n');
        const nlohmann::json record =
            nlohmann::json::parse(batch.out.substr(0, batch.out.size() - 1));
        for (const auto& [name, row] : {std::pair{"density", 1},
                                        {"v40", 2},
                                        {"v50", 3},
                                        {"v80", 4},
                                        {"ash", 5},
                                        {"sulphur", 7},
                                        {"op-temperature", 8},
                                        {"op-viscosity", 9},
                                        {"op-density", 11},
                                        {"ccai", 12},
                                        {"air", 15}}) {
            const double figure = std::stod(ValueFigure(replay.values[row]));
            if (!c.args.empty()) {
                EXPECT_EQ(oil["rows"][name]["value"].get<double>(), figure) << name;
            }
            const double value = record["rows"][name]["value"].get<double>();
            EXPECT_EQ(value, figure) << name;
            EXPECT_EQ(std::signbit(value), std::signbit(figure)) << name;
        }
    }
}

// Output that cannot be written gives one message and status 1, whatever was asked; a batch
// stops reading when it can no longer write, even from a feed that never ends.
TEST(TarvoCalcCommand, WriteErrorGivesOneMessageAndStatus1) {
    const std::string calc = TARVO_CALC;
    const std::string err = testing::TempDir() + "tarvo_full_" + std::to_string(getpid()) + ".err";
    const std::string csv = testing::TempDir() + "tarvo_full_" + std::to_string(getpid()) + ".csv";
    std::ofstream(csv) << "v50\n380\n";
    const std::string cases[] = {
        calc,
        calc + " --v50 380 --format json",
        calc + " --format csv",
        calc + " --help",
        calc + " -h",
        calc + " --version",
        calc + " --batch " + csv,
        // The feed never ends: only stopping to read ends the run (timeout gives 124).
        "(echo v50; yes 380) | timeout 60 " + calc + " --batch - --format json",
    };
    for (const std::string& command : cases) {
        const int raw = std::system((command + " >/dev/full 2>" + err).c_str());
        ASSERT_TRUE(WIFEXITED(raw)) << command;
        EXPECT_EQ(WEXITSTATUS(raw), 1) << command;
        EXPECT_EQ(Slurp(err), "tarvo-calc: cannot write the output: No space left on device\n")
            << command;
    }
}

// Every status the program ends with, as a shell sees it, is in the manual's EXIT STATUS.
TEST(TarvoCalcCommand, EveryExitStatusIsInTheManual) {
    const std::string calc = TARVO_CALC;
    const struct {
        std::string command;
        int status;
    } cases[] = {
        {calc + " --v50 380", 0},
        {calc + " --density 1.5", 1},
        {calc + " --density abc", 2},
        // The reader goes away after one byte of an endless batch.
        {"(echo v50; yes 380) | " + calc + " --batch - | head -c 1", 141},
    };
    std::set<int> seen;
    for (const auto& c : cases) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            signal(SIGPIPE, SIG_DFL);  // as a shell of the user's starts it
            execl("/bin/bash", "bash", "-c",
                  ("set -o pipefail; " + c.command + " >/dev/null 2>&1").c_str(), nullptr);
            _exit(127);
        }
        int raw = 0;
        ASSERT_EQ(waitpid(child, &raw, 0), child);
        ASSERT_TRUE(WIFEXITED(raw)) << c.command;
        EXPECT_EQ(WEXITSTATUS(raw), c.status) << c.command;
        seen.insert(WEXITSTATUS(raw));
    }
    // The manual lists each status as ".TP" then ".B N" under its heading.
    std::istringstream manual(Slurp(TARVO_MANUAL));
    std::set<int> listed;
    bool inSection = false;
    std::string line, previous;
    while (std::getline(manual, line)) {
        if (line.rfind(".SH", 0) == 0) inSection = line == ".SH EXIT STATUS";
        if (inSection && previous == ".TP" && line.rfind(".B ", 0) == 0) {
            listed.insert(std::stoi(line.substr(3)));
        }
        previous = line;
    }
    EXPECT_EQ(listed, seen);
}

// A directory or a file that is not there gives the system's own words.
TEST(TarvoCalcCommand, UnreadableBatchGivesTheSystemsMessage) {
    const std::string folder = testing::TempDir();
    const std::string missing = folder + "tarvo-no-such-file.csv";
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {folder, "tarvo-calc: " + folder + ": Is a directory\n"},
        {missing, "tarvo-calc: " + missing + ": No such file or directory\n"},
    };
    for (const auto& c : cases) {
        const ProgramRun outcome = RunCalc({"--batch", c.path});
        EXPECT_EQ(outcome.status, 1) << c.path;
        EXPECT_EQ(outcome.err, c.message);
        EXPECT_EQ(outcome.out, "");
    }
}

TEST(TarvoCalcCommand, ChartFileThatCannotBeWrittenFails) {
    // A chart's name ends in .svg: a full device is met through a link of that name.
    const std::string full = testing::TempDir() + "tarvo_full_" + std::to_string(getpid()) + ".svg";
    unlink(full.c_str());
    ASSERT_EQ(symlink("/dev/full", full.c_str()), 0);
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {"/nonexistent-dir/x.svg",
         "tarvo-calc: /nonexistent-dir/x.svg: cannot write the chart: No such file or directory\n"},
        {full, "tarvo-calc: " + full + ": cannot write the chart: No space left on device\n"},
    };
    for (const auto& c : cases) {
        const ProgramRun outcome = RunCalc({"--chart", c.path});
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err, c.message);
        EXPECT_EQ(outcome.out, "");
    }
}

// "--chart -" writes the very chart to standard output, in place of the figures, and no file
// named "-".
TEST(TarvoCalcCommand, ChartToStandardOutput) {
    std::remove("-");
    const std::string file =
        testing::TempDir() + "tarvo_chart_" + std::to_string(getpid()) + ".svg";
    ASSERT_EQ(RunCalc({"--v50", "380", "--chart", file}).status, 0);
    std::ifstream written(file, std::ios::binary);
    const std::string svg((std::istreambuf_iterator<char>(written)), {});
    const ProgramRun out = RunCalc({"--v50", "380", "--chart", "-"});
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(out.out, svg);
    EXPECT_EQ(out.out.rfind("<?xml", 0), 0u);
    EXPECT_NE(access("-", F_OK), 0) << "a file named - was written";
}

// An entry that overrides an earlier one of its kind is noted, naming both; the figures stay
// the sheet's after the same entries.
TEST(TarvoCalcCommand, OverridingEntriesAreNoted) {
    const struct {
        std::vector<std::string> args;
        Entries entries;
        std::string notes;
    } cases[] = {
        {{"--density", "0.9", "--density", "0.95"},
         {{1, 0.9L}, {1, 0.95L}},
         "tarvo-calc: --density 0.95 overrides --density 0.9 given before it: the sheet keeps "
         "the last\n"},
        {{"--v50", "380", "--ash", "0.1", "--v80", "30"},
         {{3, 380}, {5, 0.1L}, {4, 30}},
         "tarvo-calc: --v80 30 overrides --v50 380 given before it: the sheet keeps the last\n"},
        {{"--op-viscosity", "13", "--op-temperature", "100", "--v40", "700", "--v50", "380"},
         {{9, 13}, {8, 100}, {2, 700}, {3, 380}},
         "tarvo-calc: --op-temperature 100 overrides --op-viscosity 13 given before it: the "
         "sheet keeps the last\n"
         "tarvo-calc: --v50 380 overrides --v40 700 given before it: the sheet keeps the last\n"},
        {{"--v50", "380", "--op-temperature", "100"}, {{3, 380}, {8, 100}}, ""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--format", "csv"});
        const ProgramRun outcome = RunCalc(args);
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.out, kCsvHeader + ExpectedCsvValues(ReplayEntries(c.entries)) + "\n");
        EXPECT_EQ(outcome.err, c.notes) << testing::PrintToString(c.args);
    }
}

}  // namespace
