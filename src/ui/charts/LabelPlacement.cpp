/*
 * Places chart labels one after another so that they avoid obstacles, earlier labels and earlier
 * leader lines. A label tries its home position first, then eight positions round its dot if it
 * has one, each with small moves out of the way, and last, where allowed, a spot further off
 * joined by a leader. Each success is remembered and blocks the labels after it, so input order is
 * priority. A label that finds no room gets an empty result.
 */
#include "ui/charts/LabelPlacement.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace vantrel {

namespace {

// A label moves at most this many times, each just clear of one thing in its way or into the bounds.
constexpr int maximumMoves = 2;
// Room for rounding: a label that only touches a dot does not cover it.
constexpr double touch = 1e-6;
// Room between a label put at a side of its dot and the dot's edge.
constexpr double sideGap = 1.0;
// A leader's label is tried this much further out each time, in this many directions round its dot.
constexpr double leaderStep = 4.0;
constexpr int leaderDirections = 48;

double squaredLength(QPointF offset)
{
    return offset.x() * offset.x() + offset.y() * offset.y();
}

std::optional<QRectF> clampedInto(const QRectF& box, const QRectF& bounds)
{
    // A box larger than the bounds would give std::clamp an upper limit below its lower one, which
    // is undefined.
    if (box.width() > bounds.width() || box.height() > bounds.height())
        return std::nullopt;
    const double left = std::clamp(box.left(), bounds.left(), bounds.right() - box.width());
    const double top = std::clamp(box.top(), bounds.top(), bounds.bottom() - box.height());
    return QRectF(QPointF(left, top), box.size());
}

// The moves that take `box` just clear of `other`: above, below or to either side of it.
std::vector<QPointF> movesClearOf(const QRectF& box, const QRectF& other)
{
    // Each move is along one axis and signed: a box with its bottom at 20 over an obstacle with
    // its top at 15 moves by -5, upwards.
    return {QPointF(0, other.top() - box.bottom()), QPointF(0, other.bottom() - box.top()),
            QPointF(other.left() - box.right(), 0), QPointF(other.right() - box.left(), 0)};
}

// A box of `size` at each side of a dot of `radius` around `centre`, just clear of it: to the right, to
// the left, below, above, then at its four corners.
std::vector<QRectF> sidesOf(QPointF centre, double radius, QSizeF size)
{
    const double r = radius + sideGap;
    const double w = size.width();
    const double h = size.height();
    // On the diagonal the box's nearest corner is then exactly r from the centre: for radius 4, r
    // is 5 and k about 3.54.
    const double k = r / std::numbers::sqrt2;
    const QPointF topLefts[] = {
        {centre.x() + r, centre.y() - h / 2.0}, {centre.x() - r - w, centre.y() - h / 2.0},
        {centre.x() - w / 2.0, centre.y() + r}, {centre.x() - w / 2.0, centre.y() - r - h},
        {centre.x() + k, centre.y() + k},       {centre.x() - k - w, centre.y() + k},
        {centre.x() + k, centre.y() - k - h},   {centre.x() - k - w, centre.y() - k - h},
    };
    std::vector<QRectF> sides;
    for (const QPointF topLeft : topLefts)
        sides.emplace_back(topLeft, size);
    return sides;
}

double distanceToSegment(QPointF point, const QLineF& line)
{
    const QPointF along = line.p2() - line.p1();
    const double length = squaredLength(along);
    // The projection is divided by the squared length to give a share of the segment, held to 0 to
    // 1 so that the nearest point stays on it. A segment of no length counts as its first point.
    const double t = length > 0.0 ? std::clamp(QPointF::dotProduct(point - line.p1(), along) / length, 0.0, 1.0) : 0.0;
    return std::sqrt(squaredLength(point - (line.p1() + along * t)));
}

// Whether a segment runs through a rectangle, its edges included.
bool crosses(const QLineF& line, const QRectF& box)
{
    // Clips the segment against the four sides, keeping the share of it still inside. From (0, 5)
    // to (10, 5) against a box spanning 4 to 8 across and 0 to 10 down, enter becomes 0.4 and
    // leave 0.8, so it crosses.
    double enter = 0.0;
    double leave = 1.0;
    const double steps[] = {-line.dx(), line.dx(), -line.dy(), line.dy()};
    const double room[] = {line.x1() - box.left(), box.right() - line.x1(), line.y1() - box.top(),
                           box.bottom() - line.y1()};
    for (int side = 0; side < 4; ++side) {
        // Parallel to this side: there is no crossing point to compute, and a start outside the
        // side rules out the whole segment.
        if (steps[side] == 0.0) {
            if (room[side] < 0.0)
                return false;
            continue;
        }
        const double t = room[side] / steps[side];
        if (steps[side] < 0.0)
            enter = std::max(enter, t);
        else
            leave = std::min(leave, t);
        if (enter > leave)
            return false;
    }
    return true;
}

// Holds the labels and leaders placed so far, which every later search treats as obstacles. The
// obstacle list is kept by reference and must outlive the placer; a mark is an index into it and
// must be valid.
class Placer {
public:
    Placer(const std::vector<LabelObstacle>& obstacles, QRectF bounds, double reach)
        : obstacles_(obstacles), bounds_(bounds), reach_(reach)
    {}

