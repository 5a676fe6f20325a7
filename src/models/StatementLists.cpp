/*
 * Starts three requests side by side, then collects their results by blocking on one future after
 * another.
 */
#include "models/StatementLists.h"

#include "models/RequestGroup.h"

namespace vantrel {

StatementLists fetchStatementLists(const AShareDataProvider& data, const std::string& code, FinancialPeriod period,
                                   int limit, const std::stop_token& stop)
{
    // The requests capture the arguments by reference, which holds because the group joins its
    // threads before this function is left, also by an exception.
    RequestGroup requests(stop);
    auto income = requests.start(
        [&](std::stop_token requestStop) { return data.incomeStatements(code, period, limit, requestStop); });
    auto balance = requests.start(
        [&](std::stop_token requestStop) { return data.balanceSheets(code, period, limit, requestStop); });
    auto cashFlow = requests.start(
        [&](std::stop_token requestStop) { return data.cashFlowStatements(code, period, limit, requestStop); });
    StatementLists lists;
    // Each get() rethrows its request's failure, so a failed balance request surfaces only after
    // income has succeeded.
    lists.income = income.get();
    lists.balance = balance.get();
    lists.cashFlow = cashFlow.get();
    return lists;
}

} // namespace vantrel
