// tarvo-calc --viscosity-at and --temperature-for as a user runs them: the oil's line worked
// out here apart, the order asked, the pour and flash point notes at their edges, every
// format, the marks on the chart, and the faults.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "run_calc.h"

namespace {

using Json = nlohmann::json;
using Args = std::vector<std::string>;

// The sheet's viscosity-temperature line through v50 at 50 degC: log10(v + 0.85) scales with
// ((50 + 273) / (T + 273))^(122 / 35.5).
double ViscosityAt(double v50, double t) {
    // At t = 50 the ratio 323 / 323 is 1, so the power leaves log10(v50 + 0.85) as it is and the
    // result is v50 again.
    return std::pow(10.0, std::log10(v50 + 0.85) * std::pow(323.0 / (t + 273), 122 / 35.5)) - 0.85;
}

// Inverts ViscosityAt for T. At v = v50 the log ratio is 1, so T = 323 - 273 = 50.
double TemperatureFor(double v50, double v) {
    return 323.0 * std::pow(std::log10(v50 + 0.85) / std::log10(v + 0.85), 35.5 / 122) - 273;
}

// Density 0.985 and v50 380 are the oil for every heating test.
const Args kOil = {"--density", "0.985", "--v50", "380"};

}  // namespace

TEST(TarvoCalcHeating, PointsOnTheLineWithTheirNotes) {
    Args args = kOil;
    // Transfer at 1000 and 600 cSt, injection at 15 and 12, and temperatures around the edges:
    // 34 degC is the pour point 24 + 10, 68 the flash point 78 - 10.
    const struct {
        // Each ask with the notes expected: mayNotFlow below pour point + 10, nearFlash at or
        // above flash point - 10.
        const char* option;
        double value;
        bool mayNotFlow, nearFlash;
    } asked[] = {
        {"--temperature-for", 1000, false, false}, {"--viscosity-at", 33.999, true, false},
        {"--viscosity-at", 34, false, false},      {"--temperature-for", 600, false, false},
        {"--viscosity-at", 67.999, false, false},  {"--viscosity-at", 68, false, true},
        {"--temperature-for", 15, false, true},    {"--viscosity-at", -10, true, false},
    };
    // std::to_string prints six decimals, for example "33.999000". The asks go in this order, and
    // the points must come back in it.
    for (const auto& a : asked) args.insert(args.end(), {a.option, std::to_string(a.value)});
    args.insert(args.end(), {"--pour-point", "24", "--flash-point", "78"});
    Args json = args;
    json.insert(json.end(), {"--format", "json"});
    // The JSON run is checked field by field; the same arguments run again below without --format
    // for the table.
    const ProgramRun run = RunCalc(json);
    ASSERT_EQ(run.status, 0) << run.err;
    const Json heating = Json::parse(run.out)["heating"];
    // One point per ask.
    ASSERT_EQ(heating["points"].size(), std::size(asked));
    for (std::size_t i = 0; i < std::size(asked); ++i) {
        const Json& p = heating["points"][i];
        const bool at = std::string(asked[i].option) == "--viscosity-at";
        SCOPED_TRACE(std::string(asked[i].option) + " " + std::to_string(asked[i].value));
        EXPECT_EQ(p["ask"], at ? "viscosity-at" : "temperature-for");
        // The figure that was asked is taken as given; the other is worked out from the line.
        const double t = at ? asked[i].value : TemperatureFor(380, asked[i].value);
        const double v = at ? ViscosityAt(380, asked[i].value) : asked[i].value;
        // The tolerances are 0.0015 for both figures, and for viscosity an extra relative 1e-9,
        // about 1.2e-6 at 1182 cSt.
        EXPECT_NEAR(p["temperature"].get<double>(), t, 0.0015);
        EXPECT_NEAR(p["viscosity"].get<double>(), v, 0.0015 + v * 1e-9);
        EXPECT_EQ(p["may-not-flow"], asked[i].mayNotFlow);
        EXPECT_EQ(p["near-flash-point"], asked[i].nearFlash);
        // Each note flag set adds one note.
        EXPECT_EQ(p["notes"].size(),
                  (asked[i].mayNotFlow ? 1u : 0u) + (asked[i].nearFlash ? 1u : 0u));
    }
    // The transfer window lies between the two temperatures asked for.
    EXPECT_LT(heating["points"][0]["temperature"].get<double>(),
              heating["points"][3]["temperature"].get<double>());

    // Without --format the output is the table.
    const ProgramRun table = RunCalc(args);
    ASSERT_EQ(table.status, 0) << table.err;
    // Each line is sought after a newline, so it must start a line. 34.000 and 33.999 straddle
    // pour point 24 + 10. The 0.001 step moves the viscosity from 1182.387 to 1182.480.
    for (const char* line : {
             "\nasked                         temperature °C   viscosity cSt\n",
             "\nviscosity at 34.000 °C                34.000        1182.387\n",
             "\nviscosity at 33.999 °C                33.999        1182.480\n",
             "\n    below the pour point 24.000 °C + 10.000 °C: the oil may not flow.\n",
             "\n    at or above the flash point 78.000 °C - 10.000 °C: fine in a closed\n"
             "    heater line, not for oil kept in a tank, which is held at least 10 °C\n",
         }) {
        // Prints the whole output on failure.
        EXPECT_NE(table.out.find(line), std::string::npos) << line << table.out;
    }
    Args csv = args;
    csv.insert(csv.end(), {"--format", "csv"});
    const ProgramRun csvRun = RunCalc(csv);
    // The heating section follows a blank line with a four-column header. Its first row is the
    // first ask, temperature-for.
    EXPECT_NE(csvRun.out.find("\n\nask,temperature,viscosity,note\n"
                              "temperature-for,"),
              std::string::npos)
        << csvRun.out;
    EXPECT_NE(csvRun.out.find("\nviscosity-at,34.000,"), std::string::npos);
    EXPECT_NE(csvRun.out.find("\nviscosity-at,33.999,"), std::string::npos);
    // The note holds commas, so it is one quoted CSV field ending the row.
    EXPECT_NE(csvRun.out.find(",\"at or above the flash point 78.000 °C - 10.000 °C: fine in "
                              "a closed heater line, not for oil kept in a tank, which is held "
                              "at least 10 °C below its flash point\"\n"),
              std::string::npos);
}

