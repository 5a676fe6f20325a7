/*
 * Pins down a moving-average crossover backtest with price series simple enough to work out by
 * hand. The averages come first, then the order in which run rejects its input, then trades,
 * returns and drawdown, and last the text made from a result. The figures rest on one timing rule:
 * a signal read at a day's close takes effect on the next day's move.
 */
#include "quant/Backtester.h"

#include "QuantFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vantrel {
namespace {

using testing::alternatingCloses;
using testing::constantCloses;
using testing::risingCloses;
using testing::thrownQuantError;

// The result has one entry per input value, empty until a full window is available: with window 2
// over 1, 2, 3, 4 the first is empty and the second is (1 + 2) / 2 = 1.5. A window below 1 or
// longer than the input leaves every entry empty instead of failing.
TEST(Backtester, MovingAverageByRunningSum)
{
    using Averages = std::vector<std::optional<double>>;
    struct Row {
        std::vector<double> values;
        int window;
        Averages expected;
    };
    const std::vector<Row> rows{
        {{1, 2, 3, 4}, 2, {std::nullopt, 1.5, 2.5, 3.5}},
        {{1, 2, 3, 4}, 1, {1, 2, 3, 4}},
        {{1, 2, 3, 4}, 4, {std::nullopt, std::nullopt, std::nullopt, 2.5}},
        {{1, 2, 3}, 4, Averages(3)},
        {{1, 2, 3}, 0, Averages(3)},
        {{1, 2, 3}, -1, Averages(3)},
        {{}, 3, {}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Backtester::movingAverage(row.values, row.window), row.expected)
            << ::testing::PrintToString(row.values) << " window " << row.window;
}

TEST(Backtester, RejectsWindowsThenShortHistoriesThenUnusableCloses)
{
    const auto invalidWindows = QuantError::invalidParameter("快线周期必须小于慢线周期");
    auto withZero = risingCloses(40);
    withZero[7] = 0;
    auto withNaN = risingCloses(40);
    withNaN[39] = std::numeric_limits<double>::quiet_NaN();
    auto withInfinity = risingCloses(40);
    withInfinity[0] = std::numeric_limits<double>::infinity();
    auto withNegative = risingCloses(40);
    withNegative[12] = -3;
    struct Row {
        const char* name;
        std::vector<double> closes;
        int fast;
        int slow;
        QuantError expected;
    };
    // Rows that break two rules at once fix the order of the checks: 3 closes with windows 5 and 5
    // report the windows, and 29 zero closes report the length. Days in the messages count from 1,
    // so the bad close at index 7 is named as day 8.
    const std::vector<Row> rows{
        {"equal windows", risingCloses(100), 5, 5, invalidWindows},
        {"fast zero", risingCloses(100), 0, 20, invalidWindows},
        {"fast above slow", risingCloses(100), 21, 20, invalidWindows},
        {"windows checked before length", risingCloses(3), 5, 5, invalidWindows},
        {"29 closes", risingCloses(29), 5, 20, QuantError::tooShort(30)},
        {"slow 40 needs 50", risingCloses(49), 5, 40, QuantError::tooShort(50)},
        {"length checked before closes", constantCloses(29, 0), 5, 20, QuantError::tooShort(30)},
        {"zero close", withZero, 5, 20, QuantError::invalidParameter("第 8 根日线的收盘价不是有限正数")},
        {"negative close", withNegative, 5, 20, QuantError::invalidParameter("第 13 根日线的收盘价不是有限正数")},
        {"NaN close", withNaN, 5, 20, QuantError::invalidParameter("第 40 根日线的收盘价不是有限正数")},
        {"infinite close", withInfinity, 5, 20, QuantError::invalidParameter("第 1 根日线的收盘价不是有限正数")},
    };
    for (const auto& row : rows)
        EXPECT_EQ(thrownQuantError([&] { Backtester::run(row.closes, row.fast, row.slow); }), row.expected) << row.name;

    // The shortest accepted histories, one close more than the 29 and 49 rejected above; both
    // minimums equal the slow window plus 10.
    EXPECT_EQ(Backtester::run(risingCloses(30), 5, 20).equityCurve.size(), 30u);
    EXPECT_EQ(Backtester::run(risingCloses(50), 5, 40).equityCurve.size(), 50u);
}

TEST(Backtester, ConstantSeriesNeverTrades)
{
    const auto result = Backtester::run(constantCloses(40), 5, 20);
    EXPECT_EQ(result.trades, 0);
    // Without trades the win rate has to be a plain 0; dividing 0 wins by 0 trades would give NaN
    // and fail here.
    EXPECT_EQ(result.winRate, 0);
    EXPECT_EQ(result.strategyReturn, 0);
    EXPECT_EQ(result.holdReturn, 0);
    EXPECT_EQ(result.maxDrawdown, 0);
    EXPECT_EQ(result.annualized, 0);
    EXPECT_EQ(result.equityCurve, std::vector<double>(40, 1.0));
    EXPECT_EQ(result.holdCurve, std::vector<double>(40, 1.0));
    EXPECT_TRUE(result.symbol.empty());
    EXPECT_TRUE(result.sourceName.empty());
    EXPECT_EQ(result.fast, 5);
    EXPECT_EQ(result.slow, 20);
}

TEST(Backtester, RisingSeriesHoldsOneTradeToTheEnd)
{
    const auto closes = risingCloses(60);
    const auto result = Backtester::run(closes, 5, 20);
    EXPECT_EQ(result.trades, 1);
    EXPECT_EQ(result.winRate, 1);
    // The position opens at day 19's close (20) and earns every day after it.
    EXPECT_NEAR(result.strategyReturn, 60.0 / 20 - 1, 1e-12);
    EXPECT_DOUBLE_EQ(result.holdReturn, 59);
    EXPECT_EQ(result.maxDrawdown, 0);
    ASSERT_EQ(result.equityCurve.size(), 60u);
    // The fast average (18) first exceeds the slow one (10.5) at the close of day 19, so equity is
    // still 1 that day and first moves on day 20.
    for (std::size_t i = 0; i < 20; ++i)
        EXPECT_EQ(result.equityCurve[i], 1) << i;
    EXPECT_NEAR(result.equityCurve[20], 21.0 / 20, 1e-15);
    EXPECT_EQ(result.holdCurve[59], 60);
}

TEST(Backtester, RisingThenFallingClosesItsTradeOnTheCross)
{
    std::vector<double> closes;
    for (int v = 10; v <= 39; ++v)
        closes.push_back(v);
    for (int v = 38; v >= 9; --v)
        closes.push_back(v);
    // On day 36 the fast average is 34 against 33.7, so the position still takes the fall to 31 on
    // day 37; there it is 33 against 33.9 and the position ends.
    const auto result = Backtester::run(closes, 5, 20);
    EXPECT_EQ(result.trades, 1);
    EXPECT_EQ(result.winRate, 1);
    // In at 29 (day 19), out after the close of 31 on the way down.
    EXPECT_NEAR(result.strategyReturn, 31.0 / 29 - 1, 1e-12);
    EXPECT_NEAR(result.maxDrawdown, 1 - 31.0 / 39, 1e-12);
    EXPECT_DOUBLE_EQ(result.holdReturn, 9.0 / 10 - 1);
}

TEST(Backtester, AlternatingSeriesLosesEveryOneDayTrade)
{
    // The fast average sits above the flat slow one (10.5) only on the 11 days, and every next day is a 10.
    const auto closes = alternatingCloses(40);
    const auto result = Backtester::run(closes, 5, 20);
    EXPECT_EQ(result.trades, 10);
    EXPECT_EQ(result.winRate, 0);
    double equity = 1;
    // Signals come on days 19, 21, ..., 39, but the last has no next day, which leaves ten trades.
    // The factor is applied step by step because the comparisons below allow no rounding
    // difference.
    for (int k = 0; k < 10; ++k)
        equity = equity * 10 / 11;
    EXPECT_EQ(result.strategyReturn, equity - 1);
    EXPECT_EQ(result.maxDrawdown, 1 - equity);
    // The exponent counts closes, not the 39 moves between them: 40 closes are 40/252 of a year.
    EXPECT_EQ(result.annualized, std::pow(equity, 1 / (40.0 / 252)) - 1);
    EXPECT_EQ(result.holdReturn, 11.0 / 10 - 1);
}

TEST(Backtester, EqualAveragesCloseThePosition)
{
    // Rising to 25, flat at 25 until both averages are 25 (day 44), then a jump to 30 that a position
    // kept open on equal averages would have earned.
    std::vector<double> closes;
    for (int v = 1; v <= 25; ++v)
        closes.push_back(v);
    closes.insert(closes.end(), 20, 25);
    closes.insert(closes.end(), 5, 30);
    const auto result = Backtester::run(closes, 5, 20);
    // In at 20 and out at 25 gives 0.25; holding through the jump would have given 30 / 20 - 1 =
    // 0.5.
    EXPECT_NEAR(result.strategyReturn, 0.25, 1e-12);
    // The re-entry after the jump is still open at the end and has not gained: no win.
    EXPECT_EQ(result.trades, 2);
    EXPECT_EQ(result.winRate, 0.5);
}

TEST(Backtester, With252ClosesTheAnnualisedReturnIsTheTotal)
{
    const auto result = Backtester::run(testing::wavyCloses(252), 5, 20);
    // Guards against a run without trades, where both returns would be 0 and the equality would
    // prove nothing.
    EXPECT_NE(result.trades, 0);
    EXPECT_DOUBLE_EQ(result.annualized, result.strategyReturn);
}

TEST(Backtester, PromptText)
{
    BacktestResult result{"600519.SH 贵州茅台", "A股", 5, 20, 0.256, -0.1, 0.12346, 0.3, 7, 4.0 / 7, {}, {}};
    // The number of daily bars in the heading is taken from the length of the equity curve.
    result.equityCurve.assign(250, 1);
    EXPECT_EQ(result.promptText(),
              "【历史回测 · A股 · 600519.SH 贵州茅台 · MA5/MA20 双均线 · 250 根日线】\n"
              "策略收益 25.6%;买入持有 -10%;策略年化 12.35%\n"
              "策略最大回撤 30%;交易次数 7;胜率 57.14%\n"
              "规则:快线上穿持仓、下穿空仓,信号次日生效,未计手续费与滑点");
    const auto flat = Backtester::run(constantCloses(30), 5, 20).promptText();
    EXPECT_EQ(flat.substr(0, flat.find("\n规则")),
              "【历史回测 ·  ·  · MA5/MA20 双均线 · 30 根日线】\n"
              "策略收益 0%;买入持有 0%;策略年化 0%\n"
              "策略最大回撤 0%;交易次数 0;胜率 0%");
}

} // namespace
} // namespace vantrel
