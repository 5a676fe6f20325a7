/*
 * Checks how the results of a stock research turn into what a screen shows: tiles with text,
 * colour and caption, the points of the close line, day texts, factor chips and the assembled
 * results. The tests pass plain values and structs and compare what comes back, so no widget or
 * event loop takes part. Several start from metrics() or bars() and change only the field under
 * test. Larger pieces are compared with smaller ones, the grid with trendTiles and forecastTile
 * and the results with trendTiles and closePoints, whose exact values have tests of their own.
 */
#include "screens/trend/StockResearchPresentation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>

namespace vantrel {
namespace stock_research_presentation_test {

namespace P = StockResearchPresentation;

const L10nStrings& zh = L10nStrings::zh();
const L10nStrings& en = L10nStrings::en();

constexpr std::int64_t dayMs = 86'400'000;

// The baseline holds edge values on purpose: ret20 and maxDrawdown60 are zero, which has to print
// as 0% in the neutral colour, while ret60 is a rise. No alignment flag is set here, so the moving
// average tile reads as mixed. It is returned by value, so a test may change its copy freely.
TrendMetrics metrics()
{
    TrendMetrics m;
    m.last = 1234.5;
    m.ret20 = 0;
    m.ret60 = 0.0523;
    m.annualVol = 0.2871;
    m.maxDrawdown60 = 0;
    m.rangePosition = 0.5;
    return m;
}

// Keeps the order of the tiles, so comparing the list checks both which tiles are there and where
// they stand, without repeating their values and colours.
QStringList labels(const std::vector<P::Tile>& tiles)
{
    QStringList result;
    for (const P::Tile& tile : tiles)
        result << tile.label;
    return result;
}

TEST(StockResearchPresentation, ResearchNeedsACodeAndNoResearchRunning)
{
    const struct {
        const char* symbol;
        bool loading;
        bool enabled;
    } rows[] = {{"", false, false},      {"   ", false, false},     {" \t ", false, false},
                {"600519", false, true}, {" 600519 ", false, true}, {"600519", true, false},
                {"\t1\t", false, true},  {"\u3000", false, false},  {"\u3000600519\u3000", false, true}};
    for (const auto& row : rows)
        EXPECT_EQ(P::canResearch(row.symbol, row.loading), row.enabled) << '"' << row.symbol << '"' << row.loading;
}

TEST(StockResearchPresentation, DirectionAndScoreColours)
{
    // Zero of either sign is neutral, so the sign bit of -0.0 must not make it a fall. There is no
    // dead band around zero: 0.0001 is already coloured.
    const struct {
        double value;
        ThemeColor color;
    } signs[] = {
        {0, ThemeColor::text}, {-0.0, ThemeColor::text}, {0.0001, ThemeColor::up}, {-0.0001, ThemeColor::down}};
    for (const auto& row : signs)
        EXPECT_EQ(P::signColor(row.value), Tint(row.color)) << row.value;

    // The rows sit on both sides of the two thresholds, 39 and 40, then 59 and 60, so moving
    // either by one fails a row.
    const struct {
        int score;
        ThemeColor color;
    } scores[] = {{0, ThemeColor::down},  {39, ThemeColor::down}, {40, ThemeColor::text},
                  {59, ThemeColor::text}, {60, ThemeColor::up},   {100, ThemeColor::up}};
    for (const auto& row : scores)
        EXPECT_EQ(P::scoreColor(row.score), Tint(row.color)) << row.score;
}

TEST(StockResearchPresentation, TrendTilesInOrderWithPlainPercentages)
{
    TrendMetrics m = metrics();
    const std::vector<P::Tile> expected{
        {"现价", "1234.5", ThemeColor::text, std::nullopt},
        {"趋势分", QString::number(m.score()), P::scoreColor(m.score()), std::nullopt},
        {"20 日", "0%", ThemeColor::text, std::nullopt},
        {"60 日", "5.23%", ThemeColor::up, std::nullopt},
        {"均线结构", "均线交织", ThemeColor::muted, std::nullopt},
        {"年化波动率 · 近\u00A060\u00A0日", "28.71%", ThemeColor::text, std::nullopt},
        {"最大回撤 · 近\u00A060\u00A0日", "0%", ThemeColor::text, std::nullopt},
    };
    EXPECT_EQ(P::trendTiles(m, zh), expected);

    // Fractions become percentages with at most two decimals here and no trailing zeros: -0.1234
    // gives -12.34%, and 0.1 gives 10%, not 10.00%.
    m.ret20 = 0.0001;
    m.ret60 = -0.1234;
    m.maxDrawdown60 = 0.1;
    const auto tiles = P::trendTiles(m, en);
    EXPECT_EQ(labels(tiles),
              (QStringList{"Price", "Trend score", "20d", "60d", "MA structure", "Annualized volatility · 60\u00A0d",
                           "Max drawdown · 60\u00A0d"}));
    EXPECT_EQ(tiles[2].value, "0.01%") << "no plus sign on a rise";
    EXPECT_EQ(tiles[2].color, Tint(ThemeColor::up));
    EXPECT_EQ(tiles[3].value, "-12.34%");
    EXPECT_EQ(tiles[3].color, Tint(ThemeColor::down));
    EXPECT_EQ(tiles[6].value, "10%");
    EXPECT_EQ(tiles[6].color, Tint(ThemeColor::text)) << "a drawdown is never coloured";
}

TEST(StockResearchPresentation, MovingAverageStructure)
{
    const struct {
        bool bullish;
        bool bearish;
        const L10nStrings& l10n;
        const char* text;
        ThemeColor color;
    } rows[] = {
        {true, false, zh, "多头排列", ThemeColor::up},
        {false, true, zh, "空头排列", ThemeColor::down},
        {false, false, zh, "均线交织", ThemeColor::muted},
        {true, false, en, "Bullish alignment", ThemeColor::up},
        {false, true, en, "Bearish alignment", ThemeColor::down},
        {false, false, en, "Mixed", ThemeColor::muted},
    };
    for (const auto& row : rows) {
        TrendMetrics m = metrics();
        m.bullishAlignment = row.bullish;
        m.bearishAlignment = row.bearish;
        // Index 4 is the place of the structure tile, as the expected list in the test above fixes
        // it; a new order of tiles has to change both.
        const P::Tile tile = P::trendTiles(m, row.l10n)[4];
        EXPECT_EQ(tile.value, QString::fromUtf8(row.text));
        EXPECT_EQ(tile.color, Tint(row.color)) << row.text;
    }
}

TEST(StockResearchPresentation, ToolTilesWithTheirCaptions)
{
    // The value at risk is a fraction shown as a percentage, 0.0235 as 2.35%, while the Sharpe
    // ratio is a plain number with two decimals. Both keep the text colour, even when the ratio is
    // negative.
    RiskReport risk;
    risk.var95 = 0.0235;
    risk.sharpe = -1.2734;
    EXPECT_EQ(P::riskTiles(risk, zh),
              (std::vector<P::Tile>{{"单日 VaR 95%", "2.35%", ThemeColor::text, std::nullopt},
                                    {"夏普比率", "-1.27", ThemeColor::text, std::nullopt}}));

    BacktestResult backtest;
    backtest.strategyReturn = 0.125;
    backtest.holdReturn = 0.083;
    backtest.winRate = 0.6;
    backtest.trades = 5;
    EXPECT_EQ(P::backtestTiles(backtest, en),
              (std::vector<P::Tile>{{"Backtest MA5/20", "12.5%", ThemeColor::up, QString("Buy & hold 8.3%")},
                                    {"Win rate", "60%", ThemeColor::text, QString("Trades 5")}}));

    // The direction field holds the Chinese word whatever the display language, and the tile
    // derives both its translation and its colour from that word. New wording in the forecast
    // therefore needs a matching change in the presentation.
    Forecast forecast;
    forecast.direction = "看涨";
    forecast.validationHitRate = 0.5556;
    EXPECT_EQ(P::forecastTile(forecast, zh),
              (P::Tile{"次日方向", "看涨", ThemeColor::up, QString("验证集命中率 55.56%")}));
    EXPECT_EQ(P::forecastTile(forecast, en).value, "Bullish");
    forecast.direction = "看跌";
    EXPECT_EQ(P::forecastTile(forecast, en),
              (P::Tile{"Next-day direction", "Bearish", ThemeColor::down, QString("Validation hit rate 55.56%")}));
    EXPECT_EQ(P::forecastTile(forecast, zh).value, "看跌");
}

TEST(StockResearchPresentation, StrategyReturnColourAndAStrategyThatNeverTraded)
{
    const struct {
        double strategyReturn;
        const char* value;
        ThemeColor color;
    } rows[] = {{0, "0%", ThemeColor::text}, {0.0001, "0.01%", ThemeColor::up}, {-0.0001, "-0.01%", ThemeColor::down}};
    for (const auto& row : rows) {
        // Only the return is set, so the defaults stand for a strategy without trades: its win
        // rate tile stays, reading 0% with a count of 0.
        BacktestResult backtest;
        backtest.strategyReturn = row.strategyReturn;
        const auto tiles = P::backtestTiles(backtest, zh);
        EXPECT_EQ(tiles[0].value, row.value);
        EXPECT_EQ(tiles[0].color, Tint(row.color)) << row.strategyReturn;
        EXPECT_EQ(tiles[1], (P::Tile{"胜率", "0%", ThemeColor::text, QString("交易次数 0")}));
    }
}

TEST(StockResearchPresentation, GridHoldsTheTrendTilesThenEachToolPresent)
{
    const TrendMetrics m = metrics();
    // Default risk and backtest results still count as present, because a tool's tiles depend on
    // the optional holding a value, not on its numbers. The full grid is 7 trend, 2 risk, 2
    // backtest and 1 forecast tile, 12 in all.
    RiskReport risk;
    BacktestResult backtest;
    Forecast forecast;
    forecast.direction = "看跌";

    EXPECT_EQ(P::gridTiles(m, std::nullopt, std::nullopt, std::nullopt, zh), P::trendTiles(m, zh));

    // Absent tools leave no empty place, so the forecast moves up to index 7, right behind the
    // trend tiles. The size is asserted first to keep that index in range.
    const auto onlyForecast = P::gridTiles(m, std::nullopt, std::nullopt, forecast, zh);
    ASSERT_EQ(onlyForecast.size(), 8U);
    EXPECT_EQ(onlyForecast[7], P::forecastTile(forecast, zh));

    const auto all = P::gridTiles(m, risk, backtest, forecast, en);
    EXPECT_EQ(labels(all).mid(7),
              (QStringList{"1-day VaR 95%", "Sharpe ratio", "Backtest MA5/20", "Win rate", "Next-day direction"}));
    EXPECT_EQ(labels(all).mid(0, 7), labels(P::trendTiles(m, en)));
}

std::vector<PriceBar> bars(int count)
{
    std::vector<PriceBar> result;
    // Days since 1970, 19723 for this date. Bar 0 thus gets the stamp 1'704'038'400'000, which is
    // 16:00 UTC on 31 December, so reading the stamps as UTC days would put every expected date
    // one day early.
    const auto firstDay = std::chrono::sys_days(std::chrono::year{2024} / 1 / 1).time_since_epoch().count();
    for (int i = 0; i < count; ++i) {
        PriceBar bar;
        bar.date_ms = (firstDay + i) * dayMs - 8 * 3'600'000; // midnight in Shanghai
        bar.close_price = 10 + i;
        result.push_back(bar);
    }
    return result;
}

TEST(StockResearchPresentation, CloseLineTakesTheLastHundredAndTwentyBars)
{
    // Of 130 bars the first 10 fall away. The line then starts at index 10, with close 10 + 10 =
    // 20, and ends at index 129, the 130th day of a leap year, 9 May.
    const auto long_ = P::closePoints(bars(130));
    ASSERT_EQ(long_.size(), 120U);
    EXPECT_EQ(long_.front().x, "2024-01-11") << "the eleventh bar";
    EXPECT_EQ(long_.front().y, 20);
    EXPECT_EQ(long_.back().x, "2024-05-09");

    EXPECT_EQ(P::closePoints(bars(50)).size(), 50U);
    EXPECT_TRUE(P::closePoints({}).empty());

    // A bar without a close keeps its place and date and gets the height 0, so the points still
    // match the bars one to one.
    auto gap = bars(3);
    gap[1].close_price.reset();
    const auto points = P::closePoints(gap);
    EXPECT_EQ(points[1], (LinePoint{"2024-01-02", 0}));
}

TEST(StockResearchPresentation, DaysAreShanghaiDays)
{
    // The pair around 16:00 UTC fixes the edge of the day to the millisecond. Stamps out of range
    // give a dash instead of a wrapped date: one lies in the year 2264, the other is the smallest
    // 64-bit value.
    const struct {
        std::int64_t ms;
        const char* day;
    } rows[] = {{0, "1970-01-01"},
                {16 * 3'600'000, "1970-01-02"}, // 16:00 UTC is midnight in Shanghai
                {16 * 3'600'000 - 1, "1970-01-01"},
                {1'704'067'200'000, "2024-01-01"},
                {9'300'000'000'000, "—"},
                {std::numeric_limits<std::int64_t>::min(), "—"}};
    for (const auto& row : rows)
        EXPECT_EQ(P::dayText(row.ms), row.day) << row.ms;
}

TEST(StockResearchPresentation, FirstFiveFactorsWithTheirRankCorrelation)
{
    // Nine rankings go in and the first five come out in their given order, not sorted by size.
    // The third field, 0.01, does not appear in the chip.
    FactorReport factors;
    for (int i = 0; i < 9; ++i)
        factors.rankings.push_back({"f" + std::to_string(i), i % 2 ? -0.1234 : 0.05, 0.01});
    EXPECT_EQ(P::factorChips(factors),
              (std::vector<QString>{"f0 IC 0.05", "f1 IC -0.1234", "f2 IC 0.05", "f3 IC -0.1234", "f4 IC 0.05"}));
    factors.rankings.resize(3);
    EXPECT_EQ(P::factorChips(factors).size(), 3U);
    factors.rankings.clear();
    EXPECT_TRUE(P::factorChips(factors).empty());
}

} // namespace stock_research_presentation_test
} // namespace vantrel