TEST(TarvoCalcHeating, WithTheGradesAndTheChart) {
    // The process id in the name keeps parallel runs from writing the same chart file.
    const std::string chart =
        testing::TempDir() + "tarvo_heating_" + std::to_string(getpid()) + ".svg";
    Args args = kOil;
    args.insert(args.end(), {"--grade", "--pour-point", "24", "--viscosity-at", "20",
                             "--temperature-for", "15", "--chart", chart, "--format", "json"});
    const ProgramRun run = RunCalc(args);
    ASSERT_EQ(run.status, 0) << run.err;
    const Json json = Json::parse(run.out);
    // The one --pour-point serves both the grade figures and the heating notes.
    EXPECT_EQ(json["grades"]["figures"]["pour-point"]["value"], 24.0);
    // Viscosity at 20 °C is below 24 + 10 = 34. No flash point is given, so near-flash-point is
    // absent rather than false.
    EXPECT_EQ(json["heating"]["points"][0]["may-not-flow"], true);
    EXPECT_FALSE(json["heating"]["points"][0].contains("near-flash-point"));
    const std::string svg = Slurp(chart);
    // One mark per ask, numbered from 1.
    EXPECT_NE(svg.find("id=\"mark-1\""), std::string::npos);
    EXPECT_NE(svg.find("id=\"mark-2\""), std::string::npos);
    // TemperatureFor(380, 15): log10(380.85) / log10(15.85) ≈ 2.1506, raised to 35.5/122 ≈ 1.2496,
    // times 323 minus 273 ≈ 130.62.
    EXPECT_NE(svg.find(">130.618 °C: 15.000 cSt<"), std::string::npos);
    unlink(chart.c_str());
}

// Values outside the sheet's limits exit with 1 and usage faults with 2. Each case must print its
// message to stderr and nothing to stdout.
TEST(TarvoCalcHeating, Faults) {
    struct Case {
        Args args;
        int status;
        const char* message;
    };
    // -21 lies just past -20 and 0.99 just under 1. The message echoes the value with three
    // decimals.
    const Case cases[] = {
        // The sheet's limits of its operation rows, in its words.
        {{"--viscosity-at", "-21"},
         1,
         "--viscosity-at -21.000: The temperature has to be between -20°C and 500°C"},
        {{"--temperature-for", "0.99"},
         1,
         "--temperature-for 0.990: The viscosity value has to be between 1 and 5000 cSt"},
        {{"--temperature-for", "hot"}, 2, "malformed number \"hot\""},
        {{"--pour-point", "24"}, 2, "also for --viscosity-at and --temperature-for"},
        {{"--viscosity-at", "40", "--vanadium", "100"}, 2, "are for --grade"},
        {{"--viscosity-at", "40", "--pour-point", "6", "--season", "summer"}, 2, "are for --grade"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = RunCalc(c.args);
        EXPECT_EQ(run.status, c.status) << c.message << "\n" << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}
