/*
 * Checks the functions that turn a flow graph into what the topology screen displays: tiles,
 * canvas nodes and height, selection rows, bars and the edge list. Each test builds a small graph
 * by hand, calls the functions and compares plain values, with no view or model involved. The
 * graphs are shaped so that a wrong sort key, a missed filter or a wrong cut-off changes the
 * result.
 */
#include "screens/topology/DragonTigerTopologyPresentation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vantrel {
namespace {

namespace P = DragonTigerTopologyPresentation;
using Kind = FlowGraph::NodeKind;

const L10nStrings& zh = L10nStrings::zh();
const L10nStrings& en = L10nStrings::en();

// Builds a node whose label is the part of the id after the first colon: "player:甲" is labelled
// "甲". A gross of 0 means "use the size of the net", so a net of -2e8 alone gives a gross of 2e8.
FlowGraph::Node node(std::string id, Kind kind, double net, double gross = 0)
{
    // Copied out before the id is moved into the node below.
    const std::string label = id.substr(id.find(':') + 1);
    return {std::move(id), kind, label, net, gross == 0 ? std::abs(net) : gross, std::nullopt, std::nullopt};
}

FlowGraph::Node seat(const std::string& name, double net, double gross = 0)
{
    return node("player:" + name, Kind::player, net, gross);
}

FlowGraph::Node stock(const std::string& code, double net, double gross = 0)
{
    return node("stock:" + code, Kind::stock, net, gross);
}

// The trailing underscore is needed because concept is a keyword from C++20 on.
FlowGraph::Node concept_(const std::string& name, double net, double gross = 0)
{
    return node("concept:" + name, Kind::concept_, net, gross);
}

QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Zero amounts still fill all four tiles. The in and out tiles keep their colours at 0, while the
// institution tile turns neutral.
TEST(DragonTigerTopologyPresentation, SummaryOfAnEmptyGraph)
{
    const FlowGraph empty{"2024-06-14", {}, {}};
    EXPECT_EQ(P::summaryTiles(empty, zh),
              (std::vector<P::Tile>{
                  {text("净流入"), "0", ThemeColor::up},
                  {text("净流出"), "0", ThemeColor::down},
                  {text("机构合计净买入"), "0", ThemeColor::text},
                  {text("0 个席位 · 0 只股票 · 0 个概念"), "2024-06-14", ThemeColor::text},
              }));
    const auto english = P::summaryTiles(empty, en);
    EXPECT_EQ(english[0].label, "Net inflow");
    EXPECT_EQ(english[1].label, "Net outflow");
    EXPECT_EQ(english[2].label, "Institutional net buy");
    EXPECT_EQ(english[3].label, text("0 seats · 0 stocks · 0 concepts"));
    EXPECT_EQ(english[3].value, "2024-06-14");
}

TEST(DragonTigerTopologyPresentation, SummarySumsOnlyStockNetsBySign)
{
    // The seat and concepts carry nets far larger than any stock's, so counting one of them would
    // change the totals visibly. The stock with a net of 0 adds to neither sum but is among the 4
    // counted.
    FlowGraph graph{"2024-06-14",
                    {seat("甲", 9e9), stock("600519.SH", 150'000'000), stock("000001.SZ", 20'000),
                     stock("300750.SZ", -35'000'000), stock("000002.SZ", 0), concept_("白酒", 5e9),
                     concept_("银行", -4e9)},
                    {}};
    const auto tiles = P::summaryTiles(graph, zh);
    EXPECT_EQ(tiles[0].value, text("1.5亿")) << "150,020,000 yuan";
    EXPECT_EQ(tiles[1].value, text("-3500万"));
    EXPECT_EQ(tiles[3].label, text("1 个席位 · 4 只股票 · 2 个概念"));

    graph.nodes = {stock("600519.SH", 10'000), stock("000001.SZ", 0)};
    EXPECT_EQ(P::summaryTiles(graph, zh)[1], (P::Tile{text("净流出"), "0", ThemeColor::down}))
        << "no outflow still reads in the fall colour";
}

TEST(DragonTigerTopologyPresentation, InstitutionTileFollowsTheInstitutionSeatNet)
{
    // Amounts round to whole 万 here: 12,345 is 1.2345万 and reads "1万", while -15,000 is -1.5万 and
    // rounds away from zero to "-2万".
    const struct {
        std::optional<double> net; // none: no institution node
        const char* value;
        ThemeColor color;
    } rows[] = {{std::nullopt, "0", ThemeColor::text},
                {0, "0", ThemeColor::text},
                {12'345, "1万", ThemeColor::up},
                {-15'000, "-2万", ThemeColor::down},
                {2.5e8, "2.5亿", ThemeColor::up}};
    for (const auto& row : rows) {
        // The other seat's 7e8 is there to be ignored: without an institution node the tile must
        // still read "0".
        FlowGraph graph{"2024-06-14", {seat("游资甲", 7e8)}, {}};
        if (row.net)
            graph.nodes.push_back(seat("机构专用", *row.net, 1e9));
        const P::Tile tile = P::summaryTiles(graph, zh)[2];
        EXPECT_EQ(tile.value, text(row.value)) << row.value;
        EXPECT_EQ(tile.color, Tint(row.color)) << row.value;
    }
}

TEST(DragonTigerTopologyPresentation, CanvasHeightReservesARowPerDrawnStock)
{
    // The heights fit 24 a stock plus 40, never below 420: 15 stocks would need 400 and get 420,
    // 16 get 16 × 24 + 40 = 424. Stocks beyond 40 add nothing, so 41 and 200 both stay at 1000.
    const struct {
        int stocks;
        int height;
    } rows[] = {{0, 420}, {15, 420}, {16, 424}, {39, 976}, {40, 1000}, {41, 1000}, {200, 1000}};
    for (const auto& row : rows) {
        FlowGraph graph{"d", {seat("甲", 1), concept_("乙", 1)}, {}};
        for (int i = 0; i < row.stocks; ++i)
            graph.nodes.push_back(stock(std::to_string(i), 1));
        EXPECT_EQ(P::canvasHeight(graph), row.height) << row.stocks << " stocks";
    }
    // A longer column of seats or concepts than of stocks gets as much room a node.
    const struct {
        int seats;
        int concepts;
        int height;
    } crowded[] = {{30, 1, 760}, {1, 45, 1120}, {16, 16, 424}};
    for (const auto& row : crowded) {
        FlowGraph graph{"d", {stock("1", 1)}, {}};
        for (int i = 0; i < row.seats; ++i)
            graph.nodes.push_back(seat("席" + std::to_string(i), 1));
        for (int i = 0; i < row.concepts; ++i)
            graph.nodes.push_back(concept_("概" + std::to_string(i), 1));
        EXPECT_EQ(P::canvasHeight(graph), row.height) << row.seats << " seats, " << row.concepts << " concepts";
    }
}

TEST(DragonTigerTopologyPresentation, CanvasGraphKeepsEveryNodeAndEdge)
{
    // Net and gross differ, and the label differs from the code in the id, so mixed-up fields
    // would show.
    FlowGraph::Node listed = stock("600519.SH", 2e7, 5e7);
    listed.label = "贵州茅台";
    listed.reason = "日涨幅偏离值达7%";
    listed.change = 5.0;
    const FlowGraph graph{"d",
                          {seat("机构专用", -1e7), listed, concept_("白酒", 3e6)},
                          {{"player:机构专用", "stock:600519.SH", -1e7}, {"stock:600519.SH", "concept:白酒", 2e7}}};
    const TopologyGraph shown = P::canvasGraph(graph);
    ASSERT_EQ(shown.nodes.size(), 3U);
    EXPECT_EQ(shown.nodes[0].id, text("player:机构专用"));
    EXPECT_EQ(shown.nodes[0].kind, TopologyGraph::NodeKind::player);
    EXPECT_EQ(shown.nodes[1].kind, TopologyGraph::NodeKind::stock);
    EXPECT_EQ(shown.nodes[1].label, text("贵州茅台"));
    EXPECT_EQ(shown.nodes[1].net, 2e7);
    EXPECT_EQ(shown.nodes[1].gross, 5e7);
    EXPECT_EQ(shown.nodes[1].reason, std::optional<QString>(text("日涨幅偏离值达7%")));
    EXPECT_EQ(shown.nodes[2].kind, TopologyGraph::NodeKind::concept_);
    // A missing reason stays missing and doesn't become an empty text.
    EXPECT_EQ(shown.nodes[2].reason, std::nullopt);
    ASSERT_EQ(shown.edges.size(), 2U);
    EXPECT_EQ(shown.edges[0].from, text("player:机构专用"));
    EXPECT_EQ(shown.edges[1].to, text("concept:白酒"));
    EXPECT_EQ(shown.edges[0].value, -1e7);
}

// A selected id may name a node the current graph doesn't have; that counts as no selection, just
// like no id at all.
TEST(DragonTigerTopologyPresentation, SelectedNodeOnlyWhenTheGraphHoldsIt)
{
    const FlowGraph graph{"d", {seat("甲", 1)}, {}};
    EXPECT_EQ(P::selectedNode(graph, std::nullopt), std::nullopt);
    EXPECT_EQ(P::selectedNode(graph, std::string("player:乙")), std::nullopt);
    ASSERT_TRUE(P::selectedNode(graph, std::string("player:甲")));
    EXPECT_EQ(P::selectedNode(graph, std::string("player:甲"))->label, "甲");
    EXPECT_EQ(P::dateText(""), text("—"));
    EXPECT_EQ(P::dateText("2024-06-14"), "2024-06-14");
}

TEST(DragonTigerTopologyPresentation, SelectionTilesShowNetAndChange)
{
    // 12,345,678 is 1234.5678万 and rounds to 1235. With no change set, the node gets a single
    // tile.
    FlowGraph::Node node = stock("600519.SH", 12'345'678);
    EXPECT_EQ(P::selectionTiles(node, zh), (std::vector<P::Tile>{{text("净买入"), text("1235万"), ThemeColor::up}}))
        << "tiles carry no sign for positive amounts";
    // The change is a fraction shown as a percentage: -0.031 reads "-3.1%" without a padding zero,
    // and 0.0523 reads "+5.23%". Unlike amounts, positive changes carry a plus sign.
    node.change = -0.031;
    node.net = 0;
    EXPECT_EQ(P::selectionTiles(node, en),
              (std::vector<P::Tile>{{"Net buy", "0", ThemeColor::text}, {"Change", "-3.1%", ThemeColor::down}}));
    node.change = 0.0523;
    EXPECT_EQ(P::selectionTiles(node, zh)[1], (P::Tile{text("涨跌幅"), "+5.23%", ThemeColor::up}));
    node.change = 0.1001;
    EXPECT_EQ(P::selectionTiles(node, zh)[1].value, "+10.01%") << "a limit-up day";
    node.change = 0;
    EXPECT_EQ(P::selectionTiles(node, zh)[1].color, Tint(ThemeColor::text));
}

// Rows are ranked by the size of the flow whatever its sign, and cut at 20.
TEST(DragonTigerTopologyPresentation, SelectionRowsTakeTheLargestTouchingFlows)
{
    FlowGraph graph{"d", {stock("600519.SH", 0)}, {}};
    // Smallest first, so that the rows' order is the card's own.
    for (int i = 1; i <= 25; ++i)
        graph.edges.push_back({"player:" + std::to_string(i), "stock:600519.SH", (i % 2 ? 1.0 : -1.0) * i * 1e6});
    // Larger than every other flow, so it would head the rows if edges were not filtered by node.
    graph.edges.push_back({"player:1", "stock:000001.SZ", 9e9}); // touches another stock
    const auto rows = P::selectionRows(graph, graph.nodes[0]);
    ASSERT_EQ(rows.size(), 20U);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int seat = 25 - static_cast<int>(i);
        EXPECT_EQ(rows[i].counterparty, QString::fromStdString("player:" + std::to_string(seat))) << i;
        EXPECT_EQ(rows[i].value, (seat % 2 ? 1.0 : -1.0) * seat * 1e6) << i;
    }

    // Leaves the flows of seats 1 to 3 and drops the one that belongs to the other stock.
    graph.edges.resize(3);
    EXPECT_EQ(P::selectionRows(graph, graph.nodes[0]).size(), 3U);
    EXPECT_TRUE(P::selectionRows(graph, stock("000002.SZ", 0)).empty()) << "a node no edge touches";
}

// All three flows have a size of 5e4, so only a stable order by size keeps them as the graph lists
// them; a signed comparison would move 甲 to the front.
TEST(DragonTigerTopologyPresentation, SelectionRowsKeepGraphOrderForEqualAmounts)
{
    const FlowGraph graph{"d",
                          {seat("甲", 0), stock("600519.SH", 0)},
                          {{"player:乙", "stock:600519.SH", -5e4},
                           {"player:甲", "stock:600519.SH", 5e4},
                           {"player:丙", "stock:600519.SH", -5e4}}};
    const auto rows = P::selectionRows(graph, graph.nodes[1]);
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(rows[0].counterparty, text("player:乙")) << "no node: the raw id";
    EXPECT_EQ(rows[1].counterparty, text("甲"));
    EXPECT_EQ(rows[2].counterparty, text("player:丙"));
    // The row id joins the raw ids of both ends, even where the row displays a label.
    EXPECT_EQ(rows[1].id, text("player:甲→stock:600519.SH"));
}

// A row is outgoing when the selected node is the edge's source. The stock therefore points to its
// concept, while the flows from seats point towards it.
TEST(DragonTigerTopologyPresentation, SelectionRowsPointAwayFromTheNodeOrTowardsIt)
{
    FlowGraph::Node listed = stock("600519.SH", 3e7);
    listed.label = "贵州茅台";
    const FlowGraph graph{"d",
                          {seat("甲", 3e7), listed, concept_("白酒", 3e7)},
                          {{"stock:600519.SH", "concept:白酒", 3e7},
                           {"player:甲", "stock:600519.SH", 2e7},
                           {"player:机构专用", "stock:600519.SH", -1e7}}};
    EXPECT_EQ(P::selectionRows(graph, listed),
              (std::vector<P::SelectionRow>{
                  {text("stock:600519.SH→concept:白酒"), true, text("白酒"), 3e7},
                  {text("player:甲→stock:600519.SH"), false, text("甲"), 2e7},
                  {text("player:机构专用→stock:600519.SH"), false, text("player:机构专用"), -1e7},
              }));
    // The flow from 甲 that was incoming for the stock is outgoing when seen from the seat.
    const auto fromSeat = P::selectionRows(graph, graph.nodes[0]);
    ASSERT_EQ(fromSeat.size(), 1U);
    EXPECT_TRUE(fromSeat[0].outgoing);
    EXPECT_EQ(fromSeat[0].counterparty, text("贵州茅台"));
}

TEST(DragonTigerTopologyPresentation, SeatBarsAreTheLargestGrossAtTheirNet)
{
    FlowGraph graph{"d", {}, {}};
    // The gross cycles through 1e7 to 5e7, giving five groups of four equal seats. The 14 bars
    // take three whole groups, 4, 9, 14, 19 and so on, then the first two of the fourth: 席位1 and
    // 席位6.
    for (int i = 0; i < 20; ++i)
        graph.nodes.push_back(seat("席位" + std::to_string(i), 1e6, (i % 5 + 1) * 1e7)); // equal grosses in graph order
    graph.nodes.push_back(stock("600519.SH", 1e6, 1e12)); // stocks are no seats
    const auto bars = P::playerBars(graph);
    ASSERT_EQ(bars.size(), 14U);
    const char* expected[] = {"席位4",  "席位9", "席位14", "席位19", "席位3",  "席位8", "席位13",
                              "席位18", "席位2", "席位7",  "席位12", "席位17", "席位1", "席位6"};
    for (std::size_t i = 0; i < bars.size(); ++i)
        EXPECT_EQ(bars[i].label, text(expected[i])) << i;

    // By gross the order is 丙 (2e8), 甲 (3,456,789), 乙 (5), which is why the negative bar is at
    // index 0. 乙 needs an explicit gross, because its net is 0.
    graph.nodes = {seat("甲", 3'456'789), seat("乙", 0, 5), seat("丙", -2e8)};
    EXPECT_EQ(P::playerBars(graph).size(), 3U);
    const auto few = P::playerBars(graph);
    // Bar values are in 万: 3,456,789 / 10,000 = 345.6789. The label rounds this to 346万, and moves
    // to 亿 for 丙, whose value is -20,000.
    EXPECT_DOUBLE_EQ(few[1].value, 345.6789);
    EXPECT_EQ(P::barValueLabel(few[1].value), text("346万"));
    EXPECT_EQ(few[1].color, std::optional<Tint>(ThemeColor::up));
    EXPECT_EQ(few[2].value, 0);
    EXPECT_EQ(P::barValueLabel(few[2].value), "0");
    EXPECT_EQ(few[2].color, std::optional<Tint>(ThemeColor::text));
    EXPECT_EQ(few[0].color, std::optional<Tint>(ThemeColor::down));
    EXPECT_EQ(P::barValueLabel(few[0].value), text("-2亿"));
}

// Concepts rank by net, unlike seats, which rank by gross.
TEST(DragonTigerTopologyPresentation, ConceptBarsRankBySignedNet)
{
    // By gross 乙 would be second; by signed net it comes last, behind the small gain of 丙.
    FlowGraph graph{"d", {concept_("甲", 3e8, 9e8), concept_("乙", -2e8, 8e8), concept_("丙", 5e4, 7e8)}, {}};
    const auto bars = P::conceptBars(graph);
    ASSERT_EQ(bars.size(), 3U);
    EXPECT_EQ(bars[0].label, text("甲"));
    EXPECT_EQ(bars[1].label, text("丙"));
    EXPECT_EQ(bars[2].label, text("乙"));
    EXPECT_EQ(bars[2].color, std::optional<Tint>(ThemeColor::down));
    EXPECT_TRUE(P::barValueLabel(bars[2].value).startsWith(QLatin1Char('-')));

    graph.nodes = {concept_("低", 1e6, 1e6), concept_("高", 1e6, 5e6)};
    EXPECT_EQ(P::conceptBars(graph)[0].label, text("高")) << "equal nets keep the gross order";
    // Brings the graph to 22 concepts, of which 14 are kept. 概念19 leads with a net of 1.9e7.
    for (int i = 0; i < 20; ++i)
        graph.nodes.push_back(concept_("概念" + std::to_string(i), i * 1e6));
    const auto many = P::conceptBars(graph);
    ASSERT_EQ(many.size(), 14U);
    EXPECT_EQ(many[0].label, text("概念19"));
    EXPECT_TRUE(P::conceptBars(FlowGraph{"d", {seat("甲", 1)}, {}}).empty());
}

// The list takes edges from the front of the graph's own order. They are added largest first here,
// so thirty of them run from stock 50 to stock 21.
TEST(DragonTigerTopologyPresentation, EdgeListHoldsTheFirstThirtyFlows)
{
    FlowGraph graph{"d", {seat("甲", 0)}, {}};
    for (int i = 50; i > 0; --i)
        graph.edges.push_back({"player:甲", "stock:" + std::to_string(i), i * 1e4});
    const auto edges = P::listedEdges(graph);
    ASSERT_EQ(edges.size(), 30U);
    EXPECT_EQ(edges.front().to, "stock:50");
    EXPECT_EQ(edges.back().to, "stock:21");
    // The seat has a node and shows its label; the stock has none and falls back to its raw id.
    // The amount is 50 × 1e4 = 5e5.
    EXPECT_EQ(P::edgeRow(graph, edges.front()), (P::EdgeRow{text("甲"), text("stock:50"), 5e5}));

    // With fewer than thirty edges all are listed, and a graph without edges gives an empty list.
    graph.edges.resize(8);
    EXPECT_EQ(P::listedEdges(graph).size(), 8U);
    EXPECT_TRUE(P::listedEdges(FlowGraph{}).empty());
}

} // namespace
} // namespace vantrel
