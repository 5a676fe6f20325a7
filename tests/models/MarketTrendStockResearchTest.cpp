/*
 * Checks the single-stock research of MarketTrendModel: a typed code is normalised, its daily bars
 * and its name are requested, and the metrics, the risk, backtest, forecast and factor results and
 * the prompt text are derived from them. The fixture scripts a provider that answers with 400 bars
 * and one ticker, and `research` sets the field, starts the work and runs the main queue until it
 * is done. Tests that need other answers script them before that call, because the requests are
 * made during it.
 */
#include "models/MarketTrendModel.h"

#include "data/NumberFormat.h"
#include "data/TolvaError.h"

#include "ModelTesting.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using testing::dailyBars;
using testing::Instant;

// 400 days of 86,400 seconds.
constexpr std::chrono::seconds historyWindow{34'560'000};

// Splits at each newline and keeps the last piece even when it is empty: "a\nb" gives two entries,
// "a\n" gives "a" and "", and an empty text gives one empty entry. The result thus has at least
// one element, so index 0 is valid.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        result.push_back(text.substr(start, end - start));
    result.push_back(text.substr(start));
    return result;
}

class MarketTrendStockResearchTest : public ::testing::Test {
protected:
    MarketTrendStockResearchTest()
    {
        // The bars have fixed dates, starting 20,000 days after the epoch, and are returned
        // whatever window the model asks for.
        world.data->script.historical.answer(dailyBars(20'000, 400));
        world.data->script.searchTickers.answer({{.thscode = "600519.SH",
                                                  .ticker = "600519",
                                                  .name = "贵州茅台",
                                                  .exchange = "SH",
                                                  .asset_type = "a-share",
                                                  .currency = "CNY"}});
    }

    // Waits on the stock research's own loading flag, which is separate from that of the module
    // refresh.
    void research(const std::string& field)
    {
        model.setStockSymbol(field);
        model.researchStock();
        ASSERT_TRUE(world.main->runUntil([&] { return !model.isLoadingStock(); }));
    }

    testing::ModelWorld world;
    // Initialised from `world`, so it has to be declared after it; it is also destroyed before it.
    MarketTrendModel model{world.services(), world.store, std::make_shared<FileDownloader>()};
};

TEST_F(MarketTrendStockResearchTest, ResearchesTheNormalisedCodeWithAllFourTools)
{
    research(" \t600519\u3000"); // the ideographic space of a Chinese input method

    const auto bars = world.data->script.historical.calls();
    // One download of bars serves all four tools.
    ASSERT_EQ(bars.size(), 1u);
    const auto& [code, start, end, adjust] = bars[0];
    EXPECT_EQ(code, "600519.SH");
    EXPECT_EQ(end - start, historyWindow);
    EXPECT_EQ(adjust, "forward");
    // The name is looked up by the full code with its exchange suffix, not by the text typed into
    // the field.
    EXPECT_EQ(world.data->script.searchTickers.calls(), std::vector<std::tuple<std::string>>{{"600519.SH"}});

    EXPECT_EQ(model.researchedSymbol(), "600519.SH");
    EXPECT_EQ(model.stockName(), "贵州茅台");
    EXPECT_EQ(model.stockBars().size(), 400u);
    EXPECT_TRUE(model.stockMetrics());
    ASSERT_TRUE(model.stockRisk() && model.stockBacktest() && model.stockForecast() && model.stockFactors());
    // The risk report carries code and name together; without a name it carries the code alone.
    EXPECT_EQ(model.stockRisk()->symbol, "600519.SH 贵州茅台");
    EXPECT_EQ(model.stockFactors()->sourceName, "A股");
    EXPECT_EQ(model.stockBacktest()->fast, 5);
    EXPECT_EQ(model.stockBacktest()->slow, 20);
    EXPECT_EQ(model.stockForecast()->trees, 120);
    EXPECT_EQ(model.stockForecast()->depth, 3);
    EXPECT_EQ(model.stockError(), std::nullopt);

    const std::string prompt = *model.stockPromptText();
    const auto text = lines(prompt);
    ASSERT_GE(text.size(), 3u);
    EXPECT_EQ(text[0], "【个股趋势研究 · 600519.SH(贵州茅台) · 400 根日线(前复权)】");
    const TrendMetrics& metrics = *model.stockMetrics();
    // Metrics are stored as ratios, so 0.05 is shown as the number 5 followed by a percent sign.
    const auto pct = [](double x) { return NumberFormat::number(x * 100) + "%"; };
    EXPECT_EQ(text[1],
              "最新 " + NumberFormat::number(metrics.last) + ";1日 " + pct(metrics.ret1) + ";5日 " + pct(metrics.ret5) +
                  ";20日 " + pct(metrics.ret20) + ";60日 " + pct(metrics.ret60));
    // The closes rise by 0.5 % every day, so an average over fewer recent days lies higher: MA5 is
    // above MA20 and MA20 above MA60, and the wording for that order can be fixed here. 400 bars
    // are enough for all three averages to exist.
    EXPECT_EQ(text[2],
              "MA5 " + NumberFormat::number(*metrics.ma5) + " / MA20 " + NumberFormat::number(*metrics.ma20) +
                  " / MA60 " + NumberFormat::number(*metrics.ma60) + ";多头排列;MA20 斜率 " + pct(metrics.ma20Slope) +
                  ";60 日区间位置 " + pct(metrics.rangePosition) + ";趋势分 " + std::to_string(metrics.score()));
    // The tool texts follow the three head lines in a fixed order, separated by single newlines
    // and with none at the end.
    EXPECT_EQ(prompt,
              text[0] + "\n" + text[1] + "\n" + text[2] + "\n" + model.stockRisk()->promptText() + "\n" +
                  model.stockBacktest()->promptText() + "\n" + model.stockForecast()->promptText() + "\n" +
                  model.stockFactors()->promptText());
}

TEST_F(MarketTrendStockResearchTest, ABlankFieldOrARunningResearchStartsNothing)
{
    // Tab, ideographic space and no-break space count as blank too, so nothing is left of the
    // field after trimming.
    model.setStockSymbol(" \t\u3000\u00A0");
    model.researchStock();
    EXPECT_FALSE(model.isLoadingStock());

    // Holding the bars keeps the first research running while the second call arrives.
    world.data->script.historical.hold();
    model.setStockSymbol("600519");
    model.researchStock();
    model.researchStock();
    EXPECT_TRUE(model.isLoadingStock());
    world.data->script.historical.release();
    ASSERT_TRUE(world.main->runUntil([&] { return !model.isLoadingStock(); }));
    // The single call belongs to the first research: neither the blank field nor the repeated call
    // reached the provider.
    EXPECT_EQ(world.data->script.historical.callCount(), 1u);
}

TEST_F(MarketTrendStockResearchTest, AShortHistoryRunsOnlyTheToolsItSuits)
{
    // 60 bars of which 10 have no usable close: 50 closes, enough for risk and the backtest only.
    auto bars = dailyBars(20'000, 60);
    // Touches the bars 0, 6, 12 up to 54. For even `i` the close is missing and for odd `i` it is
    // 0, five of each, so both kinds of unusable close are covered.
    for (int i = 0; i < 10; ++i)
        bars[static_cast<std::size_t>(i * 6)].close_price = i % 2 == 0 ? std::optional<double>() : 0.0;
    world.data->script.historical.answer(bars);
    world.data->script.searchTickers.fail(TolvaError::network("timeout"));
    research("600519.SH");

    // A failed name lookup costs the name but not the research, and sets no error.
    EXPECT_EQ(model.stockName(), std::nullopt);
    ASSERT_TRUE(model.stockRisk());
    EXPECT_EQ(model.stockRisk()->days, 50);
    EXPECT_EQ(model.stockRisk()->symbol, "600519.SH");
    EXPECT_TRUE(model.stockBacktest());
    EXPECT_FALSE(model.stockForecast());
    EXPECT_FALSE(model.stockFactors());
    const std::string prompt = *model.stockPromptText();
    const auto text = lines(prompt);
    // The heading counts the bars received, 60, whereas the risk result counts the 50 usable
    // closes.
    EXPECT_EQ(text[0], "【个股趋势研究 · 600519.SH · 60 根日线(前复权)】");
    // Tools without a result leave no line or gap in the text.
    EXPECT_EQ(prompt,
              text[0] + "\n" + text[1] + "\n" + text[2] + "\n" + model.stockRisk()->promptText() + "\n" +
                  model.stockBacktest()->promptText());
    EXPECT_EQ(model.stockError(), std::nullopt);
}

TEST_F(MarketTrendStockResearchTest, TheReportNamesTheResearchedStockWhateverTheFieldHoldsNow)
{
    research("600519");
    // Changes the field without starting a research, so the results still belong to the earlier
    // code.
    model.setStockSymbol("000001");
    EXPECT_EQ(lines(*model.stockPromptText())[0], "【个股趋势研究 · 600519.SH(贵州茅台) · 400 根日线(前复权)】");
}

TEST_F(MarketTrendStockResearchTest, OnePositiveCloseGivesNoMetricsAndNoText)
{
    auto bars = dailyBars(20'000, 3);
    // Leaves the third close, about 10.1, as the only positive one. That is too little for
    // metrics, though the bars themselves are kept.
    bars[0].close_price = -1.0;
    bars[1].close_price = std::nullopt;
    world.data->script.historical.answer(bars);
    research("600519");
    EXPECT_EQ(model.stockBars().size(), 3u);
    EXPECT_FALSE(model.stockMetrics());
    EXPECT_FALSE(model.stockRisk());
    EXPECT_EQ(model.stockPromptText(), std::nullopt);
}

TEST_F(MarketTrendStockResearchTest, NoBarsOrAFailedBarRequestSetTheErrorText)
{
    research("600519");
    ASSERT_TRUE(model.stockMetrics());

    // A failed bar request only sets the error: the previous research stays.
    world.data->script.historical.fail(TolvaError::http(502));
    research("000001");
    EXPECT_EQ(model.stockError(), TolvaError::http(502).description());
    // The symbol changes together with the results, so the kept bars are still labelled with the
    // stock they belong to.
    EXPECT_EQ(model.researchedSymbol(), "600519.SH");
    EXPECT_EQ(model.stockBars().size(), 400u);
    EXPECT_TRUE(model.stockForecast());

    // No bars: every result goes, with the "no bars" error.
    world.data->script.historical.answer({});
    // The lookup finds nothing either, so no name can come from it for the new code.
    world.data->script.searchTickers.answer({});
    research("000001");
    EXPECT_EQ(model.stockError(), TolvaError::api(3002, "没有拿到 K 线").description());
    // An empty answer, unlike a failed request, counts as the result for the new code: the symbol
    // moves on and the old results are dropped.
    EXPECT_EQ(model.researchedSymbol(), "000001.SZ");
    EXPECT_TRUE(model.stockBars().empty());
    EXPECT_FALSE(model.stockMetrics() || model.stockRisk() || model.stockBacktest() || model.stockForecast() ||
                 model.stockFactors() || model.stockName());

    // The next research clears the error.
    world.data->script.historical.answer(dailyBars(20'000, 400));
    research("600519");
    EXPECT_EQ(model.stockError(), std::nullopt);
}

TEST_F(MarketTrendStockResearchTest, AFailedResearchLeavesTheModuleStatusAlone)
{
    world.data->script.historical.fail(TolvaError::http(502));
    research("600519");
    // Research reports through stockError and isLoadingStock; the loading flag, progress and error
    // checked here belong to the module refresh.
    EXPECT_FALSE(model.isLoading());
    EXPECT_EQ(model.progressText(), std::nullopt);
    EXPECT_EQ(model.errorText(), std::nullopt);
}

} // namespace
} // namespace vantrel
