#include "analyzers/CashFlowAuditAnalyzer.h"

#include "analyzers/FinancialFigures.h"

namespace vantrel {

namespace {

using Period = CashFlowAuditReport::Period;

// The value of one field of one of the period's statements.
template <auto statementOfPeriod, auto field>
std::optional<double> read(const Period& period)
{
    return FinancialFigures::amount(period.*statementOfPeriod, field);
}

using Reader = std::optional<double> (*)(const Period&);

// The readers of CashFlowAuditAnalyzer::usedFields, row by row.
constexpr std::array<Reader, CashFlowAuditAnalyzer::usedFields.size()> fieldReaders{
    read<&Period::income, &IncomeStatement::net_profit>,
    read<&Period::income, &IncomeStatement::operating_income>,
    read<&Period::cashFlow, &CashFlowStatement::act_cash_flow_net>,
    read<&Period::cashFlow, &CashFlowStatement::pay_fixed_assets_etc_cash>,
    read<&Period::balance, &BalanceSheet::assets_total>,
    read<&Period::balance, &BalanceSheet::accounts_receivable>,
    read<&Period::balance, &BalanceSheet::cash>,
    read<&Period::balance, &BalanceSheet::total_debt>,
};

} // namespace

CashFlowMetrics CashFlowMetrics::compute(const std::optional<IncomeStatement>& income,
    const std::optional<BalanceSheet>& balance, const std::optional<CashFlowStatement>& cashFlow)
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

std::vector<Period> CashFlowAuditAnalyzer::alignPeriods(const std::vector<IncomeStatement>& income,
    const std::vector<BalanceSheet>& balance, const std::vector<CashFlowStatement>& cashFlow, Instant asOf,
    std::size_t keep)
{
    const std::int64_t asOfMs = std::chrono::duration_cast<std::chrono::milliseconds>(asOf.time_since_epoch()).count();
    std::vector<Period> periods;
    for (const auto& aligned : FinancialFigures::align(income, balance, cashFlow)) {
        const auto reportDateMs = aligned.reportDateMs();
        if (reportDateMs && *reportDateMs > asOfMs)
            continue;
        Period period{
            .periodEndMs = aligned.periodEndMs,
            .label = aligned.labelStatement().periodLabel(),
            .reportDateMs = reportDateMs,
            .income = FinancialFigures::copyOf(aligned.income),
            .balance = FinancialFigures::copyOf(aligned.balance),
            .cashFlow = FinancialFigures::copyOf(aligned.cashFlow),
        };
        period.metrics = CashFlowMetrics::compute(period.income, period.balance, period.cashFlow);
        periods.push_back(std::move(period));
    }
    if (periods.size() > keep)
        periods.erase(periods.begin(), periods.end() - static_cast<std::ptrdiff_t>(keep));
    return periods;
}

CashFlowAuditAnalyzer::FieldValues CashFlowAuditAnalyzer::fieldValues(const Period& period)
{
    FieldValues values{};
    for (std::size_t i = 0; i < usedFields.size(); ++i)
        values[i] = {usedFields[i].field, fieldReaders[i](period)};
    return values;
}

CashFlowAuditReport CashFlowAuditAnalyzer::run(Instant generatedAt, Instant asOf, const std::vector<Input>& inputs)
{
    constexpr std::size_t kept = 5;
    CashFlowAuditReport report{.generatedAt = generatedAt, .asOf = asOf};
    report.companies.reserve(inputs.size());
    for (const auto& input : inputs) {
        report.companies.push_back({
            .thscode = input.thscode,
            .name = input.name,
            .periods = input.error ? std::vector<Period>{}
                                   : alignPeriods(input.income, input.balance, input.cashFlow, asOf, kept),
            .error = input.error,
        });
    }
    std::array<int, usedFields.size()> present{};
    int expected = 0;
    for (const auto& company : report.companies) {
        for (const auto& period : company.periods) {
            ++expected;
            const auto values = fieldValues(period);
            for (std::size_t i = 0; i < values.size(); ++i)
                present[i] += values[i].value ? 1 : 0;
        }
    }
    report.fields.reserve(usedFields.size());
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
