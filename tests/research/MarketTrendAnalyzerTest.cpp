/*
 * Tests the market trend report from both ends. The first tests pass price series and breadth days
 * through MarketTrendAnalyzer::run and check which rows, dates and order come out. The later ones
 * fill a MarketTrendReport by hand and check what regime(), strongest(), weakest() and
 * promptText() derive from it. The small builders below set just the figures a rule reads and
 * leave the rest at their defaults.
 */
#include "research/MarketTrendAnalyzer.h"

#include "ResearchFixtures.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace market_trend_analyzer_test {

using namespace std::chrono_literals;
using testing::dayMs;
using testing::instantOfMs;
using testing::linearCloses;
using testing::seriesOf;

// 00:30 in Shanghai is still the previous day in UTC.
const auto generatedAt = instantOfMs(dayMs("2024-06-03")) + 30min;

// The metrics are taken as given, not computed from closes, so a test can set one figure and know
// that nothing else moved.
SectorTrend sector(std::string name, TrendMetrics metrics)
{
    return {.thscode = name + ".TI", .name = name, .metrics = metrics};
}

MarketTrendReport::IndexTrend index(std::string name, TrendMetrics metrics)
{
    return {.thscode = name + ".SH", .name = name, .metrics = metrics};
}

// Leaves the falling and flat counts at their defaults, since the history line of the prompt is
// checked through up and total alone: 3 of 10 reads 30%.
MarketBreadth historyDay(std::string date, int up, int total)
{
    return {.date = std::move(date), .total = total, .up = up};
}

std::vector<std::string> namesOf(const std::vector<SectorTrend>& sectors)
{
    std::vector<std::string> names;
    for (const auto& s : sectors)
        names.push_back(s.name);
    return names;
}

// Splits at each newline and keeps what follows the last one, even when it is empty. A text with n
// newlines gives n + 1 lines, so a stray newline at the end of the prompt would show up in the
// line count.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // `end` is assigned in the condition before anything reads it; the next search starts one past
    // the newline, or it would find the same one forever.
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}

TEST(MarketTrendAnalyzer, MajorIndicesInOrder)
{
    // Vector equality makes the order part of the check. It matters because regime() judges by the
    // first index of a report.
    const auto catalog = MarketTrendAnalyzer::majorIndexCatalog();
    EXPECT_EQ(catalog,
              (std::vector<IndexCatalogItem>{{"000001.SH", "上证指数"},
                                             {"399001.SZ", "深证成指"},
                                             {"399006.SZ", "创业板指"},
                                             {"000300.SH", "沪深300"},
                                             {"000688.SH", "科创50"},
                                             {"399303.SZ", "国证2000"}}));
}

TEST(MarketTrendAnalyzer, NoSeriesGivesABareReport)
{
    // With no input the header, state and sector lines stay and their lists are empty, while the
    // breadth and history lines are left out. The header also pins the time zone: the instant is
    // 16:30 UTC on June 2, yet the day must read June 3.
    const auto report = MarketTrendAnalyzer::run(generatedAt, std::nullopt, {}, {}, {}, "industry");
    EXPECT_TRUE(report.indices.empty() && report.sectors.empty() && report.recentDates.empty());
    EXPECT_EQ(report.regime(), "数据不足");
    EXPECT_EQ(report.promptText(),
              "【zoveveror · 2024-06-03】\n"
              "大盘状态:数据不足;指数:\n"
              "板块(行业,共 0):多头排列 0,空头排列 0\n"
              "最强板块:\n"
              "最弱板块:");
}

