#pragma once

#include "data/AShareDataProvider.h"
#include "data/Cancelled.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

namespace vantrel::testing {

// The order in which operations of one FakeDataProvider were called, by operation name.
class CallLog {
public:
    void add(std::string operation);
    std::vector<std::string> entries() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::string> entries_;
};

// One scripted operation of the fake provider. Every call is recorded with its arguments; it then
// waits while the gate is held (ending with Cancelled when its stop token is requested), ends with
// Cancelled when already stopped, throws the scripted failure if one is set, and otherwise returns
// the scripted answer (by default an empty value). Safe to script from the test thread while
// worker threads call.
template <class Result, class... Args>
class FakeOperation {
public:
    using Arguments = std::tuple<std::decay_t<Args>...>;
    using Answer = std::function<Result(const std::decay_t<Args>&...)>;

    FakeOperation(std::string name, CallLog& log) : name_(std::move(name)), log_(log) {}
    FakeOperation(const FakeOperation&) = delete;
    FakeOperation& operator=(const FakeOperation&) = delete;

    // Every later call returns `result`; clears a scripted failure.
    void answer(Result result)
    {
        answerWith([result = std::move(result)](const std::decay_t<Args>&...) { return result; });
    }

    // Every later call returns what `compute` makes of its arguments (it may also throw).
    void answerWith(Answer compute)
    {
        std::lock_guard lock(mutex_);
        answer_ = std::move(compute);
        failure_ = nullptr;
    }

    // Every later call throws `error` (a TolvaError, Cancelled, ...) until answered again.
    template <class Error>
    void fail(Error error)
    {
        std::lock_guard lock(mutex_);
        failure_ = std::make_exception_ptr(std::move(error));
    }

    // Calls wait at the gate until release(); calls already waiting stay there.
    void hold()
    {
        std::lock_guard lock(mutex_);
        held_ = true;
    }

    // Opens the gate for every waiting and later call.
    void release()
    {
        {
            std::lock_guard lock(mutex_);
            held_ = false;
        }
        changed_.notify_all();
    }

    std::vector<Arguments> calls() const
    {
        std::lock_guard lock(mutex_);
        return calls_;
    }

    std::size_t callCount() const
    {
        std::lock_guard lock(mutex_);
        return calls_.size();
    }

    // How many calls wait at the gate now.
    std::size_t waiting() const
    {
        std::lock_guard lock(mutex_);
        return waiting_;
    }

    // Blocks the test until at least `count` calls arrived (recorded, held or not); false on timeout.
    bool waitForCalls(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return calls_.size() >= count; });
    }

    Result invoke(const std::stop_token& stop, const std::decay_t<Args>&... args) const
    {
        log_.add(name_);
        std::unique_lock lock(mutex_);
        calls_.emplace_back(args...);
        changed_.notify_all();
        if (held_) {
            ++waiting_;
            const bool opened = changed_.wait(lock, stop, [this] { return !held_; });
            --waiting_;
            if (!opened)
                throw Cancelled{};
        }
        throwIfCancelled(stop);
        if (failure_)
            std::rethrow_exception(failure_);
        if (!answer_)
            return Result{};
        const auto compute = answer_;
        lock.unlock();
        return compute(args...);
    }

private:
    std::string name_;
    CallLog& log_;
    mutable std::mutex mutex_;
    mutable std::condition_variable_any changed_;
    mutable std::vector<Arguments> calls_;
    mutable std::size_t waiting_ = 0;
    Answer answer_;
    std::exception_ptr failure_;
    bool held_ = false;
};

// A recording data provider for model tests: script each operation through `script`, e.g.
//   provider.script.limitUpPool.answer({item});
//   provider.script.hotStocks.fail(TolvaError::http(503));
//   provider.script.limitUpLadder.hold(); ... provider.script.limitUpLadder.release();
// and read back provider.script.<operation>.calls() and provider.callLog().
class FakeDataProvider : public AShareDataProvider {
public:
    using Codes = std::vector<std::string>;
    using Day = std::optional<std::int64_t>;

