/*
 * Feeds small hand-made snapshots to MarketBreadth::compute and checks the day record it returns.
 * Rows are built with quote or quotesWithChanges, and codesOf and bucketCounts reduce parts of the
 * record to codes and labels that compare easily. The tests share no state and need no order. One
 * rule runs through them: a row counts only with a positive price and a known change, and any
 * other row leaves no trace in the results.
 */
#include "research/MarketBreadth.h"

#include "ResearchFixtures.h"

#include <gtest/gtest.h>

#include <map>

namespace vantrel {
namespace {

using testing::quote;

// Quotes with the given changes, codes "600000.SH", "600001.SH", ... in order, priced at 10.
std::vector<PriceSnapshotItem> quotesWithChanges(const std::vector<double>& changes,
                                                 std::optional<double> turnover = std::nullopt)
{
    std::vector<PriceSnapshotItem> items;
    for (std::size_t i = 0; i < changes.size(); ++i)
        items.push_back(quote(std::to_string(600000 + i) + ".SH", 10, changes[i], turnover));
    return items;
}

std::vector<std::string> codesOf(const std::vector<PriceSnapshotItem>& items)
{
    std::vector<std::string> codes;
    for (const auto& item : items)
        codes.push_back(item.thscode);
    return codes;
}

// Empty buckets are dropped, so equality with a one-entry map proves that the right bucket was hit
// and no other was.
std::map<std::string, int> bucketCounts(const MarketBreadth& breadth)
{
    std::map<std::string, int> counts;
    for (const auto& bucket : breadth.buckets)
        if (bucket.count)
            counts[bucket.label] = bucket.count;
    return counts;
}

TEST(MarketBreadth, NothingCountedGivesAnEmptyDay)
{
    // One row for each reason to be skipped: no price, a zero price, a negative price, no change.
    // The turnover of 5e9 must reach neither the total nor the top lists.
    const std::vector<PriceSnapshotItem> uncounted{quote("600000.SH", std::nullopt, 1), quote("600001.SH", 0, 1),
                                                   quote("600002.SH", -3, 1),
                                                   quote("600003.SH", 10, std::nullopt, 5e9)};
    for (const auto& items : {std::vector<PriceSnapshotItem>{}, uncounted}) {
        const auto breadth = MarketBreadth::compute("2024-06-03", items);
        // Members not named here keep their defaults, so the comparison also demands empty lists,
        // while all buckets are present with a count of 0.
        MarketBreadth expected{.date = "2024-06-03"};
        for (const auto& edge : MarketBreadth::bucketEdges())
            expected.buckets.push_back({std::string(edge.label), 0});
        EXPECT_EQ(breadth, expected);
    }
    std::vector<std::string> labels;
    for (const auto& edge : MarketBreadth::bucketEdges())
        labels.emplace_back(edge.label);
    EXPECT_EQ(
        labels,
        (std::vector<std::string>{"≤-7%", "-7~-5", "-5~-3", "-3~-1", "-1~0", "0", "0~1", "1~3", "3~5", "5~7", "≥7%"}));
}

TEST(MarketBreadth, CountsMedianAndMean)
{
    auto items = quotesWithChanges({-1, 0, 2, 3}, 100);
    items.push_back(quote("600100.SH", 0, 5, 1e9)); // not counted, turnover included
    const auto breadth = MarketBreadth::compute("d", items);
    EXPECT_EQ(breadth.total, 4);
    EXPECT_EQ(breadth.up, 2);
    EXPECT_EQ(breadth.down, 1);
    EXPECT_EQ(breadth.flat, 1);
    // With an even count the median is the upper of the two middle values: -1, 0, 2, 3 gives 2,
    // not the average 1.
    EXPECT_EQ(breadth.medianChange, 2);
    EXPECT_EQ(breadth.meanChange, 1);
    EXPECT_EQ(breadth.totalTurnover, 400);
    EXPECT_EQ(breadth.top100TurnoverShare, 1);

    EXPECT_EQ(MarketBreadth::compute("d", quotesWithChanges({5, -5, 1})).medianChange, 1);
}

TEST(MarketBreadth, LimitLikeThresholdsAreInclusive)
{
    const auto breadth = MarketBreadth::compute("d", quotesWithChanges({9.5, 9.49, 19.99, -9.5, -9.49, -20}));
    EXPECT_EQ(breadth.limitUpLike, 2);
    EXPECT_EQ(breadth.limitDownLike, 2);
}

TEST(MarketBreadth, ChangesFallInTheirBuckets)
{
    // A change on an edge belongs to the lower bucket: 7 goes to 5~7, 1 to 0~1, -5 to -7~-5. Zero
    // has a bucket to itself, and -0.0 compares equal to it.
    const std::vector<std::pair<double, std::string>> rows{
        {7, "5~7"},   {7.01, "≥7%"}, {-7, "≤-7%"},  {-6.99, "-7~-5"}, {-0.5, "-1~0"}, {0, "0"},
        {0.5, "0~1"}, {1, "0~1"},    {-1, "-3~-1"}, {-5, "-7~-5"},    {-3, "-5~-3"},  {3, "1~3"},
        {4, "3~5"},   {-0.0, "0"},   {-30, "≤-7%"}, {44, "≥7%"},
    };
    for (const auto& [change, label] : rows) {
        const auto counts = bucketCounts(MarketBreadth::compute("d", quotesWithChanges({change})));
        EXPECT_EQ(counts, (std::map<std::string, int>{{label, 1}})) << change;
    }
    EXPECT_EQ(MarketBreadth::compute("d", quotesWithChanges({1, 2})).buckets.size(), 11u);
}

TEST(MarketBreadth, TopListsAreStableByChangeAndTurnover)
{
    // Codes 600000 … 600011; the equal changes of 600001 and 600002 keep snapshot order among the
    // gainers and come later-first among the losers.
    auto items = quotesWithChanges({1, 5, 5, -2, 3, 0, 8, -4, 2, 6, -1, 4});
    // Indexes 0, 3, 6 and 9 get no turnover. Index 4 gets a reported 0, which must tie with the
    // missing ones.
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i].turnover = i % 3 == 0 ? std::nullopt : std::optional<double>(static_cast<double>(i % 4));
    const auto breadth = MarketBreadth::compute("d", items);
    // Ten of the twelve rows fit, and sign does not matter: 600005 at 0 and 600010 at -1 fill the
    // last places.
    EXPECT_EQ(codesOf(breadth.topGainers),
              (std::vector<std::string>{"600006.SH", "600009.SH", "600001.SH", "600002.SH", "600011.SH", "600004.SH",
                                        "600008.SH", "600000.SH", "600005.SH", "600010.SH"}));
    EXPECT_EQ(codesOf(breadth.topLosers),
              (std::vector<std::string>{"600007.SH", "600003.SH", "600010.SH", "600005.SH", "600000.SH", "600008.SH",
                                        "600004.SH", "600011.SH", "600002.SH", "600001.SH"}));
    // Turnovers by index: -,1,2,-,0,1,-,3,0,-,2,3 (missing counts 0).
    EXPECT_EQ(codesOf(breadth.topTurnover),
              (std::vector<std::string>{"600007.SH", "600011.SH", "600002.SH", "600010.SH", "600001.SH", "600005.SH",
                                        "600000.SH", "600003.SH", "600004.SH", "600006.SH"}));
    EXPECT_EQ(breadth.topGainers.front(), items[6]); // whole records

