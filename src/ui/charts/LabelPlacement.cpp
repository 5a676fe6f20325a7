#include "ui/charts/LabelPlacement.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

// A label moves at most this many times, each just clear of one thing in its way or into the bounds.
constexpr int maximumMoves = 2;
// Room for rounding: a label that only touches a dot does not cover it.
constexpr double touch = 1e-6;

std::optional<QRectF> clampedInto(const QRectF& box, const QRectF& bounds)
{
    if (box.width() > bounds.width() || box.height() > bounds.height())
        return std::nullopt;
    const double left = std::clamp(box.left(), bounds.left(), bounds.right() - box.width());
    const double top = std::clamp(box.top(), bounds.top(), bounds.bottom() - box.height());
    return QRectF(QPointF(left, top), box.size());
}

// The moves that take `box` just clear of `other`: above, below or to either side of it.
std::vector<QPointF> movesClearOf(const QRectF& box, const QRectF& other)
{
    return {QPointF(0, other.top() - box.bottom()), QPointF(0, other.bottom() - box.top()),
            QPointF(other.left() - box.right(), 0), QPointF(other.right() - box.left(), 0)};
}

class Placer {
public:
    Placer(const std::vector<LabelObstacle>& obstacles, QRectF bounds, double reach)
        : obstacles_(obstacles), bounds_(bounds), reach_(reach)
    {}

    std::optional<QRectF> place(const QRectF& home, const std::function<bool(const QRectF&)>& fits)
    {
        std::optional<QRectF> best;
        double bestDistance = 0.0;
        std::vector<QRectF> candidates{home};
        for (int move = 0; move <= maximumMoves && !candidates.empty(); ++move) {
            std::vector<QRectF> next;
            for (const QRectF& box : candidates) {
                const QPointF shift = box.topLeft() - home.topLeft();
                const double distance = std::hypot(shift.x(), shift.y());
                if (distance > reach_ + touch || (best && distance >= bestDistance))
                    continue;
                const std::vector<QRectF> inTheWay = blockers(box);
                if (inTheWay.empty() && bounds_.contains(box)) {
                    if (!fits(box))
                        continue;
                    best = box;
                    bestDistance = distance;
                    continue;
                }
                if (move == maximumMoves)
                    continue;
                if (const auto inside = clampedInto(box, bounds_); inside && *inside != box)
                    next.push_back(*inside);
                for (const QRectF& other : inTheWay)
                    for (const QPointF step : movesClearOf(box, other))
                        next.push_back(box.translated(step));
            }
            candidates = std::move(next);
        }
        if (best)
            taken_.push_back(*best);
        return best;
    }

private:
    std::vector<QRectF> blockers(const QRectF& box) const
    {
        std::vector<QRectF> found;
        for (const QRectF& other : taken_)
            if (other.intersects(box))
                found.push_back(other);
        for (const LabelObstacle& obstacle : obstacles_)
            if (obstacle.intersects(box))
                found.push_back(obstacle.box);
        return found;
    }

    const std::vector<LabelObstacle>& obstacles_;
    QRectF bounds_;
    double reach_;
    std::vector<QRectF> taken_;
};

} // namespace

LabelObstacle LabelObstacle::circle(QPointF centre, double diameter)
{
    const double radius = std::max(diameter, 0.0) / 2.0;
    return {QRectF(centre - QPointF(radius, radius), QSizeF(2.0 * radius, 2.0 * radius)), true};
}

bool LabelObstacle::intersects(const QRectF& label) const
{
    if (!round)
        return box.intersects(label);
    const QPointF centre = box.center();
    const double radius = box.width() / 2.0;
    const double dx = centre.x() - std::clamp(centre.x(), label.left(), label.right());
    const double dy = centre.y() - std::clamp(centre.y(), label.top(), label.bottom());
    return radius > 0.0 && dx * dx + dy * dy < radius * radius - touch;
}

namespace LabelPlacement {

ChartLabel above(QPointF top, QSizeF textSize)
{
    return {top, textSize + labelRoom};
}

QPointF textBottom(const QRectF& box)
{
    return QPointF(box.center().x(), box.bottom() - labelRoom.height() / 2.0);
}

std::vector<std::optional<QRectF>> place(const std::vector<ChartLabel>& labels,
                                         const std::vector<LabelObstacle>& obstacles, QRectF bounds, double reach,
                                         const LabelFit& fits)
{
    Placer placer(obstacles, bounds, reach);
    std::vector<std::optional<QRectF>> placed;
    placed.reserve(labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const ChartLabel& label = labels[i];
        const QRectF home(label.anchor.x() - label.size.width() / 2.0, label.anchor.y() - label.size.height(),
                          label.size.width(), label.size.height());
        placed.push_back(placer.place(home, [&](const QRectF& box) { return !fits || fits(i, box); }));
    }
    return placed;
}

} // namespace LabelPlacement

} // namespace vantrel
