// tarvo-calc --grade with a laboratory's whole report: every characteristic the report gives
// checked in every format, only the rest listed as not checked, used lubricating oil, the
// season of the pour point, and a blend's figures from its components'.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "run_calc.h"

namespace {

using Json = nlohmann::json;
using Args = std::vector<std::string>;

// a is taken by value, so the copy is appended to and returned and the caller's list stays
// unchanged.
Args Joined(Args a, const Args& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// An RMG 380 from the sheet's side, and a whole laboratory report of it.
const Args kHeavyOil = {"--density", "0.985", "--v50", "380", "--ash", "0.05", "--water", "0.3"};
const Args kWholeReport = {"--flash-point",
                           "72",
                           "--hydrogen-sulphide",
                           "0.5",
                           "--acid-number",
                           "0.8",
                           "--total-sediment",
                           "0.03",
                           "--carbon-residue",
                           "14.2",
                           "--pour-point",
                           "6",
                           "--vanadium",
                           "180",
                           "--sodium",
                           "35",
                           "--aluminium-silicon",
                           "28",
                           "--calcium",
                           "12",
                           "--zinc",
                           "4",
                           "--phosphorus",
                           "3"};
// A light oil within RMA 10 from the sheet's side.
const Args kLightOil = {"--density", "0.915", "--v50", "10", "--ash", "0.03", "--water", "0.2"};

// The nine characteristics whose ids are both the option name without "--" and the key under
// "figures". Calcium, zinc and phosphorus are left out.
const char* const kLabIds[] = {
    "flash-point", "hydrogen-sulphide", "acid-number", "total-sediment",   "carbon-residue",
    "pour-point",  "vanadium",          "sodium",      "aluminium-silicon"};

// Every line of a CSV section has the header's six fields (quoted commas aside).
void ExpectWellFormed(const std::string& section) {
    // Fields are counted as commas outside quotes plus one. Each quote flips the state, so a
    // doubled quote inside a field flips twice and changes nothing.
    std::istringstream lines(section);
    std::string line;
    while (std::getline(lines, line)) {
        std::size_t fields = 1;
        bool quoted = false;
        for (char c : line) {
            if (c == '"') quoted = !quoted;
            if (c == ',' && !quoted) ++fields;
        }
        // Six is the field count of the header "check,property,value,unit,limit,result".
        EXPECT_EQ(fields, 6u) << line;
    }
}

}  // namespace

TEST(TarvoCalcLabGrade, TheWholeReportInEveryFormat) {
    struct Case {
        const char* what;
        Args args;
        // Read with *lightest, so an empty string means no grade is expected.
        const char* lightest;  // "" for none
        // The exact names, in order, that JSON "not-checked" must hold.
        std::vector<std::string> notChecked;
        const char* tableLine;  // a line the table shows
    };
    // Calcium 42 with zinc 24 counts as used lubricating oil and meets no grade. Calcium 42 alone
    // leaves the used-oil check unchecked. Flash point 59.9 is under 60, so no grade is met.
    // Carbon residue 18.5 is over RMG's 18, so RMK 380 is the lightest met. Pour point 6 exceeds
    // RMA 10's winter 0, unless summer is given.
    const Case cases[] = {
        {"the whole report",
         Joined(kHeavyOil, kWholeReport),
         "RMG 380",
         {},
         "RMG 180   met 30      met 350     met 100     met 60      exceeded"},
        {"used lubricating oil",
         Joined(kHeavyOil, {"--calcium", "42", "--zinc", "24"}),
         "",
         {"flash point", "hydrogen sulphide", "acid number", "total sediment (aged)",
          "carbon residue (micro method)", "pour point", "vanadium", "sodium",
          "aluminium plus silicon"},
         "No grade is met: the fuel contains used lubricating oil, its calcium being over"},
        {"calcium high, zinc and phosphorus unknown",
         Joined(kHeavyOil, {"--calcium", "42"}),
         "RMG 380",
         {"flash point", "hydrogen sulphide", "acid number", "total sediment (aged)",
          "carbon residue (micro method)", "pour point", "vanadium", "sodium",
          "aluminium plus silicon",
          "used lubricating oil (calcium and zinc, or calcium and phosphorus)"},
         "Not checked, not given: flash point, hydrogen sulphide, acid number, total"},
        {"flash point under the minimum",
         Joined(kHeavyOil, {"--flash-point", "59.9"}),
         "",
         {"hydrogen sulphide", "acid number", "total sediment (aged)",
          "carbon residue (micro method)", "pour point", "vanadium", "sodium",
          "aluminium plus silicon",
          "used lubricating oil (calcium and zinc, or calcium and phosphorus)"},
         "RMK 700   under 60    exceeded"},
        {"carbon residue of RMK",
         Joined(kHeavyOil, {"--carbon-residue", "18.5"}),
         "RMK 380",
         {"flash point", "hydrogen sulphide", "acid number", "total sediment (aged)", "pour point",
          "vanadium", "sodium", "aluminium plus silicon",
          "used lubricating oil (calcium and zinc, or calcium and phosphorus)"},
         "RMG 700   over 18     exceeded"},
        {"pour point 6, no season: the winter limits",
         Joined(kLightOil, {"--pour-point", "6"}),
         "RMD 80",
         {"flash point", "hydrogen sulphide", "acid number", "total sediment (aged)",
          "carbon residue (micro method)", "vanadium", "sodium", "aluminium plus silicon",
          "used lubricating oil (calcium and zinc, or calcium and phosphorus)"},
         "RMA 10    over 0      exceeded"},
        {"pour point 6 in summer",
         Joined(kLightOil, {"--pour-point", "6", "--season", "summer"}),
         "RMA 10",
         {"flash point", "hydrogen sulphide", "acid number", "total sediment (aged)",
          "carbon residue (micro method)", "vanadium", "sodium", "aluminium plus silicon",
          "used lubricating oil (calcium and zinc, or calcium and phosphorus)"},
         "Pour point against the summer limits."},
    };
    for (const Case& c : cases) {
        const Args grade = Joined(c.args, {"--grade"});
        const ProgramRun json = RunCalc(Joined(grade, {"--format", "json"}));
        ASSERT_EQ(json.status, 0) << c.what << "\n" << json.err;
        const Json grades = Json::parse(json.out)["grades"];
        EXPECT_EQ(grades["edition-kept"],
                  "ISO 8217:2017 keeps the residual grades and limits of ISO 8217:2012 unchanged");
        if (*c.lightest) {
            EXPECT_EQ(grades["lightest-met"], c.lightest) << c.what;
        } else {
            EXPECT_TRUE(grades["lightest-met"].is_null()) << c.what;
        }
        // Json(vector) is an array, so order and length both count.
        EXPECT_EQ(grades["not-checked"], Json(c.notChecked)) << c.what;
        // Every characteristic given is among the figures and checked against every grade.
        for (const char* id : kLabIds) {
            // A characteristic counts as given when its option appears among the arguments.
            const bool given =
                std::find(c.args.begin(), c.args.end(), std::string("--") + id) != c.args.end();
            EXPECT_EQ(grades["figures"].contains(id), given) << c.what << " " << id;
            // The grade entry at index 10 must list exactly the given characteristics among its
            // properties.
            EXPECT_EQ(grades["grades"][10]["properties"].contains(id), given) << c.what << id;
        }

        const ProgramRun table = RunCalc(grade);
        ASSERT_EQ(table.status, 0) << c.what;
        EXPECT_NE(table.out.find(std::string("\n") + c.tableLine), std::string::npos)
            << c.what << "\n"
            << table.out;
        // "none" is written when no grade is met.
        EXPECT_NE(table.out.find(std::string("\nLightest grade met: ") +
                                 (*c.lightest ? c.lightest : "none") + "\n"),
                  std::string::npos)
            << c.what;

        const ProgramRun csv = RunCalc(Joined(grade, {"--format", "csv"}));
        ASSERT_EQ(csv.status, 0) << c.what;
        // One table, the sheet's rows first: every line has the header's six fields.
        ASSERT_EQ(csv.out.rfind("check,property,value,unit,limit,result\nsheet,density,", 0), 0u)
            << c.what;
        ExpectWellFormed(csv.out);
        // The summary row leaves its five middle fields empty.
        EXPECT_NE(csv.out.find(std::string("\nlightest grade met,,,,,") +
                               (*c.lightest ? c.lightest : "none") + "\n"),
                  std::string::npos)
            << c.what;
        for (const std::string& name : c.notChecked) {
            // A name with a comma, such as the used-oil one, is quoted as a CSV field.
            const std::string field =
                name.find(',') == std::string::npos ? name : "\"" + name + "\"";
            EXPECT_NE(csv.out.find("\nnot checked," + field + ",,,,not checked\n"),
                      std::string::npos)
                << c.what << " " << name;
        }
    }
}

// Rows are grade, id, value and limit with three decimals, unit, and result. Pour point 6 is
// checked against RMB 30's winter limit 0 because no season was given.
TEST(TarvoCalcLabGrade, EachFigureAgainstItsLimitInCsv) {
    const ProgramRun csv =
        RunCalc(Joined(Joined(kHeavyOil, kWholeReport), {"--grade", "--format", "csv"}));
    ASSERT_EQ(csv.status, 0) << csv.err;
    for (const char* row : {
             "\nRMA 10,flash-point,72.000,°C,60.000,met\n",
             "\nRMA 10,carbon-residue,14.200,% m/m micro,2.500,exceeded\n",
             "\nRME 180,sodium,35.000,mg/kg,50.000,met\n",
             "\nRMG 180,vanadium,180.000,mg/kg,350.000,met\n",
             "\nRMB 30,pour-point,6.000,°C,0.000,exceeded\n",
             "\nseason,pour-point,,,,unstated: the stricter (winter) limits\n",
             "\nused lubricating oil,calcium,12.000,mg/kg,30.000,met\n",
             "\nused lubricating oil,,,,,absent\n",
         }) {
        EXPECT_NE(csv.out.find(row), std::string::npos) << row << csv.out;
    }
    // Flash point 50 under the 60 minimum is reported as "below" rather than "exceeded".
    const ProgramRun flash =
        RunCalc(Joined(kHeavyOil, {"--flash-point", "50", "--grade", "--format", "csv"}));
    EXPECT_NE(flash.out.find("\nRMK 700,flash-point,50.000,°C,60.000,below\n"), std::string::npos);
}

TEST(TarvoCalcLabGrade, ABlendTakesTheFiguresThatMixByMass) {
    // The argument list begins with TARVO_CALC as the program path, so it runs through RunProgram
    // rather than RunCalc.
    const Args blend = {
        TARVO_CALC,
        "blend",
        "--component",
        "75%m,density=0.991,v50=380,vanadium=200,carbon-residue=16,flash-point=90,calcium=10",
        "--component",
        "25%m,density=0.85,v50=3,vanadium=0,carbon-residue=0.1,flash-point=70,calcium=2",
        "--grade",
        "--format",
        "json"};
    const ProgramRun run = RunProgram(blend);
    ASSERT_EQ(run.status, 0) << run.err;
    const Json grades = Json::parse(run.out)["grades"];
    // Mass-weighted: 0.75 × 200 + 0.25 × 0 = 150 for vanadium, and 0.75 × 16 + 0.25 × 0.1 = 12.025
    // for carbon residue.
    EXPECT_EQ(grades["figures"]["vanadium"]["value"], 150.0);
    EXPECT_EQ(grades["figures"]["carbon-residue"]["value"], 12.025);
    EXPECT_FALSE(grades["figures"].contains("flash-point"));  // no average of flash points
    // Flash point is not averaged, so it is the first of the not-checked names.
    EXPECT_EQ(grades["not-checked"][0], "flash point");
    EXPECT_EQ(grades["used-lubricating-oil"]["present"], false);
    EXPECT_NE(grades["blend-figures"].get<std::string>().find("flash point and pour point"),
              std::string::npos);
    // Given for the blend itself, the flash point is checked.
    Args given = blend;
    // A lab figure after blend applies to the blend. The same option before blend is a fault (see
    // FaultsOfTheFigures).
    given.insert(given.end(), {"--flash-point", "78"});
    const Json withFlash = Json::parse(RunProgram(given).out)["grades"];
    EXPECT_EQ(withFlash["figures"]["flash-point"]["value"], 78.0);
    // A component without the figure leaves the blend without it.
    Args partial = blend;
    // Index 3 is the first component's spec after the program path, "blend" and "--component".
    partial[3] = "75%m,density=0.991,v50=380";
    const Json without = Json::parse(RunProgram(partial).out)["grades"];
    EXPECT_FALSE(without["figures"].contains("vanadium"));
}

// Every case is a usage fault with status 2 and an empty stdout. The faults: lab figures without
// --grade, with --batch, or given before blend, and a figure name in a component that is not a
// laboratory figure.
TEST(TarvoCalcLabGrade, FaultsOfTheFigures) {
    struct Case {
        Args args;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {{"--flash-point", "60"}, 2, "are for --grade"},
        {{"--grade", "--vanadium", "lots"}, 2, "malformed number \"lots\""},
        {{"--grade", "--pour-point", "6", "--season", "spring"}, 2, "--season"},
        {{"--batch", "-", "--sodium", "10"}, 2, "are for --grade"},
        {{"--grade", "--flash-point", "60", "blend", "--component", "100%m,v50=380"},
         2,
         "after blend"},
        {{"blend", "--component", "100%m,v50=380,nickel=3", "--grade"}, 2, "laboratory figure"},
        {{"blend", "--component", "100%m,v50=380", "--sodium", "3"}, 2, "are for --grade"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = RunCalc(c.args);
        EXPECT_EQ(run.status, c.status) << c.args.back() << "\n" << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}