    std::optional<PlacedLabel> place(const QRectF& home, std::optional<std::size_t> mark, bool mayLead)
    {
        std::vector<QRectF> seeds{home};
        if (mark) {
            const QRectF& dot = obstacles_[*mark].box;
            const std::vector<QRectF> sides = sidesOf(dot.center(), dot.width() / 2.0, home.size());
            seeds.insert(seeds.end(), sides.begin(), sides.end());
        }
        // The first seed with a free place wins, even if a later one would need a shorter move.
        for (const QRectF& seed : seeds) {
            if (const auto box = nearestFree(seed, mark)) {
                taken_.push_back(*box);
                return PlacedLabel{*box, std::nullopt};
            }
        }
        if (!mark || !mayLead)
            return std::nullopt;
        auto led = ledFrom(*mark, home.size());
        if (led) {
            taken_.push_back(led->box);
            // The leader is set whenever ledFrom succeeds. Both it and the box are recorded, so
            // later labels avoid the line too.
            leaders_.push_back(*led->leader);
        }
        return led;
    }

private:
    bool fits(const QRectF& box, std::optional<std::size_t> mark) const
    {
        return !mark || LabelPlacement::standsBy(obstacles_, *mark, box);
    }

    // The free place nearest `seed` within reach, reached by moves just clear of what is in the way.
    std::optional<QRectF> nearestFree(const QRectF& seed, std::optional<std::size_t> mark) const
    {
        // Searches in rounds: the seed itself, then boxes one move away, then two. A later round
        // replaces the best only with a place strictly nearer the seed.
        std::optional<QRectF> best;
        double bestDistance = 0.0;
        std::vector<QRectF> candidates{seed};
        for (int move = 0; move <= maximumMoves && !candidates.empty(); ++move) {
            std::vector<QRectF> next;
            for (const QRectF& box : candidates) {
                const QPointF shift = box.topLeft() - seed.topLeft();
                const double distance = std::hypot(shift.x(), shift.y());
                // Distance is the straight line from the seed, not the sum of the moves. Boxes
                // that are too far, or no nearer than the best, are dropped as stepping stones
                // too, which limits how fast the list grows.
                if (distance > reach_ + touch || (best && distance >= bestDistance))
                    continue;
                const std::vector<QRectF> inTheWay = blockers(box);
                if (inTheWay.empty() && bounds_.contains(box)) {
                    // Free, but not clearly beside its own dot. Nothing blocks it, so there is no
                    // move to derive from it.
                    if (!fits(box, mark))
                        continue;
                    best = box;
                    bestDistance = distance;
                    continue;
                }
                if (move == maximumMoves)
                    continue;
                // The comparison keeps a box already within the bounds from being queued again
                // unchanged.
                if (const auto inside = clampedInto(box, bounds_); inside && *inside != box)
                    next.push_back(*inside);
                for (const QRectF& other : inTheWay)
                    for (const QPointF step : movesClearOf(box, other))
                        next.push_back(box.translated(step));
            }
            candidates = std::move(next);
        }
        return best;
    }