TEST(MarketTrendAnalyzer, RowsFromThePositiveCloses)
{
    // Closes run from 100 to 399, so bar 290 holds 390 and bar 295 holds 395. Zeroing one and
    // clearing the other covers both ways a close can be unusable and leaves 298 positive closes.
    SectorSeries gappy = seriesOf("B.TI", "b", linearCloses(300), "2023-01-01");
    gappy.bars[290].close_price = 0;
    gappy.bars[295].close_price.reset();
    const std::vector<SectorSeries> sectors{
        seriesOf("A.TI", "one close", {5}),
        gappy,
        seriesOf("C.TI", "two closes", {10, 11}),
        {"D.TI", "no closes", {{.date_ms = 1}, {.date_ms = 2}}},
    };
    // X has one positive close, too few for a return, so it gets no row. Y runs from 100 to 229,
    // and its last 120 closes start at 110.
    const std::vector<SectorSeries> indices{seriesOf("X.SH", "x", {0, 7}), seriesOf("Y.SH", "y", linearCloses(130))};
    const auto report = MarketTrendAnalyzer::run(generatedAt, std::nullopt, {}, indices, sectors, "industry");

    ASSERT_EQ(report.indices.size(), 1u);
    EXPECT_EQ(report.indices[0].thscode, "Y.SH");
    EXPECT_EQ(report.indices[0].closes, linearCloses(120, 110));

    // A has one close and D none, so both drop out; B and C keep their given order.
    ASSERT_EQ(report.sectors.size(), 2u);
    const SectorTrend& b = report.sectors[0];
    auto positive = gappy.positiveCloses();
    EXPECT_EQ(b.closes, std::vector<double>(positive.end() - 120, positive.end()));
    // Ten returns take eleven closes. Here they are 387, 388, 389, 391 and so on up to 399, which
    // puts the step over the gap at index 2.
    EXPECT_EQ(b.recentReturns.size(), 10u);
    EXPECT_DOUBLE_EQ(b.recentReturns[2], 391.0 / 389 - 1); // across the zero close of 390
    EXPECT_EQ(b.metrics, *TrendMetrics::compute(b.closes));
    // Fewer than ten returns is no reason to drop a row: two closes give the single return 0.1.
    EXPECT_EQ(report.sectors[1].recentReturns, (std::vector<double>{11.0 / 10 - 1}));
    EXPECT_EQ(MarketTrendAnalyzer::sectorTrend(sectors[0]), std::nullopt);

    // The heat map days are the first sector series' last ten bars, whatever their closes.
    EXPECT_EQ(report.recentDates.size(), 1u);
    EXPECT_EQ(report.recentDates, (std::vector<std::string>{"2024-01-01"}));
    // The 300th day of 2023 is October 27, so the last ten bars begin on October 18, the very day
    // of the zero close. Dates taken from the positive closes would begin earlier.
    const auto byGappy = MarketTrendAnalyzer::run(generatedAt, std::nullopt, {}, indices, {gappy}, "industry");
    EXPECT_EQ(byGappy.recentDates.front(), "2023-10-18");
    EXPECT_EQ(byGappy.recentDates.back(), "2023-10-27");
    // Without sectors the dates come from the first index series. That is X, which has two bars
    // but no row of its own in the report.
    const auto byIndex = MarketTrendAnalyzer::run(generatedAt, std::nullopt, {}, indices, {}, "industry");
    EXPECT_EQ(byIndex.recentDates, (std::vector<std::string>{"2024-01-01", "2024-01-02"}));
}

TEST(MarketTrendAnalyzer, BreadthHistoryIsSortedStably)
{
    // Two entries share 2024-06-03 and differ in their rising counts, 2 and 0, so the comparison
    // below can tell whether equal dates kept their given order.
    const std::vector<MarketBreadth> given{historyDay("2024-06-05", 1, 2), historyDay("2024-06-03", 2, 2),
                                           historyDay("2024-06-04", 3, 4), historyDay("2024-06-03", 0, 2)};
    const auto report = MarketTrendAnalyzer::run(generatedAt, std::nullopt, given, {}, {}, "industry");
    EXPECT_EQ(report.breadthHistory, (std::vector<MarketBreadth>{given[1], given[3], given[2], given[0]}));
}

