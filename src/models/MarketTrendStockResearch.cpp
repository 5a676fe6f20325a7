/*
 * Researches a single stock for the model and turns the findings into text. researchStock checks
 * the code field, then a worker fetches daily bars and name hits, and the main thread ends in
 * publishStockResearch or endStockResearch. Both endings clear isLoadingStock_, the flag that
 * keeps a second research from starting meanwhile. The metrics and the quant tools are computed
 * while publishing, from the positive closes. stockPromptText later reads just the published
 * fields, so it needs no request.
 */
#include "models/MarketTrendModel.h"

#include "data/AShareDataProvider.h"
#include "data/AShareSymbol.h"
#include "data/NumberFormat.h"
#include "data/TolvaError.h"
#include "data/UnicodeText.h"
#include "models/RequestGroup.h"
#include "quant/QuantError.h"

namespace vantrel {
namespace {

// Calendar time: 34,560,000 s / 86,400 s per day = 400. Markets close at weekends and on holidays,
// so the window yields fewer bars than that.
constexpr std::chrono::seconds historyWindow{34'560'000}; // 400 days
constexpr int backtestFast = 5;
constexpr int backtestSlow = 20;
constexpr int forecastTrees = 120;
constexpr int forecastDepth = 3;
const std::string researchSource = "A股";

// The closes the research runs on: present and positive, in bar order.
std::vector<double> positiveCloses(const std::vector<PriceBar>& bars)
{
    // Skipped bars leave no gap: closes of 10, none, 0 and 11 give {10, 11}. The result can be
    // shorter than the bars, and its indexes need not match theirs.
    std::vector<double> closes;
    closes.reserve(bars.size());
    for (const PriceBar& bar : bars)
        if (bar.close_price && *bar.close_price > 0)
            closes.push_back(*bar.close_price);
    return closes;
}

// One quant tool's result labelled with the researched stock; none when the history does not suit it.
template <class Tool>
auto labelled(const std::string& label, Tool tool) -> std::optional<std::invoke_result_t<Tool&>>
{
    // Only a QuantError means "no result". Any other exception leaves publishStockResearch and
    // reaches endStockResearch through launch's failure path.
    try {
        auto result = tool();
        result.symbol = label;
        result.sourceName = researchSource;
        return result;
    } catch (const QuantError&) {
        return std::nullopt;
    }
}

std::string number(double value)
{
    return NumberFormat::number(value);
}
std::string percent(double fraction)
{
    // Takes a fraction, not a percentage: 0.05 is scaled to 5 before formatting.
    return NumberFormat::number(fraction * 100) + "%";
}
std::string average(const std::optional<double>& value)
{
    return value ? number(*value) : "—";
}

std::string alignment(const TrendMetrics& metrics)
{
    if (metrics.bullishAlignment)
        return "多头排列";
    if (metrics.bearishAlignment)
        return "空头排列";
    return "均线交织";
}

} // namespace

// What the worker hands to the main thread. An empty name list stands for a search without hits as
// well as for one that failed.
struct MarketTrendModel::StockHistory {
    std::vector<PriceBar> bars;
    std::vector<TickerSearchItem> names;
};

std::string_view MarketTrendModel::trimmedStockSymbol(std::string_view symbol)
{
    return UnicodeText::trimmedBlanks(symbol);
}

void MarketTrendModel::setStockSymbol(std::string symbol)
{
    assign(stockSymbol_, std::move(symbol));
}

void MarketTrendModel::researchStock()
{
    const std::string_view trimmed = trimmedStockSymbol(stockSymbol_);
    if (trimmed.empty() || isLoadingStock_)
        return;
    // A text without a code in it could only come back empty: no request is sent for it.
    if (AShareSymbol::codes(trimmed).empty()) {
        // The exception is never thrown; it is built only so that describe() can word it. Results
        // of an earlier research stay.
        assign(stockError_, describe()(std::make_exception_ptr(TolvaError::noMatchingShare(std::string(trimmed)))));
        return;
    }
    assign(isLoadingStock_, true);
    assign(stockError_, std::nullopt);
    // An own copy, captured by both halves of the load, so editing the code field during the
    // research does not change what is fetched or published.
    const std::string symbol = AShareSymbol::normalize(trimmed);
    // The worker's closure holds the data provider but not the model. The task handle is not kept;
    // if the model goes away first, startTask's lifetime check drops the result.
    launch(
        [data = data(), symbol](const LoadContext& load) {
            // Read once, so that both ends of the requested range derive from the same instant.
            const auto now = std::chrono::system_clock::now();
            RequestGroup requests(load.stop());
            auto bars = requests.start([&](std::stop_token stop) {
                return data->historical(symbol, now - historyWindow, now, "forward", stop);
            });
            auto names = requests.start([&](std::stop_token stop) {
                try {
                    return data->searchTickers(symbol, stop);
                } catch (...) {
                    return std::vector<TickerSearchItem>{}; // the name is a nicety: the research goes on without it
                }
            });
            // A failed bar request stops the name request (leaving the group) and fails the research.
            StockHistory history;
            history.bars = bars.get();
            history.names = names.get();
            return history;
        },
        [this, symbol](StockHistory history) { publishStockResearch(symbol, std::move(history)); },
        [this](const std::exception_ptr& error) { endStockResearch(error); });
}

void MarketTrendModel::publishStockResearch(const std::string& symbol, StockHistory history)
{
    // The first search hit supplies the name; without hits the label below is the symbol alone.
    std::optional<std::string> name;
    if (!history.names.empty())
        name = history.names.front().name;
    assign(researchedSymbol_, symbol);
    assign(stockName_, name);
    assign(stockBars_, std::move(history.bars));

    const std::vector<double> closes = positiveCloses(stockBars_);
    // Every result field is assigned anew, even with none, so a tool that cannot run on this
    // history does not leave the previous stock's result standing.
    assign(stockMetrics_, TrendMetrics::compute(closes));
    const std::string label = name ? symbol + " " + *name : symbol;
    assign(stockRisk_,
           labelled(
               label, [&] { return RiskAnalyzer::run(closes); }));
    assign(stockBacktest_,
           labelled(
               label, [&] { return Backtester::run(closes, backtestFast, backtestSlow); }));
    assign(stockForecast_,
           labelled(
               label, [&] { return GBDTForecaster::run(closes, forecastTrees, forecastDepth); }));
    assign(stockFactors_, labelled(label, [&] { return FactorMiner::run(closes); }));

    // A request that succeeds without bars has already replaced the earlier results by now, unlike
    // a failed request, which keeps them.
    if (stockBars_.empty())
        assign(stockError_, describe()(std::make_exception_ptr(TolvaError::api(3002, "没有拿到 K 线"))));
    // Cleared last: each assignment notifies observers, and one that reacts to this flag finds the
    // results complete.
    assign(isLoadingStock_, false);
}

// Also reached when publishing throws; fields assigned before the throw then keep their new
// values. A cancellation ends the research without an error text.
void MarketTrendModel::endStockResearch(const std::exception_ptr& error)
{
    if (!isCancellation(error))
        assign(stockError_, describe()(error));
    assign(isLoadingStock_, false);
}

std::optional<std::string> MarketTrendModel::stockPromptText() const
{
    if (!stockMetrics_)
        return std::nullopt;
    const TrendMetrics& metrics = *stockMetrics_;
    std::string title = "【个股趋势研究 · " + researchedSymbol_;
    if (stockName_)
        title += "(" + *stockName_ + ")";
    // Counts all the bars received, including those whose missing or non-positive close kept them
    // out of the calculations.
    title += " · " + std::to_string(stockBars_.size()) + " 根日线(前复权)】";

    std::vector<std::string> lines{
        std::move(title),
        "最新 " + number(metrics.last) + ";1日 " + percent(metrics.ret1) + ";5日 " + percent(metrics.ret5) + ";20日 " +
            percent(metrics.ret20) + ";60日 " + percent(metrics.ret60),
        "MA5 " + average(metrics.ma5) + " / MA20 " + average(metrics.ma20) + " / MA60 " + average(metrics.ma60) + ";" +
            alignment(metrics) + ";MA20 斜率 " + percent(metrics.ma20Slope) + ";60 日区间位置 " +
            percent(metrics.rangePosition) + ";趋势分 " + std::to_string(metrics.score()),
    };
    // Each tool adds its text only if it produced a result, in this fixed order.
    if (stockRisk_)
        lines.push_back(stockRisk_->promptText());
    if (stockBacktest_)
        lines.push_back(stockBacktest_->promptText());
    if (stockForecast_)
        lines.push_back(stockForecast_->promptText());
    if (stockFactors_)
        lines.push_back(stockFactors_->promptText());

    std::string text;
    for (const std::string& line : lines) {
        // The separator goes before each line but the first, so the text does not end in a line
        // break.
        if (!text.empty())
            text += '\n';
        text += line;
    }
    return text;
}

} // namespace vantrel
