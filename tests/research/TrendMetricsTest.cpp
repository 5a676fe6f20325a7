/*
 * Checks what TrendMetrics::compute derives from a series of closes, oldest first, and how score()
 * turns the result into a whole number from 0 to 100. Generated series go in, and the returned
 * optional is compared with figures worked by hand. The score table skips compute and fills the
 * struct directly, so the weights are tested apart from the averages and returns.
 */
#include "research/TrendMetrics.h"

#include "ResearchFixtures.h"
#include "quant/QuantMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vantrel {
namespace {

using testing::geometricCloses;
using testing::linearCloses;

TEST(TrendMetrics, TooShortOrNotPositiveGivesNone)
{
    // Two closes are the least that give a result, and the last must be above zero. An earlier
    // zero is accepted, as {0, 1} shows.
    EXPECT_EQ(TrendMetrics::compute({}), std::nullopt);
    EXPECT_EQ(TrendMetrics::compute(std::vector<double>{10}), std::nullopt);
    EXPECT_EQ(TrendMetrics::compute(std::vector<double>{10, 0}), std::nullopt);
    EXPECT_EQ(TrendMetrics::compute(std::vector<double>{10, -1}), std::nullopt);
    EXPECT_NE(TrendMetrics::compute(std::vector<double>{0, 1}), std::nullopt);
}

TEST(TrendMetrics, TwoCloses)
{
    const auto m = TrendMetrics::compute(std::vector<double>{10, 11});
    ASSERT_TRUE(m);
    // Fields left out keep their defaults, so comparing the whole struct also shows that no longer
    // measure was filled in. The score is 50 + (1 − 0.5)·10 = 55: the one-day return does not
    // count.
    TrendMetrics expected{.last = 11, .ret1 = 11.0 / 10 - 1, .rangePosition = 1};
    EXPECT_EQ(*m, expected);
    EXPECT_EQ(m->score(), 55);
}

TEST(TrendMetrics, FlatSeries)
{
    const auto m = TrendMetrics::compute(std::vector<double>(30, 10.0));
    ASSERT_TRUE(m);
    // With high equal to low the range has no width, and the position is the middle, 0.5.
    EXPECT_EQ(*m, (TrendMetrics{.last = 10, .ma5 = 10, .ma20 = 10, .rangePosition = 0.5}));
    EXPECT_EQ(m->score(), 50);
}

TEST(TrendMetrics, LengthsThatSwitchMeasuresOn)
{
    struct Row {
        std::size_t n;
        bool ma60;
        bool ret60;
        bool slope;
        bool ret5;
        bool ret20;
    };
    // A return over n days needs n + 1 closes, an average over n needs n. The slope compares ma20
    // with its value five closes earlier, hence 20 + 5 = 25.
    const std::vector<Row> rows{
        {5, false, false, false, false, false}, {6, false, false, false, true, false},
        {21, false, false, false, true, true},  {24, false, false, false, true, true},
        {25, false, false, true, true, true},   {60, true, false, true, true, true},
        {61, true, true, true, true, true},
    };
    for (const auto& row : rows) {
        const auto m = TrendMetrics::compute(linearCloses(row.n));
        ASSERT_TRUE(m) << row.n;
        EXPECT_EQ(m->ma60.has_value(), row.ma60) << row.n;
        // Returns and slope are plain numbers, 0 when the series is too short; on a rising series
        // a measured one cannot be 0.
        EXPECT_EQ(m->ret60 != 0, row.ret60) << row.n;
        EXPECT_EQ(m->ma20Slope != 0, row.slope) << row.n;
        EXPECT_EQ(m->ret5 != 0, row.ret5) << row.n;
        EXPECT_EQ(m->ret20 != 0, row.ret20) << row.n;
    }
}

TEST(TrendMetrics, WorkedRisingSeries)
{
    // 100, 101, …, 169: 70 closes rising by one.
    const auto closes = linearCloses(70);
    const auto m = TrendMetrics::compute(closes);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->last, 169);
    EXPECT_DOUBLE_EQ(m->ret1, 169.0 / 168 - 1);
    EXPECT_DOUBLE_EQ(m->ret5, 169.0 / 164 - 1);
    EXPECT_DOUBLE_EQ(m->ret20, 169.0 / 149 - 1);
    EXPECT_DOUBLE_EQ(m->ret60, 169.0 / 109 - 1);
    EXPECT_DOUBLE_EQ(*m->ma5, 167);
    EXPECT_DOUBLE_EQ(*m->ma20, 159.5);
    EXPECT_DOUBLE_EQ(*m->ma60, 139.5);
    // ma20 over 150 … 169 is 159.5, and five closes earlier, over 145 … 164, 154.5.
    EXPECT_DOUBLE_EQ(m->ma20Slope, 159.5 / 154.5 - 1);
    const std::vector<double> window(closes.end() - 60, closes.end());
    EXPECT_DOUBLE_EQ(m->annualVol, QuantMath::annualizedVolatility(QuantMath::dailyReturns(window)));
    EXPECT_EQ(m->maxDrawdown60, 0);
    EXPECT_EQ(m->rangePosition, 1);
    EXPECT_TRUE(m->bullishAlignment);
    EXPECT_FALSE(m->bearishAlignment);
    // 50 + 100·0.1342 + 0.5505·40 (limited to 15) + 10 + 5
    EXPECT_EQ(m->score(), 93);
}

