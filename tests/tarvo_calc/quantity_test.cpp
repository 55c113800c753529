// tarvo-calc quantity as a user runs it: one tank by options, tanks from a CSV, the figures
// against the table's formula worked out here, the total, and the faults.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "run_calc.h"

namespace {

using Json = nlohmann::json;
using Args = std::vector<std::string>;

ProgramRun Quantity(Args args, const std::string& input = "") {
    args.insert(args.begin(), "quantity");
    return RunCalc(args, input);
}

// Fuel oils of Table 54B, in double: enough for the figures compared here.
double Vcf(double rho, double t) {
    const double alpha = 186.9696 / (rho * rho) + 0.4862 / rho;
    const double dt = t - 15;
    return std::exp(-alpha * dt * (1 + 0.8 * alpha * dt));
}

}  // namespace

TEST(TarvoCalcQuantity, TanksAndTheirTotal) {
    struct Tank {
        const char* name;
        double volume, temperature, density;  // m3, degC, kg/dm3
    };
    const Tank tanks[] = {
        {"1P", 412.35, 45.2, 0.9912},
        {"2S", 398.02, 15, 0.9912},        // at 15 degC: no correction
        {"Deep, 3C", 220.5, -4.5, 0.845},  // colder than 15 degC: more at 15 degC
    };
    std::string csv = "temperature,tank,density,volume\n";
    for (const Tank& t : tanks) {
        csv += std::to_string(t.temperature) + ",\"" + t.name + "\"," + std::to_string(t.density) +
               "," + std::to_string(t.volume) + "\n";
    }
    const ProgramRun run = Quantity({"--tanks", "-", "--format", "json"}, csv);
    ASSERT_EQ(run.status, 0) << run.err;
    const Json json = Json::parse(run.out);
    EXPECT_NE(json["method"].get<std::string>().find(
                  "without the rounding steps of the 1980 printed tables"),
              std::string::npos);
    double v15 = 0, vacuum = 0, air = 0;
    for (std::size_t i = 0; i < std::size(tanks); ++i) {
        const Tank& t = tanks[i];
        const Json& got = json["tanks"][i];
        const double rho = t.density * 1000;
        const double vcf = Vcf(rho, t.temperature);
        EXPECT_EQ(got["tank"], t.name);
        EXPECT_NEAR(got["vcf"].get<double>(), vcf, 1e-12) << t.name;
        EXPECT_NEAR(got["volume-15"].get<double>(), t.volume * vcf, 1e-9) << t.name;
        EXPECT_NEAR(got["mass-vacuum"].get<double>(), t.volume * vcf * rho / 1000, 1e-9);
        EXPECT_NEAR(got["mass-air"].get<double>(), t.volume * vcf * (rho - 1.1) / 1000, 1e-9);
        v15 += t.volume * vcf;
        vacuum += t.volume * vcf * rho / 1000;
        air += t.volume * vcf * (rho - 1.1) / 1000;
    }
    EXPECT_EQ(json["tanks"][1]["vcf"], 1.0);
    EXPECT_GT(json["tanks"][2]["vcf"].get<double>(), 1.0);
    EXPECT_NEAR(json["total"]["volume-15"].get<double>(), v15, 1e-9);
    EXPECT_NEAR(json["total"]["mass-vacuum"].get<double>(), vacuum, 1e-9);
    EXPECT_NEAR(json["total"]["mass-air"].get<double>(), air, 1e-9);

    // The same in the other formats, to their decimals.
    const ProgramRun table = Quantity({"--tanks", "-"}, csv);
    ASSERT_EQ(table.status, 0) << table.err;
    char total[128];
    std::snprintf(total, sizeof total, "\ntotal    %11.3f%37.3f%11.3f%11.3f\n", 1030.87, v15,
                  vacuum, air);
    EXPECT_NE(table.out.find(total), std::string::npos) << total << table.out;
    const ProgramRun csvOut = Quantity({"--tanks", "-", "--format", "csv"}, csv);
    EXPECT_EQ(csvOut.out.rfind("tank,volume,temperature,density,band,vcf,volume-15,mass-vacuum,"
                               "mass-air\n1P,412.350,45.200,991.2,fuel oils,",
                               0),
              0u)
        << csvOut.out;
    EXPECT_NE(csvOut.out.find("\n\"Deep, 3C\",220.500,-4.500,845.0,fuel oils,"), std::string::npos);
}

TEST(TarvoCalcQuantity, OneTankByOptionsWithTheSheetsDensity) {
    // The density given before the subcommand, as the sheet takes it, or after it.
    for (const Args& args :
         {Args{TARVO_CALC, "--density", "0.9873", "quantity", "--volume", "512.4", "--temperature",
               "48.5", "--format", "json"},
          Args{TARVO_CALC, "quantity", "--tank", "3P", "--volume", "512.4", "--temperature", "48.5",
               "--density", "0.9873", "--format", "json"}}) {
        const ProgramRun run = RunProgram(args);
        ASSERT_EQ(run.status, 0) << run.err;
        const Json tank = Json::parse(run.out)["tanks"][0];
        EXPECT_NEAR(tank["vcf"].get<double>(), Vcf(987.3, 48.5), 1e-12);
        EXPECT_NEAR(tank["volume-15"].get<double>(), 512.4 * Vcf(987.3, 48.5), 1e-9);
    }
}

TEST(TarvoCalcQuantity, Faults) {
    struct Case {
        Args args;
        std::string input;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {{"--volume", "100", "--temperature", "40", "--density", "0.76"},
         "",
         1,
         "760.0 kg/m3 at 15 °C lies outside the bands of Table 54B: transition zone 770.5 to "
         "787.5, jet fuels 787.5 to 838.5, fuel oils 838.5 to 1075.0 kg/m3"},
        {{"--volume", "100", "--temperature", "40", "--density", "1.08"},
         "",
         1,
         "outside the bands"},
        {{"--volume", "100", "--temperature", "40"}, "", 1, "no density: give --density"},
        {{"--volume", "-1", "--temperature", "40", "--density", "0.98"},
         "",
         1,
         "a volume is 0 m3 or more"},
        {{"--volume", "lots", "--temperature", "40", "--density", "0.98"},
         "",
         1,
         "volume: malformed number \"lots\""},
        {{"--temperature", "40", "--density", "0.98"}, "", 2, "needs --volume and --temperature"},
        {{"--tanks", "-", "--volume", "3"}, "", 2, "or --tanks FILE"},
        {{"--tanks", "-"}, "tank,volume\n1,3\n", 2, "no column temperature"},
        {{"--tanks", "-"}, "tank,volume,temperature,colour\n", 2, "unknown column \"colour\""},
        {{"--tanks", "-"}, "tank,volume,temperature\n", 2, "no tank"},
        {{"--tanks", "-", "--density", "0.98"},
         "tank,volume,temperature\n1,10,40\n2,x,40\n",
         1,
         "<stdin>:3: tank \"2\": volume: malformed number \"x\""},
        {{"--tanks", "/nonexistent/tanks.csv"}, "", 1, "/nonexistent/tanks.csv: No such file"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = Quantity(c.args, c.input);
        EXPECT_EQ(run.status, c.status) << c.message << "\n" << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "") << c.message;
    }
}
