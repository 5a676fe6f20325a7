/*
 * Turns questions about the A-share market into calls of the client and returns typed rows. The
 * simpler methods name an endpoint, fill a query and unpack the answer. The pools and the
 * full-market snapshot loop over pages or slices until the service's own count, an empty answer or
 * a cap ends them; PageCodes stops them when rows repeat, and DayRows limits the rows of a day
 * while they are decoded. Price bars and statements are sorted by date, while other lists keep the
 * order received. An error on a later page discards the rows gathered before it.
 */
#include "data/TolvaDataService.h"

#include "data/AShareSymbol.h"
#include "data/TolvaError.h"
#include "data/TolvaList.h"

#include <algorithm>
#include <unordered_set>

namespace vantrel {
namespace {

// Commas stand only between codes: one code comes out bare, and an empty range gives an empty
// text.
std::string joined(std::vector<std::string>::const_iterator begin, std::vector<std::string>::const_iterator end)
{
    std::string text;
    for (auto it = begin; it != end; ++it) {
        if (it != begin)
            text += ',';
        text += *it;
    }
    return text;
}

// Decimal text of whole milliseconds, as the start and end of a price query are sent: midnight of
// 2024-01-05 in Shanghai is "1704384000000".
std::string epochMs(AShareDataProvider::Instant instant)
{
    return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(instant.time_since_epoch()).count());
}

// Stable: items with equal keys keep the order the API sent them in. Series mostly arrive in order.
template <class T, class Key>
std::vector<T> sortedBy(std::vector<T> items, Key key)
{
    const auto before = [&](const T& a, const T& b) { return key(a) < key(b); };
    // The linear check spares a list already in order the sort and the extra memory
    // std::stable_sort may take.
    if (!std::is_sorted(items.begin(), items.end(), before))
        std::stable_sort(items.begin(), items.end(), before);
    return items;
}

// The codes of the pages received so far: a page that brings one of them again means the service
// ignored the page or offset asked for, and the gathered list would count those rows twice.
class PageCodes {
public:
    explicit PageCodes(std::string path) : path_(std::move(path)) {}

    template <class Row>
    void take(const std::vector<Row>& page)
    {
        // The whole page is tested before its codes are added, so a code that stands twice within
        // one page passes and only one from an earlier page is refused. Merging the two loops
        // would change that.
        for (const Row& row : page)
            if (earlier_.contains(row.thscode))
                throw TolvaError::repeatedRows(path_, row.thscode);
        for (const Row& row : page)
            earlier_.insert(row.thscode);
    }

private:
    std::string path_;
    std::unordered_set<std::string> earlier_;
};

// The rows of one trading day, `earlier` of them on the pages before: refused at the first row
// past TolvaDataService::maxDayRows, before the rest of the answer is built.
class DayRows : public json::RowBound {
public:
    explicit DayRows(std::string path, std::size_t earlier = 0)
        : RowBound(static_cast<std::size_t>(TolvaDataService::maxDayRows) - earlier), path_(std::move(path)),
          earlier_(earlier)
    {}

    [[noreturn]] void refuse(std::size_t rows) const override
    {
        // The count handed in covers the current answer, so the rows of earlier pages are added to
        // report the day's total.
        throw TolvaError::tooManyRows(path_, static_cast<std::int64_t>(earlier_ + rows), TolvaDataService::maxDayRows);
    }

private:
    std::string path_;
    std::size_t earlier_;
};

} // namespace

TolvaDataService::TolvaDataService(TolvaClient client) : client_(std::move(client)) {}

// The template is defined here, not in the header, so it can be instantiated only by the methods
// of this source file.
template <class T>
std::vector<T> TolvaDataService::listItems(const std::string& path, const Query& query, std::stop_token stop) const
{
    return client_.get<TolvaList<T>>(path, query, stop).item;
}

