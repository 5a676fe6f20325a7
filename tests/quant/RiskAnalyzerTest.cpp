/*
 * Checks the risk report built from a list of closes: which input is refused, the figures for
 * series whose losses can be worked out by hand, and the text made from the report. The tests are
 * independent of each other. Figures that pass through rounding get a tolerance of 1e-12, while
 * the sign of a zero is tested separately because it would show in the text.
 */
#include "quant/RiskAnalyzer.h"

#include "QuantFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vantrel {
namespace {

using testing::constantCloses;
using testing::risingCloses;
using testing::thrownQuantError;

TEST(RiskAnalyzer, NeedsThirtyUsableCloses)
{
    // The list is long enough, so the bad close is what gets reported. The message counts from 1:
    // index 29 is named as the 30th bar.
    auto withZero = risingCloses(30);
    withZero[29] = 0;
    EXPECT_EQ(thrownQuantError([] { RiskAnalyzer::run(risingCloses(29)); }), QuantError::tooShort(30));
    EXPECT_EQ(thrownQuantError([&] { RiskAnalyzer::run(withZero); }),
              QuantError::invalidParameter("第 30 根日线的收盘价不是有限正数"));
    EXPECT_EQ(RiskAnalyzer::run(risingCloses(30)).days, 30);
}

TEST(RiskAnalyzer, HandCheckableSeries)
{
    // Thirty closes rising 1 % a day except a 10 % fall into day 10 and a 5 % fall into day 20: 29
    // returns, so 95 % takes the second lowest and 99 % the lowest.
    std::vector<double> dips{100};
    for (int i = 1; i < 30; ++i)
        dips.push_back(dips.back() * (i == 10 ? 0.9 : i == 20 ? 0.95 : 1.01));

    // In the falling series the two worst days are 12 to 11 and 11 to 10; a drop of one weighs
    // more at a lower price. In the last row nine rises bring the price back to about 0.984 of its
    // peak before the second fall takes it to 0.935, so the first fall of 10 % stays the maximum
    // drawdown.
    struct Row {
        const char* name;
        std::vector<double> closes;
        double var95;
        double var99;
        double maxDrawdown;
    };
    const std::vector<Row> rows{
        {"constant", constantCloses(40), 0, 0, 0},
        {"rising", risingCloses(40), 0, 0, 0},
        {"rising then falling", testing::risingThenFalling(20, 10), 1 - 11.0 / 12, 1 - 10.0 / 11, 0.5},
        {"two dips", dips, 0.05, 0.1, 0.1},
    };
    for (const auto& row : rows) {
        const auto report = RiskAnalyzer::run(row.closes);
        EXPECT_NEAR(report.var95, row.var95, 1e-12) << row.name;
        EXPECT_NEAR(report.var99, row.var99, 1e-12) << row.name;
        EXPECT_NEAR(report.maxDrawdown, row.maxDrawdown, 1e-12) << row.name;
        EXPECT_FALSE(std::signbit(report.var95)) << row.name;
        EXPECT_EQ(report.days, static_cast<int>(row.closes.size())) << row.name;
        EXPECT_TRUE(report.symbol.empty() && report.sourceName.empty()) << row.name;
    }
    // A flat price has no volatility to divide by, and the ratio is reported as 0.
    const auto flat = RiskAnalyzer::run(constantCloses(40));
    EXPECT_EQ(flat.annualVol, 0);
    EXPECT_EQ(flat.sharpe, 0);
    EXPECT_GT(RiskAnalyzer::run(risingCloses(40)).sharpe, 0);
}

TEST(RiskAnalyzer, PromptText)
{
    // Figures are rounded to two decimals and lose trailing zeros: 0.0312 prints as 3.12%, 0.05 as
    // 5% and 1.2345 as 1.23.
    RiskReport report{"600519.SH 贵州茅台", "A股", 250, 0.0312, 0.05, 0.25, 0.3, 1.2345};
    EXPECT_EQ(report.promptText(),
              "【风控模型 · A股 · 600519.SH 贵州茅台 · 近250日】\n"
              "单日 VaR(95%) 3.12%;单日 VaR(99%) 5%\n"
              "最大回撤 25%;年化波动率 30%;夏普比率 1.23");
    const auto rising = RiskAnalyzer::run(risingCloses(30));
    EXPECT_EQ(rising.promptText().substr(0, rising.promptText().find('\n')), "【风控模型 ·  ·  · 近30日】");
    // A negative zero must print as a plain 0, without its sign.
    report.var95 = -0.0;
    report.sharpe = -0.0;
    EXPECT_NE(report.promptText().find("VaR(95%) 0%;"), std::string::npos) << report.promptText();
    EXPECT_EQ(report.promptText().find("-0"), std::string::npos) << report.promptText();
}

} // namespace
} // namespace vantrel