TEST(TrendMetrics, DrawdownRangeAndBearishAlignment)
{
    // Up to 120 and down to 60 within the last 60 closes.
    std::vector<double> closes = linearCloses(30, 91, 1); // 91 … 120
    for (int i = 1; i <= 30; ++i)
        closes.push_back(120 - 2 * i); // 118 … 60
    const auto m = TrendMetrics::compute(closes);
    ASSERT_TRUE(m);
    // (120 − 60) / 120 = 0.5. The last close, 60, lies below ma5 at 64, ma20 at 79 and ma60 at
    // 97.25, in that order.
    EXPECT_DOUBLE_EQ(m->maxDrawdown60, 0.5);
    EXPECT_EQ(m->rangePosition, 0);
    EXPECT_TRUE(m->bearishAlignment);
    EXPECT_FALSE(m->bullishAlignment);

    // 20 to 59 closes align on the two short averages alone.
    const auto falling = TrendMetrics::compute(linearCloses(30, 200, -1));
    EXPECT_TRUE(falling->bearishAlignment);
    EXPECT_FALSE(falling->ma60);
    EXPECT_FALSE(TrendMetrics::compute(linearCloses(19, 200, -1))->bearishAlignment);
}

TEST(TrendMetrics, ScoreLimitsAndRounding)
{
    struct Row {
        const char* name;
        TrendMetrics metrics;
        int score;
    };
    // 62.5 is exact in binary, so the 0.125 row is a true tie, which rounding half to even would
    // take to 62. In the last row the same weights sum to 50 − 20 − 15 − 10 − 55 = −50, held at 0.
    const std::vector<Row> rows{
        {"ret20 +30% counts +20", {.ret20 = 0.3, .rangePosition = 0.5}, 70},
        {"ret60 -50% counts -15", {.ret60 = -0.5, .rangePosition = 0.5}, 35},
        {"ret60 +10% counts +4", {.ret60 = 0.1, .rangePosition = 0.5}, 54},
        {"bearish -10 at the low", {.bearishAlignment = true, .rangePosition = 0}, 35},
        {"half rounds away from zero", {.ret20 = 0.125, .rangePosition = 0.5}, 63},
        {"all maximal", {.ret20 = 1, .ret60 = 1, .bullishAlignment = true, .rangePosition = 1}, 100},
        {"all minimal", {.ret20 = -1, .ret60 = -1, .bearishAlignment = true, .rangePosition = 0}, 0},
        {"out of range clamps", {.ret20 = -1, .ret60 = -1, .bearishAlignment = true, .rangePosition = -5}, 0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.metrics.score(), row.score) << row.name;
}

TEST(TrendMetrics, AZeroEarlierCloseGivesAZeroReturn)
{
    std::vector<double> closes = linearCloses(10);
    // This is the close ret5 divides by, five before the last. ma5 covers 105 … 109 and leaves it
    // out.
    closes[closes.size() - 6] = 0;
    const auto m = TrendMetrics::compute(closes);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->ret5, 0);
    EXPECT_DOUBLE_EQ(m->ret1, 109.0 / 108 - 1);
    EXPECT_DOUBLE_EQ(*m->ma5, 107);
}

TEST(TrendMetrics, NothingLooksFurtherBackThan61Closes)
{
    const auto closes = geometricCloses(300, 1.003);
    const std::vector<double> last120(closes.end() - 120, closes.end());
    // The comparison is exact, so even a rounding difference carried over from the 180 older
    // closes would fail it.
    EXPECT_EQ(TrendMetrics::compute(closes), TrendMetrics::compute(last120));
}

} // namespace
} // namespace vantrel
