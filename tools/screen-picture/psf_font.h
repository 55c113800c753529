// A PC console font in the PSF format of the Linux console (version 1, with its table of
// Unicode characters): 8-pixel-wide bitmaps, looked up by the character they show.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct PsfFont {
    int height = 0;                            // pixel rows of a glyph; 8 columns each
    std::vector<std::uint8_t> bitmaps;         // `height` bytes a glyph, leftmost pixel high
    std::map<char32_t, int> glyphOfCharacter;  // Unicode character -> glyph number

    // The bitmap rows of the glyph for `character`, or nullopt when the font has none.
    std::optional<std::vector<std::uint8_t>> Glyph(char32_t character) const;
};

// Reads an uncompressed PSF1 file; on failure returns nullopt and sets `error`.
std::optional<PsfFont> LoadPsfFont(const std::string& path, std::string& error);