template <class Row>
std::vector<Row> TolvaDataService::allPages(const std::string& path, std::optional<std::int64_t> dateMs,
                                            const std::string& sort, std::stop_token stop) const
{
    std::vector<Row> rows;
    Query query{{"size", std::to_string(poolPageSize)}, {"sort_field", sort}, {"sort_dir", "desc"}};
    // Without a date the parameter is left out, and the choice of the day is the service's.
    if (dateMs)
        query["date_ms"] = std::to_string(*dateMs);
    PageCodes received(path);
    for (int page = 1;; ++page) {
        query["page"] = std::to_string(page);
        // A fresh bound for each page: the rows gathered so far come off the limit, so it holds
        // for the whole day and not for each page.
        const DayRows bound(path, rows.size());
        auto answer = client_.get<TolvaPagedList<Row>>(path, query, stop, &bound);
        // The codes are recorded before the rows are moved out below, as a moved-from row may have
        // lost its code.
        received.take(answer.item);
        const auto count = answer.item.size();
        rows.insert(rows.end(), std::make_move_iterator(answer.item.begin()),
                    std::make_move_iterator(answer.item.end()));
        // An answer that names no page count is taken as the whole list. With a count of 3, pages
        // 1 to 3 are requested, unless one of them comes back empty and ends the loop sooner.
        if (!answer.pagination || !answer.pagination->pages || page >= *answer.pagination->pages || count == 0)
            return rows;
        // Reached only when another page is needed. A count over the cap fails the call here,
        // after the first page that names it, instead of returning a shortened list.
        if (*answer.pagination->pages > maxPoolPages)
            throw TolvaError::decoding("分页数 " + std::to_string(*answer.pagination->pages) + " 超过上限 " +
                                       std::to_string(maxPoolPages));
    }
}

template <class Statement>
std::vector<Statement> TolvaDataService::statements(const std::string& path, const std::string& thscode,
                                                    FinancialPeriod period, int limit, std::stop_token stop) const
{
    const Query query{{"thscode", AShareSymbol::normalize(thscode)},
                      {"period", std::string(rawValue(period))},
                      {"limit", std::to_string(std::clamp(limit, 1, 20))}};
    // Oldest reporting period first, whatever order the service used.
    return sortedBy(listItems<Statement>(path, query, stop), [](const Statement& s) { return s.period_end_ms; });
}

std::vector<PriceBar> TolvaDataService::bars(const std::string& path, Query query, Instant start, Instant end,
                                             std::stop_token stop) const
{
    // The query is the method's own copy, holding what the caller chose, such as the code. The
    // daily interval and both ends are set here, replacing entries of the same names.
    query["interval"] = "1d";
    query["start"] = epochMs(start);
    query["end"] = epochMs(end);
    return sortedBy(listItems<PriceBar>(path, query, stop), [](const PriceBar& bar) { return bar.date_ms; });
}

// A day that TradingDay::fromJson turns down is left out, so the list can be shorter than the
// answer.
std::vector<TradingDay> TolvaDataService::tradingDays(std::stop_token stop) const
{
    return listItems<TradingDay>("/api/a-share/calendar/trading-days", {}, stop);
}

std::vector<TickerSearchItem> TolvaDataService::searchTickers(const std::string& query, std::stop_token stop) const
{
    return listItems<TickerSearchItem>("/api/meta/tickers/search", {{"q", query}}, stop);
}

std::vector<IndexCatalogItem> TolvaDataService::indexCatalog(const std::string& tag, std::stop_token stop) const
{
    return listItems<IndexCatalogItem>("/api/a-share-index/catalog/ths-index-list", {{"tag", tag}}, stop);
}

std::vector<TickerSearchItem> TolvaDataService::indexConstituents(const std::string& thscode,
                                                                  std::stop_token stop) const
{
    return listItems<TickerSearchItem>("/api/a-share-index/constituents/ths-stock-list", {{"thscode", thscode}}, stop);
}

std::vector<PriceSnapshotItem> TolvaDataService::snapshot(const std::vector<std::string>& thscodes,
                                                          std::stop_token stop) const
{
    std::vector<PriceSnapshotItem> items;
    // Codes are asked for in batches and the results joined in the order of the batches. If the
    // batch size were 100, 250 codes would take three calls, the last for 50; the minimum below
    // keeps that one inside the vector. No codes means no call and an empty result.
    for (std::size_t first = 0; first < thscodes.size(); first += snapshotBatchSize) {
        const auto begin = thscodes.begin() + static_cast<std::ptrdiff_t>(first);
        const auto end =
            thscodes.begin() + static_cast<std::ptrdiff_t>(std::min(first + snapshotBatchSize, thscodes.size()));
        auto batch =
            client_.get<SnapshotData>("/api/a-share/prices/snapshot", {{"thscodes", joined(begin, end)}}, stop);
        items.insert(items.end(), std::make_move_iterator(batch.item.begin()),
                     std::make_move_iterator(batch.item.end()));
    }
    return items;
}