    const auto few = MarketBreadth::compute("d", quotesWithChanges({1, -1, 2}));
    EXPECT_EQ(codesOf(few.topGainers), (std::vector<std::string>{"600002.SH", "600000.SH", "600001.SH"}));
    EXPECT_EQ(codesOf(few.topLosers), (std::vector<std::string>{"600001.SH", "600000.SH", "600002.SH"}));
}

TEST(MarketBreadth, Top100ShareOfTurnover)
{
    std::vector<double> changes(150, 1.0);
    auto items = quotesWithChanges(changes, 1);
    // The total is 51 + 149 = 200; the largest 100 rows hold 51 + 99 = 150, a share of 0.75.
    items[0].turnover = 51;
    EXPECT_DOUBLE_EQ(MarketBreadth::compute("d", items).top100TurnoverShare, 150.0 / 200);
    EXPECT_DOUBLE_EQ(MarketBreadth::compute("d", items).totalTurnover, 200);
    // Without any turnover the share is 0 rather than 0 / 0, which would be NaN.
    EXPECT_EQ(MarketBreadth::compute("d", quotesWithChanges({1, 2})).top100TurnoverShare, 0);
    EXPECT_EQ(MarketBreadth::compute("d", quotesWithChanges({1, 2}, 0)).top100TurnoverShare, 0);
}

TEST(MarketBreadth, BoardOfACode)
{
    // The leading digits decide, not the exchange suffix: 688001.BJ is still 科创板. 920001 and
    // 900901 differ, so the first digit alone is not enough. A code that matches no prefix, even
    // an empty one, falls to 主板.
    const std::vector<std::pair<std::string, std::string>> rows{
        {"688981.SH", "科创板"}, {"689009.SH", "科创板"}, {"688001.BJ", "科创板"},
        {"300750.SZ", "创业板"}, {"301001.SZ", "创业板"}, {"920001.BJ", "北交所"},
        {"430047.BJ", "北交所"}, {"830799.BJ", "北交所"}, {"430001.SZ", "北交所"},
        {"870001", "北交所"},    {"600519.SH", "主板"},   {"601318.SH", "主板"},
        {"603288.SH", "主板"},   {"000001.SZ", "主板"},   {"001979.SZ", "主板"},
        {"002594.SZ", "主板"},   {"900901.SH", "主板"},   {"", "主板"},
    };
    for (const auto& [code, board] : rows)
        EXPECT_EQ(MarketBreadth::board(code), board) << code;
}

TEST(MarketBreadth, BoardStatisticsInBoardOrder)
{
    const std::vector<PriceSnapshotItem> items{
        quote("300750.SZ", 10, 2, 100), quote("600519.SH", 10, -1, 50), quote("688981.SH", 10, 3, std::nullopt),
        quote("300001.SZ", 10, -4, 30), quote("000001.SZ", 10, 1, 20),  quote("301001.SZ", 10, 6, 10),
        quote("600000.SH", 0, 9, 1000),
    };
    const auto breadth = MarketBreadth::compute("d", items);
    using Stat = MarketBreadth::BoardStat;
    // The numbers are count, up, down, median and turnover. 主板 has changes -1 and 1, so its median
    // is the upper one, and its turnover is 50 + 20 = 70. 北交所 has no stock and gets no row. The
    // order is fixed; first appearance would put 创业板 first.
    EXPECT_EQ(breadth.boards,
              (std::vector<Stat>{{"主板", 2, 1, 1, 1, 70}, {"创业板", 3, 2, 1, 2, 140}, {"科创板", 1, 1, 0, 3, 0}}));
}

} // namespace
} // namespace vantrel
