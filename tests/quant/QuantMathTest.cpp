/*
 * Checks the statistics of QuantMath on return and price lists short enough to work out by hand.
 * The tests share no state; the larger ones walk a table of rows and attach the input or the row's
 * name to a failure, so a bad row is identified and the rows after it still run. Volatility and
 * drawdown are compared within four units in the last place, daily returns and value at risk
 * exactly.
 */
#include "quant/QuantMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vantrel {
namespace {

TEST(QuantMath, DailyReturns)
{
    struct Row {
        std::vector<double> closes;
        std::vector<double> expected;
    };
    // A list of n closes gives n - 1 returns, so a single close gives none.
    const std::vector<Row> rows{
        {{}, {}},
        {{5}, {}},
        {{10, 11, 0, 5}, {11.0 / 10 - 1, -1, 0}}, // nothing is earned after a zero close
        {{4, 2, 4}, {-0.5, 1}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(QuantMath::dailyReturns(row.closes), row.expected) << ::testing::PrintToString(row.closes);
}

TEST(QuantMath, AnnualizedVolatilityIsTheSampleDeviationTimesRootOf252)
{
    struct Row {
        std::vector<double> returns;
        double expected;
    };
    // The divisor is n - 1: 0.01, 0.02 and 0.06 have mean 0.03 and squared deviations adding up to
    // 0.0014, which is halved. With fewer than two returns that divisor would not be positive, and
    // the result is 0.
    const std::vector<Row> rows{
        {{}, 0},
        {{0.01}, 0},
        {{0.02, 0.02, 0.02}, 0},
        {{0.01, -0.01}, std::sqrt(0.0002) * 15.874507866387544},
        {{0.01, 0.02, 0.06}, std::sqrt(((-0.02) * (-0.02) + 0.01 * 0.01 + 0.03 * 0.03) / 2) * 15.874507866387544},
    };
    for (const auto& row : rows)
        EXPECT_DOUBLE_EQ(QuantMath::annualizedVolatility(row.returns), row.expected)
            << ::testing::PrintToString(row.returns);
}

TEST(QuantMath, HistoricalVaRTakesTheTruncatedQuantileAsALoss)
{
    std::vector<double> fifty(50, 0.01);
    fifty[17] = -0.08;
    fifty[30] = -0.03;
    std::vector<double> twentyNine(29, 0.01);
    twentyNine[3] = -0.04;
    twentyNine[20] = -0.02;
    struct Row {
        const char* name;
        std::vector<double> returns;
        double confidence;
        double expected;
    };
    // The sorted returns are read at (1 - confidence) * n cut to a whole index: 0.05 * 50 = 2.5
    // gives index 2, a gain of 0.01, and a gain counts as a loss of 0.
    const std::vector<Row> rows{
        {"empty", {}, 0.95, 0},
        {"all gains", {0.01, 0.02, 0.03}, 0.95, 0},
        {"three returns use the worst", {-0.05, 0.02, 0.03}, 0.95, 0.05},
        {"99% of 50 uses the worst", fifty, 0.99, 0.08},
        {"95% of 50 uses the third lowest", fifty, 0.95, 0},
        {"95% of 29 uses the second lowest", twentyNine, 0.95, 0.02},
        {"99% of 29 uses the lowest", twentyNine, 0.99, 0.04},
        {"confidence above 1 is held to the lowest", {0.01, -0.02}, 1.5, 0.02},
        {"confidence below 0 is held to the highest", {0.01, -0.02}, -1, 0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(QuantMath::historicalVaR(row.returns, row.confidence), row.expected) << row.name;
}

TEST(QuantMath, HistoricalVaROfAZeroQuantileIsPositiveZero)
{
    const double loss = QuantMath::historicalVaR(std::vector<double>{0, 0, 0.01}, 0.95);
    EXPECT_EQ(loss, 0);
    // -0.0 compares equal to 0, so the sign bit needs a check of its own; negating a zero quantile
    // would set it.
    EXPECT_FALSE(std::signbit(loss));
}

TEST(QuantMath, Sharpe)
{
    const std::vector<double> returns{0.01, -0.02, 0.04};
    const double vol = QuantMath::annualizedVolatility(returns);
    EXPECT_DOUBLE_EQ(QuantMath::sharpe(returns), (0.03 / 3) * 252 / vol);
    // Zero volatility gives 0 in place of a division by zero.
    EXPECT_EQ(QuantMath::sharpe(std::vector<double>{0.01, 0.01, 0.01}), 0);
    EXPECT_EQ(QuantMath::sharpe(std::vector<double>{0.01}), 0);
    EXPECT_EQ(QuantMath::sharpe(std::vector<double>{}), 0);
}

TEST(QuantMath, MaxDrawdownFromTheRunningPeak)
{
    struct Row {
        std::vector<double> values;
        double expected;
    };
    // In 4, 2, 3, 1, 5 the peak 4 and the later low 1 give 3 / 4; the new high of 5 does not erase
    // it.
    const std::vector<Row> rows{
        {{}, 0},
        {{1, 2, 3}, 0},
        {{4, 2, 3, 1, 5}, 0.75},
        {{1, 2, 1, 3, 1.5}, 0.5},
    };
    for (const auto& row : rows)
        EXPECT_DOUBLE_EQ(QuantMath::maxDrawdown(row.values), row.expected) << ::testing::PrintToString(row.values);
}

} // namespace
} // namespace vantrel
