// The room a line of text takes on the chart, in SVG units, as the chart reckons it when it
// places its labels: every character at least as wide as the common sans-serif fonts draw
// it, from above the capitals to below the descenders.
#pragma once

#include <string_view>

struct TextBox {
    double left = 0, top = 0, right = 0, bottom = 0;
};
enum class TextAnchor { Start, Middle, End };

// Above the baseline for capitals and accents, below it for descenders, in em.
inline constexpr double kAscent = 0.93;
inline constexpr double kDescent = 0.24;

double TextWidth(std::string_view utf8, double fontSize);
TextBox BoxOfText(std::string_view utf8, double x, double baseline, TextAnchor anchor,
                  double fontSize);
