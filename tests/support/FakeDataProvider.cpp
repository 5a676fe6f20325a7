/*
 * Connects the provider interface to the test's script: each override hands its arguments to the
 * scripted operation of the same name and returns, or throws, what that gives. Recording, waiting
 * at the gate, cancellation and failures all happen in FakeOperation::invoke(), so nothing is
 * decided here. The overrides can be const because the operations keep their call records and gate
 * state mutable. The operations of a provider share one CallLog, which orders calls across them.
 */
#include "support/FakeDataProvider.h"

namespace vantrel::testing {

void CallLog::add(std::string operation)
{
    // invoke() calls this before it locks its operation's own mutex, so the two locks are not
    // nested. When threads race, the log order is the order in which they got this lock.
    std::lock_guard lock(mutex_);
    entries_.push_back(std::move(operation));
}

std::vector<std::string> CallLog::entries() const
{
    // The copy to return is made before the guard is released, so the caller's list stays
    // unchanged while workers go on adding.
    std::lock_guard lock(mutex_);
    return entries_;
}

using Instant = AShareDataProvider::Instant;

std::vector<TradingDay> FakeDataProvider::tradingDays(std::stop_token stop) const
{
    // Unscripted, this returns an empty vector, as invoke() falls back to a value-initialised
    // result.
    return script.tradingDays.invoke(stop);
}

std::vector<TickerSearchItem> FakeDataProvider::searchTickers(const std::string& query, std::stop_token stop) const
{
    // The token comes last in the interface but first in invoke(), whose trailing parameters are
    // the recorded arguments; the token itself is not recorded. The query filters nothing:
    // answer() gives the same list for whatever is searched.
    return script.searchTickers.invoke(stop, query);
}

std::vector<IndexCatalogItem> FakeDataProvider::indexCatalog(const std::string& tag, std::stop_token stop) const
{
    return script.indexCatalog.invoke(stop, tag);
}

std::vector<TickerSearchItem> FakeDataProvider::indexConstituents(const std::string& thscode,
                                                                  std::stop_token stop) const
{
    return script.indexConstituents.invoke(stop, thscode);
}

std::vector<PriceSnapshotItem> FakeDataProvider::snapshot(const Codes& thscodes, std::stop_token stop) const
{
    // The list of codes is one argument, so asking for three codes in one go adds one entry to
    // calls(), not three.
    return script.snapshot.invoke(stop, thscodes);
}

std::vector<PriceSnapshotItem> FakeDataProvider::fullMarketSnapshot(std::stop_token stop) const
{
    return script.fullMarketSnapshot.invoke(stop);
}

std::vector<PriceBar> FakeDataProvider::historical(const std::string& thscode, Instant start, Instant end,
                                                   const std::string& adjust, std::stop_token stop) const
{
    // The order here fixes the recorded tuple: code at 0, start at 1, end at 2, adjust at 3. Start
    // and end share a type, so swapping them would still compile and only show in what tests read
    // back.
    return script.historical.invoke(stop, thscode, start, end, adjust);
}

std::vector<PriceSnapshotItem> FakeDataProvider::indexSnapshot(const Codes& thscodes, std::stop_token stop) const
{
    return script.indexSnapshot.invoke(stop, thscodes);
}

std::vector<PriceBar> FakeDataProvider::indexHistorical(const std::string& thscode, Instant start, Instant end,
                                                        std::stop_token stop) const
{
    return script.indexHistorical.invoke(stop, thscode, start, end);
}

std::vector<LimitUpItem> FakeDataProvider::limitUpPool(Day dateMs, std::stop_token stop) const
{
    // An absent day is passed on as nullopt, so a test can tell a call without a date from one
    // with a date.
    return script.limitUpPool.invoke(stop, dateMs);
}

std::vector<LimitDownItem> FakeDataProvider::limitDownPool(Day dateMs, std::stop_token stop) const
{
    return script.limitDownPool.invoke(stop, dateMs);
}

std::vector<LimitBreakItem> FakeDataProvider::limitBreakPool(Day dateMs, std::stop_token stop) const
{
    // Each pool has its own gate and failure: holding this one leaves the limit-up and limit-down
    // pools answering.
    return script.limitBreakPool.invoke(stop, dateMs);
}

LadderData FakeDataProvider::limitUpLadder(std::stop_token stop) const
{
    return script.limitUpLadder.invoke(stop);
}

std::vector<HotStockItem> FakeDataProvider::hotStocks(HotListPeriod period, std::stop_token stop) const
{
    // The period does not select an answer by itself; a test that needs a different list for each
    // period scripts it with answerWith().
    return script.hotStocks.invoke(stop, period);
}

std::vector<HotStockItem> FakeDataProvider::skyrocketList(HotListPeriod period, std::stop_token stop) const
{
    return script.skyrocketList.invoke(stop, period);
}

std::vector<HotRankPoint> FakeDataProvider::hotRankTrend(const std::string& thscode, const std::string& startDate,
                                                         const std::string& endDate, std::stop_token stop) const
{
    // Three strings in a row: the recorded tuple holds the code, then the start date, then the end
    // date, and the compiler would not notice a swap.
    return script.hotRankTrend.invoke(stop, thscode, startDate, endDate);
}

std::vector<AnomalyItem> FakeDataProvider::anomalies(const Codes& tags, std::stop_token stop) const
{
    return script.anomalies.invoke(stop, tags);
}

DragonTigerData FakeDataProvider::dragonTiger(DragonTigerBoard board, const std::optional<std::string>& date,
                                              std::stop_token stop) const
{
    return script.dragonTiger.invoke(stop, board, date);
}

MarketDumpLink FakeDataProvider::marketDumpLink(MarketDumpKind kind, std::stop_token stop) const
{
    return script.marketDumpLink.invoke(stop, kind);
}

std::vector<IncomeStatement> FakeDataProvider::incomeStatements(const std::string& thscode, FinancialPeriod period,
                                                                int limit, std::stop_token stop) const
{
    // The limit is recorded but not applied. If answer() was given five statements, a call with
    // limit 2 still returns five; answerWith() can cut the list by its arguments.
    return script.incomeStatements.invoke(stop, thscode, period, limit);
}

std::vector<BalanceSheet> FakeDataProvider::balanceSheets(const std::string& thscode, FinancialPeriod period, int limit,
                                                          std::stop_token stop) const
{
    return script.balanceSheets.invoke(stop, thscode, period, limit);
}

std::vector<CashFlowStatement> FakeDataProvider::cashFlowStatements(const std::string& thscode, FinancialPeriod period,
                                                                    int limit, std::stop_token stop) const
{
    return script.cashFlowStatements.invoke(stop, thscode, period, limit);
}

FinancialIndicatorsData FakeDataProvider::financialIndicators(const std::string& thscode, const std::string& report,
                                                              std::stop_token stop) const
{
    // Unscripted, the result is a value-initialised FinancialIndicatorsData and not an error; a
    // test that wants a failure has to call fail().
    return script.financialIndicators.invoke(stop, thscode, report);
}

} // namespace vantrel::testing
