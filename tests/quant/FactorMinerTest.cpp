/*
 * Tests the ranking of price factors by how well they predict the next day's return. The building
 * blocks come first: tied ranks, the rank correlation and the top-minus-bottom spread. Whole runs
 * then use constant and alternating prices, whose results follow from the pattern, and a
 * hand-filled report checks the text. Entries are ordered by strength, so tests that need a
 * particular factor find it by name.
 */
#include "quant/FactorMiner.h"

#include "QuantFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vantrel {
namespace {

using testing::alternatingCloses;
using testing::constantCloses;
using testing::thrownQuantError;

// Table order of the factors, which is also the report order when all correlations tie.
const std::vector<std::string> factorNames{"反转1日",  "动量5日",  "动量10日", "动量20日",    "乖离5日",
                                           "乖离20日", "波动10日", "RSI14",    "价格位置20日"};

// The reference points into the report, so the report has to outlive its use.
const FactorReport::Ranking& ranking(const FactorReport& report, const std::string& name)
{
    const auto found =
        std::find_if(report.rankings.begin(), report.rankings.end(), [&](const auto& r) { return r.name == name; });
    EXPECT_NE(found, report.rankings.end()) << name;
    return *found;
}

TEST(FactorMiner, AverageRanks)
{
    struct Row {
        std::vector<double> values;
        std::vector<double> expected;
    };
    // Ranks start at 1 and equal values share the mean of their places: the two 3s take places 3
    // and 4, so both get 3.5. -0.0 ties with 0.
    const std::vector<Row> rows{
        {{}, {}},
        {{7}, {1}},
        {{3, 1, 3, 2}, {3.5, 1, 3.5, 2}},
        {{5, 5, 5}, {2, 2, 2}},
        {{-1, 0, -0.0, 2, -1}, {1.5, 3.5, 3.5, 5, 1.5}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(FactorMiner::averageRanks(row.values), row.expected) << ::testing::PrintToString(row.values);
}

TEST(FactorMiner, Spearman)
{
    struct Row {
        const char* name;
        std::vector<double> a;
        std::vector<double> b;
        double expected;
    };
    // Where a side has no variation or the lengths differ, there is no correlation to compute and
    // 0 is expected, even for a constant list against itself.
    const std::vector<Row> rows{
        {"with itself", {4, 1, 3, 9}, {4, 1, 3, 9}, 1},
        {"reversed", {1, 2, 3}, {3, 2, 1}, -1},
        {"monotone transform", {1, 2, 3, 4}, {1, 4, 9, 16}, 1},
        {"constant", {2, 2, 2}, {1, 2, 3}, 0},
        {"constant with itself", {2, 2, 2}, {2, 2, 2}, 0},
        {"one value", {1}, {1}, 0},
        {"lengths differ", {1, 2, 3}, {1, 2}, 0},
    };
    for (const auto& row : rows)
        EXPECT_DOUBLE_EQ(FactorMiner::spearman(row.a, row.b), row.expected) << row.name;
}

TEST(FactorMiner, QuantileSpread)
{
    const std::vector<double> ten{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const std::vector<double> outcomes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    struct Row {
        const char* name;
        std::vector<double> factor;
        std::vector<double> outcomes;
        double expected;
    };
    // Each side holds 30 % of the values, three of ten, so the first row gives 9 - 2 = 7. Tied
    // factors keep their input order, and nine values are too few, which gives 0.
    const std::vector<Row> rows{
        {"ten values use three each side", ten, outcomes, (8 + 9 + 10) / 3.0 - (1 + 2 + 3) / 3.0},
        {"reversed factor", {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, outcomes, (1 + 2 + 3) / 3.0 - (8 + 9 + 10) / 3.0},
        {"constant factor keeps day order", std::vector<double>(10, 1), outcomes,
         (8 + 9 + 10) / 3.0 - (1 + 2 + 3) / 3.0},
        {"nine values", {0, 1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 0},
        {"lengths differ", ten, {1, 2, 3}, 0},
    };
    for (const auto& row : rows)
        EXPECT_DOUBLE_EQ(FactorMiner::quantileSpread(row.factor, row.outcomes), row.expected) << row.name;
}

TEST(FactorMiner, NeedsSixtyUsableCloses)
{
    auto withNegative = alternatingCloses(60);
    withNegative[0] = -10;
    EXPECT_EQ(thrownQuantError([] { FactorMiner::run(constantCloses(59)); }), QuantError::tooShort(60));
    EXPECT_EQ(thrownQuantError([&] { FactorMiner::run(withNegative); }),
              QuantError::invalidParameter("第 1 根日线的收盘价不是有限正数"));
    const auto report = FactorMiner::run(constantCloses(60));
    EXPECT_EQ(report.days, 60);
    // The samples are days 20 to 58: the longest factors look back 20 days, and day 59 has no
    // next-day return. That is 60 - 21 = 39.
    EXPECT_EQ(report.samples, 39);
    EXPECT_TRUE(report.symbol.empty() && report.sourceName.empty());
}

TEST(FactorMiner, ConstantSeriesHasNoSignalAndKeepsTableOrder)
{
    const auto report = FactorMiner::run(constantCloses(80));
    std::vector<std::string> names;
    for (const auto& r : report.rankings) {
        names.push_back(r.name);
        EXPECT_EQ(r.ic, 0) << r.name;
        EXPECT_EQ(r.spread, 0) << r.name;
    }
    EXPECT_EQ(names, factorNames);
}

TEST(FactorMiner, AlternatingSeries)
{
    // Up 10 % into every 10 and down to every 11 from it: yesterday's move reverses, so one-day
    // reversal predicts perfectly and five-day momentum (odd lag) perfectly wrongly; the ten- and
    // twenty-day momentum (even lags) are always 0.
    const auto report = FactorMiner::run(alternatingCloses(80));
    ASSERT_EQ(report.rankings.size(), 9u);
    EXPECT_NEAR(ranking(report, "反转1日").ic, 1, 1e-12);
    EXPECT_NEAR(ranking(report, "动量5日").ic, -1, 1e-12);
    EXPECT_NEAR(ranking(report, "乖离20日").ic, -1, 1e-12);
    EXPECT_NEAR(ranking(report, "价格位置20日").ic, -1, 1e-12);
    EXPECT_EQ(ranking(report, "动量10日").ic, 0);
    EXPECT_EQ(ranking(report, "动量20日").ic, 0);
    // The top 30 % reversal days are all followed by +10 %, the bottom ones by -1/11.
    EXPECT_NEAR(ranking(report, "反转1日").spread, 0.1 + 1.0 / 11, 1e-12);
    EXPECT_NEAR(ranking(report, "动量5日").spread, -(0.1 + 1.0 / 11), 1e-12);
    // The order goes by absolute value, since a correlation of -1 predicts as well as 1.
    for (std::size_t i = 1; i < report.rankings.size(); ++i)
        EXPECT_GE(std::abs(report.rankings[i - 1].ic), std::abs(report.rankings[i].ic)) << i;
}

TEST(FactorMiner, SpreadOfTheSixtyCloseMinimumUsesElevenDaysEachSide)
{
    // Constant closes except a rise into the last day: every factor ties but the outcome of the last
    // sample day, so each spread is the last eleven outcomes' mean minus the first eleven's.
    auto closes = constantCloses(60);
    // Day 58 is the last sample, so the rise shows up only as its outcome of 0.1 and reaches no
    // factor. With 39 samples a side holds 11 days (11.7 cut down), and the spread is 0.1 / 11.
    closes[59] = 11;
    const auto report = FactorMiner::run(closes);
    for (const auto& r : report.rankings)
        EXPECT_DOUBLE_EQ(r.spread, (11.0 / 10 - 1) / 11) << r.name;
}

TEST(FactorMiner, PromptText)
{
    // A correlation of negative zero prints as plain 0, and spreads print as percentages, so
    // -0.00031 becomes -0.031%.
    FactorReport report{"000001.SZ 平安银行",
                        "A股",
                        250,
                        229,
                        {{"动量5日", 0.1234, 0.0012}, {"反转1日", -0.05, -0.00031}, {"RSI14", -0.0, 0}}};
    EXPECT_EQ(
        report.promptText(),
        "【因子挖掘 · A股 · 000001.SZ 平安银行 · 近250日 · 229 个样本】\n"
        "对次日收益的 Spearman 秩相关 IC(按预测力 |IC| 降序);多空分层 = 因子最高30%日 vs 最低30%日的次日均收益差\n"
        "动量5日: IC 0.1234;多空分层日均收益差 0.12%\n"
        "反转1日: IC -0.05;多空分层日均收益差 -0.031%\n"
        "RSI14: IC 0;多空分层日均收益差 0%");
}

} // namespace
} // namespace vantrel
