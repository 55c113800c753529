// Many oils from CSV: a header names the columns by the option names (any subset, any order;
// '_' for '-' as well), every further line is one oil entered in column order, starting from
// the default fuel oil. Every other named column is kept: written through with the line's
// record (batch_records.h). A header whose first delimiter is a semicolon makes the input
// semicolon-separated with decimal commas.
// Streamed through a fixed buffer: memory stays flat whatever the input's size.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "calc/lab_figures.h"
#include "tarvo-calc/report.h"

struct BatchIo {
    // Fills up to `size` bytes and returns how many: 0 at the end of the input, a negative
    // number when the input cannot be read (the batch stops there).
    std::function<std::ptrdiff_t(char* buffer, std::size_t size)> read;
    // True when the next read would wait for more input; the records so far go out before
    // it, so a slow feed streams. Left empty: reads never wait (a file, memory).
    std::function<bool()> readWaits;
    // Takes output records, in order; false when they cannot be written (the batch stops).
    std::function<bool(std::string_view records)> write;
    // Takes one message, "NAME:LINE: text", without the line break.
    std::function<void(std::string_view message)> error;
};

struct BatchSummary {
    long oils = 0;             // lines that gave an oil
    long failed = 0;           // lines that did not
    bool broken = false;       // no usable header: nothing was read after it
    bool readFailed = false;   // the input could not be read to its end
    bool writeFailed = false;  // the output could not be written: nothing was read after it
};

// A line longer than this (in bytes, before its line break) is refused and skipped rather
// than buffered. The manual page states it.
inline constexpr std::size_t kMaxLineLength = 4096;

struct BatchOptions {
    Format format = Format::Table;
    std::vector<Entry> every;  // entered on every line, after the line's own entries
    bool grade = false;        // each record also checked against the grades
    LabFigures everyLab;       // given for every line as `every`, and the season
};

BatchSummary RunBatch(std::string_view inputName, const BatchOptions& options, const BatchIo& io);
BatchSummary RunBatch(std::string_view inputName, Format format, const BatchIo& io);
