/*
 * Builds a health report in two passes over the aligned statements. The first pass keeps the
 * newest period ends and copies their statements and key amounts into the report. The second
 * derives single-quarter values and year-on-year changes by looking up neighbouring periods inside
 * the report itself. It must come second because those lookups need the periods and their totals
 * in place, and a comparison period that was not kept leaves the derived value absent.
 */
#include "analyzers/FinancialHealthAnalyzer.h"

#include "analyzers/FinancialFigures.h"

#include <cmath>

namespace vantrel {

namespace {

using Period = FinancialHealthReport::Period;

// Fills the empty period with the aligned statements and their key values.
void fill(Period& period, const FinancialFigures::AlignedStatements& aligned)
{
    // The label, fiscal year and quarter come from this one statement; they are not pieced
    // together from several.
    const FinancialStatement& labelStatement = aligned.labelStatement();
    period.periodEndMs = aligned.periodEndMs;
    period.label = labelStatement.periodLabel();
    period.fiscalYear = labelStatement.fiscal_year;
    period.quarter = labelStatement.quarterIndex();
    period.reportDateMs = aligned.reportDateMs;
    // The aligned pointers refer to the caller's lists, so the report takes copies. They must be
    // made before the amounts below, which are read from the copies.
    FinancialFigures::copyInto(period.income, aligned.income);
    FinancialFigures::copyInto(period.balance, aligned.balance);
    FinancialFigures::copyInto(period.cashFlow, aligned.cashFlow);
    period.revenue = FinancialFigures::amount(period.income, &IncomeStatement::operating_income);
    period.netProfit = FinancialFigures::amount(period.income, &IncomeStatement::net_profit);
    period.parentNetProfit = FinancialFigures::amount(period.income, &IncomeStatement::parent_holder_net_profit);
    period.operatingProfit = FinancialFigures::amount(period.income, &IncomeStatement::operating_profit);
    period.ocf = FinancialFigures::amount(period.cashFlow, &CashFlowStatement::act_cash_flow_net);
    period.capex = FinancialFigures::amount(period.cashFlow, &CashFlowStatement::pay_fixed_assets_etc_cash);
    period.rdExpenses = FinancialFigures::amount(period.income, &IncomeStatement::research_and_development_expenses);
    period.eps = FinancialFigures::amount(period.income, &IncomeStatement::basic_eps);
}

// The quarter's own value from year-to-date totals: the first quarter is its own total.
std::optional<double> singleQuarter(const Period& period, const Period* previousQuarter,
                                    std::optional<double> Period::*total)
{
    // Without a quarter number it is unknown whether the total covers one quarter or several, so
    // no value is derived.
    if (!period.quarter)
        return std::nullopt;
    // This case needs no earlier period, so a first quarter has its own value even when it is the
    // oldest one kept.
    if (*period.quarter == 1)
        return period.*total;
    if (!previousQuarter)
        return std::nullopt;
    // With a half-year total of 250 and a first-quarter total of 100, the second quarter alone is
    // 150. If either total is absent, so is the result.
    return FinancialFigures::difference(period.*total, (*previousQuarter).*total);
}

// The change against the year-ago total over its magnitude, so a narrowing loss is a gain.
std::optional<double> yearOnYear(const Period& period, const Period* yearAgo, std::optional<double> Period::*total)
{
    if (!yearAgo)
        return std::nullopt;
    // The base is checked before fabs because it may be absent itself. A loss going from -100 to
    // -40 gives (-40 + 100) / 100 = 0.6, a gain of 60 %; dividing by -100 would turn the sign
    // around. A base of zero gives no value, since ratio refuses it.
    const auto base = (*yearAgo).*total;
    return FinancialFigures::ratio(FinancialFigures::difference(period.*total, base),
                                   base ? std::optional<double>(std::fabs(*base)) : std::nullopt);
}

// The currency of the first income statement, else of the first balance sheet, else of the first
// cash-flow statement; "CNY" when none names one.
std::string currencyOf(const std::vector<IncomeStatement>& income, const std::vector<BalanceSheet>& balance,
                       const std::vector<CashFlowStatement>& cashFlow)
{
    // Only the front statement of each list is asked, in list order and not by period end. A front
    // statement without a currency passes the question to the next list, not to the next statement
    // of its own.
    for (const FinancialStatement* first :
         {income.empty() ? nullptr : static_cast<const FinancialStatement*>(&income.front()),
          balance.empty() ? nullptr : static_cast<const FinancialStatement*>(&balance.front()),
          cashFlow.empty() ? nullptr : static_cast<const FinancialStatement*>(&cashFlow.front())})
        if (first && first->currency)
            return *first->currency;
    return "CNY";
}

} // namespace

FinancialHealthReport FinancialHealthAnalyzer::run(std::string thscode, std::string name, Instant generatedAt,
                                                   const std::vector<IncomeStatement>& income,
                                                   const std::vector<BalanceSheet>& balance,
                                                   const std::vector<CashFlowStatement>& cashFlow,
                                                   std::optional<FinancialIndicatorsData> indicators,
                                                   std::optional<std::string> indicatorReport, std::size_t keep)
{
    FinancialHealthReport report{
        .thscode = std::move(thscode),
        .name = std::move(name),
        .currency = currencyOf(income, balance, cashFlow),
        .generatedAt = generatedAt,
        .indicators = std::move(indicators),
        .indicatorReport = std::move(indicatorReport),
    };
    const auto aligned = FinancialFigures::align(income, balance, cashFlow);
    // The subtraction is made only when there are more periods than wanted, as the unsigned
    // difference would wrap otherwise. Ten periods with keep 8 start at index 2; keep 0 starts at
    // the end and leaves the report without periods.
    const std::size_t first = aligned.size() > keep ? aligned.size() - keep : 0;
    report.periods.reserve(aligned.size() - first);
    for (std::size_t i = first; i < aligned.size(); ++i)
        fill(report.periods.emplace_back(), aligned[i]);

    // The derived values read only fiscal years, quarters and totals, which stay as they are.
    for (auto& period : report.periods) {
        // Both pointers refer to elements of report.periods, so nothing may be added to or removed
        // from that vector inside this loop. The search covers kept periods only: with eight
        // consecutive quarters, the oldest four find no year-ago period.
        const Period* previousQuarter = report.previousQuarterOf(period);
        const Period* yearAgo = report.yearAgoOf(period);
        period.revenueQ = singleQuarter(period, previousQuarter, &Period::revenue);
        period.netProfitQ = singleQuarter(period, previousQuarter, &Period::netProfit);
        period.ocfQ = singleQuarter(period, previousQuarter, &Period::ocf);
        period.revenueYoY = yearOnYear(period, yearAgo, &Period::revenue);
        period.netProfitYoY = yearOnYear(period, yearAgo, &Period::netProfit);
        period.ocfYoY = yearOnYear(period, yearAgo, &Period::ocf);
    }
    return report;
}

} // namespace vantrel
