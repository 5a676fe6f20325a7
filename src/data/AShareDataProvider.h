#pragma once

#include "data/DragonTigerRecords.h"
#include "data/FinancialIndicators.h"
#include "data/FinancialStatements.h"
#include "data/HotListRecords.h"
#include "data/LimitPoolRecords.h"
#include "data/MarketDumpLink.h"
#include "data/PriceRecords.h"
#include "data/ReferenceRecords.h"
#include "data/RequestChoices.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace vantrel {

// The one road to market data for the models, the trading calendar and the series updater.
//
// Every operation blocks the calling worker thread (never the main thread) until its requests are
// answered, and throws TolvaError, or Cancelled once `stop` is requested. Implementations are safe
// to call from several threads at once.
class AShareDataProvider {
public:
    using Instant = std::chrono::system_clock::time_point;

    virtual ~AShareDataProvider() = default;

    // Calendar and reference data
    virtual std::vector<TradingDay> tradingDays(std::stop_token stop) const = 0;
    virtual std::vector<TickerSearchItem> searchTickers(const std::string& query, std::stop_token stop) const = 0;
    virtual std::vector<IndexCatalogItem> indexCatalog(const std::string& tag, std::stop_token stop) const = 0;
    virtual std::vector<TickerSearchItem> indexConstituents(const std::string& thscode, std::stop_token stop) const = 0;

    // Prices. Bars come back ascending by date_ms (stable: equal days keep the order received).
    virtual std::vector<PriceSnapshotItem> snapshot(const std::vector<std::string>& thscodes,
                                                    std::stop_token stop) const = 0;
    virtual std::vector<PriceSnapshotItem> fullMarketSnapshot(std::stop_token stop) const = 0;
    virtual std::vector<PriceBar> historical(const std::string& thscode, Instant start, Instant end,
                                             const std::string& adjust, std::stop_token stop) const = 0;
    virtual std::vector<PriceSnapshotItem> indexSnapshot(const std::vector<std::string>& thscodes,
                                                         std::stop_token stop) const = 0;
    virtual std::vector<PriceBar> indexHistorical(const std::string& thscode, Instant start, Instant end,
                                                  std::stop_token stop) const = 0;

    // Limit pools of one day (dateMs: the Shanghai start of the day; none for the latest), in the
    // order requested from the API, and the limit-up ladder.
    virtual std::vector<LimitUpItem> limitUpPool(std::optional<std::int64_t> dateMs, std::stop_token stop) const = 0;
    virtual std::vector<LimitDownItem> limitDownPool(std::optional<std::int64_t> dateMs,
                                                     std::stop_token stop) const = 0;
    virtual std::vector<LimitBreakItem> limitBreakPool(std::optional<std::int64_t> dateMs,
                                                       std::stop_token stop) const = 0;
    virtual LadderData limitUpLadder(std::stop_token stop) const = 0;

    // Hot lists, anomalies and dragon-tiger lists. The hot-rank trend comes back as received, unsorted.
    virtual std::vector<HotStockItem> hotStocks(HotListPeriod period, std::stop_token stop) const = 0;
    virtual std::vector<HotStockItem> skyrocketList(HotListPeriod period, std::stop_token stop) const = 0;
    virtual std::vector<HotRankPoint> hotRankTrend(const std::string& thscode, const std::string& startDate,
                                                   const std::string& endDate, std::stop_token stop) const = 0;
    virtual std::vector<AnomalyItem> anomalies(const std::vector<std::string>& tags, std::stop_token stop) const = 0;
    virtual DragonTigerData dragonTiger(DragonTigerBoard board, const std::optional<std::string>& date,
                                        std::stop_token stop) const = 0;

    // Data packs and financials. Statements come back ascending by period_end_ms (stable); the limit
    // is clamped to 1 … 20.
    virtual MarketDumpLink marketDumpLink(MarketDumpKind kind, std::stop_token stop) const = 0;
    virtual std::vector<IncomeStatement> incomeStatements(const std::string& thscode, FinancialPeriod period, int limit,
                                                          std::stop_token stop) const = 0;
    virtual std::vector<BalanceSheet> balanceSheets(const std::string& thscode, FinancialPeriod period, int limit,
                                                    std::stop_token stop) const = 0;
    virtual std::vector<CashFlowStatement> cashFlowStatements(const std::string& thscode, FinancialPeriod period,
                                                              int limit, std::stop_token stop) const = 0;
    virtual FinancialIndicatorsData financialIndicators(const std::string& thscode, const std::string& report,
                                                        std::stop_token stop) const = 0;
};

} // namespace vantrel
