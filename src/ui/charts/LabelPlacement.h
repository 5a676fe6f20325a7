#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace vantrel {

// A text label that wants a place: centred on `anchor.x()`, its bottom on `anchor.y()`.
struct ChartLabel {
    QPointF anchor;
    QSizeF size;
};

// What no label may cover: a dot (the circle inscribed in `box`) or a text (the whole box).
struct LabelObstacle {
    QRectF box;
    bool round = false;

    static LabelObstacle circle(QPointF centre, double diameter);
    bool intersects(const QRectF& label) const;
};

// Where the charts write the names of their marks: each name above its mark, clear of every mark and
// of the names placed before it, inside the chart.
namespace LabelPlacement {

// Labels keep this much room around their text, so that two side by side do not read as one name.
constexpr QSizeF labelRoom(6.0, 1.0);

// The label of a text of `textSize` centred above `top`, the top of the mark it names.
ChartLabel above(QPointF top, QSizeF textSize);
// Where a placed label's text is drawn: the bottom centre of its text inside its box.
QPointF textBottom(const QRectF& box);

// Whether label `index` may stand in `box`, beside what it names.
using LabelFit = std::function<bool(std::size_t index, const QRectF& box)>;

// The box each label is drawn in, taken in the order given: at its own place where that lies inside
// `bounds`, covers neither an obstacle nor a label placed before it and `fits`; else moved into `bounds` or
// just clear of what is in the way, to the nearest such place within `reach`; where there is none the
// label is left out.
std::vector<std::optional<QRectF>> place(const std::vector<ChartLabel>& labels,
                                         const std::vector<LabelObstacle>& obstacles, QRectF bounds, double reach,
                                         const LabelFit& fits = {});

} // namespace LabelPlacement

} // namespace vantrel
