/*
 * Small string helpers the tests share: splitting on newlines, trimming spaces, turning text into
 * test names, and encoding one character as UTF-8.
 */
#include "text.h"

#include <cctype>

#include "charset/utf8.h"

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        lines.emplace_back(text.substr(start, end - start));
        // Stepping past the newline means a final newline ends the loop without an empty last
        // line. For example, "a\n\nb" gives "a", "", "b".
        start = end + 1;
    }
    return lines;
}

std::string Trimmed(const std::string& text) {
    const auto begin = text.find_first_not_of(' ');
    const auto end = text.find_last_not_of(' ');
    // Only empty or all-space text makes begin npos, and then the substring is never taken.
    return begin == std::string::npos ? "" : text.substr(begin, end - begin + 1);
}

std::string TestNameOf(std::string text) {
    for (char& c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return text;
}

std::string Utf8(char32_t character) {
    std::string text;
    AppendUtf8(text, character);
    return text;
}
