#include "analyzers/FinancialFigures.h"

#include "data/MoneyFormat.h"
#include "data/NumberFormat.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace vantrel::FinancialFigures {

namespace {

template <class Statement>
using Keyed = std::vector<std::pair<std::int64_t, const Statement*>>;

// The statements keyed by period end, ascending, one per period end: the first in list order.
template <class Statement>
Keyed<Statement> firstByPeriodEnd(const std::vector<Statement>& statements)
{
    Keyed<Statement> keyed;
    keyed.reserve(statements.size());
    for (const auto& statement : statements)
        keyed.emplace_back(statement.period_end_ms, &statement);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    keyed.erase(std::unique(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
        keyed.end());
    return keyed;
}

constexpr std::int64_t noPeriodEnd = std::numeric_limits<std::int64_t>::max();

template <class Statement>
std::int64_t nextKey(const Keyed<Statement>& keyed, std::size_t at)
{
    return at < keyed.size() ? keyed[at].first : noPeriodEnd;
}

// The statement at `at` when it has the period end, advancing past it.
template <class Statement>
const Statement* take(const Keyed<Statement>& keyed, std::size_t& at, std::int64_t periodEndMs)
{
    if (at < keyed.size() && keyed[at].first == periodEndMs)
        return keyed[at++].second;
    return nullptr;
}

} // namespace

const FinancialStatement& AlignedStatements::labelStatement() const
{
    if (income)
        return *income;
    if (cashFlow)
        return *cashFlow;
    return *balance;
}

std::optional<std::int64_t> AlignedStatements::reportDateMs() const
{
    std::optional<std::int64_t> latest;
    for (const FinancialStatement* statement : {static_cast<const FinancialStatement*>(income),
             static_cast<const FinancialStatement*>(balance), static_cast<const FinancialStatement*>(cashFlow)}) {
        if (statement && statement->report_date_ms && (!latest || *statement->report_date_ms > *latest))
            latest = statement->report_date_ms;
    }
    return latest;
}

std::vector<AlignedStatements> align(const std::vector<IncomeStatement>& income,
    const std::vector<BalanceSheet>& balance, const std::vector<CashFlowStatement>& cashFlow)
{
    const auto incomeByEnd = firstByPeriodEnd(income);
    const auto balanceByEnd = firstByPeriodEnd(balance);
    const auto cashFlowByEnd = firstByPeriodEnd(cashFlow);
    std::vector<AlignedStatements> periods;
    periods.reserve(std::max({incomeByEnd.size(), balanceByEnd.size(), cashFlowByEnd.size()}));
    std::size_t i = 0, b = 0, c = 0;
    while (i < incomeByEnd.size() || b < balanceByEnd.size() || c < cashFlowByEnd.size()) {
        const std::int64_t periodEndMs =
            std::min({nextKey(incomeByEnd, i), nextKey(balanceByEnd, b), nextKey(cashFlowByEnd, c)});
        AlignedStatements period{.periodEndMs = periodEndMs};
        period.income = take(incomeByEnd, i, periodEndMs);
        period.balance = take(balanceByEnd, b, periodEndMs);
        period.cashFlow = take(cashFlowByEnd, c, periodEndMs);
        periods.push_back(period);
    }
    return periods;
}

std::optional<double> ratio(std::optional<double> numerator, std::optional<double> denominator)
{
    if (!numerator || !denominator || *denominator == 0)
        return std::nullopt;
    return *numerator / *denominator;
}

std::optional<double> difference(std::optional<double> a, std::optional<double> b)
{
    if (!a || !b)
        return std::nullopt;
    return *a - *b;
}

std::string number(std::optional<double> value)
{
    return value ? NumberFormat::number(*value) : std::string(absent);
}

std::string percent(std::optional<double> fraction)
{
    return fraction ? NumberFormat::number(*fraction * 100) + "%" : std::string(absent);
}

std::string money(std::optional<double> amount)
{
    return amount ? MoneyFormat::yuan(*amount) : std::string(absent);
}

} // namespace vantrel::FinancialFigures
