// The short ways of the batch path must agree with the sheet's own conversions and entries.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "oil/oil.h"
#include "oil/value_text.h"
#include "sheet_replay.h"
#include "tarvo-calc/oil_json.h"
#include "tarvo-calc/quoted.h"
#include "tarvo-calc/report.h"
#include "tarvo-calc/value_format.h"
#include "text.h"

namespace {

// Builds the sheet's text for a value: ValueText fills the fixed buffer of kValueTextSize chars
// and returns a count, and the string is made from that count, so the buffer needs no terminating
// null.
std::string Shown(Real value) {
    char text[kValueTextSize];
    return std::string(text, ValueText(value, text));
}

// The fixed values cover signed zero, the thousandth boundary (0.0005 against 0.0004), carries
// such as 999.9995 and 99999.9995, and very large and tiny magnitudes. FormatValue is held to the
// sheet's text only after Trimmed.
TEST(ValueText, AgreesWithTheSheetsText) {
    std::vector<Real> values = {0,           -0.0L,       0.98L,      15,       -20,     12345.678L,
                                123456.789L, 0.0005L,     0.0004L,    -0.0004L, 0.0015L, 2.0005L,
                                999.9995L,   736.3665L,   1e11L,      1e12L,    1e20L,   -1e15L,
                                1e-30L,      99999.9995L, -9999.9995L};
    // Values sitting on the half-thousandth, where only the sheet's own rounding can tell.
    for (int i = 0; i < 2000; ++i) values.push_back((i + 0.5L) / 1000 + i);
    // The fixed seed makes every run draw the same 200000 values, so a failure can be reproduced.
    std::mt19937_64 random(6);
    std::uniform_real_distribution<double> exponent(-4, 7);
    std::uniform_real_distribution<double> unit(-1, 1);
    for (int i = 0; i < 200000; ++i) {
        // A factor in (-1, 1) times a power of ten from 10^-4 to 10^7 gives either sign over
        // eleven decades; for example, 0.5 with exponent 3 gives 500.
        values.push_back(static_cast<Real>(unit(random)) * std::pow(10.0L, exponent(random)));
    }
    for (Real v : values) {
        // ASSERT stops at the first mismatch and prints the value as a double so it can be tried
        // again by hand.
        ASSERT_EQ(Shown(v), Trimmed(FormatValue(v))) << static_cast<double>(v);
    }
}

// Quoted wraps the text in double quotes. Valid UTF-8 passes as it is. A lone continuation byte
// (B0, A0), a cut-off three-byte lead (E2 82), tab and DEL become \x with two uppercase hex
// digits. Quote and backslash are escaped with a backslash. The "\xA0" "5" literal is split
// because a hex escape takes every following hex digit, so "\xA05" would be read as one escape.
TEST(Quoted, EscapesWhatIsNoUtf8Character) {
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"300", "\"300\""},
        {"-20\u00B0C", "\"-20\u00B0C\""},  // UTF-8 stays as it is
        {"3\xB0", "\"3\\xB0\""},
        {"\xA0"
         "5",
         "\"\\xA0"
         "5\""},
        {"0.9\xE2\x82", "\"0.9\\xE2\\x82\""},
        {"a\tb\x7F", "\"a\\x09b\\x7F\""},
        {"say \"5\" \\", "\"say \\\"5\\\" \\\\\""},
    };
    // EXPECT rather than ASSERT, so every failing case is reported.
    for (const auto& c : cases) EXPECT_EQ(Quoted(c.text), c.shown);
}

