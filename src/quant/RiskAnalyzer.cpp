/*
 * Checks a close series, derives its daily returns once and fills a risk report from them, then
 * renders that report as Chinese prompt text. The drawdown comes from the closes, the other
 * measures from the returns. The caller sets symbol and sourceName before promptText, which prints
 * both.
 */
#include "quant/RiskAnalyzer.h"

#include "quant/CloseCheck.h"
#include "quant/QuantError.h"
#include "quant/QuantMath.h"
#include "quant/QuantText.h"

namespace vantrel {
namespace RiskAnalyzer {

RiskReport run(std::span<const double> closes)
{
    constexpr int minimumCloses = 30;
    if (closes.size() < minimumCloses)
        throw QuantError::tooShort(minimumCloses);
    requireUsableCloses(closes);

    const auto returns = QuantMath::dailyReturns(closes);
    RiskReport report;
    report.days = static_cast<int>(closes.size());
    report.var95 = QuantMath::historicalVaR(returns, 0.95);
    // The minimum of 30 closes leaves 29 returns, where 95 % picks the second-worst return (trunc
    // 1.45 = 1) and 99 % the worst (trunc 0.29 = 0).
    report.var99 = QuantMath::historicalVaR(returns, 0.99);
    report.maxDrawdown = QuantMath::maxDrawdown(closes);
    report.annualVol = QuantMath::annualizedVolatility(returns);
    report.sharpe = QuantMath::sharpe(returns);
    return report;
}

} // namespace RiskAnalyzer

std::string RiskReport::promptText() const
{
    using QuantText::fractionPercent;
    return "【风控模型 · " + sourceName + " · " + symbol + " · 近" + std::to_string(days) + "日】\n" +
        "单日 VaR(95%) " + fractionPercent(var95) + ";单日 VaR(99%) " + fractionPercent(var99) + "\n" + "最大回撤 " +
        fractionPercent(maxDrawdown) + ";年化波动率 " + fractionPercent(annualVol) + ";夏普比率 " +
        QuantText::number(sharpe);
}

} // namespace vantrel
