// tarvo-calc: the sheet's arithmetic on the command line, for scripts, batches and charts.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "chart/chart.h"
#include "oil/value_text.h"
#include "tarvo-calc/batch.h"
#include "tarvo-calc/blend_cli.h"
#include "tarvo-calc/calc_status.h"
#include "tarvo-calc/grade_report.h"
#include "tarvo-calc/heating_plan.h"
#include "tarvo-calc/lab_cli.h"
#include "tarvo-calc/override_notes.h"
#include "tarvo-calc/quantity_cli.h"
#include "tarvo-calc/quoted.h"
#include "tarvo-calc/report.h"
#include "tarvo-calc/value_format.h"

#ifndef TARVO_VERSION
#define TARVO_VERSION "unknown"
#endif

namespace {

using calc_status::kRejected;
using calc_status::kSucceeded;
using calc_status::kUsage;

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

// Standard output is written with write(2) in whole pieces: a batch hands over large blocks
// and wants them out before it waits for input, and every failure is seen at once.
bool WriteOut(std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = write(STDOUT_FILENO, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The one message for output that cannot be written, with the system's reason.
int CannotWrite(int error) {
    std::fprintf(stderr, "tarvo-calc: cannot write the output: %s\n", std::strerror(error));
    return kRejected;
}

int Write(std::string_view text) {
    return WriteOut(text) ? kSucceeded : CannotWrite(errno);
}

constexpr const char* kUsageText =
    "Usage: tarvo-calc [--density N] [--v40 N] [--v50 N] [--v80 N] [--ash N] [--water N]\n"
    "                  [--sulphur N] [--op-temperature N] [--op-viscosity N]\n"
    "                  [--format table|csv|json] [--chart FILE.svg]\n"
    "                  [--grade [--flash-point N] [--pour-point N] [--season S] ...]\n"
    "                  [--viscosity-at T ...] [--temperature-for V ...]\n"
    "       tarvo-calc blend --component SHARE,NAME=N,... [--component ...]\n"
    "                  [--target-v50 N] [--op-temperature N | --op-viscosity N] [--grade]\n"
    "                  [--format table|csv|json] [--chart FILE.svg]\n"
    "       tarvo-calc quantity [--tank NAME] --volume N --temperature N --density N\n"
    "                  [--format table|csv|json]\n"
    "       tarvo-calc quantity --tanks FILE|- [--density N] [--format table|csv|json]\n"
    "       tarvo-calc --batch FILE|- [--format table|csv|json] [--grade [--season S]]\n"
    "                  [ENTRY OR LABORATORY OPTION ...]\n"
    "       tarvo-calc --help | --version\n";

int Usage(const std::string& message) {
    std::fprintf(stderr, "tarvo-calc: %s\n%s", message.c_str(), kUsageText);
    return kUsage;
}

// A chart's name: "-" for standard output, else a name ending in .svg.
bool ChartNameFits(const std::string& path) {
    return path == "-" || (path.size() >= 4 && path.substr(path.size() - 4) == ".svg");
}

int ChartNameRefused(const std::string& path) {
    return Usage("--chart " + Quoted(path) +
                 ": the chart is SVG, so its name ends in .svg (- writes it to standard output)");
}

// Writes the chart to its file; for "-" the chart is the whole output, in place of the
// figures, and the caller writes nothing more.
int WriteChart(const std::string& path, const std::string& svg) {
    if (path == "-") return Write(svg);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    const bool written =
        file != nullptr && std::fwrite(svg.data(), 1, svg.size(), file) == svg.size();
    int error = errno;
    const bool closed = file != nullptr && std::fclose(file) == 0;
    if (!closed) error = errno;
    if (!written || !closed) {
        std::fprintf(stderr, "tarvo-calc: %s: cannot write the chart: %s\n", path.c_str(),
                     std::strerror(error));
        return kRejected;
    }
    return kSucceeded;
}

int Batch(const std::string& path, const BatchOptions& options) {
    const bool standardInput = path == "-";
    const std::string name = standardInput ? "<stdin>" : path;
    const int input = standardInput ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (input < 0) {
        std::fprintf(stderr, "tarvo-calc: %s: %s\n", name.c_str(), std::strerror(errno));
        return kRejected;
    }
    int readError = 0;
    int writeError = 0;
    BatchIo io;
    io.read = [input, &readError](char* buffer, std::size_t size) -> std::ptrdiff_t {
        while (true) {
            const ssize_t got = read(input, buffer, size);
            if (got >= 0) return got;
            if (errno != EINTR) {
                readError = errno;  // a directory gives EISDIR here
                return -1;
            }
        }
    };
    io.readWaits = [input] {
        pollfd ready{input, POLLIN, 0};
        return poll(&ready, 1, 0) == 0;  // a file is always ready; an idle pipe is not
    };
    io.write = [&writeError](std::string_view records) {
        if (WriteOut(records)) return true;
        writeError = errno;
        return false;
    };
    io.error = [](std::string_view message) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
    };
    const BatchSummary summary = RunBatch(name, options, io);
    if (!standardInput) close(input);
    if (summary.readFailed) {
        std::fprintf(stderr, "tarvo-calc: %s: %s\n", name.c_str(), std::strerror(readError));
    }
    if (summary.writeFailed) CannotWrite(writeError);
    // A header that cannot be read is the batch's form at fault, as a malformed option is.
    if (summary.broken) return kUsage;
    const bool failed = summary.failed > 0 || summary.readFailed;
    return failed || summary.writeFailed ? kRejected : kSucceeded;
}

// Only what a heating plan reads of the laboratory's figures: the pour point and the flash
// point.
bool OnlyHeatingFigures(const LabCli& lab) {
    for (std::size_t i = 0; i < kLabItems; ++i) {
        const auto item = static_cast<LabItem>(i);
        if (*lab.options[i] && item != LabItem::PourPoint && item != LabItem::FlashPoint) {
            return false;
        }
    }
    return lab.seasonOption->count() == 0;
}

int Quantity(QuantityCli quantity, const std::string& format,
             const std::vector<std::string>& sheetDensity) {
    quantity.format = format;
    // A density given before the subcommand, as the sheet takes it, counts for every tank.
    if (quantity.command->count("--density") == 0 && !sheetDensity.empty()) {
        quantity.density = sheetDensity.back();
    }
    QuantityRequest request;
    std::string error;
    int status = kSucceeded;
    if (!CompleteQuantityRequest(quantity, request, error, status)) {
        if (status == kUsage) return Usage(error);
        std::fprintf(stderr, "tarvo-calc: %s\n", error.c_str());
        return status;
    }
    const QuantityAnswer answer = RunQuantity(request);
    if (answer.status != kSucceeded) {
        std::fprintf(stderr, "%s\n", answer.error.c_str());
        return answer.status;
    }
    return Write(answer.out);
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
    std::vector<std::vector<std::string>> texts(kLastInputRow + 1);
    std::vector<CLI::Option*> valueOptions;
    const CLI::Validator number(
        [](std::string& text) {
            Real value;
            return ReadValueText(text, value) ? std::string() : "malformed number " + Quoted(text);
        },
        "", "number");
    for (int row = 1; row <= kLastInputRow; ++row) {
        CLI::Option* option = app.add_option("--" + std::string(NameOfRow(row)), texts[row],
                                             kOptionHelp[row])
                                  ->type_name("NUMBER")
                                  ->expected(1)
                                  ->allow_extra_args(false)  // --v50 380 40: 40 is a stray
                                  ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
                                  ->check(number)
                                  ->group("Entries (each on its sheet row, in the order given)");
        rowOf[option] = row;
        valueOptions.push_back(option);
    }

    std::string formatName = "table";
    app.add_option("--format", formatName, "table (default), csv or json")
        ->type_name("FORMAT")
        ->check(CLI::IsMember({"table", "csv", "json"}));
    std::string batchPath;
    CLI::Option* batch =
        app.add_option("--batch", batchPath,
                       "CSV of oils, one a line, columns named by the entry and laboratory "
                       "options without their dashes, any other column kept; those options "
                       "given with it go on every line; - reads standard input")
            ->type_name("FILE");
    std::string chartPath;
    CLI::Option* chart =
        app.add_option("--chart", chartPath,
                       "write the oil's viscosity-temperature chart (SVG); - writes it to "
                       "standard output instead of the figures")
            ->type_name("FILE.svg");
    bool grade = false;
    app.add_flag("--grade", grade, "also check the oil against the residual marine fuel grades");
    LabCli lab;
    AddLabOptions(app, lab);
    // The heating plan's questions, in the order given.
    std::vector<std::string> viscosityAt, temperatureFor;
    CLI::Option* viscosityAtOption =
        app.add_option("--viscosity-at", viscosityAt,
                       "the oil's viscosity at this temperature, \u00B0C (repeatable)")
            ->type_name("T")
            ->expected(1)
            ->allow_extra_args(false)
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
            ->check(number)
            ->group("Heating plan (on the sheet's viscosity-temperature line)");
    CLI::Option* temperatureForOption =
        app.add_option("--temperature-for", temperatureFor,
                       "the temperature at which the oil has this viscosity, cSt (repeatable)")
            ->type_name("V")
            ->expected(1)
            ->allow_extra_args(false)
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
            ->check(number)
            ->group("Heating plan (on the sheet's viscosity-temperature line)");
    BlendCli blend;
    AddBlendCommand(app, blend);
    QuantityCli quantity;
    AddQuantityCommand(app, quantity);
    app.get_formatter()->column_width(30);

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        return Write(app.help());
    } catch (const CLI::CallForVersion& e) {
        return Write(std::string(e.what()) + "\n");
    } catch (const CLI::ParseError& e) {
        return Usage(e.what());
    }
    if (*quantity.command) {
        for (const CLI::Option* option : valueOptions) {
            if (*option && option->get_name() != "--density") {
                return Usage(option->get_name() + " is no tank's: quantity takes --density");
            }
        }
        if (*batch || *chart || grade || AnyLabOption(lab)) {
            return Usage(
                "--batch, --chart, --grade and the laboratory's figures are not for "
                "quantity");
        }
        return Quantity(quantity,
                        app.count("--format") > 0 && quantity.command->count("--format") == 0
                            ? formatName
                            : quantity.format,
                        texts[1]);
    }
    if (*blend.command) {
        // The blend's oils are its components; the format and the check may come before it.
        for (const CLI::Option* option : valueOptions) {
            if (*option) {
                return Usage(option->get_name() + " is one oil's: give a component's value as " +
                             option->get_name().substr(2) + "=N");
            }
        }
        if (*batch) return Usage("--batch is not for a blend");
        if (*chart && blend.chartOption->count() > 0) {
            return Usage("--chart is given once, before blend or after it");
        }
        if (*chart) blend.chartPath = chartPath;
        if (AnyLabOption(lab)) {
            return Usage(
                "give the blend's laboratory figures after blend, a component's as NAME=N");
        }
        if (app.count("--format") > 0 && blend.command->count("--format") == 0) {
            blend.format = formatName;
        }
        blend.request.grade = blend.request.grade || grade;
        if (!blend.chartPath.empty() && !ChartNameFits(blend.chartPath)) {
            return ChartNameRefused(blend.chartPath);
        }
        blend.request.chart = !blend.chartPath.empty();
        std::string error;
        if (!CompleteBlendRequest(blend, error)) return Usage(error);
        const BlendAnswer answer = RunBlend(blend.request);
        if (answer.status == kUsage) return Usage(answer.error);
        if (answer.status != kSucceeded) {
            std::fprintf(stderr, "%s\n", answer.error.c_str());
            return answer.status;
        }
        if (blend.request.chart) {
            const int status = WriteChart(blend.chartPath, answer.chart);
            if (status != kSucceeded || blend.chartPath == "-") return status;
        }
        return Write(answer.out);
    }
    if (*chart && !ChartNameFits(chartPath)) return ChartNameRefused(chartPath);
    // Checked here to keep the help free of the noise.
    if (*batch) {
        if (*chart) return Usage("--chart cannot be given with --batch");
        if (*viscosityAtOption || *temperatureForOption) {
            return Usage("--viscosity-at and --temperature-for are one oil's, not for --batch");
        }
    }
    std::vector<HeatingQuestion> questions;
    {
        std::size_t at = 0, forViscosity = 0;
        for (const CLI::Option* option : app.parse_order()) {
            const bool asksViscosity = option == viscosityAtOption;
            if (!asksViscosity && option != temperatureForOption) continue;
            const std::string& text =
                asksViscosity ? viscosityAt[at++] : temperatureFor[forViscosity++];
            Real value = 0;
            ReadValueText(text, value);  // already checked while parsing
            questions.push_back(
                {asksViscosity ? HeatingAsk::ViscosityAt : HeatingAsk::TemperatureFor, value});
        }
    }
    if (AnyLabOption(lab) && !grade && !(!questions.empty() && OnlyHeatingFigures(lab))) {
        return Usage(
            "the laboratory's figures and --season are for --grade; --pour-point and "
            "--flash-point also for --viscosity-at and --temperature-for");
    }

    const Format format = FormatNamed(formatName);
    // The entries in the order they were given on the command line.
    std::vector<GivenEntry> given;
    std::map<const CLI::Option*, std::size_t> used;
    for (const CLI::Option* option : app.parse_order()) {
        const auto row = rowOf.find(option);
        if (row == rowOf.end()) continue;
        given.push_back({row->second, option->results()[used[option]++]});
    }
    for (const std::string& note : OverrideNotes(given)) {
        std::fprintf(stderr, "tarvo-calc: %s\n", note.c_str());
    }
    std::vector<Entry> entries;
    for (const GivenEntry& entry : given) {
        Real value = 0;
        ReadValueText(entry.text, value);  // already checked while parsing
        entries.push_back({entry.row, value});
    }
    if (*batch) {
        // The options' entries go on every line of the batch, after the line's own.
        BatchOptions options;
        options.format = format;
        options.every = entries;
        options.grade = grade;
        options.everyLab = LabFiguresOf(lab);
        return Batch(batchPath, options);
    }

    Oil oil = DefaultOil();
    for (const Entry& entry : entries) {
        const RangeAlert alert = Enter(oil, entry.row, entry.value);
        if (alert != RangeAlert::None) {
            const std::string_view message = MessageOf(alert);
            std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
            return kRejected;
        }
    }

    const LabFigures labFigures = LabFiguresOf(lab);
    HeatingPlan plan;
    if (!questions.empty()) {
        plan = PlanHeating(oil, questions, labFigures[LabItem::PourPoint],
                           labFigures[LabItem::FlashPoint]);
        if (!plan.error.empty()) {
            std::fprintf(stderr, "tarvo-calc: %s\n", plan.error.c_str());
            return kRejected;
        }
    }
    if (grade) {
        if (const std::optional<std::string> why = WhyNotGraded(oil)) {
            std::fprintf(stderr, "%s\n", why->c_str());
            return kRejected;
        }
    }
    if (*chart) {
        std::vector<ChartMark> marks;
        for (const HeatingPoint& p : plan.points) marks.push_back({p.temperature, p.viscosity});
        const int status = WriteChart(chartPath, ChartSvg(oil, marks));
        if (status != kSucceeded || chartPath == "-") return status;
    }
    if (format == Format::Json) {
        if (!grade && questions.empty()) return Write(Report(oil, format));
        nlohmann::ordered_json json = OilJson(oil);
        if (grade) json["grades"] = GradeJson(oil, labFigures);
        if (!questions.empty()) json["heating"] = HeatingJson(oil, plan);
        return Write(JsonText(json, 2) + "\n");
    }
    // One oil's graded CSV is one table, the check's, with the sheet's figures first.
    std::string out = grade && format == Format::Csv
                          ? GradedCsv(SheetCsvRows("sheet", oil), oil, labFigures)
                          : Report(oil, format);
    if (grade && format != Format::Csv) out += GradeSection(oil, format, labFigures);
    if (!questions.empty()) out += HeatingSection(oil, plan, format);
    return Write(out);
}
