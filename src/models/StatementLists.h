#pragma once

#include "data/AShareDataProvider.h"

#include <stop_token>
#include <string>
#include <vector>

namespace vantrel {

// A company's three statement lists of one kind of period.
struct StatementLists {
    std::vector<IncomeStatement> income{};
    std::vector<BalanceSheet> balance{};
    std::vector<CashFlowStatement> cashFlow{};
};

// The latest `limit` statements of each list at once, each request on a thread of its own and awaited
// in the order income, balance, cash flow: the first failure in that order is passed on once the other
// requests, asked to stop, have ended. Blocks its caller: call it from a worker thread.
StatementLists fetchStatementLists(const AShareDataProvider& data, const std::string& code, FinancialPeriod period,
                                   int limit, const std::stop_token& stop);

} // namespace vantrel