    // The label off its dot with the shortest leader that runs clear of everything, the directions
    // tried from straight below round either way.
    std::optional<PlacedLabel> ledFrom(std::size_t mark, QSizeF size) const
    {
        const QPointF centre = obstacles_[mark].box.center();
        const double radius = obstacles_[mark].box.width() / 2.0;
        // Lengths grow from 8 in steps of 4 and every direction is tried at each, so the first hit
        // has the shortest leader tried.
        for (double length = 2.0 * leaderStep; length <= LabelPlacement::longestLeader + touch; length += leaderStep) {
            for (int j = 0; j < leaderDirections; ++j) {
                // The turns run 0, -7.5, 7.5, -15, 15 degrees and so on; the last, j = 47, is
                // -180, so each direction comes up once.
                const double turn =
                    (j % 2 == 0 ? 1.0 : -1.0) * ((j + 1) / 2) * 2.0 * std::numbers::pi / leaderDirections;
                const QPointF way(std::cos(std::numbers::pi / 2.0 + turn), std::sin(std::numbers::pi / 2.0 + turn));
                const QLineF leader(centre + way * radius, centre + way * (radius + length));
                // From the leader's end to the centre of the box whose edge it touches.
                const double across = std::min(std::abs(way.x()) > touch ? size.width() / 2.0 / std::abs(way.x())
                                                                         : std::numeric_limits<double>::max(),
                                               std::abs(way.y()) > touch ? size.height() / 2.0 / std::abs(way.y())
                                                                         : std::numeric_limits<double>::max());
                // For a 40 x 16 label straight below, across is 8 and the leader meets the middle
                // of the top edge. At 45 degrees it is the smaller of 28.3 and 11.3, so the leader
                // still ends on the top edge.
                const QPointF boxCentre = leader.p2() + way * across;
                const QRectF box(boxCentre - QPointF(size.width() / 2.0, size.height() / 2.0), size);
                if (bounds_.contains(box) && blockers(box).empty() && leaderIsClear(leader, mark))
                    return PlacedLabel{box, leader};
            }
        }
        return std::nullopt;
    }

    bool leaderIsClear(const QLineF& leader, std::size_t mark) const
    {
        for (std::size_t i = 0; i < obstacles_.size(); ++i) {
            const LabelObstacle& obstacle = obstacles_[i];
            // The leader starts on its own dot's edge, so that dot is no hindrance.
            if (i == mark)
                continue;
            // A leader may touch a round obstacle, but touching a rectangular one counts as
            // crossing it.
            if (obstacle.round ? distanceToSegment(obstacle.box.center(), leader) < obstacle.box.width() / 2.0
                               : crosses(leader, obstacle.box))
                return false;
        }
        for (const QRectF& other : taken_)
            if (crosses(leader, other))
                return false;
        for (const QLineF& other : leaders_)
            if (leader.intersects(other) == QLineF::BoundedIntersection)
                return false;
        return true;
    }

    // Collects a rectangle for each thing in the way, from which nearestFree derives its moves.
    std::vector<QRectF> blockers(const QRectF& box) const
    {
        std::vector<QRectF> found;
        for (const QRectF& other : taken_)
            if (other.intersects(box))
                found.push_back(other);
        // The test uses the line itself, but a slanting leader is reported as its bounding
        // rectangle, so the moves clear all of that.
        for (const QLineF& leader : leaders_)
            if (crosses(leader, box))
                found.push_back(QRectF(leader.p1(), leader.p2()).normalized());
        // Round obstacles are likewise tested as circles and reported as their bounding squares.
        for (const LabelObstacle& obstacle : obstacles_)
            if (obstacle.intersects(box))
                found.push_back(obstacle.box);
        return found;
    }

