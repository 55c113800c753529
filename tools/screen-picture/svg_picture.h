// A text screen as an SVG picture: each cell's background as a rectangle, its character as
// the console font's bitmap in the cell's colour, in the 16 colours of the PC text screen.
#pragma once

#include <array>
#include <string>

#include "screen-picture/psf_font.h"

struct ScreenCells {
    std::array<std::string, 25> glyphs;      // each line 80 characters, UTF-8
    std::array<std::string, 25> attributes;  // each line 80 attributes, two hex digits each
};

// The SVG document; `error` names a character the font cannot show (the picture is then
// not made, so that no cell is silently wrong).
std::string SvgPicture(const ScreenCells& screen, const PsfFont& font, const std::string& title,
                       std::string& error);
