// Places the chart's labels: each where it keeps clear of the oil's line, the points and the
// labels placed before it, and of the guides and the band's edges where there is room.
#pragma once

#include <vector>

#include "chart/chart_text.h"

struct Segment {
    double x1, y1, x2, y2;
};

struct Circle {
    double x, y, r;
};

bool Overlap(const TextBox& a, const TextBox& b);
TextBox Grown(const TextBox& box, double by);
TextBox BoxAt(double left, double top, double width, double height);

// What a label must keep clear of: the oil's line, the points and the labels placed so far
// always; the guides and the band's edges too where there is room.
struct Obstacles {
    std::vector<Segment> lines;
    std::vector<Circle> points;
    std::vector<TextBox> labels;
    std::vector<Segment> guides;

    bool Free(const TextBox& box, bool withGuides) const;
};

// A place for a label of the given size near the anchor (x, y): first the preferred places,
// then the usual spots beside the anchor from `clearance` away, nearest first, then anywhere
// in the area, nearest first. Clear of the guides if possible.
TextBox PlaceLabel(double width, double height, double x, double y, double clearance,
                   const std::vector<TextBox>& preferred, const TextBox& area,
                   const Obstacles& obstacles);
