/*
 * These tests feed FlowGraphBuilder small boards of listed stocks and trading seats and compare
 * the resulting graph, and its prompt text, with values worked out by hand. Money runs along edges
 * from player to stock and from stock to concept; an outflow keeps that direction and has a
 * negative amount. WorkedDay supplies the common input for the full comparison, the concept cut
 * and the lookups, while the other cases build boards of one stock. The last test fills a
 * FlowGraph directly to reach text rules that the builder's output doesn't show.
 */
#include "analyzers/FlowGraphBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrel {
namespace flow_graph_builder_test {

using Node = FlowGraph::Node;
using Edge = FlowGraph::Edge;
using NodeKind = FlowGraph::NodeKind;

// Returns an optional to fit the row's field, where a row without a list leaves it absent. The
// names are taken by value so that they can be moved into the concepts.
std::optional<std::vector<DragonTigerConcept>> conceptList(std::vector<std::string> names)
{
    std::vector<DragonTigerConcept> list;
    for (auto& name : names)
        list.push_back({std::move(name)});
    return list;
}

DragonTigerData allBoard(std::vector<DragonTigerStock> rows)
{
    return DragonTigerData{.stock_items = std::move(rows)};
}
DragonTigerData hotMoneyBoard(std::vector<HotMoneyGroup> groups)
{
    return DragonTigerData{.hot_money_items = std::move(groups)};
}

// Carries a seat's amount and nothing else about the stock's trading. That suffices for a stock
// that is also on the full board, whose node takes its net and gross from there.
DragonTigerStock seatRow(std::string code, std::string name, std::optional<double> amount)
{
    return DragonTigerStock{.thscode = std::move(code), .name = std::move(name), .hot_money_item_net_value = amount};
}

struct WorkedDay {
    // 甲 is listed over three days first and then over one day, 丙 twice over one day: the one-day
    // row of 甲 and the first row of 丙 count. 丁 is only on the hot-money board, in two groups.
    DragonTigerData all = allBoard({
        {.thscode = "600001.SH", .name = "甲", .net_value = 100, .range_days = 3},
        {.thscode = "600002.SH",
         .name = "乙",
         .concept_list = conceptList({"AI", "机器人", "芯片", "电力"}),
         .change = 10.0,
         .net_value = 5e7,
         .buy_value = 8e7,
         .sell_value = 3e7,
         .limit_reason = "机器人概念",
         .org_net_value = 2e7},
        {.thscode = "600001.SH",
         .name = "甲",
         .concept_list = conceptList({"AI", "芯片"}),
         .change = -5.5,
         .net_value = -3e7,
         .buy_value = 1e7,
         .sell_value = 4e7,
         .range_days = 1,
         .org_net_value = -1e7},
        {.thscode = "000003.SZ",
         .name = "丙",
         .concept_list = conceptList({"AI"}),
         .buy_value = 2e6,
         .org_net_value = 0},
        {.thscode = "000003.SZ", .name = "丙", .net_value = 9e9, .range_days = 1},
    });
    // Must stay declared before hotMoney: default member initializers run in declaration order,
    // and hotMoney copies this row.
    DragonTigerStock ding{.thscode = "300004.SZ",
                          .name = "丁",
                          .concept_list = conceptList({"机器人", "芯片"}),
                          .net_value = 1e6,
                          .buy_value = 1e6,
                          .org_net_value = 5e5,
                          .hot_money_item_net_value = -5e6};
    // 空仓 has one absent amount and one zero, so it gets no node. Its 丁 row does not count towards
    // the concepts' totals a third time: 丁→芯片 is 2e6, twice its net of 1e6.
    DragonTigerData hotMoney = hotMoneyBoard({
        {.name = "章盟主", .rows = {seatRow("600002.SH", "乙", 3e7), ding}},
        {.name = "机构专用", .rows = {seatRow("600002.SH", "乙", 1e7)}},
        {.name = "空仓", .rows = {withoutAmount(ding), seatRow("600002.SH", "乙", 0)}},
    });

