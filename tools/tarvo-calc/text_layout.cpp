#include "tarvo-calc/text_layout.h"

#include <charconv>

#include "tarvo-calc/value_format.h"

namespace {

std::size_t ScreenColumns(std::string_view text) {
    std::size_t columns = 0;
    for (char c : text) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return columns;
}

}  // namespace

void AppendWrapped(std::string& out, std::string_view text, std::size_t indent) {
    std::size_t column = indent;
    out.append(indent, ' ');
    while (!text.empty()) {
        const std::size_t end = text.find(' ');
        const std::string_view word = text.substr(0, end);
        if (column > indent && column + 1 + word.size() > kTableLineWidth) {
            out += '\n';
            out.append(indent, ' ');
            column = indent;
        } else if (column > indent) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    out += '\n';
}

void AppendRight(std::string& out, std::string_view text, std::size_t width) {
    const std::size_t columns = ScreenColumns(text);
    if (columns < width) out.append(width - columns, ' ');
    out += text;
}

void AppendLeft(std::string& out, std::string_view text, std::size_t width) {
    out += text;
    const std::size_t columns = ScreenColumns(text);
    if (columns < width) out.append(width - columns, ' ');
}

std::string FigureText(Real value) {
    char text[kValueTextSize];
    return std::string(text, ValueText(value, text));
}

void AppendWhole(std::string& out, long number) {
    char text[24];
    out.append(text, std::to_chars(text, text + sizeof text, number).ptr);
}

std::string CsvField(std::string_view text) {
    if (text.find_first_of(",\"\n\r") == std::string_view::npos) return std::string(text);
    std::string quoted(1, '"');
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}
