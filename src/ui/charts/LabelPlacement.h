#pragma once

#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <cstddef>
#include <optional>
#include <vector>

namespace vantrel {

// What no label may cover: a dot (the circle inscribed in `box`) or a text (the whole box).
struct LabelObstacle {
    QRectF box;
    bool round = false;

    static LabelObstacle circle(QPointF centre, double diameter);
    bool intersects(const QRectF& label) const;
};

// A text label that wants a place: centred on `anchor.x()`, its bottom on `anchor.y()`. `mark` is the
// index among the obstacles of the dot it names, none for a label that names no dot.
struct ChartLabel {
    QPointF anchor;
    QSizeF size;
    std::optional<std::size_t> mark;
    // Where nothing is free beside its dot, the label may stand further off, a leader line joining it to
    // its dot.
    bool mayLead = false;
};

// Where a label is drawn, and the line from its dot's edge to it when it stands away from its dot.
struct PlacedLabel {
    QRectF box;
    std::optional<QLineF> leader;

    friend bool operator==(const PlacedLabel&, const PlacedLabel&) = default;
};

// Where the charts write the names of their marks: each name at its own place by its mark, clear of every
// mark and of the names placed before it, inside the chart, and never nearer another mark than its own.
namespace LabelPlacement {

// Labels keep this much room around their text, so that two side by side do not read as one name.
constexpr QSizeF labelRoom(6.0, 1.0);
// The most room between a name and the dot it names.
constexpr double markGap = 3.0;
// How far a leader line reaches out from its dot at most.
constexpr double longestLeader = 48.0;

// The label of a text of `textSize` centred above `top`, the top of the mark it names.
ChartLabel above(QPointF top, QSizeF textSize, std::optional<std::size_t> mark = std::nullopt);
// The label of a text of `textSize` centred on `centre`.
ChartLabel centredOn(QPointF centre, QSizeF textSize, std::optional<std::size_t> mark = std::nullopt);
// Where a placed label's text is drawn: the bottom centre of its text inside its box.
QPointF textBottom(const QRectF& box);

// How far a label's box lies from the edge of a dot of `diameter` around `centre` (below zero inside it).
double clearance(const QRectF& label, QPointF centre, double diameter);
// Whether a label's box reads as the name of dot `own` among `dots`: at most `gap` from its edge, every
// other dot's edge further from it, and a dot whose centre is nearer the label's middle than its own's
// further by more than `markGap` (a long name beside its dot has its middle far out).
bool standsBy(const std::vector<LabelObstacle>& dots, std::size_t own, const QRectF& label, double gap = markGap);

// The place of each label, taken in the order given: at its own place where that lies inside `bounds`,
// covers neither an obstacle nor a label (or leader) placed before it and stands by its mark; else moved
// into `bounds` or just clear of what is in the way, or put at a side of its mark, to the nearest such
// place within `reach`; else, for a label that may lead, at the nearest free place off its mark to which
// a leader line runs clear of everything; where there is none the label is left out.
std::vector<std::optional<PlacedLabel>> place(const std::vector<ChartLabel>& labels,
                                              const std::vector<LabelObstacle>& obstacles, QRectF bounds, double reach);

} // namespace LabelPlacement

} // namespace vantrel