    // Works on a copy, so that ding keeps its amount for the 章盟主 group.
    static DragonTigerStock withoutAmount(DragonTigerStock row)
    {
        row.hot_money_item_net_value.reset();
        return row;
    }
};

TEST(FlowGraphBuilder, WorkedDayGivesTheFullGraphAndText)
{
    const WorkedDay day;
    const auto graph = FlowGraphBuilder::build("2024-01-05", day.all, day.hotMoney, 14);

    // Nodes stand in descending order of gross, edges by the size of their amount regardless of
    // sign. A stock's gross is buy plus sell, 8e7 + 3e7 for 乙, but a concept's adds the sizes of
    // its nets: 芯片 has 5e7 + 3e7 + 2 × 1e6 = 8.2e7. 机构专用 joins the org amounts with the group of
    // that name, 2e7 + 1e7 for 乙, and takes 丁's 5e5 once. 电力 has a single row and is left out, and
    // 丙, with no net and an org amount of 0, has no edge.
    const FlowGraph expected{
        .date = "2024-01-05",
        .nodes =
            {
                {"stock:600002.SH", NodeKind::stock, "乙", 5e7, 1.1e8, 10.0, "机器人概念"},
                {"concept:芯片", NodeKind::concept_, "芯片", 2.2e7, 8.2e7, std::nullopt, std::nullopt},
                {"concept:AI", NodeKind::concept_, "AI", 2e7, 8e7, std::nullopt, std::nullopt},
                {"concept:机器人", NodeKind::concept_, "机器人", 5.2e7, 5.2e7, std::nullopt, std::nullopt},
                {"stock:600001.SH", NodeKind::stock, "甲", -3e7, 5e7, -5.5, std::nullopt},
                {"player:机构专用", NodeKind::player, "机构专用", 2.05e7, 4.05e7, std::nullopt, std::nullopt},
                {"player:章盟主", NodeKind::player, "章盟主", 2.5e7, 3.5e7, std::nullopt, std::nullopt},
                {"stock:000003.SZ", NodeKind::stock, "丙", 0, 2e6, std::nullopt, std::nullopt},
                {"stock:300004.SZ", NodeKind::stock, "丁", 1e6, 1e6, std::nullopt, std::nullopt},
            },
        .edges = {
            {"stock:600002.SH", "concept:芯片", 5e7},
            {"stock:600002.SH", "concept:AI", 5e7},
            {"stock:600002.SH", "concept:机器人", 5e7},
            {"player:机构专用", "stock:600002.SH", 3e7},
            {"player:章盟主", "stock:600002.SH", 3e7},
            {"stock:600001.SH", "concept:芯片", -3e7},
            {"stock:600001.SH", "concept:AI", -3e7},
            {"player:机构专用", "stock:600001.SH", -1e7},
            {"player:章盟主", "stock:300004.SZ", -5e6},
            {"stock:300004.SZ", "concept:芯片", 2e6}, // 丁 counts once per group it is listed in
            {"stock:300004.SZ", "concept:机器人", 2e6},
            {"player:机构专用", "stock:300004.SZ", 5e5},
        }};
    EXPECT_EQ(graph, expected);
    // Amounts are written in units of 万, ten thousand, so 2.05e7 reads 2050万. The brackets after a
    // stock hold its limit reason and are missing where there is none.
    EXPECT_EQ(graph.promptText(),
              "【龙虎榜资金流拓扑 · 2024-01-05】\n"
              "席位净买入(游资 / 机构):机构专用 2050万;章盟主 2500万\n"
              "股票净买入:乙 净5000万[机器人概念];甲 净-3000万;丙 净0;丁 净100万\n"
              "概念资金流:芯片 2200万;AI 2000万;机器人 5200万\n"
              "最大资金边:乙→芯片 5000万;乙→AI 5000万;乙→机器人 5000万;机构专用→乙 3000万;章盟主→乙 3000万;"
              "甲→芯片 -3000万;甲→AI -3000万;机构专用→甲 -1000万;章盟主→丁 -500万;丁→芯片 200万;丁→机器人 200万;"
              "机构专用→丁 50万");
}

TEST(FlowGraphBuilder, EmptyBoardsGiveAnEmptyGraphWithBareHeadings)
{
    const auto graph = FlowGraphBuilder::build("2024-01-05", {}, {}, 14);
    // The date is kept even when there is nothing to draw, and the text below still has its four
    // headings.
    EXPECT_EQ(graph, (FlowGraph{.date = "2024-01-05"}));
    EXPECT_EQ(graph.promptText(),
              "【龙虎榜资金流拓扑 · 2024-01-05】\n席位净买入(游资 / 机构):\n股票净买入:\n概念资金流:\n最大资金边:");
}

TEST(FlowGraphBuilder, ShortestListingOfAStockWins)
{
    struct Row {
        std::optional<std::int64_t> firstRange;
        std::optional<std::int64_t> secondRange;
        const char* kept;
    };
    // An absent range counts as one day: it beats a listing over two days but does not displace an
    // earlier one-day row. A later row wins by being strictly shorter, so a tie keeps the first.
    const Row rows[] = {
        {3, 1, "second"}, {1, 1, "first"},  {std::nullopt, 1, "first"},  {1, std::nullopt, "first"},
        {2, 3, "first"},  {5, 2, "second"}, {2, std::nullopt, "second"},
    };
    for (const auto& row : rows) {
        const auto board = allBoard({
            {.thscode = "600001.SH", .name = "first", .range_days = row.firstRange},
            {.thscode = "600001.SH", .name = "second", .range_days = row.secondRange},
        });
        const auto graph = FlowGraphBuilder::build("d", board, {}, 14);
        // Stops the test here if the two listings were not merged, since the next check indexes
        // the node.
        ASSERT_EQ(graph.nodes.size(), 1u);
        EXPECT_EQ(graph.nodes[0].label, row.kept)
            << row.firstRange.value_or(-1) << " then " << row.secondRange.value_or(-1);
    }
}

TEST(FlowGraphBuilder, ConceptGroupsNeedTwoRowsAndAreCutByRowsThenGross)
{
    const WorkedDay day;
    // A limit of 2 bites because three concepts qualify: 芯片 with four rows, then AI and 机器人 with
    // three each, where AI's gross of 8e7 beats 5.2e7.
    const auto cut = FlowGraphBuilder::build("d", day.all, day.hotMoney, 2);
    std::vector<std::string> conceptIds;
    for (const auto& node : cut.nodesOf(NodeKind::concept_))
        conceptIds.push_back(node.id);
    EXPECT_EQ(conceptIds,
              (std::vector<std::string>{"concept:芯片", "concept:AI"})); // 机器人: 3 rows like AI, less gross
    // A limit of zero or below yields no concepts at all; it is not read as "no limit".
    EXPECT_TRUE(FlowGraphBuilder::build("d", day.all, day.hotMoney, 0).nodesOf(NodeKind::concept_).empty());
    EXPECT_TRUE(FlowGraphBuilder::build("d", day.all, day.hotMoney, -1).nodesOf(NodeKind::concept_).empty());

    // A stock naming a concept twice is still one stock: no concept node of its own.
    const auto doubled =
        allBoard({{.thscode = "600001.SH", .name = "甲", .concept_list = conceptList({"AI", "AI"}), .net_value = 1}});
    // The one node left is the stock itself.
    EXPECT_EQ(FlowGraphBuilder::build("d", doubled, {}, 14).nodes.size(), 1u);
}

TEST(FlowGraphBuilder, SeatsWithoutAmountsGetNoNode)
{
    const auto all = allBoard({{.thscode = "600001.SH", .name = "甲", .net_value = 1}});
    // A seat's rows for one stock are summed before the size is taken: 3e6 - 5e6 gives a net of
    // -2e6 and a gross of 2e6, not 8e6. 乙组 sums to zero, an absent amount adding nothing, and so
    // has neither node nor edge.
    const auto hotMoney = hotMoneyBoard({
        {.name = "甲组", .rows = {seatRow("600001.SH", "甲", 3e6), seatRow("600001.SH", "甲", -5e6)}},
        {.name = "乙组", .rows = {seatRow("600001.SH", "甲", 0), seatRow("600001.SH", "甲", std::nullopt)}},
    });
    const auto graph = FlowGraphBuilder::build("d", all, hotMoney, 14);
    EXPECT_EQ(graph.nodesOf(NodeKind::player),
              (std::vector<Node>{{"player:甲组", NodeKind::player, "甲组", -2e6, 2e6, std::nullopt, std::nullopt}}));
    EXPECT_EQ(graph.edges, (std::vector<Edge>{{"player:甲组", "stock:600001.SH", -2e6}}));
    // The institutional player is created from amounts, not as a fixture of the graph; here no row
    // has an org amount.
    EXPECT_EQ(graph.node("player:机构专用"), nullptr);
}

TEST(FlowGraph, LooksUpNodesNeighboursAndKinds)
{
    const WorkedDay day;
    const auto graph = FlowGraphBuilder::build("d", day.all, day.hotMoney, 14);
    // An unknown id gives a null pointer, so this has to hold before the label is read through it.
    ASSERT_NE(graph.node("stock:600001.SH"), nullptr);
    EXPECT_EQ(graph.node("stock:600001.SH")->label, "甲");
    EXPECT_EQ(graph.node("stock:none"), nullptr);
    // Neighbours are found in both directions: the players are sources of edges into 乙, the
    // concepts are targets of edges out of it.
    EXPECT_EQ(
        graph.neighbors("stock:600002.SH"),
        (std::set<std::string>{"player:机构专用", "player:章盟主", "concept:芯片", "concept:AI", "concept:机器人"}));
    // 丙 names the concept AI, but its net is zero and a zero flow makes no edge.
    EXPECT_EQ(graph.neighbors("stock:000003.SZ"), std::set<std::string>{});
    EXPECT_EQ(graph.edges[0].id(), "stock:600002.SH→concept:芯片");

    // The enumerator has an underscore because concept is a C++20 keyword; the raw text has none.
    // Raw values must survive the round trip, and reading them back is case-sensitive.
    const struct {
        NodeKind kind;
        const char* raw;
    } kinds[] = {{NodeKind::player, "player"}, {NodeKind::stock, "stock"}, {NodeKind::concept_, "concept"}};
    for (const auto& row : kinds) {
        EXPECT_EQ(rawValue(row.kind), row.raw);
        EXPECT_EQ(nodeKindFromRawValue(row.raw), row.kind);
    }
    EXPECT_EQ(nodeKindFromRawValue("Stock"), std::nullopt);
    EXPECT_EQ(nodeKindFromRawValue(""), std::nullopt);
}

TEST(FlowGraph, TextWritesReasonsAsGivenAndSkipsEdgesWithoutNodes)
{
    // An empty reason is still a reason and prints as "[]", unlike an absent one.
    FlowGraph graph{.date = "d",
                    .nodes = {{"stock:a", NodeKind::stock, "甲", 10, 10, std::nullopt, ""},
                              {"concept:x", NodeKind::concept_, "X", 10, 10, std::nullopt, std::nullopt}}};
    // The edge list is cut to twelve before edges with a missing end are skipped. This one uses up
    // a place, so eleven of the twelve good edges are written, from 12 down to 2.
    graph.edges.push_back({"stock:gone", "concept:x", 99});
    for (int i = 0; i < 12; ++i)
        graph.edges.push_back({"stock:a", "concept:x", static_cast<double>(12 - i)});
    const auto text = graph.promptText();
    EXPECT_NE(text.find("\n股票净买入:甲 净10[]\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.rfind('\n') + 1),
              "最大资金边:甲→X 12;甲→X 11;甲→X 10;甲→X 9;甲→X 8;甲→X 7;甲→X 6;甲→X 5;甲→X 4;甲→X 3;甲→X 2");
}

} // namespace flow_graph_builder_test
} // namespace vantrel
