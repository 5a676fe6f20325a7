/*
 * Tests the next-day forecast that a boosted-tree model makes from daily closes. Runs on generated
 * prices check the input limits, the split of samples in time order, and the link between
 * predicted return, direction and hit rate. Feature values are checked against hand-worked ratios,
 * and hand-filled forecasts check equality and the prompt text. A history of n closes yields n -
 * 21 samples.
 */
#include "quant/GBDTForecaster.h"

#include "quant/QuantMath.h"

#include "QuantFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vantrel {
namespace {

using testing::constantCloses;
using testing::risingCloses;
using testing::thrownQuantError;
using testing::wavyCloses;

TEST(GBDTForecaster, RejectsNegativeSizesShortHistoriesAndUnusableCloses)
{
    auto withInfinity = wavyCloses(120);
    withInfinity[100] = std::numeric_limits<double>::infinity();
    struct Row {
        const char* name;
        std::vector<double> closes;
        int trees;
        QuantError expected;
    };
    const std::vector<Row> rows{
        {"negative trees", wavyCloses(120), -1, QuantError::invalidParameter("树的棵数和深度不能为负数")},
        {"89 closes", wavyCloses(89), 10, QuantError::tooShort(90)},
        {"infinite close", withInfinity, 10, QuantError::invalidParameter("第 101 根日线的收盘价不是有限正数")},
    };
    for (const auto& row : rows)
        EXPECT_EQ(thrownQuantError([&] { GBDTForecaster::run(row.closes, row.trees, 3); }), row.expected) << row.name;
    // The loop above holds depth at 3, so a negative depth is tried apart; it shares the message
    // of negative trees.
    EXPECT_EQ(thrownQuantError([] { GBDTForecaster::run(wavyCloses(120), 10, -1); }),
              QuantError::invalidParameter("树的棵数和深度不能为负数"));
}

TEST(GBDTForecaster, SplitsNinetyClosesIntoFiftyFiveAndFourteen)
{
    const auto forecast = GBDTForecaster::run(wavyCloses(90), 20, 3);
    // 90 closes give 69 samples; four fifths is 55.2, cut down to 55 for training, and the
    // remaining 14 validate.
    EXPECT_EQ(forecast.trainSamples, 55);
    EXPECT_EQ(forecast.validationSamples, 14);
    EXPECT_EQ(forecast.trees, 20);
    EXPECT_EQ(forecast.depth, 3);
    EXPECT_TRUE(forecast.symbol.empty() && forecast.sourceName.empty());
    ASSERT_EQ(forecast.featureImportance.size(), 8u);
    double total = 0;
    for (std::size_t f = 0; f < 8; ++f) {
        EXPECT_EQ(forecast.featureImportance[f].name, GBDTForecaster::featureNames[f]);
        total += forecast.featureImportance[f].importance;
    }
    EXPECT_NEAR(total, 1, 1e-12);
    EXPECT_EQ(forecast.direction, forecast.predictedReturn < 0 ? "看跌" : "看涨");
    // A hit rate over 14 samples times 14 must be a whole number of hits, apart from rounding.
    const double hits = forecast.validationHitRate * 14;
    EXPECT_NEAR(hits, std::round(hits), 1e-9);

    // 400 closes give 379 samples, of which 303.2 is cut down to 303 for training.
    const auto longer = GBDTForecaster::run(wavyCloses(400), 10, 3);
    EXPECT_EQ(longer.trainSamples, 303);
    EXPECT_EQ(longer.validationSamples, 76);
}

TEST(GBDTForecaster, ConstantSeriesPredictsZeroAsARise)
{
    const auto forecast = GBDTForecaster::run(constantCloses(120), 120, 3);
    EXPECT_EQ(forecast.predictedReturn, 0);
    EXPECT_EQ(forecast.direction, "看涨");
    EXPECT_EQ(forecast.validationHitRate, 1); // a zero prediction hits a zero outcome
    // No split has any gain here, so the shares stay 0 rather than becoming 0 / 0, and the text
    // below lists tied features in their table order.
    for (const auto& f : forecast.featureImportance)
        EXPECT_EQ(f.importance, 0) << f.name;
    EXPECT_EQ(forecast.promptText(),
              "【梯度提升树预测 ·  ·  · 120 棵/深度 3】\n"
              "次日方向 看涨(预测收益 0%)\n"
              "验证集方向命中率 100%(训练 79 / 验证 20 样本,按时间序切分)\n"
              "特征重要性(前四): r1 0%、r2 0%、r3 0%、r4 0%");
}

TEST(GBDTForecaster, FeatureRowOfARisingSeries)
{
    const auto closes = risingCloses(30); // close of day t is t + 1
    const auto returns = QuantMath::dailyReturns(closes);
    // row[0], row[3] and row[4] are the one-day returns 0, 3 and 4 days before day 20, and row[6]
    // compares that day's close, 21, with the 11 of ten days earlier.
    const auto row = GBDTForecaster::featureRow(closes, returns, 20);
    EXPECT_EQ(row[0], 21.0 / 20 - 1);
    EXPECT_EQ(row[3], 18.0 / 17 - 1);
    EXPECT_EQ(row[4], 17.0 / 16 - 1);
    EXPECT_DOUBLE_EQ(row[5], 19.0 / 11.5 - 1); // ma5 = 19, ma20 = 11.5
    EXPECT_EQ(row[6], 21.0 / 11 - 1);
    EXPECT_DOUBLE_EQ(row[7], QuantMath::annualizedVolatility(std::span(returns).subspan(10, 10)) / 15.874507866387544);
}

TEST(GBDTForecaster, EqualWhenThePredictionsAgree)
{
    Forecast a{"", "", 0.01, "看涨", 0.6, 100, 25, 120, 3, {{"r1", 1}}};
    Forecast b = a;
    // Sample counts, importances and the symbol may differ without breaking equality; the hit rate
    // may not.
    b.trainSamples = 1;
    b.featureImportance = {};
    b.symbol = "x";
    EXPECT_EQ(a, b);
    b.validationHitRate = 0.5;
    EXPECT_NE(a, b);
}

TEST(GBDTForecaster, PromptTextListsTheFourStrongestFeaturesStably)
{
    // Four features share 0.1 but only two places remain after 0.3 and 0.2, so r1 and r4 get them
    // by coming first.
    Forecast forecast{"600519.SH 贵州茅台",
                      "A股",
                      -0.0012346,
                      "看跌",
                      0.5625,
                      303,
                      76,
                      120,
                      3,
                      {{"r1", 0.1},
                       {"r2", 0.05},
                       {"r3", 0.2},
                       {"r4", 0.1},
                       {"r5", 0.05},
                       {"ma5/ma20-1", 0.3},
                       {"mom10", 0.1},
                       {"vol10", 0.1}}};
    EXPECT_EQ(forecast.promptText(),
              "【梯度提升树预测 · A股 · 600519.SH 贵州茅台 · 120 棵/深度 3】\n"
              "次日方向 看跌(预测收益 -0.1235%)\n"
              "验证集方向命中率 56.25%(训练 303 / 验证 76 样本,按时间序切分)\n"
              "特征重要性(前四): ma5/ma20-1 30%、r3 20%、r1 10%、r4 10%");
    // With fewer than four features the line lists those there are.
    forecast.featureImportance.resize(2);
    EXPECT_EQ(forecast.promptText().substr(forecast.promptText().rfind('\n') + 1), "特征重要性(前四): r1 10%、r2 5%");
}

} // namespace
} // namespace vantrel
