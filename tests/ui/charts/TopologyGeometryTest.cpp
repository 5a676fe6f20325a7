#include "ui/charts/TopologyGeometry.h"

#include "ChartTestPrinters.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace topology_geometry_test {

using Kind = TopologyGraph::NodeKind;

TopologyGraph::Node node(const QString& id, Kind kind, double gross, double net = 0)
{
    return TopologyGraph::Node{id, kind, id, net, gross, std::nullopt};
}

// Two seats, three stocks and one concept: seat s1 bought a and b, seat s2 sold b; a and c carry the
// concept k.
TopologyGraph smallDay()
{
    TopologyGraph graph;
    graph.nodes = {node("s1", Kind::player, 400, 300),  node("a", Kind::stock, 900, 100),
                   node("s2", Kind::player, 100, -100), node("b", Kind::stock, 100, -50),
                   node("c", Kind::stock, 100, 0),      node("k", Kind::concept_, 50)};
    graph.edges = {{"s1", "a", 300}, {"s1", "b", 100}, {"s2", "b", -100}, {"a", "k", 40}, {"c", "k", 10}};
    return graph;
}

TEST(TopologyGraph, ColumnsAreByGrossKeepingTiesAndNeighboursGoBothWays)
{
    const TopologyGraph graph = smallDay();
    std::vector<QString> stocks;
    for (const auto* stock : graph.nodesOf(Kind::stock))
        stocks.push_back(stock->id);
    EXPECT_EQ(stocks, (std::vector<QString>{"a", "b", "c"}));
    EXPECT_EQ(graph.neighbors("b"), (QSet<QString>{"s1", "s2"}));
    EXPECT_EQ(graph.neighbors("a"), (QSet<QString>{"s1", "k"}));
    EXPECT_TRUE(graph.neighbors("nowhere").isEmpty());
}

TEST(TopologyGeometry, NodesShareTheColumnHeightAndGrowWithTheRootOfGross)
{
    const auto layout = TopologyGeometry::layout(smallDay(), 40, QSizeF(1000, 420));
    EXPECT_EQ(layout.positions["k"], QPointF(880, 210)) << "a single node sits at mid-height";
    EXPECT_NEAR(layout.positions["a"].y(), 83.33, 0.01);
    EXPECT_NEAR(layout.positions["b"].y(), 210, 1e-9);
    EXPECT_NEAR(layout.positions["c"].y(), 336.67, 0.01);
    EXPECT_DOUBLE_EQ(layout.positions["s1"].x(), 120);
    EXPECT_DOUBLE_EQ(layout.positions["a"].x(), 500);
    EXPECT_DOUBLE_EQ(layout.sizes["a"], 20);
    EXPECT_DOUBLE_EQ(layout.sizes["s2"], std::sqrt(100.0 / 900.0) * 14 + 6);
}

TEST(TopologyGeometry, FortyStocksInAThousandPointsStandTwentyFourApart)
{
    TopologyGraph graph;
    for (int i = 0; i < 45; ++i)
        graph.nodes.push_back(node(QString::number(i), Kind::stock, 1000 - i));
    const auto layout = TopologyGeometry::layout(graph, 40, QSizeF(800, 1000));
    EXPECT_EQ(layout.positions.size(), 40);
    EXPECT_DOUBLE_EQ(layout.positions["0"].y(), 32);
    EXPECT_DOUBLE_EQ(layout.positions["39"].y(), 968);
    EXPECT_DOUBLE_EQ(layout.positions["1"].y() - layout.positions["0"].y(), 24);
    EXPECT_FALSE(layout.positions.contains("40")) << "the smallest stocks beyond the limit are not shown";
}

TEST(TopologyGeometry, HiddenStocksStillCountForTheLargestGross)
{
    TopologyGraph graph = smallDay();
    const auto layout = TopologyGeometry::layout(graph, 0, QSizeF(1000, 420));
    EXPECT_FALSE(layout.positions.contains("a"));
    EXPECT_DOUBLE_EQ(layout.sizes["s1"], std::sqrt(400.0 / 900.0) * 14 + 6);
    EXPECT_TRUE(TopologyGeometry::edges(graph, layout, std::nullopt).empty()) << "every edge has a stock end";

    TopologyGraph small;
    small.nodes = {node("p", Kind::player, 0.25), node("q", Kind::player, -3), node("r", Kind::player, std::nan(""))};
    const auto unit = TopologyGeometry::layout(small, 40, QSizeF(100, 200));
    EXPECT_DOUBLE_EQ(unit.sizes["p"], 0.5 * 14 + 6) << "grosses at most 1 use G = 1";
    EXPECT_DOUBLE_EQ(unit.sizes["q"], 6);
    EXPECT_DOUBLE_EQ(unit.sizes["r"], 6);
    EXPECT_TRUE(TopologyGeometry::layout(TopologyGraph{}, 40, QSizeF(100, 100)).positions.isEmpty());
}

