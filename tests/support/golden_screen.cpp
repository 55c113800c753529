#include "golden_screen.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "charset/utf8.h"
#include "golden.h"
#include "text.h"

namespace golden {
namespace {

constexpr int kRows = 25;
constexpr int kColumns = 80;
constexpr std::string_view kLegendTitle =
    "attributes: one character a cell, standing for the PC text attribute (hex) listed here";
constexpr std::string_view kLegendIndent = "  ";
constexpr std::string_view kLegendEquals = " = ";

// The attributes the program uses, each with the character that stands for it in every file.
struct KnownAttribute {
    std::uint8_t attribute;
    char32_t character;
};
constexpr KnownAttribute kKnownAttributes[] = {
    {0x07, U'g'},  // light grey on black
    {0x0F, U'W'},  // white on black
    {0x17, U'b'},  // light grey on blue
    {0x1E, U'Y'},  // yellow on blue
    {0x4E, U'R'},  // yellow on red
    {0x70, U'k'},  // black on light grey
    {0x71, U'I'},  // blue on light grey: the inverse bar
    {0x7E, U'y'},  // yellow on light grey
    {0x7F, U'w'},  // white on light grey
};

constexpr const char* kColourNames[16] = {
    "black",     "blue",          "green",     "cyan",       "red",         "magenta",
    "brown",     "light grey",    "dark grey", "light blue", "light green", "light cyan",
    "light red", "light magenta", "yellow",    "white",
};

std::string Describe(std::uint8_t attribute) {
    std::string words = kColourNames[attribute & 0x0F];
    words += " on ";
    words += kColourNames[(attribute >> 4) & 0x07];
    if (attribute & 0x80) words += ", blinking";
    return words;
}

bool IsKnownCharacter(char32_t character) {
    for (const KnownAttribute& known : kKnownAttributes)
        if (known.character == character) return true;
    return false;
}

// The characters for attributes without one of their own, in the order they are handed out:
// printable ASCII, then Latin letters, enough for all 256 attributes on one screen.
std::vector<char32_t> SpareCharacters() {
    std::vector<char32_t> spare;
    auto add = [&spare](char32_t character) {
        if (!IsKnownCharacter(character)) spare.push_back(character);
    };
    for (char32_t c = U'0'; c <= U'9'; ++c) add(c);
    for (char32_t c = U'A'; c <= U'Z'; ++c) add(c);
    for (char32_t c = U'a'; c <= U'z'; ++c) add(c);
    for (char32_t c = U'!'; c <= U'~'; ++c)
        if (!(c >= U'0' && c <= U'9') && !(c >= U'A' && c <= U'Z') && !(c >= U'a' && c <= U'z'))
            add(c);
    for (char32_t c = 0xC0; c <= 0x17F; ++c)
        if (c != 0xD7 && c != 0xF7) add(c);  // not the multiplication and division signs
    return spare;
}

// The UTF-8 characters of a line, each as its own string.
std::vector<std::string> Characters(std::string_view line) {
    std::vector<std::string> characters;
    for (std::size_t at = 0; at < line.size();) {
        std::size_t next = at + 1;
        while (next < line.size() && (static_cast<unsigned char>(line[next]) & 0xC0) == 0x80)
            ++next;
        characters.emplace_back(line.substr(at, next - at));
        at = next;
    }
    return characters;
}

std::string Hex(std::uint8_t value) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", value);
    return hex;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void Require(bool holds, const std::string& fault) {
    if (!holds) throw std::runtime_error("not a golden screen: " + fault);
}

}  // namespace

std::string ScreenFileText(std::string_view dump) {
    const std::vector<std::string> lines = SplitLines(dump);
    Require(lines.size() == 2 * kRows + 2 && lines[kRows].empty(),
            "a screen dump has 25 text lines, an empty line, 25 attribute lines and the cursor");

    // Every attribute on the screen, in the order of their values.
    std::array<std::uint8_t, kRows * kColumns> cells{};
    std::map<std::uint8_t, char32_t> legend;
    for (int row = 0; row < kRows; ++row) {
        const std::string& hex = lines[kRows + 1 + row];
        Require(hex.size() == 2 * kColumns, "attribute line " + std::to_string(row + 1));
        for (int column = 0; column < kColumns; ++column) {
            const int high = HexDigit(hex[2 * column]);
            const int low = HexDigit(hex[2 * column + 1]);
            Require(high >= 0 && low >= 0, "attribute line " + std::to_string(row + 1));
            cells[row * kColumns + column] = static_cast<std::uint8_t>(high * 16 + low);
            legend[cells[row * kColumns + column]] = 0;
        }
    }
    const std::vector<char32_t> spare = SpareCharacters();
    std::size_t nextSpare = 0;
    for (auto& [attribute, character] : legend) {
        for (const KnownAttribute& known : kKnownAttributes)
            if (known.attribute == attribute) character = known.character;
        if (character == 0) character = spare[nextSpare++];
    }

    std::string text(kLegendTitle);
    text += "\n";
    for (const auto& [attribute, character] : legend) {
        text += std::string(kLegendIndent) + Utf8(character) + std::string(kLegendEquals) +
                Hex(attribute) + " " + Describe(attribute) + "\n";
    }
    text += "\n";
    for (int row = 0; row < kRows; ++row) text += lines[row] + "\n";
    text += "\n";
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column)
            AppendUtf8(text, legend[cells[row * kColumns + column]]);
        text += "\n";
    }
    text += lines.back() + "\n";
    return text;
}

