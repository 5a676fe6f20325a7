#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vantrel {

// The outcome of a long-only moving-average crossover backtest against buying and holding.
struct BacktestResult {
    std::string symbol; // filled by the caller
    std::string sourceName; // filled by the caller
    int fast = 0;
    int slow = 0;
    double strategyReturn = 0; // final equity - 1
    double holdReturn = 0; // last close / first close - 1
    double annualized = 0;
    double maxDrawdown = 0; // of the strategy's equity, 0 to 1
    int trades = 0; // positions opened; one still open at the end counts
    double winRate = 0; // winning trades / trades, 0 without trades
    std::vector<double> equityCurve; // one per close, starting at 1
    std::vector<double> holdCurve; // each close over the first

    std::string promptText() const;

    bool operator==(const BacktestResult&) const = default;
};

namespace Backtester {

// The simple moving average ending at each value, by a running sum; empty for the first window - 1
// entries, and everywhere when window < 1 or there are fewer values than window.
std::vector<std::optional<double>> movingAverage(std::span<const double> values, int window);

// Holds the stock while the fast average is strictly above the slow one; a decision taken at a day's
// close earns the next day's return. Throws QuantError: invalidParameter unless 0 < fast < slow, then
// tooShort(max(slow + 10, 30)), then invalidParameter for an unusable close.
BacktestResult run(std::span<const double> closes, int fast, int slow);

} // namespace Backtester
} // namespace vantrel
