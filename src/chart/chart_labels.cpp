#include "chart/chart_labels.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

constexpr double kLabelClearance = 3;  // kept free around every label
// The spots beside an anchor are tried this far out from the clearance, a step at a time.
constexpr double kFurthestBeside = 100;
constexpr double kBesideStep = 10;
// The crowded chart's search grid, SVG units.
constexpr double kGridStep = 4;

// True when the segment passes through the box (Liang-Barsky clipping).
bool Crosses(const Segment& s, const TextBox& box) {
    double t0 = 0, t1 = 1;
    const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {s.x1 - box.left, box.right - s.x1, s.y1 - box.top, box.bottom - s.y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
        if (t0 > t1) return false;
    }
    return true;
}

bool Touches(const Circle& c, const TextBox& box) {
    const double x = std::clamp(c.x, box.left, box.right);
    const double y = std::clamp(c.y, box.top, box.bottom);
    return (x - c.x) * (x - c.x) + (y - c.y) * (y - c.y) <= c.r * c.r;
}

bool Inside(const TextBox& b, const TextBox& area) {
    return b.left >= area.left && b.right <= area.right && b.top >= area.top &&
           b.bottom <= area.bottom;
}

// The preferred places, then the usual spots beside the anchor, nearest first.
std::vector<TextBox> Candidates(double width, double height, double x, double y, double clearance,
                                const std::vector<TextBox>& preferred) {
    std::vector<TextBox> candidates = preferred;
    for (double d = clearance; d <= clearance + kFurthestBeside; d += kBesideStep) {
        const TextBox beside[] = {
            BoxAt(x + d, y - 2 - height, width, height),          // right, above
            BoxAt(x + d, y + 2, width, height),                   // right, below
            BoxAt(x - d - width, y - 2 - height, width, height),  // left, above
            BoxAt(x - d - width, y + 2, width, height),           // left, below
            BoxAt(x + d, y - height / 2, width, height),          // right
            BoxAt(x - d - width, y - height / 2, width, height),  // left
            BoxAt(x - width / 2, y - d - height, width, height),  // above
            BoxAt(x - width / 2, y + d, width, height),           // below
        };
        candidates.insert(candidates.end(), std::begin(beside), std::end(beside));
    }
    return candidates;
}

// Every place of the size on a grid over the whole area, nearest to the anchor first.
std::vector<TextBox> GridPlaces(double width, double height, double x, double y,
                                const TextBox& area) {
    std::vector<std::pair<double, TextBox>> grid;
    for (double top = area.top; top + height <= area.bottom; top += kGridStep) {
        for (double left = area.left; left + width <= area.right; left += kGridStep) {
            const double dx = left + width / 2 - x, dy = top + height / 2 - y;
            grid.emplace_back(dx * dx + dy * dy, BoxAt(left, top, width, height));
        }
    }
    std::sort(grid.begin(), grid.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<TextBox> places;
    places.reserve(grid.size());
    for (const auto& [distance, box] : grid) places.push_back(box);
    return places;
}

// The first free place of the list inside the area: clear of the guides if any is, else
// clear of the rest.
const TextBox* FirstFree(const std::vector<TextBox>& places, const TextBox& area,
                         const Obstacles& obstacles) {
    for (bool withGuides : {true, false}) {
        for (const TextBox& b : places) {
            if (Inside(b, area) && obstacles.Free(b, withGuides)) return &b;
        }
    }
    return nullptr;
}

}  // namespace

bool Overlap(const TextBox& a, const TextBox& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TextBox Grown(const TextBox& box, double by) {
    return {box.left - by, box.top - by, box.right + by, box.bottom + by};
}

TextBox BoxAt(double left, double top, double width, double height) {
    return {left, top, left + width, top + height};
}

bool Obstacles::Free(const TextBox& box, bool withGuides) const {
    const TextBox around = Grown(box, kLabelClearance);
    for (const TextBox& label : labels) {
        if (Overlap(around, label)) return false;
    }
    for (const Segment& line : lines) {
        if (Crosses(line, around)) return false;
    }
    for (const Circle& point : points) {
        if (Touches(point, around)) return false;
    }
    if (withGuides) {
        for (const Segment& guide : guides) {
            if (Crosses(guide, box)) return false;
        }
    }
    return true;
}

TextBox PlaceLabel(double width, double height, double x, double y, double clearance,
                   const std::vector<TextBox>& preferred, const TextBox& area,
                   const Obstacles& obstacles) {
    const std::vector<TextBox> candidates = Candidates(width, height, x, y, clearance, preferred);
    if (const TextBox* free = FirstFree(candidates, area, obstacles)) return *free;
    // Crowded: the free place nearest to the anchor, anywhere in the area.
    const std::vector<TextBox> grid = GridPlaces(width, height, x, y, area);
    if (const TextBox* free = FirstFree(grid, area, obstacles)) return *free;
    return candidates.front();  // nowhere free at all: no oil comes near this
}