std::vector<PriceSnapshotItem> TolvaDataService::fullMarketSnapshot(std::stop_token stop) const
{
    const std::string path = "/api/a-share/prices/snapshot";
    std::vector<PriceSnapshotItem> items;
    PageCodes slices(path);
    std::int64_t offset = 0;
    for (int slice = 1;; ++slice) {
        auto answer = client_.get<SnapshotData>(
            path, {{"limit", std::to_string(marketSliceSize)}, {"offset", std::to_string(offset)}}, stop);
        // Counted before the filter below, because the offset counts the service's rows. If 2 of
        // 100 rows were dropped and the offset moved by 98, the next slice would start with two
        // rows already received.
        const auto received = static_cast<std::int64_t>(answer.item.size());
        offset += received;
        // A row whose code is no stock code (an empty one) is no stock of the market: it is left out,
        // and the slices still advance by every row received.
        std::erase_if(answer.item,
                      [](const PriceSnapshotItem& item) { return !AShareSymbol::isCanonical(item.thscode); });
        // Comes after the filter, so empty codes on two different slices do not pass for a
        // repeated row.
        slices.take(answer.item);
        items.insert(items.end(), std::make_move_iterator(answer.item.begin()),
                     std::make_move_iterator(answer.item.end()));
        // The unfiltered count decides here: a slice whose rows were all dropped still leads to
        // the next one. An answer without a total ends the loop after its slice.
        if (!answer.total || received == 0 || offset >= *answer.total)
            return items;
        if (*answer.total > maxMarketRows)
            throw TolvaError::decoding("全市场行情总数 " + std::to_string(*answer.total) + " 超过上限 " +
                                       std::to_string(maxMarketRows));
        // The row cap alone does not bound the calls: if the service sent one row per slice, a
        // permitted total would still take as many requests as it has rows.
        if (slice >= maxMarketSlices)
            throw TolvaError::decoding("全市场行情超过 " + std::to_string(maxMarketSlices) + " 片仍未取完");
    }
}

// The code goes out as given; the statement and indicator methods are the ones that normalize it
// first.
std::vector<PriceBar> TolvaDataService::historical(const std::string& thscode, Instant start, Instant end,
                                                   const std::string& adjust, std::stop_token stop) const
{
    return bars("/api/a-share/prices/historical", {{"thscode", thscode}, {"adjust", adjust}}, start, end, stop);
}

std::vector<PriceSnapshotItem> TolvaDataService::indexSnapshot(const std::vector<std::string>& thscodes,
                                                               std::stop_token stop) const
{
    // Without codes no request is sent, which would otherwise carry an empty "thscodes". Unlike
    // snapshot(), this method puts all codes into one request.
    if (thscodes.empty())
        return {};
    return client_
        .get<SnapshotData>("/api/a-share-index/prices/snapshot",
                           {{"thscodes", joined(thscodes.begin(), thscodes.end())}}, stop)
        .item;
}

std::vector<PriceBar> TolvaDataService::indexHistorical(const std::string& thscode, Instant start, Instant end,
                                                        std::stop_token stop) const
{
    return bars("/api/a-share-index/prices/historical", {{"thscode", thscode}}, start, end, stop);
}

std::vector<LimitUpItem> TolvaDataService::limitUpPool(std::optional<std::int64_t> dateMs, std::stop_token stop) const
{
    // The sort field is applied by the service. allPages() does not sort again, so the rows keep
    // that descending order across the pages.
    return allPages<LimitUpItem>("/api/a-share/special-data/limit-up-pool", dateMs, "continue_day_cnt", stop);
}

std::vector<LimitDownItem> TolvaDataService::limitDownPool(std::optional<std::int64_t> dateMs,
                                                           std::stop_token stop) const
{
    return allPages<LimitDownItem>("/api/a-share/special-data/limit-down-pool", dateMs, "last_limit_time", stop);
}