TEST(TopologyGeometry, EdgesLeaveAndArriveHorizontallyWithWidthByFlow)
{
    const TopologyGraph graph = smallDay();
    const auto layout = TopologyGeometry::layout(graph, 40, QSizeF(1000, 420));
    const auto strokes = TopologyGeometry::edges(graph, layout, std::nullopt);
    ASSERT_EQ(strokes.size(), 5u);
    const auto& first = strokes[0];
    EXPECT_EQ(first.start, layout.positions["s1"]);
    EXPECT_EQ(first.end, layout.positions["a"]);
    EXPECT_DOUBLE_EQ(first.control1.y(), first.start.y());
    EXPECT_DOUBLE_EQ(first.control2.y(), first.end.y());
    EXPECT_DOUBLE_EQ(first.control1.x(), (first.start.x() + first.end.x()) / 2);
    EXPECT_DOUBLE_EQ(first.width, 8);
    EXPECT_EQ(first.color, ThemeColor::up);
    EXPECT_EQ(strokes[2].color, ThemeColor::down);
    EXPECT_DOUBLE_EQ(strokes[2].width, std::sqrt(100.0 / 300.0) * 7 + 1);
    EXPECT_DOUBLE_EQ(strokes[0].opacity, 0.75);

    TopologyGraph zero = graph;
    zero.edges = {{"s1", "a", 0}};
    const auto flat = TopologyGeometry::edges(zero, layout, std::nullopt);
    EXPECT_EQ(flat[0].color, ThemeColor::up);
    EXPECT_DOUBLE_EQ(flat[0].width, 1);
}

TEST(TopologyGeometry, SelectingASeatBrightensItsTradesOnly)
{
    const TopologyGraph graph = smallDay();
    const auto layout = TopologyGeometry::layout(graph, 40, QSizeF(1000, 420));
    const auto set = TopologyGeometry::highlight(graph, QStringLiteral("s1"));
    ASSERT_TRUE(set);
    EXPECT_EQ(*set, (QSet<QString>{"s1", "a", "b"}));
    const auto strokes = TopologyGeometry::edges(graph, layout, set);
    const std::vector<double> opacities{0.75, 0.75, 0.08, 0.08, 0.08};
    for (size_t i = 0; i < strokes.size(); ++i)
        EXPECT_DOUBLE_EQ(strokes[i].opacity, opacities[i]) << "edge " << i;
    EXPECT_TRUE(TopologyGeometry::isActive(set, "a"));
    EXPECT_FALSE(TopologyGeometry::isActive(set, "c"));
    EXPECT_TRUE(TopologyGeometry::isActive(std::nullopt, "c"));

    const auto stale = TopologyGeometry::highlight(graph, QStringLiteral("yesterday"));
    for (const auto& stroke : TopologyGeometry::edges(graph, layout, stale))
        EXPECT_DOUBLE_EQ(stroke.opacity, 0.08);
    EXPECT_FALSE(TopologyGeometry::isActive(stale, "s1"));
    EXPECT_FALSE(TopologyGeometry::highlight(graph, std::nullopt));
}

TEST(TopologyGeometry, DotsAreColouredByKindAndStocksAndAmountsBySign)
{
    struct Row {
        Kind kind;
        double net;
        ThemeColor dot;
        ThemeColor amount;
    };
    const std::vector<Row> rows{
        {Kind::player, -5, ThemeColor::accent, ThemeColor::down},
        {Kind::concept_, 5, ThemeColor::muted, ThemeColor::up},
        {Kind::stock, 5, ThemeColor::up, ThemeColor::up},
        {Kind::stock, -5, ThemeColor::down, ThemeColor::down},
        {Kind::stock, 0, ThemeColor::text, ThemeColor::text},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(TopologyGeometry::dotColor(node("n", row.kind, 1, row.net)), row.dot) << row.net;
        EXPECT_EQ(TopologyGeometry::amountColor(row.net), row.amount) << row.net;
    }
}