TEST(MarketTrendReport, Regime)
{
    const TrendMetrics bullish{.bullishAlignment = true};
    const TrendMetrics bearish{.bearishAlignment = true};
    // The first bullishCount of ten sectors are bullish, so the count reads directly as tenths of
    // the whole.
    const auto sectorsWith = [&](int bullishCount) {
        std::vector<SectorTrend> sectors;
        for (int i = 0; i < 10; ++i)
            sectors.push_back(sector("s" + std::to_string(i), i < bullishCount ? bullish : TrendMetrics{}));
        return sectors;
    };
    struct Row {
        const char* name;
        TrendMetrics lead;
        std::vector<SectorTrend> sectors;
        std::string regime;
    };
    // Each pair of rows stands on both sides of a limit: a bullish lead needs more than 5 of 10
    // bullish sectors for the full trend, and a bearish lead keeps it with 1 of 10 but not with 2.
    // No sectors at all gives the divided reading for both. A lead with neither alignment goes by
    // the sign of ret20 alone, zero counting as the stronger side, even with 9 bullish sectors.
    const std::vector<Row> rows{
        {"bullish, 6 of 10", bullish, sectorsWith(6), "多头趋势"},
        {"bullish, 5 of 10", bullish, sectorsWith(5), "指数强、板块分化"},
        {"bullish, no sectors", bullish, {}, "指数强、板块分化"},
        {"bearish, 1 of 10", bearish, sectorsWith(1), "空头趋势"},
        {"bearish, 2 of 10", bearish, sectorsWith(2), "指数弱、局部活跃"},
        {"bearish, no sectors", bearish, {}, "指数弱、局部活跃"},
        {"mixed, falling", {.ret20 = -0.01}, sectorsWith(9), "震荡偏弱"},
        {"mixed, flat", {.ret20 = 0}, {}, "震荡偏强"},
    };
    for (const auto& row : rows) {
        // The second index is bearish in every row, so the bullish rows would fail if anything but
        // the first index decided.
        const MarketTrendReport report{.indices = {index("lead", row.lead), index("next", bearish)},
                                       .sectors = row.sectors};
        EXPECT_EQ(report.regime(), row.regime) << row.name;
    }
}

TEST(MarketTrendReport, StrongestAndWeakestAreStableByScore)
{
    // a and c have equal metrics and so equal scores. They keep their given order in both lists,
    // which means the weakest list is not the strongest one reversed: that would read d, c, a, b.
    const MarketTrendReport report{.sectors = {sector("a", {.rangePosition = 0.5}), sector("b", {.ret20 = 0.1}),
                                               sector("c", {.rangePosition = 0.5}), sector("d", {.ret20 = -0.1})}};
    EXPECT_EQ(namesOf(report.strongest()), (std::vector<std::string>{"b", "a", "c", "d"}));
    EXPECT_EQ(namesOf(report.weakest()), (std::vector<std::string>{"d", "a", "c", "b"}));
}