std::vector<LimitBreakItem> TolvaDataService::limitBreakPool(std::optional<std::int64_t> dateMs,
                                                             std::stop_token stop) const
{
    return allPages<LimitBreakItem>("/api/a-share/special-data/limit-break-pool", dateMs, "open_times", stop);
}

LadderData TolvaDataService::limitUpLadder(std::stop_token stop) const
{
    const std::string path = "/api/a-share/special-data/limit-up-ladder";
    // The ladder arrives in a single answer, so no earlier rows are counted. The client gets a
    // pointer to the bound, which must live until get() returns.
    const DayRows bound(path);
    return client_.get<LadderData>(path, {}, stop, &bound);
}

std::vector<HotStockItem> TolvaDataService::hotStocks(HotListPeriod period, std::stop_token stop) const
{
    return listItems<HotStockItem>("/api/a-share/special-data/hot-stock-list",
                                   {{"period", std::string(rawValue(period))}}, stop);
}

std::vector<HotStockItem> TolvaDataService::skyrocketList(HotListPeriod period, std::stop_token stop) const
{
    return listItems<HotStockItem>("/api/a-share/special-data/skyrocket-list",
                                   {{"period", std::string(rawValue(period))}}, stop);
}

std::vector<HotRankPoint> TolvaDataService::hotRankTrend(const std::string& thscode, const std::string& startDate,
                                                         const std::string& endDate, std::stop_token stop) const
{
    return listItems<HotRankPoint>("/api/a-share/special-data/hot-stock-rank-trend",
                                   {{"thscode", thscode}, {"start_date", startDate}, {"end_date", endDate}}, stop);
}

std::vector<AnomalyItem> TolvaDataService::anomalies(const std::vector<std::string>& tags, std::stop_token stop) const
{
    Query query;
    // With no tags the parameter is left out instead of being sent empty.
    if (!tags.empty())
        query["tag_codes"] = joined(tags.begin(), tags.end());
    return listItems<AnomalyItem>("/api/a-share/special-data/anomaly-analysis-list", query, stop);
}

DragonTigerData TolvaDataService::dragonTiger(DragonTigerBoard board, const std::optional<std::string>& date,
                                              std::stop_token stop) const
{
    Query query{{"board_type", std::string(rawValue(board))}};
    // Without a date the query names only the board, leaving the day to the service.
    if (date)
        query["date"] = *date;
    return client_.get<DragonTigerData>("/api/a-share/special-data/dragon-tiger-list", query, stop);
}

MarketDumpLink TolvaDataService::marketDumpLink(MarketDumpKind kind, std::stop_token stop) const
{
    // The kind is part of the path: dailyK10d ends in "daily-k-10d/download-url". The client
    // percent-encodes query parts but not paths, so a raw value with a space would be refused as
    // an invalid address.
    return client_.get<MarketDumpLink>("/api/dump/market-dumps/" + std::string(rawValue(kind)) + "/download-url", {},
                                       stop);
}

std::vector<IncomeStatement> TolvaDataService::incomeStatements(const std::string& thscode, FinancialPeriod period,
                                                                int limit, std::stop_token stop) const
{
    return statements<IncomeStatement>("/api/a-share/financials/income-statements", thscode, period, limit, stop);
}

std::vector<BalanceSheet> TolvaDataService::balanceSheets(const std::string& thscode, FinancialPeriod period, int limit,
                                                          std::stop_token stop) const
{
    return statements<BalanceSheet>("/api/a-share/financials/balance-sheets", thscode, period, limit, stop);
}

std::vector<CashFlowStatement> TolvaDataService::cashFlowStatements(const std::string& thscode, FinancialPeriod period,
                                                                    int limit, std::stop_token stop) const
{
    return statements<CashFlowStatement>("/api/a-share/financials/cash-flow-statements", thscode, period, limit, stop);
}

FinancialIndicatorsData TolvaDataService::financialIndicators(const std::string& thscode, const std::string& report,
                                                              std::stop_token stop) const
{
    // The answer is one object, not a list, so nothing is sorted, and the report text is passed on
    // as given.
    return client_.get<FinancialIndicatorsData>("/api/a-share/financials/indicators",
                                                {{"thscode", AShareSymbol::normalize(thscode)}, {"report", report}},
                                                stop);
}

} // namespace vantrel