namespace vantrel {
namespace stock_research_presentation_test {

TEST(StockResearchPresentation, ResultsNeedTrendMetricsAndShowEachPresentTool)
{
    P::ResearchInputs research;
    research.bars = bars(3);
    research.factors = FactorReport{};
    EXPECT_EQ(P::results(research, "text", zh), std::nullopt) << "factors alone show nothing";

    research.metrics = metrics();
    auto shown = P::results(research, "【个股趋势研究 · 600519.SH · 3 根日线(前复权)】", zh);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->tiles, P::trendTiles(*research.metrics, zh));
    EXPECT_EQ(shown->closes, P::closePoints(research.bars));
    EXPECT_EQ(shown->factorChips, std::vector<QString>{}) << "a factor row with its lead text alone";
    EXPECT_EQ(shown->report, QStringLiteral("【个股趋势研究 · 600519.SH · 3 根日线(前复权)】"));

    // An absent factor report gives nullopt, while the empty one above gave an empty list, so a
    // caller can tell no factor row from a row without chips. A default forecast, with no
    // direction set, still adds its tile: 7 + 1 = 8.
    research.factors.reset();
    research.forecast = Forecast{};
    shown = P::results(research, "text", en);
    EXPECT_EQ(shown->factorChips, std::nullopt);
    EXPECT_EQ(shown->tiles.size(), 8U);
}

TEST(StockResearchPresentation, CloseLineColourFollowsTheTwentyDayReturn)
{
    const struct {
        double ret20;
        ThemeColor color;
    } rows[] = {{0, ThemeColor::text}, {0.0001, ThemeColor::up}, {-0.0001, ThemeColor::down}};
    for (const auto& row : rows) {
        P::ResearchInputs research;
        research.metrics = metrics();
        research.metrics->ret20 = row.ret20;
        // This makes ret60 -0.5, -0.5001 and -0.4999, a fall in each row, so a line coloured by it
        // would fail the first two rows.
        research.metrics->ret60 = -row.ret20 - 0.5; // the other return has no say
        EXPECT_EQ(P::results(research, std::nullopt, zh)->lineColor, Tint(row.color)) << row.ret20;
    }
}

} // namespace stock_research_presentation_test
} // namespace vantrel
