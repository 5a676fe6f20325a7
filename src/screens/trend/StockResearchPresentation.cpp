/*
 * Turns one stock's research into finished texts, colours and chart points, without touching a
 * widget. The way in is results(): it takes a ResearchInputs snapshot, gives nothing without trend
 * metrics, and otherwise fills one Results through gridTiles, closePoints and factorChips.
 * ResearchInputs::of copies the research out of the model, and sameAs later compares that copy
 * with the model, so that a caller can tell whether the results need making again. The functions
 * keep no state, and the language comes in with the L10nStrings argument.
 */
#include "screens/trend/StockResearchPresentation.h"

#include "data/ShanghaiDate.h"
#include "models/MarketTrendModel.h"
#include "quant/QuantText.h"
#include "ui/UiText.h"
#include "ui/text/ValueTexts.h"

#include <algorithm>
#include <chrono>

namespace vantrel::StockResearchPresentation {
namespace {

QString number(double value)
{
    return uiText(QuantText::number(value));
}

QString percent(double fraction)
{
    return uiText(QuantText::fractionPercent(fraction));
}

// The caption word, a blank, the figure.
QString caption(const std::string& word, const QString& figure)
{
    return uiText(word) + u' ' + figure;
}

// The label of a figure over the last 60 closes, naming its window ("最大回撤 · 近 60 日"): the
// report gives the same names to the whole history's figures.
QString ofLastSixtyDays(const std::string& label, const L10nStrings& l10n)
{
    return uiText(label) + QStringLiteral(" \u00B7 ") + uiText(l10n.sixtyDayWindow);
}

// Exactly one of three states comes out. The bullish flag is asked first and would win if both
// were set; with neither set the averages count as mixed.
Tile alignmentTile(const TrendMetrics& metrics, const L10nStrings& l10n)
{
    const QString label = uiText(l10n.maAlignment);
    if (metrics.bullishAlignment)
        return {label, uiText(l10n.bullishAlignment), ThemeColor::up, std::nullopt};
    if (metrics.bearishAlignment)
        return {label, uiText(l10n.bearishAlignment), ThemeColor::down, std::nullopt};
    return {label, uiText(l10n.mixedAlignment), ThemeColor::muted, std::nullopt};
}

} // namespace

bool canResearch(std::string_view symbol, bool isLoading)
{
    // The trimming is the model's own, so that a code of blanks is judged by one rule.
    return !isLoading && !MarketTrendModel::trimmedStockSymbol(symbol).empty();
}

Tint scoreColor(int score)
{
    // The bands are tested from the top down, so the second test only sees scores up to 59. The
    // score is whole: 60 rises, 59 and 40 stay plain, 39 falls.
    if (score > 59)
        return ThemeColor::up;
    if (score >= 40)
        return ThemeColor::text;
    return ThemeColor::down;
}

std::vector<Tile> trendTiles(const TrendMetrics& metrics, const L10nStrings& l10n)
{
    // Taken once, so that the figure and its colour come from the same score.
    const int score = metrics.score();
    return {
        {uiText(l10n.price), number(metrics.last), ThemeColor::text, std::nullopt},
        {uiText(l10n.trendScore), QString::number(score), scoreColor(score), std::nullopt},
        {uiText(l10n.ret20), percent(metrics.ret20), signColor(metrics.ret20), std::nullopt},
        {uiText(l10n.ret60), percent(metrics.ret60), signColor(metrics.ret60), std::nullopt},
        alignmentTile(metrics, l10n),
        {ofLastSixtyDays(l10n.annualVol, l10n), percent(metrics.annualVol), ThemeColor::text, std::nullopt},
        {ofLastSixtyDays(l10n.maxDrawdown, l10n), percent(metrics.maxDrawdown60), ThemeColor::text, std::nullopt},
    };
}

// Both figures keep the plain text colour whatever their sign; a negative Sharpe ratio is not
// shown as a fall.
std::vector<Tile> riskTiles(const RiskReport& risk, const L10nStrings& l10n)
{
    return {
        {uiText(l10n.var95), percent(risk.var95), ThemeColor::text, std::nullopt},
        {uiText(l10n.sharpe), number(risk.sharpe), ThemeColor::text, std::nullopt},
    };
}

// The strategy's return is coloured by its own sign, not against holding: 0.03 beside a hold
// return of 0.10 still takes the rise colour. The caption leaves that comparison to the reader.
std::vector<Tile> backtestTiles(const BacktestResult& backtest, const L10nStrings& l10n)
{
    // The research always runs the crossover of the 5- and 20-close averages.
    return {
        {uiText(l10n.backtestName) + QStringLiteral(" MA5/20"), percent(backtest.strategyReturn),
         signColor(backtest.strategyReturn), caption(l10n.holdReturn, percent(backtest.holdReturn))},
        {uiText(l10n.winRate), percent(backtest.winRate), ThemeColor::text,
         caption(l10n.tradeCount, QString::number(backtest.trades))},
    };
}

Tile forecastTile(const Forecast& forecast, const L10nStrings& l10n)
{
    // The forecaster writes only "看涨" or "看跌".
    const bool rising = forecast.direction == "看涨";
    // There is no neutral outcome: a direction that is not the rising word is shown as falling, in
    // text and colour alike.
    return {uiText(l10n.nextDayDirection), uiText(rising ? l10n.bullish : l10n.bearish),
            rising ? ThemeColor::up : ThemeColor::down, caption(l10n.hitRate, percent(forecast.validationHitRate))};
}

std::vector<Tile> gridTiles(const TrendMetrics& metrics, const std::optional<RiskReport>& risk,
                            const std::optional<BacktestResult>& backtest, const std::optional<Forecast>& forecast,
                            const L10nStrings& l10n)
{
    // A tool without a report leaves no gap, so a tile's place depends on the tools before it.
    // With all three there are 7 + 2 + 2 + 1 = 12 tiles; without the backtest the forecast moves
    // from index 11 to index 9.
    std::vector<Tile> tiles = trendTiles(metrics, l10n);
    const auto append = [&tiles](std::vector<Tile> more) { tiles.insert(tiles.end(), more.begin(), more.end()); };
    if (risk)
        append(riskTiles(*risk, l10n));
    if (backtest)
        append(backtestTiles(*backtest, l10n));
    if (forecast)
        tiles.push_back(forecastTile(*forecast, l10n));
    return tiles;
}

QString dayText(std::int64_t dateMs)
{
    // A time that gives no day gets the missing-value text, so its point stays on the line with a
    // label.
    const auto day = ShanghaiDate::dayOfMs(dateMs);
    return day ? uiText(*day) : missingValueText;
}

std::vector<LinePoint> closePoints(const std::vector<PriceBar>& bars)
{
    // The size is tested before subtracting because both numbers are unsigned: 130 bars start at
    // index 10, while 80 - 120 would wrap round to a huge index instead of going below zero.
    const std::size_t first = bars.size() > closeLineLength ? bars.size() - closeLineLength : 0;
    std::vector<LinePoint> points;
    points.reserve(bars.size() - first);
    for (std::size_t i = first; i < bars.size(); ++i)
        points.push_back({dayText(bars[i].date_ms), bars[i].close_price.value_or(0)});
    return points;
}

std::vector<QString> factorChips(const FactorReport& factors)
{
    // The rankings are taken in the order they come; nothing is sorted here, so the report must
    // list its best factor first.
    const std::size_t count = std::min(factors.rankings.size(), factorChipCount);
    std::vector<QString> chips;
    chips.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        chips.push_back(uiText(factors.rankings[i].name) + QStringLiteral(" IC ") + number(factors.rankings[i].ic));
    return chips;
}

std::optional<Results> results(const ResearchInputs& research, const std::optional<std::string>& report,
                               const L10nStrings& l10n)
{
    // The trend metrics decide for the whole block: without them risk, backtest, forecast and
    // factors are ignored even when present.
    if (!research.metrics)
        return std::nullopt;
    Results shown;
    shown.tiles = gridTiles(*research.metrics, research.risk, research.backtest, research.forecast, l10n);
    shown.closes = closePoints(research.bars);
    // The whole line is coloured by the 20-day return, though it spans up to 120 closes, so a line
    // that falls overall can still have the rise colour.
    shown.lineColor = signColor(research.metrics->ret20);
    if (research.factors)
        shown.factorChips = factorChips(*research.factors);
    // A missing report becomes an empty text, so the report field alone does not tell the two
    // apart.
    shown.report = uiLines(report.value_or(std::string()));
    return shown;
}

// The values are matched to the struct's fields by position, so their order here must follow the
// declaration. A new field has to be added here and in sameAs, or its changes go unnoticed.
ResearchInputs ResearchInputs::of(const MarketTrendModel& model)
{
    return {model.researchedSymbol(), model.stockName(),     model.stockBars(),     model.stockMetrics(),
            model.stockRisk(),        model.stockBacktest(), model.stockForecast(), model.stockFactors()};
}

// The comparison stops at the first difference, so another symbol is noticed before the bars are
// walked. Neither the language nor the report text takes part; a caller that shows them must watch
// them separately.
bool ResearchInputs::sameAs(const MarketTrendModel& model) const
{
    return symbol == model.researchedSymbol() && name == model.stockName() && bars == model.stockBars() &&
        metrics == model.stockMetrics() && risk == model.stockRisk() && backtest == model.stockBacktest() &&
        forecast == model.stockForecast() && factors == model.stockFactors();
}

} // namespace vantrel::StockResearchPresentation