    const std::vector<LabelObstacle>& obstacles_;
    QRectF bounds_;
    double reach_;
    std::vector<QRectF> taken_;
    std::vector<QLineF> leaders_;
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
    // Measures from the centre to the nearest point of the label. With radius 5 and a label corner
    // 4 across and 4 down, 32 is not below 25, so the label is clear although it overlaps the
    // circle's square.
    const double dx = centre.x() - std::clamp(centre.x(), label.left(), label.right());
    const double dy = centre.y() - std::clamp(centre.y(), label.top(), label.bottom());
    return radius > 0.0 && dx * dx + dy * dy < radius * radius - touch;
}

namespace LabelPlacement {

ChartLabel above(QPointF top, QSizeF textSize, std::optional<std::size_t> mark)
{
    return {top, textSize + labelRoom, mark};
}

ChartLabel centredOn(QPointF centre, QSizeF textSize, std::optional<std::size_t> mark)
{
    const QSizeF size = textSize + labelRoom;
    // An anchor is the middle of the box's bottom edge, hence the half height: centre 50 and
    // height 16 give anchor 58, and place() puts the top back at 42.
    return {centre + QPointF(0.0, size.height() / 2.0), size, mark};
}

QPointF textBottom(const QRectF& box)
{
    // Half the added height lies below the text, so the text ends that far above the box's bottom.
    return QPointF(box.center().x(), box.bottom() - labelRoom.height() / 2.0);
}

double clearance(const QRectF& label, QPointF centre, double diameter)
{
    const double dx = centre.x() - std::clamp(centre.x(), label.left(), label.right());
    const double dy = centre.y() - std::clamp(centre.y(), label.top(), label.bottom());
    // Negative once the label reaches into the dot, down to minus the radius when it covers the
    // centre.
    return std::hypot(dx, dy) - diameter / 2.0;
}

bool standsBy(const std::vector<LabelObstacle>& dots, std::size_t own, const QRectF& label, double gap)
{
    const auto clearanceOf = [&](const LabelObstacle& dot) {
        return clearance(label, dot.box.center(), dot.box.width());
    };
    const double ownClearance = clearanceOf(dots[own]);
    // Too far from its own dot to be read as belonging to it.
    if (ownClearance > gap + touch)
        return false;
    const double ownDistance = squaredLength(label.center() - dots[own].box.center());
    for (std::size_t i = 0; i < dots.size(); ++i) {
        if (i == own || !dots[i].round)
            continue;
        const double otherClearance = clearanceOf(dots[i]);
        // Another dot as near as the own one makes the label ambiguous, so a tie fails. If the
        // other's centre is also no further from the label's centre, it must be more than markGap
        // further in clearance.
        if (otherClearance <= ownClearance ||
            (squaredLength(label.center() - dots[i].box.center()) <= ownDistance &&
             otherClearance <= ownClearance + markGap))
            return false;
    }
    return true;
}

std::vector<std::optional<PlacedLabel>> place(const std::vector<ChartLabel>& labels,
                                              const std::vector<LabelObstacle>& obstacles, QRectF bounds, double reach)
{
    Placer placer(obstacles, bounds, reach);
    std::vector<std::optional<PlacedLabel>> placed;
    placed.reserve(labels.size());
    // Results keep the order of the labels, one entry each, so callers can match them by index.
    for (const ChartLabel& label : labels) {
        const QRectF home(label.anchor.x() - label.size.width() / 2.0, label.anchor.y() - label.size.height(),
                          label.size.width(), label.size.height());
        placed.push_back(placer.place(home, label.mark, label.mayLead));
    }
    return placed;
}

} // namespace LabelPlacement

} // namespace vantrel