    struct Script {
        CallLog log;
        FakeOperation<std::vector<TradingDay>> tradingDays{"tradingDays", log};
        FakeOperation<std::vector<TickerSearchItem>, std::string> searchTickers{"searchTickers", log};
        FakeOperation<std::vector<IndexCatalogItem>, std::string> indexCatalog{"indexCatalog", log};
        FakeOperation<std::vector<TickerSearchItem>, std::string> indexConstituents{"indexConstituents", log};
        FakeOperation<std::vector<PriceSnapshotItem>, Codes> snapshot{"snapshot", log};
        FakeOperation<std::vector<PriceSnapshotItem>> fullMarketSnapshot{"fullMarketSnapshot", log};
        FakeOperation<std::vector<PriceBar>, std::string, Instant, Instant, std::string> historical{"historical", log};
        FakeOperation<std::vector<PriceSnapshotItem>, Codes> indexSnapshot{"indexSnapshot", log};
        FakeOperation<std::vector<PriceBar>, std::string, Instant, Instant> indexHistorical{"indexHistorical", log};
        FakeOperation<std::vector<LimitUpItem>, Day> limitUpPool{"limitUpPool", log};
        FakeOperation<std::vector<LimitDownItem>, Day> limitDownPool{"limitDownPool", log};
        FakeOperation<std::vector<LimitBreakItem>, Day> limitBreakPool{"limitBreakPool", log};
        FakeOperation<LadderData> limitUpLadder{"limitUpLadder", log};
        FakeOperation<std::vector<HotStockItem>, HotListPeriod> hotStocks{"hotStocks", log};
        FakeOperation<std::vector<HotStockItem>, HotListPeriod> skyrocketList{"skyrocketList", log};
        FakeOperation<std::vector<HotRankPoint>, std::string, std::string, std::string> hotRankTrend{"hotRankTrend",
                                                                                                     log};
        FakeOperation<std::vector<AnomalyItem>, Codes> anomalies{"anomalies", log};
        FakeOperation<DragonTigerData, DragonTigerBoard, std::optional<std::string>> dragonTiger{"dragonTiger", log};
        FakeOperation<MarketDumpLink, MarketDumpKind> marketDumpLink{"marketDumpLink", log};
        FakeOperation<std::vector<IncomeStatement>, std::string, FinancialPeriod, int> incomeStatements{
            "incomeStatements", log};
        FakeOperation<std::vector<BalanceSheet>, std::string, FinancialPeriod, int> balanceSheets{"balanceSheets", log};
        FakeOperation<std::vector<CashFlowStatement>, std::string, FinancialPeriod, int> cashFlowStatements{
            "cashFlowStatements", log};
        FakeOperation<FinancialIndicatorsData, std::string, std::string> financialIndicators{"financialIndicators",
                                                                                             log};
    };

    // Operation names in the order they were called, from every thread.
    std::vector<std::string> callLog() const { return script.log.entries(); }

    std::vector<TradingDay> tradingDays(std::stop_token stop) const override;
    std::vector<TickerSearchItem> searchTickers(const std::string& query, std::stop_token stop) const override;
    std::vector<IndexCatalogItem> indexCatalog(const std::string& tag, std::stop_token stop) const override;
    std::vector<TickerSearchItem> indexConstituents(const std::string& thscode, std::stop_token stop) const override;
    std::vector<PriceSnapshotItem> snapshot(const Codes& thscodes, std::stop_token stop) const override;
    std::vector<PriceSnapshotItem> fullMarketSnapshot(std::stop_token stop) const override;
    std::vector<PriceBar> historical(const std::string& thscode, Instant start, Instant end, const std::string& adjust,
                                     std::stop_token stop) const override;
    std::vector<PriceSnapshotItem> indexSnapshot(const Codes& thscodes, std::stop_token stop) const override;
    std::vector<PriceBar> indexHistorical(const std::string& thscode, Instant start, Instant end,
                                          std::stop_token stop) const override;
    std::vector<LimitUpItem> limitUpPool(Day dateMs, std::stop_token stop) const override;
    std::vector<LimitDownItem> limitDownPool(Day dateMs, std::stop_token stop) const override;
    std::vector<LimitBreakItem> limitBreakPool(Day dateMs, std::stop_token stop) const override;
    LadderData limitUpLadder(std::stop_token stop) const override;
    std::vector<HotStockItem> hotStocks(HotListPeriod period, std::stop_token stop) const override;
    std::vector<HotStockItem> skyrocketList(HotListPeriod period, std::stop_token stop) const override;
    std::vector<HotRankPoint> hotRankTrend(const std::string& thscode, const std::string& startDate,
                                           const std::string& endDate, std::stop_token stop) const override;
    std::vector<AnomalyItem> anomalies(const Codes& tags, std::stop_token stop) const override;
    DragonTigerData dragonTiger(DragonTigerBoard board, const std::optional<std::string>& date,
                                std::stop_token stop) const override;
    MarketDumpLink marketDumpLink(MarketDumpKind kind, std::stop_token stop) const override;
    std::vector<IncomeStatement> incomeStatements(const std::string& thscode, FinancialPeriod period, int limit,
                                                  std::stop_token stop) const override;
    std::vector<BalanceSheet> balanceSheets(const std::string& thscode, FinancialPeriod period, int limit,
                                            std::stop_token stop) const override;
    std::vector<CashFlowStatement> cashFlowStatements(const std::string& thscode, FinancialPeriod period, int limit,
                                                      std::stop_token stop) const override;
    FinancialIndicatorsData financialIndicators(const std::string& thscode, const std::string& report,
                                                std::stop_token stop) const override;

    Script script;
};

} // namespace vantrel::testing
