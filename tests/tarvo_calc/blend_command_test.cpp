// tarvo-calc blend and --grade as a user runs them: the blend's sheet against the mixing
// formulas worked out here, the inverse against its target, and the faults.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "blending_number.h"
#include "run_calc.h"

namespace {

using Json = nlohmann::json;

// Prepends the "blend" subcommand before running, so callers pass only the options that follow it.
// A case that passes "blend" again therefore gives it twice, which the fault test relies on.
ProgramRun Blend(std::vector<std::string> args) {
    args.insert(args.begin(), "blend");
    return RunCalc(args);
}

// One component's figures as the command line takes them: density in kg/dm3, v50 in cSt at 50 °C,
// and ash, water and sulphur in % by mass.
struct Part {
    double density, v50, ash, water, sulphur;
};

// The heavy oil has the same figures as the single oil run on its own further down, so its blends
// can be compared with that sheet.
const Part kHeavy = {0.991, 380, 0.05, 0.2, 2.8};
const Part kDistillate = {0.85, 3, 0.01, 0.05, 0.08};
const Part kIntermediate = {0.96, 80, 0.03, 0.3, 0.45};

// Builds the value of one --component: an optional share such as "70%m", then NAME=N pairs joined
// by commas. An empty share leaves out the share and its comma, which only the --target-v50
// inverse accepts. std::to_string writes six decimals, for example 0.991 becomes "0.991000" and
// 380 becomes "380.000000".
std::string Component(const std::string& share, const Part& p) {
    auto n = [](double v) {
        std::string s = std::to_string(v);
        return s;
    };
    return (share.empty() ? "" : share + ",") + "density=" + n(p.density) + ",v50=" + n(p.v50) +
           ",ash=" + n(p.ash) + ",water=" + n(p.water) + ",sulphur=" + n(p.sulphur);
}

// Reads the number in rows.<row>.value of a sheet, for either the single oil's JSON or the "blend"
// object.
double Value(const Json& oil, const char* row) {
    return oil["rows"][row]["value"].get<double>();
}

}  // namespace

