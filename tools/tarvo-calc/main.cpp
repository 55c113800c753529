// tarvo-calc: the sheet's arithmetic on the command line, for scripts, batches and charts.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "sheet/value_text.h"
#include "tarvo-calc/batch.h"
#include "tarvo-calc/chart.h"
#include "tarvo-calc/report.h"

#ifndef TARVO_VERSION
#define TARVO_VERSION "unknown"
#endif

namespace {

constexpr int kRejected = 1;  // a value out of range, a bad batch line, a file not written
constexpr int kUsage = 2;     // a malformed number or option

const char* const kOptionHelp[kLastInputRow + 1] = {
    "",
    "density at 15 \u00B0C, kg/dm3",
    "viscosity at 40 \u00B0C, cSt",
    "viscosity at 50 \u00B0C, cSt",
    "viscosity at 80 \u00B0C, cSt",
    "ash, % by mass",
    "water and sediments, % by mass",
    "sulphur, % by mass",
    "operation temperature, \u00B0C",
    "viscosity wanted at operation temperature, cSt",
};

bool WriteAll(std::FILE* file, std::string_view text) {
    return std::fwrite(text.data(), 1, text.size(), file) == text.size();
}

constexpr const char* kUsageText =
    "Usage: tarvo-calc [--density N] [--v40 N] [--v50 N] [--v80 N] [--ash N] [--water N]\n"
    "                  [--sulphur N] [--op-temperature N] [--op-viscosity N]\n"
    "                  [--format table|csv|json] [--chart FILE.svg]\n"
    "       tarvo-calc --batch FILE|- [--format table|csv|json]\n"
    "       tarvo-calc --help | --version\n";

int Usage(const std::string& message) {
    std::fprintf(stderr, "tarvo-calc: %s\n%s", message.c_str(), kUsageText);
    return kUsage;
}

int Batch(const std::string& path, Format format) {
    std::FILE* input = path == "-" ? stdin : std::fopen(path.c_str(), "rb");
    if (input == nullptr) {
        std::fprintf(stderr, "tarvo-calc: %s: %s\n", path.c_str(), std::strerror(errno));
        return kRejected;
    }
    const std::string name = path == "-" ? "<stdin>" : path;
    bool writeFailed = false;
    BatchIo io;
    io.read = [input](char* buffer, std::size_t size) {
        return std::fread(buffer, 1, size, input);
    };
    io.write = [&writeFailed](std::string_view records) {
        if (!WriteAll(stdout, records)) writeFailed = true;
    };
    io.error = [](std::string_view message) {
        std::fflush(stdout);
        std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
    };
    const BatchSummary summary = RunBatch(name, format, io);
    const bool readFailed = std::ferror(input) != 0;
    if (input != stdin) std::fclose(input);
    if (readFailed) std::fprintf(stderr, "tarvo-calc: %s: read error\n", name.c_str());
    if (std::fflush(stdout) != 0) writeFailed = true;
    if (writeFailed) std::fprintf(stderr, "tarvo-calc: cannot write the output\n");
    return summary.failed > 0 || summary.broken || readFailed || writeFailed ? kRejected : 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{
        "The fuel-oil sheet's arithmetic on the command line. Every value option is an entry\n"
        "on its sheet row, applied in the order given to the default fuel oil; the result is\n"
        "what the sheet shows after the same entries.",
        "tarvo-calc"};
    app.set_version_flag("--version", "tarvo-calc " TARVO_VERSION);

    // Each option keeps its own values; the order across options comes from the parse.
    std::map<const CLI::Option*, int> rowOf;
    std::vector<std::vector<std::string>> texts(kInputs.size());
    std::vector<CLI::Option*> valueOptions;
    const CLI::Validator number(
        [](std::string& text) {
            Real value;
            return ReadValueText(text, value) ? std::string() : "malformed number \"" + text + "\"";
        },
        "", "number");
    for (std::size_t i = 0; i < kInputs.size(); ++i) {
        CLI::Option* option = app.add_option("--" + std::string(kInputs[i].name), texts[i],
                                             kOptionHelp[kInputs[i].row])
                                  ->type_name("NUMBER")
                                  ->expected(1)
                                  ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
                                  ->check(number)
                                  ->group("Entries (each on its sheet row, in the order given)");
        rowOf[option] = kInputs[i].row;
        valueOptions.push_back(option);
    }

    std::string formatName = "table";
    app.add_option("--format", formatName, "table (default), csv or json")
        ->type_name("FORMAT")
        ->check(CLI::IsMember({"table", "csv", "json"}));
    std::string batchPath;
    CLI::Option* batch =
        app.add_option("--batch", batchPath,
                       "CSV of oils, one a line, columns named by the entry options without "
                       "their dashes; - reads standard input")
            ->type_name("FILE");
    std::string chartPath;
    CLI::Option* chart =
        app.add_option("--chart", chartPath, "write the oil's viscosity-temperature chart (SVG)")
            ->type_name("FILE.svg");
    app.get_formatter()->column_width(30);

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return Usage(e.what());
    }
    // A batch brings its own entries; checked here to keep the help free of the noise.
    if (*batch) {
        for (const CLI::Option* option : valueOptions) {
            if (*option) return Usage(option->get_name() + " cannot be given with --batch");
        }
        if (*chart) return Usage("--chart cannot be given with --batch");
    }

    const Format format = formatName == "csv"    ? Format::Csv
                          : formatName == "json" ? Format::Json
                                                 : Format::Table;
    if (*batch) return Batch(batchPath, format);

    // The entries in the order they were given on the command line.
    Oil oil = DefaultOil();
    std::map<const CLI::Option*, std::size_t> used;
    for (const CLI::Option* option : app.parse_order()) {
        const auto row = rowOf.find(option);
        if (row == rowOf.end()) continue;
        const std::vector<std::string>& results = option->results();
        const std::string& text = results[used[option]++];
        Real value = 0;
        ReadValueText(text, value);  // already checked while parsing
        const RangeAlert alert = Enter(oil, row->second, value);
        if (alert != RangeAlert::None) {
            const std::string_view message = MessageOf(alert);
            std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
            return kRejected;
        }
    }

    if (*chart) {
        std::FILE* file = std::fopen(chartPath.c_str(), "wb");
        const std::string svg = ChartSvg(oil);
        const bool written = file != nullptr && WriteAll(file, svg);
        if (file == nullptr || std::fclose(file) != 0 || !written) {
            std::fprintf(stderr, "tarvo-calc: %s: cannot write the chart\n", chartPath.c_str());
            return kRejected;
        }
    }
    const std::string report = Report(oil, format);
    if (!WriteAll(stdout, report) || std::fflush(stdout) != 0) return kRejected;
    return 0;
}