TEST(TopologyGeometry, RowsCentreLabelAndDotOnThePosition)
{
    // Radius 10, label 50 x 24: the row is 20 + 4 + 50 wide, the dot (50 + 4) / 2 off the position.
    const auto stock = TopologyGeometry::row(Kind::stock, QPointF(500, 100), 10, QSizeF(50, 24));
    EXPECT_EQ(stock.rect, QRectF(463, 88, 74, 24));
    EXPECT_EQ(stock.dotCentre, QPointF(473, 100));
    EXPECT_EQ(stock.labelRect, QRectF(487, 88, 50, 24));

    const auto themed = TopologyGeometry::row(Kind::concept_, QPointF(500, 100), 10, QSizeF(50, 24));
    EXPECT_EQ(themed.dotCentre, QPointF(527, 100));
    EXPECT_EQ(themed.labelRect, QRectF(463, 88, 50, 24));

    const auto big = TopologyGeometry::row(Kind::player, QPointF(0, 0), 20, QSizeF(10, 24));
    EXPECT_DOUBLE_EQ(big.rect.height(), 40);

    const std::vector<TopologyNodeRow> rows{stock,
                                            TopologyGeometry::row(Kind::stock, QPointF(520, 100), 10, QSizeF(50, 24))};
    EXPECT_EQ(TopologyGeometry::rowAt(rows, QPointF(500, 100)), 1) << "the later row lies on top";
    EXPECT_EQ(TopologyGeometry::rowAt(rows, QPointF(470, 100)), 0);
    EXPECT_EQ(TopologyGeometry::rowAt(rows, QPointF(470, 130)), std::nullopt);
}

TEST(TopologyGeometry, NameAndAmountStandOnABackingOverTheEdges)
{
    // A name 40 x 12 and an amount 30 x 10 in a label box 50 wide; both lines need 22 points.
    const struct {
        const char* what;
        QRectF box;
        bool rightAligned;
        QPointF name;
        QPointF amount;
        QRectF backing;
    } rows[] = {
        {"two lines", {100, 50, 50, 24}, false, {100, 50}, {100, 64}, {98, 50, 44, 24}},
        {"two lines, right-aligned", {100, 50, 50, 24}, true, {110, 50}, {120, 64}, {108, 50, 44, 24}},
        {"one line", {100, 50, 50, 16}, false, {100, 52}, {144, 53}, {98, 52, 78, 12}},
        {"one line, right-aligned", {100, 50, 50, 16}, true, {76, 52}, {120, 53}, {74, 52, 78, 12}},
    };
    for (const auto& row : rows) {
        const auto placement =
            TopologyGeometry::labelPlacement(row.box, QSizeF(40, 12), QSizeF(30, 10), 22, row.rightAligned, 4);
        EXPECT_EQ(placement.name, row.name) << row.what;
        EXPECT_EQ(placement.amount, row.amount) << row.what;
        EXPECT_EQ(placement.backing, row.backing) << row.what;
        EXPECT_TRUE(placement.backing.contains(QRectF(placement.name, QSizeF(40, 12)))) << row.what;
        EXPECT_TRUE(placement.backing.contains(QRectF(placement.amount, QSizeF(30, 10)))) << row.what;
    }
}

TEST(TopologyGeometry, ArrowsWalkAColumnUpAndDownAndCrossToTheNearestNodeBeside)
{
    // In the graph's mixed order: stocks a, b, c, d at 50, 150, 250, 350; seats s0 and s1 at 100 and
    // 300; the concept k at 200.
    const std::vector<TopologyKeyNode> nodes{{Kind::stock, 150}, {Kind::player, 300}, {Kind::concept_, 200},
                                             {Kind::stock, 50},  {Kind::player, 100}, {Kind::stock, 350},
                                             {Kind::stock, 250}};
    enum { b, s1, k, a, s0, d, c };
    using Arrow = TopologyArrow;
    const struct {
        std::optional<int> from;
        Arrow arrow;
        std::optional<int> to;
    } steps[] = {
        {std::nullopt, Arrow::down, s0},
        {std::nullopt, Arrow::right, s0},
        {std::nullopt, Arrow::up, k},
        {std::nullopt, Arrow::left, k},
        {s0, Arrow::down, s1},
        {s1, Arrow::down, std::nullopt},
        {s0, Arrow::up, std::nullopt},
        {a, Arrow::down, b},
        {c, Arrow::up, b},
        {s0, Arrow::right, a},
        {s1, Arrow::right, c},
        {d, Arrow::right, k},
        {k, Arrow::left, b},
        {k, Arrow::right, std::nullopt},
        {a, Arrow::left, s0},
        {s0, Arrow::left, std::nullopt},
        {d, Arrow::left, s1},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(TopologyGeometry::arrowTarget(nodes, step.from, step.arrow), step.to)
            << "from " << step.from.value_or(-1) << " by arrow " << static_cast<int>(step.arrow);
    }

    // A column without nodes is passed over; no nodes, no step.
    const std::vector<TopologyKeyNode> noStocks{{Kind::player, 100}, {Kind::concept_, 90}};
    EXPECT_EQ(TopologyGeometry::arrowTarget(noStocks, 0, Arrow::right), 1);
    EXPECT_EQ(TopologyGeometry::arrowTarget({}, std::nullopt, Arrow::down), std::nullopt);
}

} // namespace topology_geometry_test
} // namespace vantrel