// Folding the entries and recalculating once must leave what recalculating after each does.
TEST(OilJson, WrittenFastAsTheLibraryWritesIt) {
    // Adds NaN and both infinities, which have no JSON number, and magnitudes up to 10^13.
    std::vector<Real> values = {0,        -0.0L,   0.98L,     380,      0.0005L,           0.0004L,
                                -0.0004L, 2.0005L, 999.9995L, 1e-30L,   999999999999.999L, 1e12L,
                                1e20L,    -1e15L,  NAN,       INFINITY, -INFINITY};
    // Values on the half-thousandth, for example i = 3 gives 3.0035.
    for (int i = 0; i < 200; ++i) values.push_back((i + 0.5L) / 1000 + i);
    std::mt19937_64 random(19);
    std::uniform_real_distribution<double> exponent(-4, 13);
    std::uniform_real_distribution<double> unit(-1, 1);
    for (int i = 0; i < 20000; ++i) {
        values.push_back(static_cast<Real>(unit(random)) * std::pow(10.0L, exponent(random)));
    }
    // Stepping by 7 gives each oil a window of consecutive values starting at i, wrapping by
    // modulo, so neighbouring oils overlap.
    for (std::size_t i = 0; i < values.size(); i += 7) {
        Oil oil = DefaultOil();
        // Cycles through the first five Panel values.
        oil.panel = static_cast<Panel>(i % 5);
        for (std::size_t k = 0; k < std::size(kShownRows); ++k) {
            oil.values[kShownRows[k]] = values[(i + k) % values.size()];
        }
        // Each oil is written in both styles. The indent given to JsonText, 2 or -1, is paired
        // with the style the fast writer is asked for.
        for (const auto& [style, indent] :
             {std::pair{JsonStyle::Indented, 2}, std::pair{JsonStyle::OneLine, -1}}) {
            std::string fast;
            AppendOilJson(fast, oil, style);
            // The fast writer appends to an empty string; its text must equal the library's text
            // of OilJson exactly.
            ASSERT_EQ(fast, JsonText(OilJson(oil), indent)) << i;
        }
    }
    // The figure as a double is the number the JSON text reads as.
    for (Real v : values) {
        // Where JsonValue gives null, FigureOf must give NaN. Otherwise ASSERT_EQ compares the
        // doubles exactly, not within a tolerance.
        const nlohmann::ordered_json json = JsonValue(v);
        if (json.is_null()) {
            EXPECT_TRUE(std::isnan(FigureOf(v))) << static_cast<double>(v);
        } else {
            ASSERT_EQ(FigureOf(v), json.get<double>()) << static_cast<double>(v);
        }
    }
}

// EnterAll takes all entries at once and returns one RangeAlert. The same (row, value) pairs go to
// ReplayEntries, and the alert, every row value and the panel verdict must agree.
TEST(EnterAll, AgreesWithEnteringOneByOne) {
    std::mt19937_64 random(8);
    std::uniform_int_distribution<int> row(1, 9);
    // Counts from 0 let empty entry lists through too.
    std::uniform_int_distribution<int> count(0, 9);
    std::uniform_real_distribution<double> unit(0, 1);
    // Each row draws from its own span: row 1 from 0.68 to 1.32, rows 2, 3 and 9 from 0.9 to
    // 1200.9, row 4 from 0.9 to 520.9, row 8 from -25 to 275, the rest from -1 to 59.
    auto value = [&](int r) -> Real {
        switch (r) {
            case 1:
                return 0.68L + unit(random) * 0.64L;
            case 2:
            case 3:
            case 9:
                return 0.9L + unit(random) * 1200;
            case 4:
                return 0.9L + unit(random) * 520;
            case 8:
                return -25 + unit(random) * 300;
            default:
                return -1 + unit(random) * 60;
        }
    };
    int rejected = 0;
    for (int i = 0; i < 20000; ++i) {
        std::vector<Entry> entries(count(random));
        std::vector<std::pair<int, Real>> pairs;
        for (Entry& e : entries) {
            e.row = row(random);
            e.value = value(e.row);
            pairs.emplace_back(e.row, e.value);
        }
        Oil oil = DefaultOil();
        std::size_t failed = 0;
        const RangeAlert alert = EnterAll(oil, entries, failed);
        const Replay replay = ReplayEntries(pairs);
        ASSERT_EQ(alert, replay.alert);
        // On an alert only the alerts are compared; the case counts as rejected and the values are
        // not checked.
        if (alert != RangeAlert::None) {
            ++rejected;
            continue;
        }
        // Every sheet row 1 to kSheetRows must match exactly.
        for (int r = 1; r <= kSheetRows; ++r) ASSERT_EQ(oil.values[r], replay.values[r]) << r;
        // The panel is compared with the replay's verdict through its text id.
        ASSERT_EQ(TextOf(oil.panel).id, replay.verdict);
    }
    // Without this, spans that never reach a limit would leave the alert path untested.
    EXPECT_GT(rejected, 100);  // the random entries reach the limits too
}

}  // namespace
