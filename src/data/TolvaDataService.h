#pragma once

#include "data/AShareDataProvider.h"
#include "data/TolvaClient.h"

namespace vantrel {

// The endpoint layer over the market-data client: each operation is one or more GET requests of the
// one client, sent one after another; the first failed request fails the whole operation and nothing
// gathered before it is returned. Adds no caching, retries or error mapping of its own. An
// immutable value: copies share the client's transport and may run on any threads at once.
class TolvaDataService : public AShareDataProvider {
public:
    static constexpr std::size_t snapshotBatchSize = 100;
    static constexpr int poolPageSize = 200;
    static constexpr int marketSliceSize = 6000;
    // A paged answer that claims more than these fails as a decoding error instead of being
    // followed: the limit pools never hold more than the ~5,400 listed stocks, nor the market more.
    static constexpr int maxPoolPages = 50;
    static constexpr std::int64_t maxMarketRows = 30000;
    static constexpr int maxMarketSlices = 100;
    // A limit pool or a ladder day with more rows than there are listed A-shares (some 5,400, with
    // room for years of new listings) is no real trading day: TolvaError::tooManyRows.
    static constexpr std::int64_t maxDayRows = 8000;

    explicit TolvaDataService(TolvaClient client);

    const TolvaClient& client() const { return client_; }

    std::vector<TradingDay> tradingDays(std::stop_token stop) const override;
    std::vector<TickerSearchItem> searchTickers(const std::string& query, std::stop_token stop) const override;
    std::vector<IndexCatalogItem> indexCatalog(const std::string& tag, std::stop_token stop) const override;
    std::vector<TickerSearchItem> indexConstituents(const std::string& thscode, std::stop_token stop) const override;

    std::vector<PriceSnapshotItem> snapshot(const std::vector<std::string>& thscodes,
                                            std::stop_token stop) const override;
    std::vector<PriceSnapshotItem> fullMarketSnapshot(std::stop_token stop) const override;
    std::vector<PriceBar> historical(const std::string& thscode, Instant start, Instant end, const std::string& adjust,
                                     std::stop_token stop) const override;
    std::vector<PriceSnapshotItem> indexSnapshot(const std::vector<std::string>& thscodes,
                                                 std::stop_token stop) const override;
    std::vector<PriceBar> indexHistorical(const std::string& thscode, Instant start, Instant end,
                                          std::stop_token stop) const override;

    std::vector<LimitUpItem> limitUpPool(std::optional<std::int64_t> dateMs, std::stop_token stop) const override;
    std::vector<LimitDownItem> limitDownPool(std::optional<std::int64_t> dateMs, std::stop_token stop) const override;
    std::vector<LimitBreakItem> limitBreakPool(std::optional<std::int64_t> dateMs, std::stop_token stop) const override;
    LadderData limitUpLadder(std::stop_token stop) const override;

    std::vector<HotStockItem> hotStocks(HotListPeriod period, std::stop_token stop) const override;
    std::vector<HotStockItem> skyrocketList(HotListPeriod period, std::stop_token stop) const override;
    std::vector<HotRankPoint> hotRankTrend(const std::string& thscode, const std::string& startDate,
                                           const std::string& endDate, std::stop_token stop) const override;
    std::vector<AnomalyItem> anomalies(const std::vector<std::string>& tags, std::stop_token stop) const override;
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

private:
    template <class T>
    std::vector<T> listItems(const std::string& path, const Query& query, std::stop_token stop) const;
    template <class Row>
    std::vector<Row> allPages(const std::string& path, std::optional<std::int64_t> dateMs, const std::string& sort,
                              std::stop_token stop) const;
    template <class Statement>
    std::vector<Statement> statements(const std::string& path, const std::string& thscode, FinancialPeriod period,
                                      int limit, std::stop_token stop) const;
    std::vector<PriceBar> bars(const std::string& path, Query query, Instant start, Instant end,
                               std::stop_token stop) const;

    TolvaClient client_;
};

} // namespace vantrel
