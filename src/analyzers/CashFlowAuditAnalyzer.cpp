/*
 * Builds a report of each company's disclosed annual periods with their cash-flow ratios, and
 * counts how many of the audited figures those periods hold. For a company without an error, run
 * has alignPeriods line up the three statement lists and drop what was not yet disclosed, and
 * CashFlowMetrics::compute derives the ratios of each period kept. A second pass reads the
 * finished periods through fieldValues, so the completeness counts cover exactly what the report
 * holds. Nothing is kept between calls, and both times come from the caller.
 */
#include "analyzers/CashFlowAuditAnalyzer.h"

#include "analyzers/FinancialFigures.h"

namespace vantrel {

namespace {

using CashFlowPeriod = CashFlowAuditReport::Period;

} // namespace

// The order of the operands sets the sign: with positive total assets, accrualRatio is above zero
// when profit exceeds operating cash, and netCashRatio is below zero when debt exceeds cash.
CashFlowMetrics CashFlowMetrics::compute(const std::optional<IncomeStatement>& income,
                                         const std::optional<BalanceSheet>& balance,
                                         const std::optional<CashFlowStatement>& cashFlow)
{
    using FinancialFigures::amount;
    using FinancialFigures::difference;
    using FinancialFigures::ratio;
    const auto netProfit = amount(income, &IncomeStatement::net_profit);
    const auto revenue = amount(income, &IncomeStatement::operating_income);
    const auto operatingCash = amount(cashFlow, &CashFlowStatement::act_cash_flow_net);
    const auto fixedAssetSpending = amount(cashFlow, &CashFlowStatement::pay_fixed_assets_etc_cash);
    const auto totalAssets = amount(balance, &BalanceSheet::assets_total);
    const auto cash = amount(balance, &BalanceSheet::cash);
    const auto totalDebt = amount(balance, &BalanceSheet::total_debt);
    return {
        .cashConversion = ratio(operatingCash, netProfit),
        .fcfMargin = ratio(difference(operatingCash, fixedAssetSpending), revenue),
        .accrualRatio = ratio(difference(netProfit, operatingCash), totalAssets),
        .receivablePressure = ratio(amount(balance, &BalanceSheet::accounts_receivable), revenue),
        .netCashRatio = ratio(difference(cash, totalDebt), totalAssets),
    };
}

std::vector<CashFlowPeriod> CashFlowAuditAnalyzer::alignPeriods(const std::vector<IncomeStatement>& income,
                                                                const std::vector<BalanceSheet>& balance,
                                                                const std::vector<CashFlowStatement>& cashFlow,
                                                                Instant asOf, std::size_t keep)
{
    // Brought to milliseconds since the epoch, the unit of the report dates it is compared with.
    const std::int64_t asOfMs = std::chrono::duration_cast<std::chrono::milliseconds>(asOf.time_since_epoch()).count();
    auto disclosed = FinancialFigures::align(income, balance, cashFlow);
    // This must come before the cut to `keep`: a period not yet disclosed would otherwise take the
    // place of an older one that was. A period disclosed exactly at `asOf` stays.
    std::erase_if(disclosed, [asOfMs](const FinancialFigures::AlignedStatements& aligned) {
        return aligned.reportDateMs && *aligned.reportDateMs > asOfMs;
    });
    // The comparison keeps the unsigned subtraction from wrapping. With keep = 5, seven periods
    // start at index 2 and three start at 0.
    const std::size_t first = disclosed.size() > keep ? disclosed.size() - keep : 0;
    std::vector<CashFlowPeriod> periods;
    periods.reserve(disclosed.size() - first);
    for (std::size_t i = first; i < disclosed.size(); ++i) {
        const auto& aligned = disclosed[i];
        auto& period = periods.emplace_back();
        period.periodEndMs = aligned.periodEndMs;
        period.label = aligned.labelStatement().periodLabel();
        period.reportDateMs = aligned.reportDateMs;
        FinancialFigures::copyInto(period.income, aligned.income);
        FinancialFigures::copyInto(period.balance, aligned.balance);
        FinancialFigures::copyInto(period.cashFlow, aligned.cashFlow);
        // Computed last, because it reads the statements just copied into the period.
        period.metrics = CashFlowMetrics::compute(period.income, period.balance, period.cashFlow);
    }
    return periods;
}

CashFlowAuditAnalyzer::FieldValues CashFlowAuditAnalyzer::fieldValues(const CashFlowPeriod& period)
{
    using FinancialFigures::amount;
    // In the order of usedFields.
    const std::array<std::optional<double>, usedFields.size()> values = {
        amount(period.income, &IncomeStatement::net_profit),
        amount(period.income, &IncomeStatement::operating_income),
        amount(period.cashFlow, &CashFlowStatement::act_cash_flow_net),
        amount(period.cashFlow, &CashFlowStatement::pay_fixed_assets_etc_cash),
        amount(period.balance, &BalanceSheet::assets_total),
        amount(period.balance, &BalanceSheet::accounts_receivable),
        amount(period.balance, &BalanceSheet::cash),
        amount(period.balance, &BalanceSheet::total_debt),
    };
    // Names and values are paired by index alone, so a reordering of usedFields has to be repeated
    // in the list above, or figures would be counted under another field's name.
    FieldValues named{};
    for (std::size_t i = 0; i < usedFields.size(); ++i)
        named[i] = {usedFields[i].field, values[i]};
    return named;
}

CashFlowAuditReport CashFlowAuditAnalyzer::run(Instant generatedAt, Instant asOf, const std::vector<Input>& inputs)
{
    constexpr std::size_t kept = 5;
    CashFlowAuditReport report{.generatedAt = generatedAt, .asOf = asOf};
    report.companies.reserve(inputs.size());
    for (const auto& input : inputs) {
        // A failed company keeps its place in the report with its error, but adds nothing to the
        // counts below.
        report.companies.push_back({
            .thscode = input.thscode,
            .name = input.name,
            .periods = input.error ? std::vector<CashFlowPeriod>{}
                                   : alignPeriods(input.income, input.balance, input.cashFlow, asOf, kept),
            .error = input.error,
        });
    }
    std::array<int, usedFields.size()> present{};
    int expected = 0;
    for (const auto& company : report.companies) {
        for (const auto& period : company.periods) {
            // Counted once per period and shared by all fields: companies with 5 and 3 periods
            // give 8 expected values for each field.
            ++expected;
            const auto values = fieldValues(period);
            // Tests whether a value exists, not its size, so a reported zero counts as present.
            for (std::size_t i = 0; i < values.size(); ++i)
                present[i] += values[i].value ? 1 : 0;
        }
    }
    report.fields.reserve(usedFields.size());
    // Without any periods the rows are still written, each with 0 present of 0 expected.
    for (std::size_t i = 0; i < usedFields.size(); ++i) {
        report.fields.push_back({
            .field = std::string(usedFields[i].field),
            .statement = std::string(usedFields[i].statement),
            .present = present[i],
            .expected = expected,
        });
    }
    return report;
}

} // namespace vantrel
