/*
 * Lines up three independently ordered statement lists by period end and formats figures that may
 * be absent. Each list is first reduced to sorted pairs of period end and pointer, then align
 * walks the three with one cursor each, as in a three-way merge. No statement is copied on the
 * way, so the caller's lists must outlive the result and must not be resized while it is in use.
 */
#include "analyzers/FinancialFigures.h"

#include "data/MoneyFormat.h"
#include "data/NumberFormat.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace vantrel::FinancialFigures {

namespace {

// Pairs are sorted instead of the statements themselves, which leaves the caller's list untouched
// and moves only a number and a pointer.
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
    const auto byPeriodEnd = [](const auto& a, const auto& b) { return a.first < b.first; };
    // The sort has to be stable: statements sharing a period end keep their list order, which the
    // removal below relies on to keep the first.
    if (!std::is_sorted(keyed.begin(), keyed.end(), byPeriodEnd)) // the service delivers them ascending
        std::stable_sort(keyed.begin(), keyed.end(), byPeriodEnd);
    // unique drops only adjacent repeats, so it must follow the sort.
    keyed.erase(
        std::unique(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
        keyed.end());
    return keyed;
}

// Stands for an exhausted list: as the largest possible value it never wins the minimum while
// another list still has a smaller period end.
constexpr std::int64_t noPeriodEnd = std::numeric_limits<std::int64_t>::max();

// The later of the disclosure time so far and the statement's, when it is present.
void takeLatestDisclosure(std::optional<std::int64_t>& latest, const FinancialStatement* statement)
{
    if (statement && statement->report_date_ms && (!latest || *statement->report_date_ms > *latest))
        latest = statement->report_date_ms;
}

template <class Statement>
std::int64_t nextKey(const Keyed<Statement>& keyed, std::size_t at)
{
    return at < keyed.size() ? keyed[at].first : noPeriodEnd;
}

// The statement at `at` when it has the period end, advancing past it.
template <class Statement>
const Statement* take(const Keyed<Statement>& keyed, std::size_t& at, std::int64_t periodEndMs)
{
    // The cursor moves only on a match, so a statement with a later period end waits for its own
    // round.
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
    // Reached only without the other two, so the balance sheet must be present; align guarantees
    // that at least one statement is.
    return *balance;
}

std::vector<AlignedStatements> align(const std::vector<IncomeStatement>& income,
                                     const std::vector<BalanceSheet>& balance,
                                     const std::vector<CashFlowStatement>& cashFlow)
{
    const auto incomeByEnd = firstByPeriodEnd(income);
    const auto balanceByEnd = firstByPeriodEnd(balance);
    const auto cashFlowByEnd = firstByPeriodEnd(cashFlow);
    std::vector<AlignedStatements> periods;
    // A lower bound on the result: lists with differing period ends give more periods, and the
    // vector then grows.
    periods.reserve(std::max({incomeByEnd.size(), balanceByEnd.size(), cashFlowByEnd.size()}));
    std::size_t i = 0, b = 0, c = 0;
    // Each round takes the smallest pending period end. Income at 100 and 300, balance at 200 and
    // 300 and cash flow at 300 give three periods: 100 with income, 200 with balance, 300 with all
    // three. At least one cursor advances per round, so the loop ends.
    while (i < incomeByEnd.size() || b < balanceByEnd.size() || c < cashFlowByEnd.size()) {
        const std::int64_t periodEndMs =
            std::min({nextKey(incomeByEnd, i), nextKey(balanceByEnd, b), nextKey(cashFlowByEnd, c)});
        AlignedStatements period{.periodEndMs = periodEndMs};
        period.income = take(incomeByEnd, i, periodEndMs);
        period.balance = take(balanceByEnd, b, periodEndMs);
        period.cashFlow = take(cashFlowByEnd, c, periodEndMs);
        takeLatestDisclosure(period.reportDateMs, period.income);
        takeLatestDisclosure(period.reportDateMs, period.balance);
        takeLatestDisclosure(period.reportDateMs, period.cashFlow);
        periods.push_back(period);
    }
    return periods;
}

std::string number(std::optional<double> value)
{
    return value ? NumberFormat::number(*value) : std::string(absent);
}

std::string percent(std::optional<double> fraction)
{
    // The fraction is scaled here, so callers pass 0.12 for 12 %.
    return fraction ? NumberFormat::number(*fraction * 100) + "%" : std::string(absent);
}

std::string money(std::optional<double> amount)
{
    return amount ? MoneyFormat::yuan(*amount) : std::string(absent);
}

} // namespace vantrel::FinancialFigures
