#include "chart/chart_text.h"

#include "charset/utf8.h"

namespace {

// Widths in em, at least those of the widest common sans-serif font for each kind of
// character.
double CharacterWidth(char32_t c) {
    if (c >= '0' && c <= '9') return 0.64;
    switch (c) {
        case ' ':
            return 0.32;
        case '.':
        case ',':
        case ':':
            return 0.36;
        case '-':
            return 0.38;
        case 0x00B0:  // degree sign
        case 0x2013:  // en dash
            return 0.5;
        case 'm':
        case 'w':
        case 'M':
        case 'W':
            return 0.98;
        case 'i':
        case 'j':
        case 'l':
        case 'f':
        case 't':
        case 'r':
            return 0.42;
        default:
            break;
    }
    if (c >= 'A' && c <= 'Z') return 0.78;
    return c >= 'a' && c <= 'z' ? 0.64 : 0.72;
}

}  // namespace

double TextWidth(std::string_view utf8, double fontSize) {
    double em = 0;
    while (!utf8.empty()) {
        std::size_t length = 0;
        em += CharacterWidth(FirstUtf8Character(utf8, length));
        utf8.remove_prefix(length);
    }
    return em * fontSize;
}

TextBox BoxOfText(std::string_view utf8, double x, double baseline, TextAnchor anchor,
                  double fontSize) {
    const double width = TextWidth(utf8, fontSize);
    const double left = anchor == TextAnchor::Start    ? x
                        : anchor == TextAnchor::Middle ? x - width / 2
                                                       : x - width;
    return {left, baseline - kAscent * fontSize, left + width, baseline + kDescent * fontSize};
}
