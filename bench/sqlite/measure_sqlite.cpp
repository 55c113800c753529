// tarvo_measure_sqlite EXTENSION [RUNS]: rows per second of tarvo_ccai(), the table function
// tarvo_sheet and tarvo() over 10^6 rows made by a recursive CTE, beside the same query with
// the built-in round(x, 3) as the floor, all in one process of the Debian SQLite library.
// Prints rows of the README's table. Times are the process's CPU time (one thread), so other
// load on a shared machine weighs less than in wall time: the median of RUNS runs taken in
// turns.
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "median.h"

namespace {

constexpr long kRows = 1000000;

// The rows: a density from 0.850 to 1.299 kg/dm3 and a viscosity from 1 to 700 cSt.
const std::string kRowsCte =
    "WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r WHERE i < " +
    std::to_string(kRows) + ") ";
const std::string kDensity = "0.85 + (i % 450) * 0.001";
const std::string kViscosity = "1 + (i % 700)";

struct Query {
    const char* name;
    std::string sql;
    std::vector<double> seconds;
};

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

bool Run(sqlite3* db, Query& query) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, query.sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", query.name, sqlite3_errmsg(db));
        return false;
    }
    const double start = CpuSeconds();
    const int status = sqlite3_step(statement);
    query.seconds.push_back(CpuSeconds() - start);
    if (status != SQLITE_ROW) std::fprintf(stderr, "%s: %s\n", query.name, sqlite3_errmsg(db));
    sqlite3_finalize(statement);
    return status == SQLITE_ROW;
}

double RowsPerSecond(const Query& q) {
    return static_cast<double>(kRows) / Median(q.seconds);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: tarvo_measure_sqlite EXTENSION [RUNS]\n");
        return 2;
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    sqlite3* db = nullptr;
    char* error = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK ||
        sqlite3_enable_load_extension(db, 1) != SQLITE_OK ||
        sqlite3_load_extension(db, argv[1], nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "tarvo_measure_sqlite: %s\n", error ? error : sqlite3_errmsg(db));
        return 1;
    }
    // The floor computes the same arguments and calls one built-in function on them.
    Query queries[] = {
        {"rows", kRowsCte + "SELECT sum(" + kDensity + " + " + kViscosity + ") FROM r", {}},
        {"round",
         kRowsCte + "SELECT sum(round(" + kDensity + ", 3) + " + kViscosity + ") FROM r",
         {}},
        {"tarvo_ccai",
         kRowsCte + "SELECT sum(tarvo_ccai(" + kDensity + ", " + kViscosity + ")) FROM r",
         {}},
        {"tarvo",
         kRowsCte + "SELECT sum(length(tarvo(" + kDensity + ", NULL, " + kViscosity +
             ", NULL, NULL, NULL, NULL, NULL, NULL))) FROM r",
         {}},
        // The whole sheet of every row, its CCAI read.
        {"tarvo_sheet",
         kRowsCte + "SELECT sum(s.ccai) FROM r, tarvo_sheet(" + kDensity + ", NULL, " + kViscosity +
             ") s",
         {}},
    };
    for (int run = 0; run < runs; ++run) {
        for (Query& q : queries) {
            if (!Run(db, q)) return 1;
        }
    }
    sqlite3_close(db);

    const double rows = RowsPerSecond(queries[0]);
    const double floor = RowsPerSecond(queries[1]);
    const double ccai = RowsPerSecond(queries[2]);
    const double json = RowsPerSecond(queries[3]);
    const double sheet = RowsPerSecond(queries[4]);
    const double sheetRatio = floor / sheet;
    const double ratio = floor / ccai;  // time per row against the floor's
    std::printf(
        "| SQLite `tarvo_ccai(density, v50)`, 10⁶ rows of a recursive CTE (median of %d) | "
        "`round(x, 3)`: %.2f M rows/s (the CTE alone %.2f M) | %.2f M rows/s, %.2f× the time | "
        "at most 3× | %s |\n",
        runs, floor / 1e6, rows / 1e6, ccai / 1e6, ratio, ratio <= 3 ? "met" : "**missed**");
    std::printf(
        "| SQLite `tarvo_sheet(density, NULL, v50)`, the whole sheet as a table function, the "
        "same rows | `round(x, 3)`: %.2f M rows/s | %.3f M rows/s, %.2f× the time | at most 3× "
        "| %s |\n",
        floor / 1e6, sheet / 1e6, sheetRatio, sheetRatio <= 3 ? "met" : "**missed**");
    std::printf(
        "| SQLite `tarvo(...)`, the whole sheet as JSON, the same rows | `round(x, 3)`: "
        "%.2f M rows/s | %.3f M rows/s, %.1f× the time | none set | |\n",
        floor / 1e6, json / 1e6, floor / json);
    return 0;
}
