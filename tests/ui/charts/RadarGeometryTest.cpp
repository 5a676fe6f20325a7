/*
 * Checks the heat radar from ranked stocks to dots, names and taps. placed() drops unranked
 * points, sorts the rest by rank and gives them an angle, a radius and a size, all independent of
 * the box. frameFor() and dots() turn that into positions in a given box, and nameBoxes() then
 * finds room for the names around those dots. These lists run in parallel, so an index means the
 * same stock in each, and dotAt() answers a tap with such an index.
 */
#include "ui/charts/RadarGeometry.h"

#include "ui/charts/ChartText.h"

#include "ChartTestPrinters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vantrel {
namespace {

RadarPoint ranked(const QString& code, std::optional<int> rank, double heat = 10)
{
    // The code doubles as the name, so a test can tell points apart by either.
    return RadarPoint{code, code, rank, heat, QStringLiteral("up"), false, std::nullopt};
}

std::vector<QString> codesOf(const std::vector<RadarPlacedPoint>& placed)
{
    std::vector<QString> codes;
    for (const auto& entry : placed)
        codes.push_back(entry.point.thscode);
    return codes;
}

TEST(RadarGeometry, PlacesOnlyRankedPointsByRankKeepingTiesInOrder)
{
    const auto placed = RadarGeometry::placed(
        {ranked("C", 3), ranked("surge-only", std::nullopt), ranked("A", 1), ranked("B1", 2), ranked("B2", 2)});
    EXPECT_EQ(codesOf(placed), (std::vector<QString>{"A", "B1", "B2", "C"}));
    // Equal ranks get the same angle and radius, so these two dots lie on the same spot, and only
    // the order of input separates them.
    EXPECT_DOUBLE_EQ(placed[1].angle, placed[2].angle);
    EXPECT_DOUBLE_EQ(placed[1].radius, placed[2].radius);
    EXPECT_TRUE(RadarGeometry::placed({ranked("x", std::nullopt)}).empty());
}

TEST(RadarGeometry, SpiralsFifteenRanksATurnFromJustAboveTheCentre)
{
    struct Row {
        int rank;
        double radius;
        double angleFromUp; // clockwise, degrees
    };
    // A rank turns 24 degrees further than the one before, and the radius grows by 0.74 / 29. Rank
    // 16 has turned 15 x 24 = 360 degrees and points up again; rank 30 has turned 696, which is
    // 336, with a radius of 0.22 + 0.74 = 0.96.
    const std::vector<Row> rows{{1, 0.22, 0},
                                {16, 0.22 + 0.74 * 15 / 29, 0},
                                {30, 0.96, 336},
                                {31, 0.22 + 0.74 * 30 / 29, 0},
                                {45, 0.22 + 0.74 * 44 / 29, 336}};
    for (const Row& row : rows) {
        const auto placed = RadarGeometry::placed({ranked("x", row.rank)});
        EXPECT_NEAR(placed[0].radius, row.radius, 1e-12) << row.rank;
        // The angles are in radians with straight up at minus a quarter turn, so adding pi / 2
        // makes up zero. The 720 keeps the argument of fmod positive, as fmod takes the sign of
        // its first argument.
        const double degrees = std::fmod((placed[0].angle + std::numbers::pi / 2) * 180 / std::numbers::pi + 720, 360);
        EXPECT_NEAR(degrees, row.angleFromUp, 1e-9) << row.rank;
    }
    // The radius is a share of the ring's and may pass 1, so late ranks can fall outside the box.
    EXPECT_NEAR(RadarGeometry::placed({ranked("x", 45)})[0].radius, 1.343, 0.001) << "not limited to the grid";
}

TEST(RadarGeometry, DotsOfSixHundredByFourFortyBox)
{
    const auto frame = RadarGeometry::frameFor(QSizeF(600, 440));
    EXPECT_EQ(frame.centre, QPointF(300, 220));
    // Half the shorter side, 220, less a margin of 24.
    EXPECT_DOUBLE_EQ(frame.maxR, 196);

    const auto placed = RadarGeometry::placed({ranked("a", 1), ranked("p", 16), ranked("z", 30)});
    const QPointF first = RadarGeometry::dotCentre(frame, placed[0]);
    EXPECT_NEAR(first.x(), 300, 1e-9);
    // Rank 1 stands straight above the centre: 220 - 0.22 x 196 = 176.88.
    EXPECT_NEAR(first.y(), 176.88, 1e-9);
    const QPointF sixteenth = RadarGeometry::dotCentre(frame, placed[1]);
    EXPECT_NEAR(sixteenth.x(), 300, 1e-9);
    EXPECT_NEAR((220 - sixteenth.y()) / 196, 0.6028, 1e-4);
    const QPointF thirtieth = RadarGeometry::dotCentre(frame, placed[2]);
    EXPECT_LT(thirtieth.x(), 300) << "24 degrees anticlockwise from straight up";
    EXPECT_NEAR(std::hypot(thirtieth.x() - 300, thirtieth.y() - 220), 0.96 * 196, 1e-9);

    // Half of 40 less the margin of 24 would be -4, and a negative radius would turn the spiral
    // over.
    EXPECT_DOUBLE_EQ(RadarGeometry::frameFor(QSizeF(40, 400)).maxR, 0) << "a tiny box clamps the ring";
}

TEST(RadarGeometry, DotSizesFollowTheLogarithmOfHeat)
{
    // The diameters depend on where a heat lies between the least and the greatest of the list:
    // the least gets 6 and the greatest 18.
    const auto spread = RadarGeometry::placed({ranked("a", 1, 9), ranked("b", 2, 99)});
    EXPECT_DOUBLE_EQ(RadarGeometry::dotDiameter(spread[0].size), 6);
    EXPECT_DOUBLE_EQ(RadarGeometry::dotDiameter(spread[1].size), 18);

    // With one stock or equal heats that range is zero, and the smallest dot is expected instead
    // of a division by zero.
    for (const auto& equal : {RadarGeometry::placed({ranked("a", 1, 50)}),
                              RadarGeometry::placed({ranked("a", 1, 50), ranked("b", 2, 50)})}) {
        for (const auto& entry : equal) {
            EXPECT_DOUBLE_EQ(entry.size, 0);
            EXPECT_DOUBLE_EQ(RadarGeometry::dotDiameter(entry.size), 6);
        }
    }
    // A heat below 1 while the smallest heat is also below 1 gives a size below 0, drawn at no size.
    const auto tiny = RadarGeometry::placed({ranked("a", 1, 0), ranked("b", 2, 0.5)});
    EXPECT_LT(tiny[0].size, 0);
    EXPECT_DOUBLE_EQ(RadarGeometry::dotDiameter(-1), 0);
    // Negative or non-finite heat is no heat, and a rank below 1 is rank 1.
    const auto odd = RadarGeometry::placed({ranked("a", 0, -5), ranked("b", 2, std::nan("")), ranked("c", 3, 99)});
    // Rank 0 gets the radius of rank 1, where the formula alone would put it further in.
    EXPECT_DOUBLE_EQ(odd[0].radius, 0.22);
    // A NaN or a negative heat must not spoil the shared range, as that would reach the sizes of
    // other dots too.
    EXPECT_TRUE(std::isfinite(odd[0].size));
    EXPECT_TRUE(std::isfinite(odd[1].size));
}

TEST(RadarGeometry, TapsHitTheTopmostDotInsideItsCircle)
{
    const RadarGeometry::Frame frame{QPointF(100, 100), 100};
    // Straight up at half the radius of 100, so the centre comes out at (100, 50). The last value
    // is the size, and 0 gives the dot of 6.
    RadarPlacedPoint entry{ranked("a", 1), -std::numbers::pi / 2, 0.5, 0.0};
    // Name 40 x 12 below a 6-point dot: the tap circle is as wide as the shorter side of 40 x 12.
    const RadarDotGeometry plain = RadarGeometry::dot(frame, entry, QSizeF(40, 12));
    EXPECT_EQ(plain.centre, QPointF(100, 50));
    EXPECT_DOUBLE_EQ(plain.hitDiameter, 12);
    entry.point.resonance = true;
    // The larger of the two wins: 14 for the ring against 12 from the name. With a name only 4
    // wide the ring still gives 14.
    EXPECT_DOUBLE_EQ(RadarGeometry::dot(frame, entry, QSizeF(40, 12)).hitDiameter, 14) << "the ring widens it";
    EXPECT_DOUBLE_EQ(RadarGeometry::dot(frame, entry, QSizeF(4, 12)).hitDiameter, 14);

    // Both tap circles have a radius of 6. The point (52, 50) is 2 from the first centre and 3
    // from the second, so it is the order that decides and not the distance. The point (50, 62) is
    // 12 below the first and hits neither.
    const std::vector<RadarDotGeometry> dots{{QPointF(50, 50), 6, 12}, {QPointF(55, 50), 6, 12}};
    EXPECT_EQ(RadarGeometry::dotAt(dots, QPointF(52, 50)), 1) << "the later dot lies on top";
    EXPECT_EQ(RadarGeometry::dotAt(dots, QPointF(45, 50)), 0);
    EXPECT_EQ(RadarGeometry::dotAt(dots, QPointF(50, 62)), std::nullopt);
    EXPECT_EQ(RadarGeometry::dotAt({}, QPointF(0, 0)), std::nullopt);
}

// A hot list of 100 stocks as the market gives it: names of four to six characters, heat falling with
// rank, a few on both lists.
std::vector<RadarPoint> hundredStocks()
{
    const QStringList heads{"博昌", "金润", "鸿辰", "东达",   "嘉德", "北宇",
                            "南阳", "博腾", "嘉腾", "ST通宇", "鸿誉", "宏航"};
    const QStringList tails{"材料", "药业", "传媒", "实业", "智能", "控股", "食品", "光电", "电子", "精密", "建设"};
    const QStringList trends{"up", "down", "unknown"};
    std::vector<RadarPoint> points;
    for (int rank = 1; rank <= 100; ++rank) {
        // The 12 heads and 11 tails have no common factor, so a pair comes back only after 132
        // ranks and the hundred names differ.
        const QString name = heads[rank % heads.size()] + tails[(rank * 7) % tails.size()];
        // The remainder adds up to 8, which shows in the tail of the list, where the first term is
        // small: rank 99 gets 20.4 and rank 100 gets 21.
        points.push_back(RadarPoint{QString::number(600000 + rank), name, rank, 200000.0 / (rank * rank) + rank % 9,
                                    trends[rank % trends.size()], rank % 6 == 0, std::nullopt});
    }
    return points;
}

// Left without the root, which is enough for telling which of two points is nearer.
double squaredDistance(QPointF a, QPointF b)
{
    const QPointF offset = a - b;
    return offset.x() * offset.x() + offset.y() * offset.y();
}

// How near a leader line passes a point.
double distanceFromLine(QPointF point, const QLineF& line)
{
    // The share t is held between 0 and 1, so that beyond an end the distance to that end counts.
    // The line must have a length above 0.
    const QPointF along = line.p2() - line.p1();
    const double t =
        std::clamp(QPointF::dotProduct(point - line.p1(), along) / squaredDistance(line.p2(), line.p1()), 0.0, 1.0);
    return std::sqrt(squaredDistance(point, line.p1() + along * t));
}

TEST(RadarGeometry, OnlyWholeDotsAreDrawnAndEachNameStandsByItsOwn)
{
    // Ranks run from 1 to 100 without ties, so index i is rank i + 1 in every list below.
    const auto placed = RadarGeometry::placed(hundredStocks());
    std::vector<QSizeF> nameSizes;
    for (const auto& entry : placed)
        nameSizes.push_back(ChartText::size(ChartText::system(9), entry.point.name));
    // The height of 440 stays the shorter side, so the spiral keeps its scale and only the room at
    // its left and right changes.
    for (const double width : {620.0, 760.0, 990.0, 1240.0}) {
        const QSizeF box(width, 440);
        // The "#1" mark just above the centre.
        const std::vector<QRectF> rankMarks{QRectF(width / 2 - 8, 220 - 19.6 - 7, 16, 14)};
        const QRectF chart(QPointF(0, 0), box);
        const auto dots = RadarGeometry::dots(placed, nameSizes, box);
        const auto names = RadarGeometry::nameBoxes(placed, dots, nameSizes, rankMarks, box, 24);
        int drawn = 0;
        int named = 0;
        for (std::size_t i = 0; i < dots.size(); ++i) {
            const double mark = RadarGeometry::markDiameter(placed[i], dots[i]);
            const QRectF disc(dots[i].centre - QPointF(mark / 2, mark / 2), QSizeF(mark, mark));
            // Tested both ways: a mark that is cut by the edge must not be drawn, and one that
            // fits must be.
            EXPECT_EQ(dots[i].drawn, chart.contains(disc)) << "rank " << i + 1 << " at " << width;
            drawn += dots[i].drawn ? 1 : 0;
            if (!dots[i].drawn) {
                EXPECT_FALSE(names[i].has_value()) << "no name without its dot: rank " << i + 1 << " at " << width;
                // The place of a dot not drawn may still lie in the tap circle of one that is, so
                // a hit is allowed as long as it belongs to a drawn dot.
                const auto tapped = RadarGeometry::dotAt(dots, dots[i].centre);
                EXPECT_TRUE(!tapped || dots[static_cast<std::size_t>(*tapped)].drawn) << "rank " << i + 1;
                continue;
            }
            if (i < RadarGeometry::namedRanks) {
                EXPECT_TRUE(names[i].has_value())
                    << "one of the hottest ten unnamed: rank " << i + 1 << " at " << width;
            }
            if (!names[i])
                continue;
            ++named;
            const QRectF name = names[i]->box;
            EXPECT_TRUE(chart.contains(name)) << "rank " << i + 1 << " at " << width;
            // The gap between the name and the edge of its own mark, against which the other dots
            // are measured below.
            const double clearance = LabelPlacement::clearance(name, dots[i].centre, mark);
            // A name on a leader may stand away from its dot. In return the line must start on the
            // dot's edge, end on the name and stay within the longest length.
            if (const auto& leader = names[i]->leader) {
                EXPECT_LT(i, RadarGeometry::namedRanks) << "a leader for rank " << i + 1 << " at " << width;
                EXPECT_NEAR(std::sqrt(squaredDistance(leader->p1(), dots[i].centre)), mark / 2, 1e-6)
                    << "the leader of rank " << i + 1 << " leaves its dot's edge at " << width;
                EXPECT_NEAR(LabelPlacement::clearance(name, leader->p2(), 0), 0, 1e-6)
                    << "the leader of rank " << i + 1 << " ends on its name at " << width;
                EXPECT_LE(leader->length(), LabelPlacement::longestLeader + 1e-6);
            } else {
                EXPECT_LE(clearance, LabelPlacement::markGap) << "next to its dot: rank " << i + 1 << " at " << width;
            }
            for (std::size_t k = 0; k < dots.size(); ++k) {
                // Dots not drawn take no room and cannot be mistaken for the named one, so they
                // are passed over.
                if (k != i && dots[k].drawn) {
                    const double other = RadarGeometry::markDiameter(placed[k], dots[k]);
                    if (const auto& leader = names[i]->leader) {
                        EXPECT_GE(distanceFromLine(dots[k].centre, *leader), other / 2 - 1e-6)
                            << "the leader of rank " << i + 1 << " through rank " << k + 1 << " at " << width;
                    } else {
                        // A dot nearer the name's middle, as a long name at its dot's side has, clearly
                        // further off at the name's edge.
                        const bool nearerMiddle = squaredDistance(name.center(), dots[k].centre) <=
                            squaredDistance(name.center(), dots[i].centre);
                        // Another dot has to be further from the name than its own one is. If it
                        // is also the nearer one to the name's middle, it must be further by more
                        // than markGap.
                        EXPECT_GT(LabelPlacement::clearance(name, dots[k].centre, other),
                                  clearance + (nearerMiddle ? LabelPlacement::markGap : 0.0))
                            << "the name of rank " << i + 1 << " beside rank " << k + 1 << " at " << width;
                    }
                }
                // Only later names are compared, so each pair is tested once.
                if (k > i && names[k])
                    EXPECT_FALSE(name.intersects(names[k]->box)) << "ranks " << i + 1 << ", " << k + 1;
            }
        }
        // These bounds keep the checks above from passing on an empty chart.
        EXPECT_LT(drawn, 100) << "the spiral runs past the chart at " << width;
        EXPECT_GT(drawn, 30) << width;
        // Whole-number division: with 40 dots drawn, a third is 13, so at least 14 names are
        // needed.
        EXPECT_GT(named, drawn / 3) << width;
    }
}

TEST(RadarGeometry, OnlyExactTrendWordsTakeTheRiseOrFallColour)
{
    struct Row {
        QString trend;
        ThemeColor expected;
    };
    // The comparison is exact, capitals included, so "UP" is muted just as an unknown word is.
    const std::vector<Row> rows{{"up", ThemeColor::up},      {"down", ThemeColor::down},     {"UP", ThemeColor::muted},
                                {"Down", ThemeColor::muted}, {"unknown", ThemeColor::muted}, {"", ThemeColor::muted}};
    for (const Row& row : rows)
        EXPECT_EQ(RadarGeometry::trendColor(row.trend), row.expected) << row.trend.toStdString();
}

} // namespace
} // namespace vantrel