Screen ParseScreenFile(std::string_view text) {
    const std::vector<std::string> lines = SplitLines(text);
    Require(!lines.empty() && lines[0] == kLegendTitle, "the first line is the legend's title");

    std::map<std::string, std::string> legend;  // character → two hex digits
    std::size_t at = 1;
    for (; at < lines.size() && !lines[at].empty(); ++at) {
        const std::string& line = lines[at];
        Require(line.rfind(kLegendIndent, 0) == 0, "legend line " + std::to_string(at + 1));
        const std::vector<std::string> characters = Characters(line.substr(kLegendIndent.size()));
        Require(!characters.empty(), "legend line " + std::to_string(at + 1));
        const std::size_t hexAt =
            kLegendIndent.size() + characters[0].size() + kLegendEquals.size();
        Require(line.size() >= hexAt + 2 && HexDigit(line[hexAt]) >= 0 &&
                    HexDigit(line[hexAt + 1]) >= 0,
                "legend line " + std::to_string(at + 1));
        legend[characters[0]] = line.substr(hexAt, 2);
    }
    Require(lines.size() == at + 1 + 2 * kRows + 2 && lines[at + 1 + kRows].empty(),
            "after the legend come 25 text lines, an empty line, 25 attribute lines and the "
            "cursor");

    Screen screen;
    for (int row = 0; row < kRows; ++row) screen.lines.push_back(lines[at + 1 + row]);
    for (int row = 0; row < kRows; ++row) {
        const std::size_t number = at + 2 + kRows + row;
        const std::vector<std::string> characters = Characters(lines[number]);
        Require(characters.size() == kColumns, "line " + std::to_string(number + 1));
        std::string hex;
        for (const std::string& character : characters) {
            const auto found = legend.find(character);
            Require(found != legend.end(), "'" + character + "' on line " +
                                               std::to_string(number + 1) +
                                               " is not in the legend");
            hex += found->second;
        }
        screen.attributes.push_back(hex);
    }
    screen.cursor = lines.back();
    return screen;
}

Screen ReadScreenFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read golden file " + path);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return ParseScreenFile(buffer.str());
}

std::string DumpText(const Screen& screen) {
    std::string dump;
    for (const std::string& line : screen.lines) dump += line + "\n";
    dump += "\n";
    for (const std::string& line : screen.attributes) dump += line + "\n";
    dump += screen.cursor + "\n";
    return dump;
}

::testing::AssertionResult MatchesScreen(const std::string& path, std::string_view dump) {
    return MatchesFile(path, ScreenFileText(dump));
}

}  // namespace golden