// The expected figures are worked out in the test itself. Density mixes by volume as 1 / sum(w /
// density), v50 mixes by mass through the blending number Vbn and back through OfVbn, and ash,
// water and sulphur are mass-weighted means.
TEST(TarvoCalcBlend, TheBlendsSheetFollowsTheMixingFormulas) {
    struct Case {
        std::vector<std::pair<double, Part>> parts;  // mass shares in %
    };
    // Each case's shares total exactly 100, since the command rejects sums such as 99 or 100.002.
    // Three thirds therefore take 33.3333, 33.3333 and 33.3334.
    const Case cases[] = {
        {{{70, kHeavy}, {30, kDistillate}}},
        {{{10, kHeavy}, {90, kDistillate}}},
        {{{50, kHeavy}, {25, kDistillate}, {25, kIntermediate}}},
        {{{33.3333, kHeavy}, {33.3333, kDistillate}, {33.3334, kIntermediate}}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args;
        // volume is the volume of one unit of mass of the blend, summed from each part's w /
        // density. For 70 % heavy and 30 % distillate that is 0.706357 + 0.352941 = 1.059298,
        // which gives a density of 0.944021.
        double volume = 0, vbn = 0, ash = 0, water = 0, sulphur = 0;
        for (const auto& [share, p] : c.parts) {
            args.push_back("--component");
            // The share passes through std::to_string, so 70 is written "70.000000%m".
            args.push_back(Component(std::to_string(share) + "%m", p));
            // For the same 70/30 blend: ash 0.7·0.05 + 0.3·0.01 = 0.038, water 0.155, sulphur
            // 1.984.
            const double w = share / 100;
            volume += w / p.density;
            vbn += w * Vbn(p.v50);
            ash += w * p.ash;
            water += w * p.water;
            sulphur += w * p.sulphur;
        }
        args.insert(args.end(), {"--format", "json"});
        const ProgramRun run = Blend(args);
        ASSERT_EQ(run.status, 0) << run.err;
        const Json json = Json::parse(run.out);
        const Json& blend = json["blend"];
        // The sheet shows three decimals.
        EXPECT_NEAR(Value(blend, "density"), 1 / volume, 0.0005 + 1e-9) << run.out;
        EXPECT_NEAR(Value(blend, "v50"), OfVbn(vbn), 0.0005 + 1e-9);
        EXPECT_NEAR(Value(blend, "ash"), ash, 0.0005 + 1e-9);
        EXPECT_NEAR(Value(blend, "water"), water, 0.0005 + 1e-9);
        EXPECT_NEAR(Value(blend, "sulphur"), sulphur, 0.0005 + 1e-9);
        // rfind with position 0 matches only at the start, so this is a prefix test.
        EXPECT_EQ(json["mixing"].get<std::string>().rfind("ideal mixing", 0), 0u);
        // Each component's share by volume follows from its share by mass.
        for (std::size_t i = 0; i < c.parts.size(); ++i) {
            const auto& [share, p] = c.parts[i];
            // A part's volume share is its own w / density over the blend's total volume. For the
            // heavy oil at 70 % by mass that is 0.706357 / 1.059298 = 66.682 % by volume.
            EXPECT_NEAR(json["components"][i]["volume-share"].get<double>(),
                        share / 100 / p.density / volume * 100, 0.0005 + 1e-9);
            // Each component's own v50 is echoed as given, unchanged by the mix.
            EXPECT_NEAR(json["components"][i]["v50"].get<double>(), p.v50, 1e-9);
        }
    }
}

// A blend of the heavy oil alone, or with itself in any shares by mass or volume, must give the
// very sheet of that oil run without blend.
TEST(TarvoCalcBlend, AnOilAloneOrWithItselfIsTheOil) {
    const ProgramRun oil =
        RunCalc({"--density", "0.991", "--v50", "380", "--ash", "0.05", "--water", "0.2",
                 "--sulphur", "2.8", "--op-viscosity", "13", "--format", "json"});
    ASSERT_EQ(oil.status, 0) << oil.err;
    const std::vector<std::vector<std::string>> blends = {
        {"--component", Component("100%m", kHeavy)},
        {"--component", Component("100%v", kHeavy)},
        {"--component", Component("50%m", kHeavy), "--component", Component("50%m", kHeavy)},
        {"--component", Component("20%v", kHeavy), "--component", Component("80%v", kHeavy)},
        // The inverse, for the viscosity both have: no share is needed.
        {"--component", Component("", kHeavy), "--component", Component("", kHeavy), "--target-v50",
         "380"},
    };
    // args is taken by value, so appending the common options leaves the list of blends untouched.
    for (std::vector<std::string> args : blends) {
        args.insert(args.end(), {"--op-viscosity", "13", "--format", "json"});
        const ProgramRun run = Blend(args);
        ASSERT_EQ(run.status, 0) << args[1] << "\n" << run.err;
        // The same figures; those the oil was given the blend computes from its components.
        Json blend = Json::parse(run.out)["blend"], single = Json::parse(oil.out);
        // The five mixed figures are "computed" in the blend but "entered" for the single oil.
        // Rewriting the single oil's origins lets one equality check all other rows and keys.
        for (auto& [name, row] : blend["rows"].items()) {
            const bool mixed = name == "density" || name == "v50" || name == "ash" ||
                               name == "water" || name == "sulphur";
            if (mixed) {
                EXPECT_EQ(row["origin"], "computed") << name;
                single["rows"][name]["origin"] = "computed";
            }
        }
        // Whole-object equality also fails on any key that one side has and the other lacks.
        EXPECT_EQ(blend, single) << args[1];
    }
    // In the table and CSV too, the blend's sheet is printed as the oil's.
    const std::vector<std::string> oilArgs = {"--density", "0.991", "--v50",   "380",
                                              "--ash",     "0.05",  "--water", "0.2",
                                              "--sulphur", "2.8",   "--format"};
    for (const char* format : {"table", "csv"}) {
        std::vector<std::string> args = oilArgs;
        args.push_back(format);
        const ProgramRun single = RunCalc(args);
        const ProgramRun blend =
            Blend({"--component", Component("100%m", kHeavy), "--format", format});
        ASSERT_EQ(blend.status, 0) << blend.err;
        // The figures and the verdict: the marks and origins tell the blend's own.
        if (std::string(format) == "table") {
            // The blend's table has the oil's sheet as its tail, after its own heading and
            // component lines. The tail as long as the single output is therefore compared.
            ASSERT_GE(blend.out.size(), single.out.size());
            auto figures = [](const std::string& table) {
                std::istringstream lines(table);
                std::string line, kept;
                while (std::getline(lines, line)) {
                    // The last character of a long row is the origin mark, as in "0.040*" against
                    // "0.260 ". Dropping it keeps the comparison to the figures, since the origins
                    // differ by design.
                    if (line.size() > 70) line.pop_back();  // the origin's mark
                    kept += line + "\n";
                }
                return kept;
            };
            EXPECT_EQ(figures(blend.out.substr(blend.out.size() - single.out.size())),
                      figures(single.out));
            EXPECT_EQ(blend.out.rfind("Blend by ideal mixing", 0), 0u) << blend.out;
        } else {
            // Takes the first record after the CSV header and cuts it at the first origin column,
            // which leaves just the oil's figures.
            std::string record = single.out.substr(single.out.find('\n') + 1);
            record.resize(record.find(",entered"));
            // The blend row carries mass and volume shares of 100.000 ahead of those figures, then
            // its origins, which start with "computed".
            EXPECT_NE(blend.out.find("\nblend,100.000,100.000," + record + ",computed,"),
                      std::string::npos)
                << blend.out;
            EXPECT_EQ(blend.out.rfind("part,mass-share,volume-share,density,", 0), 0u);
        }
    }
}

// A component's figure not given is the standard oil's, and the output says so in every
// format; the blend's figure mixed from it is computed where another component gave its own,
// the standard oil's where none did.
TEST(TarvoCalcBlend, AComponentsFiguresNotGivenAreTheStandardOils) {
    // Component 1 lacks ash, and component 2 lacks ash and water, so these come from the standard
    // oil: ash 0.040 and water 0.400. Blend water is 0.7·0.2 + 0.3·0.4 = 0.260. It is computed
    // because one part gave its own, while ash stays at 0.040 and is marked standard.
    const std::vector<std::string> args = {
        "--component", "70%m,density=0.991,v50=380,water=0.2,sulphur=2.8", "--component",
        "30%m,density=0.85,v50=3,sulphur=0.08", "--format"};
    // EXPECT rather than ASSERT, because ASSERT_* returns from the enclosing function and cannot
    // stand in a lambda that returns a string.
    auto run = [&](const char* format) {
        std::vector<std::string> withFormat = args;
        withFormat.push_back(format);
        const ProgramRun result = Blend(withFormat);
        EXPECT_EQ(result.status, 0) << result.err;
        return result.out;
    };
    const std::string table = run("table");
    for (const char* line :
         {"\ncomponent 1 takes the standard oil's ash 0.040 % (not given)\n",
          "\ncomponent 2 takes the standard oil's ash 0.040 %, water 0.400 % (not given)\n",
          "\n Proportion of ash by mass                                    %         0.040*\n",
          "\n Proportion of water and sediments by mass                    %         0.260 \n"}) {
        EXPECT_NE(table.find(line), std::string::npos) << line << table;
    }
    // CSV: each part's origin columns, by name.
    std::istringstream csv(run("csv"));
    std::vector<std::vector<std::string>> rows;
    // Splits each line at every comma with no handling of quoting.
    for (std::string line; std::getline(csv, line);) {
        rows.emplace_back();
        std::istringstream fields(line);
        for (std::string f; std::getline(fields, f, ',');) rows.back().push_back(f);
    }
    // A header row, the two components and the blend. The row index thus equals the part number
    // used in the cases below, with 3 for the blend.
    ASSERT_EQ(rows.size(), 4u);
    // Finds the column named "<name>-origin" in the header. If the column is missing it returns an
    // empty string, so the comparison fails instead of reading past the row.
    auto origin = [&](std::size_t part, const std::string& name) {
        const auto at = std::find(rows[0].begin(), rows[0].end(), name + "-origin");
        return at == rows[0].end() ? "" : rows[part].at(at - rows[0].begin());
    };
    // The blend's water is computed because component 1 gave its own. Its ash is standard because
    // neither component gave one.
    const struct {
        std::size_t part;  // 1, 2, 3 the blend
        const char* name;
        const char* origin;
    } cases[] = {
        {1, "water", "entered"},   {2, "water", "standard"},   {3, "water", "computed"},
        {1, "ash", "standard"},    {2, "ash", "standard"},     {3, "ash", "standard"},
        {2, "density", "entered"}, {3, "density", "computed"}, {3, "ccai", "computed"},
    };
    const Json json = Json::parse(run("json"));
    for (const auto& c : cases) {
        EXPECT_EQ(origin(c.part, c.name), c.origin) << c.part << " " << c.name;
        // The same origins are checked in JSON, where part i is components[i-1].oil and part 3 is
        // "blend".
        const Json& oil = c.part == 3 ? json["blend"] : json["components"][c.part - 1]["oil"];
        EXPECT_EQ(oil["rows"][c.name]["origin"], c.origin) << c.part << " " << c.name;
    }
}

// A share written -0 is none, and shows as 0.000 in every format.
TEST(TarvoCalcBlend, ANoughtShareHasNoSign) {
    // "-0%m" gives component 1 no share, leaving component 2 at 100 %.
    const std::vector<std::string> args = {"--component", "-0%m,v50=380", "--component",
                                           "100%m,v50=3", "--format"};
    const struct {
        const char* format;
        const char* line;
    } cases[] = {
        {"table", "\n1           0.000       0.000       380.000="},
        {"csv", "\n1,0.000,0.000,"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> withFormat = args;
        withFormat.push_back(c.format);
        const ProgramRun run = Blend(withFormat);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find(c.line), std::string::npos) << run.out;
    }
    std::vector<std::string> json = args;
    json.push_back("json");
    const Json parts = Json::parse(Blend(json).out)["components"];
    for (const char* share : {"mass-share", "volume-share"}) {
        // -0.0 == 0.0 holds, so the equality alone would pass a negative zero. signbit is what
        // tells the sign.
        EXPECT_EQ(parts[0][share].get<double>(), 0.0) << share;
        EXPECT_FALSE(std::signbit(parts[0][share].get<double>())) << share;
    }
}

// Without shares, --target-v50 finds the mass share x of component 2 from Vbn(target) = (1 −
// x)·Vbn(a) + x·Vbn(b). The cases include swapped order and both endpoints, 380 and 3, where x is
// 0 or 1.
TEST(TarvoCalcBlend, TheTargetViscosityIsReachedToTheThirdDecimal) {
    struct Case {
        Part a, b;
        double target;
    };
    const Case cases[] = {
        {kHeavy, kDistillate, 180}, {kDistillate, kHeavy, 180}, {kHeavy, kIntermediate, 100},
        {kHeavy, kDistillate, 380}, {kHeavy, kDistillate, 3},   {kHeavy, kDistillate, 10.5},
    };
    for (const Case& c : cases) {
        const std::string target = std::to_string(c.target);
        const ProgramRun run =
            Blend({"--component", Component("", c.a), "--component", Component("", c.b),
                   "--target-v50", target, "--format", "json"});
        ASSERT_EQ(run.status, 0) << run.err;
        const Json json = Json::parse(run.out);
        // The blend's viscosity must equal the target to 1e-9, not merely to the sheet's three
        // decimals.
        EXPECT_NEAR(Value(json["blend"], "v50"), c.target, 1e-9) << target;
        const double share = (Vbn(c.target) - Vbn(c.a.v50)) / (Vbn(c.b.v50) - Vbn(c.a.v50));
        EXPECT_NEAR(json["components"][1]["mass-share"].get<double>(), share * 100, 0.0005 + 1e-9);
        EXPECT_NEAR(json["components"][0]["mass-share"].get<double>(), 100 - share * 100,
                    0.0005 + 1e-9);
        EXPECT_NEAR(json["target-v50"].get<double>(), c.target, 1e-9);
    }
    // Without --format the output is the table, which states the found share in a sentence.
    const ProgramRun table = Blend({"--component", Component("", kHeavy), "--component",
                                    Component("", kDistillate), "--target-v50", "180"});
    EXPECT_NE(table.out.find("The share of component 2 for 180.000 cSt at 50 °C: "),
              std::string::npos)
        << table.out;
}

// Usage and parsing faults end with status 2, figures out of range with status 1. Every fault
// writes its message to stderr and nothing to stdout.
TEST(TarvoCalcBlend, FaultsGiveAMessageAndTheirStatus) {
    const std::string heavy = Component("", kHeavy);
    // A thousand components of 100 % each, so the sum must be shown in full as 100000.000 and not
    // cut short.
    std::vector<std::string> thousandWholeOils;
    for (int i = 0; i < 1000; ++i)
        thousandWholeOils.insert(thousandWholeOils.end(), {"--component", "100%m,v50=380"});
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    const Case cases[] = {
        {{"--component", "60%m,v50=380", "--component", "39%m,v50=3"},
         2,
         "the shares add up to 99.000 %, not 100 %"},
        {{"--component", "60%m,v50=380", "--component", "40.002%m,v50=3"},
         2,
         "the shares add up to 100.002 %, not 100 %"},
        {{"--component", "60%m,v50=380", "--component", "40%v,v50=3"},
         2,
         "the shares are all by mass (%m) or all by volume (%v)"},
        {{"--component", "60%m,v50=380", "--component", "40,v50=3"},
         2,
         "component 2: the share \"40\" is not a number followed by %m or %v"},
        {{"--component", "100%m,density=0.9"},
         2,
         "component 1 gives no viscosity (v40, v50 or v80)"},
        {{"--component", "v50=380"}, 2, "component 1 has no share (like 70%m or 30%v)"},
        {{"--component", "100%m,v50=38o"}, 2, "component 1: malformed number \"38o\""},
        {{"--component", "100%m,v50=380,colour=black"},
         2,
         "component 1: \"colour=black\" is not NAME=N"},
        {{"--component", "100%m,v50=380,op-viscosity=13"},
         2,
         "component 1: op-viscosity is the blend's: give it as --op-viscosity"},
        {{"--component", "100%m,v50=6000"},
         1,
         "component 1: The viscosity value has to be between 1 and 5000 cSt"},
        {{"--component", "100%m,v50=380", "--op-temperature", "600"},
         1,
         "The temperature has to be between -20°C and 500°C"},
        {{"--component", "100%m,v50=380", "--op-temperature", "100", "--op-viscosity", "13"},
         2,
         "give the blend --op-temperature or --op-viscosity, not both"},
        {{"--component", heavy, "--component", Component("", kDistillate), "--target-v50", "400"},
         1,
         "the target 400 cSt at 50 °C lies outside the components' viscosities at 50 °C, "
         "380.000 and 3.000 cSt"},
        {{"--component", heavy, "--component", Component("", kDistillate), "--target-v50", "2.5"},
         1,
         "380.000 and 3.000 cSt"},
        // The numbers the user gave, as given, however many digits the sheet would show.
        {{"--component", heavy, "--component", Component("", kDistillate), "--target-v50", "1e9"},
         1,
         "the target 1e9 cSt at 50 °C lies outside"},
        {{"--component", heavy, "--component", Component("", kDistillate), "--target-v50",
          "123456789012"},
         1,
         "the target 123456789012 cSt at 50 °C lies outside"},
        {thousandWholeOils, 2, "the shares add up to 100000.000 %, not 100 %"},
        {{"blend", "--component", "100%m,v50=380"}, 2, "blend is given once"},
        {{"--component", heavy, "--target-v50", "100"},
         2,
         "--target-v50 blends two components, not 1"},
        {{"--component", Component("50%m", kHeavy), "--component", Component("50%m", kHeavy),
          "--target-v50", "380"},
         2,
         "--target-v50 finds the shares: component 1 takes no share"},
        {{}, 2, "a blend needs --component"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = Blend(c.args);
        // The last argument labels a failing case in the output, or "(none)" for the empty case.
        const std::string what = c.args.empty() ? "(none)" : c.args.back();
        EXPECT_EQ(run.status, c.status) << what << "\n" << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << what << "\n" << run.err;
        EXPECT_EQ(run.out, "") << what;
    }
    // Single-oil entries belong to no blend.
    const ProgramRun mixed = RunCalc({"--v50", "380", "blend", "--component", "100%m,v50=380"});
    EXPECT_EQ(mixed.status, 2);
}

// --grade checks the sheet against the grade limits of ISO 8217:2012, Table 2, and names the
// lightest grade met.
TEST(TarvoCalcGrade, TheLightestGradeAndEachPropertyInEveryFormat) {
    const std::vector<std::string> oil = {"--density", "0.991",   "--v50", "380",       "--ash",
                                          "0.05",      "--water", "0.2",   "--sulphur", "2.8"};
    std::vector<std::string> args = oil;
    args.insert(args.end(), {"--grade", "--format", "json"});
    const ProgramRun run = RunCalc(args);
    ASSERT_EQ(run.status, 0) << run.err;
    const Json json = Json::parse(run.out);
    const Json& grades = json["grades"];
    EXPECT_EQ(grades["standard"], "ISO 8217:2012, Table 2");
    EXPECT_EQ(grades["lightest-met"], "RMG 380");
    // 0.2 % m/m of water in an oil of 0.991 kg/dm3, with water at 0.999 kg/dm3.
    EXPECT_NEAR(grades["figures"]["water-by-volume"]["value"].get<double>(), 0.2 * 0.991 / 0.999,
                0.0005);
    // The grading shows density in kg/m3, so 0.991 kg/dm3 becomes 991.
    EXPECT_NEAR(grades["figures"]["density"]["value"].get<double>(), 991, 1e-9);
    const Json& rma = grades["grades"][0];
    EXPECT_EQ(rma["grade"], "RMA 10");
    EXPECT_EQ(rma["met"], false);
    EXPECT_EQ(rma["properties"]["v50"]["met"], false);
    EXPECT_EQ(rma["properties"]["v50"]["limit"], 10.0);
    EXPECT_EQ(rma["properties"]["ccai"]["met"], false);  // 852.467 against 850
    const Json& rme = grades["grades"][3];
    EXPECT_EQ(rme["grade"], "RME 180");
    // A figure equal to its limit still meets it.
    EXPECT_EQ(rme["properties"]["density"]["met"], true);  // 991.0 is the limit itself
    EXPECT_EQ(grades["sulphur"]["global"]["met"], false);
    EXPECT_EQ(grades["sulphur"]["emission-control-areas"]["limit"], 0.1);
    EXPECT_EQ(grades["not-checked"][0], "flash point");
    // The sheet is there as without --grade.
    args = oil;
    args.insert(args.end(), {"--format", "json"});
    // Removing "grades" must leave exactly the plain sheet, so --grade adds one key and changes
    // nothing else.
    Json sheet = json;
    sheet.erase("grades");
    EXPECT_EQ(sheet, Json::parse(RunCalc(args).out));

    args = oil;
    args.insert(args.end(), {"--grade"});
    const ProgramRun table = RunCalc(args);
    EXPECT_NE(
        table.out.find(
            "\nRMA 10    over 10     over 920    over 850    over 0.04   met 0.3     exceeded\n"),
        std::string::npos)
        << table.out;
    EXPECT_NE(table.out.find("\nLightest grade met: RMG 380\n"), std::string::npos);
    EXPECT_NE(table.out.find("Not checked, not given: flash point,"), std::string::npos);

    args.insert(args.end(), {"--format", "csv"});
    const ProgramRun csv = RunCalc(args);
    // One table that csv.DictReader reads: the sheet's rows, then the check's.
    EXPECT_EQ(csv.out.rfind("check,property,value,unit,limit,result\n"
                            "sheet,density,0.991,kg/dm3,,entered\n",
                            0),
              0u)
        << csv.out;
    EXPECT_NE(csv.out.find("\nsheet,op-temperature,130.618,\u00B0C,,computed\n"),
              std::string::npos);
    EXPECT_NE(csv.out.find("\nsheet,verdict,,,,From830To860\n"
                           "RMA 10,v50,380.000,cSt,10.000,exceeded\n"),
              std::string::npos)
        << csv.out;
    // No blank line anywhere, so the CSV stays a single table.
    EXPECT_EQ(csv.out.find("\n\n"), std::string::npos);
    EXPECT_NE(csv.out.find("\nRMG 380,,,,,met\n"), std::string::npos);
    EXPECT_NE(csv.out.find("\nlightest grade met,,,,,RMG 380\n"), std::string::npos);
    EXPECT_NE(csv.out.find("\nsulphur global,sulphur,2.800,% m/m,0.500,exceeded\n"),
              std::string::npos);
}

// Water by volume is worked out for the little water of a fuel; a sample more than half water
// is not graded, rather than shown with a figure that can pass 100 %.
TEST(TarvoCalcGrade, ASampleMostlyWaterIsNotGraded) {
    // Water by volume grows past the mass figure as the oil's density rises. 100 % m/m at 1.300
    // kg/dm3 gives 100·1.3/0.999 = 130 %, so above 50 % by volume the sample is refused.
    const struct {
        std::vector<std::string> args;
        std::string message;  // empty: graded
    } cases[] = {
        {{"--density", "1.3", "--v50", "5000", "--ash", "0", "--sulphur", "0", "--water", "100"},
         "not graded: 100.000 % m/m of water and sediments in an oil of 1.300 kg/dm3 is over 50 % "
         "by volume, no fuel but mostly water\n"},
        {{"--density", "0.999", "--water", "50.001"},
         "not graded: 50.001 % m/m of water and sediments in an oil of 0.999 kg/dm3 is over 50 % "
         "by volume, no fuel but mostly water\n"},
        {{"blend", "--component", "100%m,v50=380,ash=0,sulphur=0,water=90", "--format", "json"},
         "not graded: 90.000 % m/m of water and sediments in an oil of 0.980 kg/dm3 is over 50 % "
         "by volume, no fuel but mostly water\n"},
        {{"--density", "0.999", "--water", "50"}, ""},  // half is still graded
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.push_back("--grade");
        const ProgramRun run = RunCalc(args);
        // At 0.999 kg/dm3, 50 % m/m is exactly 50 % by volume, which is not over the limit, so it
        // is graded. 50.001 tips it over.
        if (c.message.empty()) {
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_NE(run.out.find("\nthe oil   373.976     999.000     860.631     0.040       "
                                   "50.000\n"),
                      std::string::npos)
                << run.out;
        } else {
            EXPECT_EQ(run.status, 1) << args[1];
            // The whole of stderr is compared, trailing newline included.
            EXPECT_EQ(run.err, c.message);
            EXPECT_EQ(run.out, "") << args[1];
        }
    }
}

// The inverse finds 8.970 % m/m of distillate for 180 cSt. By volume that is 0.1055 against
// 0.9186, a density of 976.471 kg/m3, and a distillate share of 10.305 % V/V.
TEST(TarvoCalcGrade, ABlendIsGradedAsAnOil) {
    const ProgramRun run =
        Blend({"--component", Component("", kHeavy), "--component", Component("", kDistillate),
               "--target-v50", "180", "--grade", "--format", "json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Json json = Json::parse(run.out);
    // 8.970 % m/m of the distillate: 180 cSt, 976.471 kg/m3, CCAI 846.120, ash 0.046 %,
    // water 0.182 % V/V, worked out apart: RME 180, at its viscosity limit.
    const Json& figures = json["grades"]["figures"];
    // The figures are compared exactly with three-decimal literals, which holds only if the JSON
    // carries them rounded.
    EXPECT_EQ(figures["v50"]["value"], 180.0);
    EXPECT_EQ(figures["density"]["value"], 976.471);
    EXPECT_EQ(figures["ccai"]["value"], 846.12);
    EXPECT_EQ(figures["water-by-volume"]["value"], 0.182);
    EXPECT_EQ(json["grades"]["lightest-met"], "RME 180");
    // In CSV, one long table as one oil's: the parts' shares and figures, then the check.
    const ProgramRun csv =
        Blend({"--component", Component("", kHeavy), "--component", Component("", kDistillate),
               "--target-v50", "180", "--grade", "--format", "csv"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    // As for a single oil, the grading CSV has no blank line.
    EXPECT_EQ(csv.out.find("\n\n"), std::string::npos) << csv.out;
    // The component rows come first with their shares: the heavy oil takes 100 − 8.970 = 91.030 %
    // m/m.
    EXPECT_EQ(csv.out.rfind("check,property,value,unit,limit,result\n"
                            "component 1,mass-share,91.030,% m/m,,\n",
                            0),
              0u)
        << csv.out;
    // The component, blend and grade rows all share the one check,property,value,unit,limit,result
    // header.
    for (const char* row :
         {"\ncomponent 2,volume-share,10.305,% V/V,,\n", "\nblend,v50,180.000,cSt,,computed\n",
          "\nRME 180,v50,180.000,cSt,180.000,met\n", "\nlightest grade met,,,,,RME 180\n"}) {
        EXPECT_NE(csv.out.find(row), std::string::npos) << row << csv.out;
    }
}
