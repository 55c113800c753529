// UTF-8, the one encoder and the one check of a character, for the console and the tools.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

void AppendUtf8(std::string& out, char32_t character);

// The length of the well-formed UTF-8 character at the start of `text`, or 0 when its first
// bytes are not one (a stray continuation byte, a cut or overlong sequence, a surrogate, a
// code beyond U+10FFFF).
std::size_t Utf8CharacterLength(std::string_view text);
