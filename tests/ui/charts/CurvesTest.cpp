/*
 * Checks two ways of drawing a smooth curve through data points. The finished path is taken apart
 * again into the points it passes through, which must equal the input, and the monotone kind must
 * also stay within the values it joins.
 */
#include "ui/charts/Curves.h"

#include "ChartTestPrinters.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// The on-curve points of a path: its start and the end of every segment (a path drops zero-length
// segments, so repeated points appear once).
std::vector<QPointF> knots(const QPainterPath& path)
{
    std::vector<QPointF> points;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        if (element.type == QPainterPath::MoveToElement || element.type == QPainterPath::LineToElement) {
            points.emplace_back(element.x, element.y);
        } else if (element.type == QPainterPath::CurveToElement) {
            // A cubic takes up three elements: its first control point, its second, then its end.
            // Only the end lies on the curve, so the loop reads two ahead and skips both.
            const QPainterPath::Element end = path.elementAt(i + 2);
            points.emplace_back(end.x, end.y);
            i += 2;
        }
    }
    return points;
}

TEST(Curves, BothKindsPassThroughEveryPoint)
{
    // No points must give an empty path, and a single point a path that only moves there.
    const std::vector<std::vector<QPointF>> cases{
        {},
        {{0, 5}},
        {{0, 5}, {10, 0}},
        {{0, 5}, {10, 0}, {20, 8}, {30, 8}, {40, 2}},
    };
    for (const auto& points : cases) {
        EXPECT_EQ(knots(Curves::catmullRom(points)), points) << points.size() << " points";
        EXPECT_EQ(knots(Curves::monotone(points)), points) << points.size() << " points";
    }
}

TEST(Curves, RepeatedPointsCollapseIntoOne)
{
    // Two neighbours at the same x leave an interval of no width, which must not upset the slopes
    // around it.
    const std::vector<QPointF> points{{0, 5}, {10, 5}, {10, 5}, {20, 1}};
    const std::vector<QPointF> expected{{0, 5}, {10, 5}, {20, 1}};
    EXPECT_EQ(knots(Curves::catmullRom(points)), expected);
    EXPECT_EQ(knots(Curves::monotone(points)), expected);
}

TEST(Curves, MonotoneCurveNeverOvershootsItsNeighbours)
{
    // The plateau at 100 and the sharp turns are where a smooth curve tends to bulge. The bounds
    // are those of the curve itself, not of its control points, so a bulge would show.
    const std::vector<QPointF> points{{0, 0}, {10, 100}, {20, 100}, {30, 0}, {40, 50}};
    const QRectF bounds = Curves::monotone(points).boundingRect();
    EXPECT_GE(bounds.top(), 0.0);
    EXPECT_LE(bounds.bottom(), 100.0);
}

} // namespace
} // namespace vantrel
