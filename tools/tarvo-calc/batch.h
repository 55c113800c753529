// Many oils from CSV: a header names the columns by the option names (any subset, any order),
// every further line is one oil entered in column order, starting from the default fuel oil.
// Streamed through a fixed buffer: memory stays flat whatever the input's size.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "tarvo-calc/report.h"

struct BatchIo {
    // Fills up to `size` bytes, returns how many; 0 at the end of the input.
    std::function<std::size_t(char* buffer, std::size_t size)> read;
    // Takes output records, in order.
    std::function<void(std::string_view records)> write;
    // Takes one message, "NAME:LINE: text", without the line break.
    std::function<void(std::string_view message)> error;
};

struct BatchSummary {
    long oils = 0;        // lines that gave an oil
    long failed = 0;      // lines that did not
    bool broken = false;  // no usable header: nothing was read after it
};

// A line longer than this is refused (and skipped) rather than buffered.
inline constexpr std::size_t kMaxLineLength = 4096;

BatchSummary RunBatch(std::string_view inputName, Format format, const BatchIo& io);
