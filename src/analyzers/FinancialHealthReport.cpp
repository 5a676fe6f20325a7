/*
 * Looks up related periods within a health report and writes the report as Chinese text. Both
 * lookups reduce to one linear search by fiscal year and quarter, and the analyzer uses them to
 * derive its values before the text is made. promptText takes the last period as the newest, so
 * the periods must be ordered oldest first. It builds one line per topic through the helpers,
 * where an absent figure becomes a dash and never a zero.
 */
#include "analyzers/FinancialHealthReport.h"

#include "analyzers/FinancialFigures.h"
#include "analyzers/FinancialIndicatorCatalog.h"
#include "data/ShanghaiDate.h"

#include <algorithm>
#include <string_view>

namespace vantrel {

namespace {

using Period = FinancialHealthReport::Period;
using FinancialFigures::amount;
using FinancialFigures::difference;
using FinancialFigures::money;
using FinancialFigures::number;
using FinancialFigures::percent;
using FinancialFigures::ratio;

// The result points into the given vector and holds only as long as that vector is neither changed
// nor destroyed.
const Period* firstOf(const std::vector<Period>& periods, std::int64_t fiscalYear, int quarter)
{
    const auto found = std::find_if(periods.begin(), periods.end(), [&](const Period& period) {
        // An empty optional never equals a plain number, so periods lacking a fiscal year or
        // quarter are passed over.
        return period.fiscalYear == fiscalYear && period.quarter == quarter;
    });
    return found == periods.end() ? nullptr : &*found;
}

// Abilities can be present with no indicators in them; such data counts as none, which spares the
// text a line of bare headings.
bool hasAnyIndicator(const std::optional<FinancialIndicatorsData>& indicators)
{
    return indicators &&
        std::any_of(
               indicators->abilities.begin(), indicators->abilities.end(),
               [](const FinancialAbility& ability) { return !ability.indicators.empty(); });
}

std::string growthLine(const Period& latest)
{
    return "增长:营业收入 " + money(latest.revenue) + ",同比 " + percent(latest.revenueYoY) + ";净利润 " +
        money(latest.netProfit) + ",同比 " + percent(latest.netProfitYoY) + ";经营现金流净额 " + money(latest.ocf) +
        ",同比 " + percent(latest.ocfYoY);
}

std::string profitabilityLine(const Period& latest)
{
    // Gross margin is revenue less costs over revenue: 200 and 150 give 50 / 200 = 0.25, shown as
    // 25 %. When the costs are missing, the difference and with it the margin turn into a dash.
    const auto costs = amount(latest.income, &IncomeStatement::operating_costs);
    return "盈利:毛利率 " + percent(ratio(difference(latest.revenue, costs), latest.revenue)) + ",净利率 " +
        percent(ratio(latest.netProfit, latest.revenue)) + ",归母净利润 " + money(latest.parentNetProfit) +
        ",基本 EPS " + number(latest.eps) + " 元";
}

std::string cashFlowLine(const Period& latest)
{
    // Free cash flow is the operating cash flow less the cash paid for fixed assets. If either is
    // missing it is a dash, so an unknown payment is not taken as nothing spent.
    return "现金流:经营现金流 / 净利润 " + number(ratio(latest.ocf, latest.netProfit)) + ",购建固定资产等支付 " +
        money(latest.capex) + ",自由现金流 " + money(difference(latest.ocf, latest.capex));
}

std::string leverageLine(const Period& latest)
{
    // A missing balance sheet needs no check of its own: amount returns none for it, and each
    // figure of this line then becomes a dash.
    const auto& balance = latest.balance;
    const auto totalDebt = amount(balance, &BalanceSheet::total_debt);
    const auto totalAssets = amount(balance, &BalanceSheet::assets_total);
    return "杠杆:资产负债率 " + percent(ratio(totalDebt, totalAssets)) + ",货币资金 / 负债合计 " +
        number(ratio(amount(balance, &BalanceSheet::cash), totalDebt)) + ",资产总计 " + money(totalAssets) +
        ",股东权益 " + money(amount(balance, &BalanceSheet::holder_equity_total));
}

std::string singleQuarterLine(const Period& latest)
{
    return "单季推算(本期累计 − 同财年上期累计):营收 " + money(latest.revenueQ) + ",净利润 " +
        money(latest.netProfitQ) + ",经营现金流 " + money(latest.ocfQ);
}

std::string seriesLine(const std::vector<Period>& periods)
{
    std::string line = "8 期序列(累计):";
    for (std::size_t i = 0; i < periods.size(); ++i) {
        const auto& period = periods[i];
        // The separator goes before each entry but the first, so the line does not end in one.
        if (i > 0)
            line += ";";
        line += period.label + " 营收" + money(period.revenue) + " 净利" + money(period.netProfit) + " 经营现金流" +
            money(period.ocf);
    }
    return line;
}

std::string indicatorLine(const FinancialIndicatorsData& indicators, const std::optional<std::string>& report)
{
    std::string line = "财务指标(" + report.value_or("") + "):";
    for (std::size_t i = 0; i < indicators.abilities.size(); ++i) {
        const auto& ability = indicators.abilities[i];
        if (i > 0)
            line += ";";
        line += FinancialIndicatorCatalog::abilityName(ability.ability) + ":";
        for (std::size_t j = 0; j < ability.indicators.size(); ++j) {
            const auto& indicator = ability.indicators[j];
            if (j > 0)
                line += " ";
            // The value is written as the text it arrived as, without number formatting or a
            // percent sign; a missing one becomes the dash.
            line += FinancialIndicatorCatalog::name(indicator.index_id) + " " +
                indicator.value.value_or(std::string(FinancialFigures::absent));
        }
    }
    return line;
}

constexpr std::string_view note =
    "说明:季度利润表 / 现金流量表为年初至今累计值,资产负债表为期末时点值;null 保持缺失不补零;"
    "未计算估值、行业均值与评分。仅供研究参考,不构成投资建议。";

} // namespace

const Period* FinancialHealthReport::previousQuarterOf(const Period& period) const
{
    if (!period.fiscalYear || !period.quarter)
        return nullptr;
    // For a first quarter this asks for quarter 0, which no period has, so the result is null and
    // the search does not reach back into the fourth quarter of the year before.
    return firstOf(periods, *period.fiscalYear, *period.quarter - 1);
}

const Period* FinancialHealthReport::yearAgoOf(const Period& period) const
{
    if (!period.fiscalYear || !period.quarter)
        return nullptr;
    // The same quarter is compared because income and cash-flow amounts are running totals: three
    // quarters of this year are measured against three quarters of the last.
    return firstOf(periods, *period.fiscalYear - 1, *period.quarter);
}

std::optional<Period> FinancialHealthReport::yearAgo() const
{
    // back() needs a non-empty vector. The period is returned as a copy, so it stays valid when
    // the report is gone.
    const Period* found = periods.empty() ? nullptr : yearAgoOf(periods.back());
    return found ? std::optional<Period>(*found) : std::nullopt;
}

int FinancialHealthReport::completePeriods() const
{
    return static_cast<int>(std::count_if(
        periods.begin(), periods.end(),
        [](const Period& period) { return period.income && period.balance && period.cashFlow; }));
}

std::string FinancialHealthReport::promptText() const
{
    std::string text = "【单股财务体检 · " + name + " " + thscode;
    // Returning here protects the back() below. This short text carries neither the currency nor
    // the closing note.
    if (periods.empty())
        return text + "】没有拿到报表数据";
    const auto& latest = periods.back();
    text += " · 最新报告期 " + latest.label + "(累计)· 币种 " + currency + " · 生成 " +
        ShanghaiDate::dayFormatter().format(generatedAt) + "】";
    const auto addLine = [&text](const std::string& line) {
        text += '\n';
        text += line;
    };
    addLine(growthLine(latest));
    addLine(profitabilityLine(latest));
    addLine(cashFlowLine(latest));
    addLine(leverageLine(latest));
    // Left out when neither value could be derived, for instance when the previous quarter of the
    // same year was not kept.
    if (latest.revenueQ || latest.netProfitQ)
        addLine(singleQuarterLine(latest));
    addLine(seriesLine(periods));
    // The check must come first: it also establishes that the optional holds a value, which the
    // dereference needs.
    if (hasAnyIndicator(indicators))
        addLine(indicatorLine(*indicators, indicatorReport));
    text += '\n';
    text += note;
    return text;
}

} // namespace vantrel