TEST(MarketTrendReport, PromptText)
{
    // Eleven days go in and the text shows the last ten, so 05-20 is cut. The final day has a
    // total of 0 and must read 0% instead of dividing by zero.
    std::vector<MarketBreadth> history;
    for (int day = 0; day < 10; ++day)
        history.push_back(historyDay("2024-05-2" + std::to_string(day), day, 10));
    history.push_back(historyDay("2024-06-03", 0, 0));
    MarketTrendReport report{
        .generatedAt = generatedAt,
        .breadth =
            MarketBreadth{.date = "2024-06-03",
                          .total = 5100,
                          .up = 3000,
                          .down = 2000,
                          .flat = 100,
                          .limitUpLike = 50,
                          .limitDownLike = 8,
                          .medianChange = 0.35,
                          .totalTurnover = 9.87654e11,
                          .top100TurnoverShare = 0.1234,
                          .boards = {{"主板", 3500, 2000, 1500, -0.12, 6e11}, {"创业板", 900, 600, 300, 1.5, 2e11}}},
        .breadthHistory = history,
        .indices = {index("上证指数", {.last = 3051.28, .ret20 = 0.0123, .ret60 = -0.045, .bullishAlignment = true}),
                    index("创业板指", {.last = 1820.5, .ret20 = -0.1, .bearishAlignment = true})},
        .sectors = {sector("半导体", {.ret20 = 0.0912, .bullishAlignment = true, .rangePosition = 0.5}),
                    sector("银行", {.ret20 = -0.02, .bearishAlignment = true, .rangePosition = 0.5}),
                    sector("证券", {.ret20 = 0.0912, .rangePosition = 0.5})},
        .sectorTag = "industry",
    };
    // Ratios such as ret20 and the top 100 share are multiplied by 100, while the median change is
    // already in percent and gains a sign. Turnover is shown in units of 1e8, so 9.87654e11
    // becomes 9876.54. The state follows from a bullish lead with 1 of 3 sectors bullish. 半导体 and
    // 证券 differ only in the bullish alignment, which accounts for the ten points between 69 and
    // 59.
    EXPECT_EQ(report.promptText(),
              "【zoveveror · 2024-06-03】\n"
              "大盘状态:指数强、板块分化;指数:上证指数 3051.28 20日1.23% 60日-4.5% 多头排列;"
              "创业板指 1820.5 20日-10% 60日0% 空头排列\n"
              "市场宽度(2024-06-03):上涨 3000 / 下跌 2000 / 平盘 100,涨幅≥9.5% 50 家,跌幅≥9.5% 8 家;"
              "中位涨跌 +0.35%;总成交 9876.54亿,前 100 只成交占比 12.34%\n"
              "各板块:主板 涨2000/跌1500 中位-0.12%;创业板 涨600/跌300 中位+1.5%\n"
              "宽度历史(上涨占比):05-21 10% 05-22 20% 05-23 30% 05-24 40% 05-25 50% 05-26 60% 05-27 70% "
              "05-28 80% 05-29 90% 06-03 0%\n"
              "板块(行业,共 3):多头排列 1,空头排列 1\n"
              "最强板块:半导体(分69,20日9.12%);证券(分59,20日9.12%);银行(分38,20日-2%)\n"
              "最弱板块:银行(分38,20日-2%);证券(分59,20日9.12%);半导体(分69,20日9.12%)");

    // Without breadth and with one history day, lines 3 to 5 go; another scope reads 概念.
    report.breadth.reset();
    // One day makes no history line. Together with the two breadth lines this takes the text from
    // eight lines to five.
    report.breadthHistory.resize(1);
    report.sectorTag = "cn_concept";
    const auto lines = linesOf(report.promptText());
    // An assertion, because the next check indexes into the lines and would read past the end of a
    // shorter list.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[2], "板块(概念,共 3):多头排列 1,空头排列 1");

    // Ten of twelve sectors among the strongest, eight among the weakest.
    report.sectors.clear();
    // Scores run from 50 for s0 to 61 for s11, one point for each percent of ret20. Both lists are
    // cut short, and s2 to s7 appear in both. The breadth is still reset, so the strongest line
    // stays at index 3.
    for (int i = 0; i < 12; ++i)
        report.sectors.push_back(sector("s" + std::to_string(i), {.ret20 = 0.01 * i, .rangePosition = 0.5}));
    const auto twelve = linesOf(report.promptText());
    EXPECT_EQ(twelve[3],
              "最强板块:s11(分61,20日11%);s10(分60,20日10%);s9(分59,20日9%);s8(分58,20日8%);"
              "s7(分57,20日7%);s6(分56,20日6%);s5(分55,20日5%);s4(分54,20日4%);s3(分53,20日3%);"
              "s2(分52,20日2%)");
    EXPECT_EQ(twelve[4],
              "最弱板块:s0(分50,20日0%);s1(分51,20日1%);s2(分52,20日2%);s3(分53,20日3%);"
              "s4(分54,20日4%);s5(分55,20日5%);s6(分56,20日6%);s7(分57,20日7%)");
}

} // namespace market_trend_analyzer_test
} // namespace vantrel
