// Random entry sessions as a user could type them, the same on every platform: only integer
// arithmetic decides what is typed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct GeneratedEntry {
    int row;
    std::string text;
};

// Session number n: one to eight entries. (The replay types an entry after a rejected one on
// the rejected row, as the sheet demands, whatever row is named here.)
std::vector<GeneratedEntry> GenerateSession(std::uint64_t n);
