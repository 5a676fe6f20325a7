#pragma once

#include "data/PriceRecords.h"
#include "models/L10nStrings.h"
#include "quant/Backtester.h"
#include "quant/FactorMiner.h"
#include "quant/GBDTForecaster.h"
#include "quant/RiskAnalyzer.h"
#include "research/TrendMetrics.h"
#include "ui/charts/LineGeometry.h"
#include "ui/controls/KPITileValues.h"
#include "ui/style/SignColor.h"
#include "ui/style/Theme.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vantrel {

class MarketTrendModel;

// What the stock research card shows of the model's research, apart from the widgets that lay it out.
namespace StockResearchPresentation {

inline constexpr std::size_t closeLineLength = 120;
inline constexpr std::size_t factorChipCount = 5;

using Tile = KPITileValues;

// Everything below the input row, present while the research has trend metrics.
struct Results {
    std::vector<Tile> tiles;
    std::vector<LinePoint> closes;
    Tint lineColor;
    // None when the factor tool gave no report; empty when it ranked no factor.
    std::optional<std::vector<QString>> factorChips;
    QString report;
    bool operator==(const Results&) const = default;
};

// Whether the research button may start a research: a code that is not only blanks, and no
// research running.
bool canResearch(std::string_view symbol, bool isLoading);

// The colour of a figure with a direction: rise above zero, fall below, plain text at zero.
using vantrel::signColor;
// The trend score's band: rise from 60, plain text from 40 to 59, fall below 40.
Tint scoreColor(int score);

// The seven tiles of the trend metrics, always in this order: price, score, 20-day and 60-day
// returns, moving-average structure, volatility and drawdown of the last 60 closes, labelled so.
std::vector<Tile> trendTiles(const TrendMetrics& metrics, const L10nStrings& l10n);
std::vector<Tile> riskTiles(const RiskReport& risk, const L10nStrings& l10n);
std::vector<Tile> backtestTiles(const BacktestResult& backtest, const L10nStrings& l10n);
Tile forecastTile(const Forecast& forecast, const L10nStrings& l10n);
// The trend tiles, then those of each tool that produced a report: risk, backtest, forecast.
std::vector<Tile> gridTiles(const TrendMetrics& metrics, const std::optional<RiskReport>& risk,
                            const std::optional<BacktestResult>& backtest, const std::optional<Forecast>& forecast,
                            const L10nStrings& l10n);

// The Shanghai day of a bar.
QString dayText(std::int64_t dateMs);
// The last 120 closes, oldest first; a bar without a close stands at 0.
std::vector<LinePoint> closePoints(const std::vector<PriceBar>& bars);
// The first five factors: name, " IC " and the rank correlation.
std::vector<QString> factorChips(const FactorReport& factors);

// What the results are made of: the model's research as the card last took it, so that one of the
// model's many publishes that leaves the research alone costs a comparison instead of a new
// presentation.
struct ResearchInputs {
    std::string symbol;
    std::optional<std::string> name;
    std::vector<PriceBar> bars;
    std::optional<TrendMetrics> metrics;
    std::optional<RiskReport> risk;
    std::optional<BacktestResult> backtest;
    std::optional<Forecast> forecast;
    std::optional<FactorReport> factors;

    static ResearchInputs of(const MarketTrendModel& model);
    bool sameAs(const MarketTrendModel& model) const;
};

// The results of a research in the given language, with its report text; none without trend metrics.
std::optional<Results> results(const ResearchInputs& research, const std::optional<std::string>& report,
                               const L10nStrings& l10n);

} // namespace StockResearchPresentation

} // namespace vantrel
