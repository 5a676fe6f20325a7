/*
 * Checks where LabelPlacement puts labels among obstacles, partly against boxes worked out by hand
 * and partly against rules that must hold in a crowd. The local placed() makes labels that name no
 * dot, while above() and centredOn() can take the index of the named dot in the obstacle list,
 * which ties a name to its dot. Results come back in the order of the labels, and an entry without
 * a value is a label left out. The later tests add leaders, lines that join a dot to a name with
 * no room beside it.
 */
#include "ui/charts/LabelPlacement.h"

#include "ui/charts/ChartText.h"
#include "ui/charts/RadarGeometry.h"

#include "ChartTestPrinters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vantrel {
namespace {

const QRectF chartBounds(0, 0, 300, 200);

// Labels 40 x 12 whose bottom centres are given, in a 300 x 200 chart, moving at most 24 points.
std::vector<std::optional<QRectF>> placed(const std::vector<QPointF>& anchors,
                                          const std::vector<LabelObstacle>& obstacles = {}, double reach = 24)
{
    std::vector<ChartLabel> labels;
    for (const QPointF anchor : anchors)
        labels.push_back({anchor, QSizeF(40, 12), std::nullopt});
    std::vector<std::optional<QRectF>> boxes;
    // A label left out stays in the list as an empty entry, so that boxes[i] still answers for
    // anchors[i].
    for (const auto& label : LabelPlacement::place(labels, obstacles, chartBounds, reach))
        boxes.push_back(label ? std::optional<QRectF>(label->box) : std::nullopt);
    return boxes;
}

// The anchor (50, 50) asks for x 30 to 70 and y 38 to 50. A second label at (60, 55) asks for y 43
// to 55 and overlaps it: clear below is y 50, a move of 7, and clear above is y 26, a move of 17,
// so the shorter move is expected. Boxes may share an edge, since QRectF::intersects does not
// count that as overlap.
TEST(LabelPlacement, ALabelInTheWayMovesJustClearOfIt)
{
    struct Row {
        const char* what;
        std::vector<QPointF> anchors;
        std::vector<LabelObstacle> obstacles;
        std::vector<std::optional<QRectF>> boxes;
    };
    // A free place must also lie inside the chart: at the top edge, above the first label would
    // mean y -12, so the second goes down to 12. In the heap the third label needs 14 up to pass
    // the first but 22 down to pass the second. The circle at (73, 53) has the label's corner (70,
    // 50) in its bounding square, yet 4.2 from its centre and so outside its radius of 4.
    const std::vector<Row> rows{
        {"apart", {{50, 50}, {150, 50}}, {}, {QRectF(30, 38, 40, 12), QRectF(130, 38, 40, 12)}},
        {"low over the first: just below it",
         {{50, 50}, {60, 55}},
         {},
         {QRectF(30, 38, 40, 12), QRectF(40, 50, 40, 12)}},
        {"high over the first: just above it",
         {{50, 50}, {60, 45}},
         {},
         {QRectF(30, 38, 40, 12), QRectF(40, 26, 40, 12)}},
        {"at the top edge: just below it", {{50, 12}, {60, 14}}, {}, {QRectF(30, 0, 40, 12), QRectF(40, 12, 40, 12)}},
        {"nearly beside it: to its side", {{50, 50}, {85, 50}}, {}, {QRectF(30, 38, 40, 12), QRectF(70, 38, 40, 12)}},
        {"a heap of three: the third above both",
         {{50, 50}, {60, 55}, {55, 52}},
         {},
         {QRectF(30, 38, 40, 12), QRectF(40, 50, 40, 12), QRectF(35, 26, 40, 12)}},
        {"standing on its own dot: stays", {{50, 40}}, {LabelObstacle::circle({50, 45}, 10)}, {QRectF(30, 28, 40, 12)}},
        {"over another dot: just above it",
         {{50, 50}},
         {LabelObstacle::circle({50, 45}, 10)},
         {QRectF(30, 28, 40, 12)}},
        {"a dot beside its corner, clear of the circle: stays",
         {{50, 50}},
         {LabelObstacle::circle({73, 53}, 8)},
         {QRectF(30, 38, 40, 12)}},
        {"over a text: just above it", {{50, 50}}, {{QRectF(40, 45, 20, 10), false}}, {QRectF(30, 33, 40, 12)}},
        {"cut at the left side: moved inside", {{10, 50}}, {}, {QRectF(0, 38, 40, 12)}},
        {"cut at the right side: moved inside", {{295, 50}}, {}, {QRectF(260, 38, 40, 12)}},
        {"cut at the top: moved inside", {{50, 5}}, {}, {QRectF(30, 0, 40, 12)}},
        {"cut at the side and a label in the way there: clear of both",
         {{20, 50}, {10, 52}},
         {},
         {QRectF(0, 38, 40, 12), QRectF(0, 50, 40, 12)}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(placed(row.anchors, row.obstacles), row.boxes) << row.what;
}

TEST(LabelPlacement, LabelsLeftOutWhereNoFreePlaceIsNearNeverCoverAnythingNorLeaveTheChart)
{
    // The second label needs a move of 7 to stand below the first, more than the reach of 5 given
    // here.
    EXPECT_EQ(placed({{50, 50}, {60, 55}}, {}, 5)[1], std::nullopt) << "no place within reach";
    // This box would span x -60 to -20, so bringing it inside takes a move of 60 against a reach
    // of 24.
    EXPECT_EQ(placed({{-40, 50}})[0], std::nullopt) << "a mark far outside the chart";
    // The circle spans y 4 to 84, so a label across its middle would have to move 46 up or down to
    // clear it.
    EXPECT_EQ(placed({{50, 50}}, {LabelObstacle::circle({50, 44}, 80)})[0], std::nullopt)
        << "under a dot larger than the reach";
    // A crowd of labels over a crowd of dots in one corner: whatever is drawn lies inside the chart, clear
    // of every dot and of everything else drawn.
    std::vector<QPointF> crowd;
    std::vector<LabelObstacle> dots;
    // The anchors are 3 apart and the dots 4 apart, far closer than the label width of 40, so the
    // labels have to compete for room.
    for (int i = 0; i < 14; ++i) {
        crowd.push_back(QPointF(10 + 3 * i, 10 + 2 * (i % 5)));
        dots.push_back(LabelObstacle::circle(QPointF(12 + 4 * i, 18 + 3 * (i % 4)), 8));
    }
    const auto boxes = placed(crowd, dots);
    for (size_t i = 0; i < boxes.size(); ++i) {
        if (!boxes[i])
            continue;
        EXPECT_TRUE(chartBounds.contains(*boxes[i])) << i;
        for (const LabelObstacle& dot : dots)
            EXPECT_FALSE(dot.intersects(*boxes[i])) << i;
        // Starting after i tests each pair once and keeps a box from being compared with itself.
        for (size_t k = i + 1; k < boxes.size(); ++k)
            if (boxes[k])
                EXPECT_FALSE(boxes[i]->intersects(*boxes[k])) << i << " and " << k;
    }
    // Its wanted box starts at (-10, -2), so it moves 10 right and 2 down. The highest dots reach
    // up to y 14, which leaves its bottom at 12 free.
    EXPECT_EQ(boxes[0], QRectF(0, 0, 40, 12)) << "the first moved into the corner, clear of the dots below";
    // The loop above would also pass with no label drawn, so at least two must have found a place.
    EXPECT_GE(std::count_if(boxes.begin(), boxes.end(), [](const auto& box) { return box.has_value(); }), 2);
}

TEST(LabelPlacement, ADotCoversWhatReachesInsideItsCircle)
{
    // The second argument is the diameter, so this circle spans 40 to 60 both ways.
    const LabelObstacle dot = LabelObstacle::circle({50, 50}, 20);
    struct Row {
        QRectF label;
        bool covered;
    };
    // What counts is the label's point nearest the centre. The corner (58, 42) is 8 and 8 away,
    // about 11.3, beyond the radius of 10. A label around the dot contains the centre itself, so
    // its distance is 0.
    const Row rows[] = {
        {QRectF(40, 28, 20, 12), false}, // its bottom on the top of the circle
        {QRectF(40, 29, 20, 12), true},
        {QRectF(58, 30, 20, 12), false}, // a corner inside the bounding square, outside the circle
        {QRectF(45, 45, 2, 2), true}, // wholly inside
        {QRectF(20, 20, 60, 60), true}, // around it
    };
    for (const Row& row : rows)
        EXPECT_EQ(dot.intersects(row.label), row.covered) << ::testing::PrintToString(row.label);
    EXPECT_FALSE(LabelObstacle::circle({50, 50}, 0).intersects(QRectF(40, 40, 20, 20))) << "a dot without size";
    // A circle in the same square would miss this label, whose corner (9, 9) is 5.7 from the
    // centre (5, 5) with a radius of 5. The false makes the whole rectangle count.
    EXPECT_TRUE((LabelObstacle{QRectF(0, 0, 10, 10), false}).intersects(QRectF(9, 9, 5, 5))) << "a text box is whole";
}

TEST(LabelPlacement, ALabelStandsOnWhatItNamesWithRoomAroundItsText)
{
    const ChartLabel label = LabelPlacement::above({100, 60}, QSizeF(30, 11));
    EXPECT_EQ(label.anchor, QPointF(100, 60));
    EXPECT_EQ(label.size, QSizeF(30, 11) + LabelPlacement::labelRoom);
    // A reach of 0 allows no move, so a value here means that the wanted place itself was free.
    const auto placed = LabelPlacement::place({label}, {}, chartBounds, 0)[0];
    ASSERT_TRUE(placed);
    // The box stands on the anchor with its bottom edge. The text ends half the added height
    // further up, because the room is shared between the space above and below it.
    EXPECT_EQ(LabelPlacement::textBottom(placed->box), QPointF(100, 60 - LabelPlacement::labelRoom.height() / 2.0));
}

// The hot list's first fifteen of the fake market's day, each on both lists, and its coolest stock, on
// the radar the heat radar screen shows in a window 960 wide: dots with rings, crowded round the centre.
struct CrowdedSpiral {
    // dots[i] is the dot that names[i] belongs to. The coolest stock is in neither list.
    std::vector<LabelObstacle> dots;
    std::vector<ChartLabel> names;
    QRectF bounds;
};

CrowdedSpiral crowdedSpiral()
{
    const std::vector<std::pair<QString, double>> hottest{
        {"信腾精密", 398687.7}, {"海峰股份", 288885.3}, {"东联精密", 245958.5},    {"信城生物", 205676.9},
        {"博力环保", 163380.7}, {"兴辰实业", 174289.9}, {"*ST嘉誉信息", 138646.0}, {"鼎阳新材", 153600.9},
        {"新盈药业", 126871.7}, {"天宁控股", 123403.3}, {"远美实业", 131493.2},    {"瑞源电气", 116320.3},
        {"科腾医疗", 121384.6}, {"永隆机械", 99694.7},  {"嘉城生物", 112121.9}};
    std::vector<RadarPoint> points;
    // The rank comes from the position in the list and not from the heat: the fifth entry is
    // cooler than the sixth.
    for (std::size_t i = 0; i < hottest.size(); ++i)
        points.push_back({QString::number(i), hottest[i].first, static_cast<int>(i) + 1, hottest[i].second, "up", true,
                          std::nullopt});
    // The coolest stock is there to widen the range of heat from which the dot sizes follow. Its
    // rank of 100 sorts it behind the fifteen, so the loop below stops before it.
    points.push_back({"coolest", "通峰控股", 100, 36830.5, "down", false, std::nullopt});
    const QSizeF box(615, 440);
    const auto placed = RadarGeometry::placed(points);
    const auto dots = RadarGeometry::dots(placed, {}, box);
    CrowdedSpiral spiral{{}, {}, QRectF(QPointF(0, 0), box)};
    // The placed points are ordered by rank, so index i means the same stock in hottest, placed
    // and dots.
    for (std::size_t i = 0; i < hottest.size(); ++i) {
        const QPointF under = dots[i].centre + QPointF(0, dots[i].diameter / 2 + RadarGeometry::nameDrop);
        spiral.names.push_back(LabelPlacement::centredOn(
            under, ChartText::size(ChartText::system(ChartText::markNamePixels), placed[i].point.name), i));
        // Names of later ranks get no leader and are left out when there is no room by their dot.
        spiral.names.back().mayLead = i < RadarGeometry::namedRanks;
        // The obstacle has the diameter of the whole mark, while the name above is hung from the
        // edge of the bare dot.
        spiral.dots.push_back(LabelObstacle::circle(dots[i].centre, RadarGeometry::markDiameter(placed[i], dots[i])));
    }
    return spiral;
}

// A dot of 10 at (150, 100) with eight more round it, 16 away.
std::vector<LabelObstacle> hemmedIn()
{
    // Neighbours in the ring are 12.2 apart, with gaps of 2.2 between their edges, and 6 lie
    // between the ring and the middle dot. That is too little for a label 12 high, but a line
    // halfway between two neighbours passes their centres at 6.1, outside their radius of 5.
    std::vector<LabelObstacle> dots{LabelObstacle::circle({150, 100}, 10)};
    for (int j = 0; j < 8; ++j)
        dots.push_back(LabelObstacle::circle(
            QPointF(150 + 16 * std::cos(j * std::numbers::pi / 4), 100 + 16 * std::sin(j * std::numbers::pi / 4)), 10));
    return dots;
}

// Projects the point onto the line and holds the result between its ends. For a line from (0, 0)
// to (10, 0) the point (13, 4) gives t = 1.3, held at 1, and so a distance of 5 from the end. The
// line needs a length above 0, because its square is the divisor.
double distanceFromLine(QPointF point, const QLineF& line)
{
    const QPointF along = line.p2() - line.p1();
    const double t =
        std::clamp(QPointF::dotProduct(point - line.p1(), along) / QPointF::dotProduct(along, along), 0.0, 1.0);
    const QPointF off = point - (line.p1() + along * t);
    return std::hypot(off.x(), off.y());
}

TEST(LabelPlacement, ANameStandsByItsOwnDotOrOnALeaderFromIt)
{
    struct Row {
        const char* what;
        std::vector<LabelObstacle> obstacles;
        std::vector<ChartLabel> labels;
        QRectF bounds = chartBounds;
        std::vector<std::optional<QRectF>> boxes{}; // empty: only the rules below
        std::size_t named = 0; // the first this many must find a place
        std::vector<std::size_t> led{}; // the labels that stand on a leader
    };
    const CrowdedSpiral spiral = crowdedSpiral();
    // A name whose place is taken goes to another side of its own dot. In the first row the lower
    // name asks for y 82 to 94, but the upper bubble reaches down to 86, so it goes below its own
    // bubble, to 106. With the places under and above both taken, it starts at x 106, 1 from the
    // dot's right edge at 105.
    const std::vector<Row> rows{
        {"two bubbles one above the other: the lower one's name below it, not over the upper one",
         {LabelObstacle::circle({100, 100}, 12), LabelObstacle::circle({100, 80}, 12)},
         {LabelPlacement::above({100, 94}, {34, 11}, 0), LabelPlacement::above({100, 74}, {34, 11}, 1)},
         chartBounds,
         {QRectF(80, 106, 40, 12), QRectF(80, 62, 40, 12)}},
        {"pushed up against a neighbour's name: below its own bubble instead",
         {LabelObstacle::circle({100, 100}, 12), LabelObstacle::circle({110, 96}, 12)},
         {LabelPlacement::above({110, 90}, {34, 11}, 1), LabelPlacement::above({100, 94}, {34, 11}, 0)},
         chartBounds,
         {QRectF(90, 78, 40, 12), QRectF(80, 106, 40, 12)}},
        {"its place under the dot taken: above the dot",
         {LabelObstacle::circle({100, 100}, 10), {QRectF(60, 104, 80, 30), false}},
         {LabelPlacement::centredOn({100, 113}, {34, 11}, 0)},
         chartBounds,
         {QRectF(80, 83, 40, 12)}},
        {"its places under and above the dot taken: at the dot's side",
         {LabelObstacle::circle({100, 100}, 10), {QRectF(90, 107, 20, 30), false}, {QRectF(90, 63, 20, 30), false}},
         {LabelPlacement::centredOn({100, 113}, {34, 11}, 0)},
         chartBounds,
         {QRectF(106, 94, 40, 12)}},
        {"hemmed in by dots: on a leader",
         hemmedIn(),
         {[] {
             ChartLabel name = LabelPlacement::centredOn({150, 113}, {34, 11}, 0);
             // The next row has the same dots and the same label without this flag and expects no
             // place, so the flag alone makes the difference.
             name.mayLead = true;
             return name;
         }()},
         chartBounds,
         {},
         1,
         {0}},
        {"hemmed in and no leader: left out",
         hemmedIn(),
         {LabelPlacement::centredOn({150, 113}, {34, 11}, 0)},
         chartBounds,
         {std::nullopt}},
        {"the crowded inner spiral of the fake market: the hottest ten all named",
         spiral.dots,
         spiral.names,
         spiral.bounds,
         {},
         RadarGeometry::namedRanks},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const auto placed = LabelPlacement::place(row.labels, row.obstacles, row.bounds, 24);
        // A list with a single nullopt is not empty: it expects exactly one label, and that one
        // left out.
        if (!row.boxes.empty()) {
            std::vector<std::optional<QRectF>> boxes;
            for (const auto& label : placed)
                boxes.push_back(label ? std::optional<QRectF>(label->box) : std::nullopt);
            EXPECT_EQ(boxes, row.boxes);
        }
        for (std::size_t i = 0; i < placed.size(); ++i) {
            // Labels need not follow the order of the dots: in the second row label 0 names dot 1.
            const std::size_t own = *row.labels[i].mark;
            const bool led = std::find(row.led.begin(), row.led.end(), i) != row.led.end();
            // This has to stand before the skip below, which would pass over a missing name in
            // silence.
            if (i < row.named)
                EXPECT_TRUE(placed[i].has_value()) << "label " << i << " left out";
            if (!placed[i])
                continue;
            const QRectF box = placed[i]->box;
            EXPECT_TRUE(row.bounds.contains(box)) << i;
            // The label's own dot is among these obstacles: a name may touch it but not cover it.
            for (const LabelObstacle& obstacle : row.obstacles)
                EXPECT_FALSE(obstacle.intersects(box)) << i;
            for (std::size_t k = i + 1; k < placed.size(); ++k)
                if (placed[k])
                    EXPECT_FALSE(box.intersects(placed[k]->box)) << i << " and " << k;
            // An empty list says nothing about leaders, so the names of the spiral may stand
            // either way.
            if (!row.led.empty())
                EXPECT_EQ(placed[i]->leader.has_value(), led) << i;
            const auto& leader = placed[i]->leader;
            // Without a leader only nearness tells which dot is meant, so the stricter rule of
            // standsBy() applies.
            if (!leader) {
                EXPECT_TRUE(LabelPlacement::standsBy(row.obstacles, own, box)) << "label " << i << " not by its dot";
                continue;
            }
            EXPECT_TRUE(row.labels[i].mayLead) << i;
            const LabelObstacle& dot = row.obstacles[own];
            // The leader starts on the edge of the dot, half its width from the middle. The 1e-6
            // takes up rounding.
            EXPECT_NEAR(QLineF(dot.box.center(), leader->p1()).length(), dot.box.width() / 2, 1e-6) << i;
            // A diameter of 0 makes this the distance from a bare point to the box, so 0 means
            // that the leader reaches the name.
            EXPECT_NEAR(LabelPlacement::clearance(box, leader->p2(), 0), 0, 1e-6) << i;
            EXPECT_LE(leader->length(), LabelPlacement::longestLeader + 1e-6) << i;
            for (std::size_t k = 0; k < row.obstacles.size(); ++k) {
                // The label's own dot is left out because the leader starts on its edge. Obstacles
                // that are not round are not tested here.
                if (k != own && row.obstacles[k].round) {
                    EXPECT_GE(distanceFromLine(row.obstacles[k].box.center(), *leader),
                              row.obstacles[k].box.width() / 2 - 1e-6)
                        << "the leader of " << i << " through dot " << k;
                }
            }
        }
    }
}

TEST(LabelPlacement, ALabelStandsByTheDotItNamesOnlyWhereNoOtherDotIsAsNear)
{
    const std::vector<LabelObstacle> dots{
        LabelObstacle::circle({100, 100}, 10), LabelObstacle::circle({140, 100}, 10), {QRectF(100, 80, 10, 10), false}};
    struct Row {
        const char* what;
        QRectF label;
        bool byFirst;
    };
    // The first dot ends at y 105, so a label at 108 is 3 away and still counts, while one at
    // 108.5 does not. The label from x 106 to 134 is 1 from both dots, and a tie is not enough.
    // The last label covers the text obstacle, which is not round and so is no rival.
    const Row rows[] = {
        {"just under it", QRectF(80, 106, 40, 12), true},
        {"3 under it", QRectF(80, 108, 40, 12), true},
        {"more than 3 under it", QRectF(80, 108.5, 40, 12), false},
        {"between the two, its middle nearer the other", QRectF(101, 106, 40, 12), false},
        {"to its left", QRectF(54, 94, 40, 12), true},
        {"as near the other's edge", QRectF(106, 94, 28, 12), false},
        {"a text nearer it counts for nothing", QRectF(90, 60, 20, 34), true},
    };
    for (const Row& row : rows)
        EXPECT_EQ(LabelPlacement::standsBy(dots, 0, row.label), row.byFirst) << row.what;

    // A long name to the right of its dot, its middle nearer the next dot of a column 24 below.
    const std::vector<LabelObstacle> column{LabelObstacle::circle({100, 100}, 14),
                                            LabelObstacle::circle({110, 124}, 14)};
    // The last argument allows a gap of 4, which is what lies between the dot's edge at 107 and
    // the name at 111. The name's middle is 51 from its own dot and 47.5 from the other, but the
    // other's edge is 10 from the name, and those 6 more decide it.
    EXPECT_TRUE(LabelPlacement::standsBy(column, 0, QRectF(111, 93, 80, 14), 4)) << "that dot clearly further";
    // Four lower, the name is still 4 from its own dot but only 6 from the other. With the middle
    // nearer the other dot, 2 more is too little.
    EXPECT_FALSE(LabelPlacement::standsBy(column, 0, QRectF(111, 97, 80, 14), 4)) << "that dot little further";
}

} // namespace
} // namespace vantrel
