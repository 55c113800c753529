#include "screen-picture/psf_font.h"

#include <fstream>
#include <iterator>

namespace {

constexpr std::uint8_t kMagic0 = 0x36;
constexpr std::uint8_t kMagic1 = 0x04;
constexpr std::uint8_t kMode512 = 0x01;    // 512 glyphs instead of 256
constexpr std::uint8_t kModeTable = 0x02;  // a Unicode table follows the bitmaps
constexpr std::uint16_t kEndOfGlyph = 0xFFFF;
constexpr std::uint16_t kSequenceStart = 0xFFFE;
constexpr std::size_t kHeaderBytes = 4;

}  // namespace

std::optional<std::vector<std::uint8_t>> PsfFont::Glyph(char32_t character) const {
    const auto found = glyphOfCharacter.find(character);
    if (found == glyphOfCharacter.end()) return std::nullopt;
    const auto first = bitmaps.begin() + static_cast<std::ptrdiff_t>(found->second * height);
    return std::vector<std::uint8_t>(first, first + height);
}

std::optional<PsfFont> LoadPsfFont(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    if (bytes.size() < kHeaderBytes || bytes[0] != kMagic0 || bytes[1] != kMagic1) {
        error = path + ": not a PSF1 console font (is it still compressed?)";
        return std::nullopt;
    }
    const std::uint8_t mode = bytes[2];
    PsfFont font;
    font.height = bytes[3];
    const int glyphs = (mode & kMode512) != 0 ? 512 : 256;
    const std::size_t tableAt = kHeaderBytes + static_cast<std::size_t>(glyphs * font.height);
    if ((mode & kModeTable) == 0 || bytes.size() < tableAt) {
        error = path + ": the font has no table of Unicode characters";
        return std::nullopt;
    }
    font.bitmaps.assign(bytes.begin() + kHeaderBytes,
                        bytes.begin() + static_cast<std::ptrdiff_t>(tableAt));
    // Each glyph's entry: the characters it shows, then sequences (skipped), then FFFF.
    int glyph = 0;
    bool inSequence = false;
    for (std::size_t at = tableAt; at + 1 < bytes.size() && glyph < glyphs; at += 2) {
        const auto value = static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
        if (value == kEndOfGlyph) {
            ++glyph;
            inSequence = false;
        } else if (value == kSequenceStart) {
            inSequence = true;
        } else if (!inSequence) {
            font.glyphOfCharacter.emplace(value, glyph);
        }
    }
    return font;
}
