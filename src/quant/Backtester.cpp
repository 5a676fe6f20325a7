/*
 * Simulates holding one stock on moving-average signals and measures the result against simply
 * keeping it. The run checks its parameters and closes first, since later steps divide by closes,
 * then walks the days once, carrying equity and an in-or-out position from day to day. The summary
 * figures are derived from the finished walk, and promptText turns a filled result into Chinese
 * text.
 */
#include "quant/Backtester.h"

#include "quant/CloseCheck.h"
#include "quant/QuantError.h"
#include "quant/QuantMath.h"
#include "quant/QuantText.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace vantrel {
namespace Backtester {

std::vector<std::optional<double>> movingAverage(std::span<const double> values, int window)
{
    std::vector<std::optional<double>> averages(values.size());
    // A window of 0 has to stop here, because averages[w - 1] would otherwise wrap to a huge
    // index.
    if (window < 1 || values.size() < static_cast<std::size_t>(window))
        return averages;
    const auto w = static_cast<std::size_t>(window);
    double sum = 0;
    for (std::size_t j = 0; j < w; ++j)
        sum += values[j];
    averages[w - 1] = sum / window;
    for (std::size_t j = w; j < values.size(); ++j) {
        // Slides the window by one value: for 1, 2, 3, 4 and window 3 the sum goes 6, then 6 + 4 -
        // 1 = 9, an average of 3.
        sum = sum + values[j] - values[j - w];
        averages[j] = sum / window;
    }
    return averages;
}

BacktestResult run(std::span<const double> closes, int fast, int slow)
{
    if (!(0 < fast && fast < slow))
        throw QuantError::invalidParameter("快线周期必须小于慢线周期");
    // Computed in long long so that a slow period near INT_MAX cannot overflow when 10 is added;
    // the error argument is clamped back to int below.
    const long long required = std::max(static_cast<long long>(slow) + 10, 30LL);
    if (static_cast<long long>(closes.size()) < required)
        throw QuantError::tooShort(static_cast<int>(std::min<long long>(required, INT_MAX)));
    requireUsableCloses(closes);

    const std::size_t n = closes.size();
    const auto fastMA = movingAverage(closes, fast);
    const auto slowMA = movingAverage(closes, slow);

    BacktestResult result;
    result.fast = fast;
    result.slow = slow;
    result.equityCurve.reserve(n);
    result.equityCurve.push_back(1);

    double equity = 1;
    double entryEquity = 1;
    bool inPosition = false;
    int wins = 0;
    const auto closeTrade = [&] {
        ++result.trades;
        if (equity > entryEquity)
            ++wins;
    };
    // Stops one day early because day i needs closes[i + 1]; with the initial 1 the curve still
    // gets n entries.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        if (fastMA[i] && slowMA[i]) {
            if (*fastMA[i] > *slowMA[i]) {
                // Entry equity is taken before the first held day's return, so that return counts
                // towards whether the trade wins. A trade that only breaks even is not a win.
                if (!inPosition)
                    entryEquity = equity;
                inPosition = true;
            } else if (inPosition) {
                closeTrade();
                inPosition = false;
            }
        }
        if (inPosition)
            equity = equity * closes[i + 1] / closes[i];
        result.equityCurve.push_back(equity);
    }
    // A position still open has no closing signal, so it is counted here at the final equity.
    if (inPosition)
        closeTrade();

    result.holdCurve.reserve(n);
    for (double close : closes)
        result.holdCurve.push_back(close / closes[0]);

    // Years are closes over 252: 126 closes give 0.5, so a final equity of 1.1 annualizes to 1.1^2
    // - 1 = 0.21.
    const double years = static_cast<double>(n) / 252;
    result.annualized = years > 0 && equity > 0 ? std::pow(equity, 1 / years) - 1 : 0;
    result.maxDrawdown = QuantMath::maxDrawdown(result.equityCurve);
    result.strategyReturn = equity - 1;
    result.holdReturn = closes[n - 1] / closes[0] - 1;
    result.winRate = result.trades > 0 ? static_cast<double>(wins) / result.trades : 0;
    return result;
}

} // namespace Backtester

std::string BacktestResult::promptText() const
{
    using QuantText::fractionPercent;
    return "【历史回测 · " + sourceName + " · " + symbol + " · MA" + std::to_string(fast) + "/MA" +
        std::to_string(slow) + " 双均线 · " + std::to_string(equityCurve.size()) + " 根日线】\n" + "策略收益 " +
        fractionPercent(strategyReturn) + ";买入持有 " + fractionPercent(holdReturn) + ";策略年化 " +
        fractionPercent(annualized) + "\n" + "策略最大回撤 " + fractionPercent(maxDrawdown) + ";交易次数 " +
        std::to_string(trades) + ";胜率 " + fractionPercent(winRate) + "\n" +
        "规则:快线上穿持仓、下穿空仓,信号次日生效,未计手续费与滑点";
}

} // namespace vantrel
