/*
 * Runs TolvaDataService through the real client and curl transport against a loopback server,
 * checking the address each operation sends and what is kept of the answer. Tests are mostly
 * tables: a row scripts the JSON, reads the result, often as text, and states what is expected.
 * Operations that need several requests, such as batches, pages and slices, fail as a whole when
 * one part fails, while an impossible figure or day costs no more than its own value or row. Table
 * rows often get a server of their own; tests that share the fixture's server replace its scripts
 * between calls and see request counts add up.
 */
#include "data/Cancelled.h"
#include "data/CurlTransport.h"
#include "data/TolvaDataService.h"
#include "data/TolvaError.h"

#include "support/LoopbackServer.h"
#include "support/RecordingSleeper.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace vantrel {

namespace {

using testing::LoopbackServer;
using testing::RecordingSleeper;
using testing::ScriptedAnswer;
using Instant = AShareDataProvider::Instant;

constexpr std::int64_t shanghaiMidnight20240105 = 1704384000000; // 2024-01-04 16:00 UTC
// The same moment as an Instant, for operations that take a time; the query must turn it back into
// these milliseconds.
const Instant dayStart{std::chrono::milliseconds(shanghaiMidnight20240105)};
// Not a whole number of milliseconds on purpose: the historical request must send start=1, so the
// half is dropped.
const Instant oneAndAHalfMs{std::chrono::microseconds(1500)};

// Builds the usual list object, with other members placed before the array: one row r and the
// extra "total":2 give {"total":2,"item":[r]}. Both are inserted as they are, so they must already
// be valid JSON.
std::string items(const std::vector<std::string>& rows, const std::string& extra = "")
{
    std::string text = "{" + extra + (extra.empty() ? "" : ",") + R"("item":[)";
    for (std::size_t i = 0; i < rows.size(); ++i)
        text += (i ? "," : "") + rows[i];
    return text + "]}";
}

// Different numbers give different codes, 5999 for example 605999.SH. The paging tests depend on
// this, because a code that returns on a later page or slice counts as a repeated answer.
std::string code(int number)
{
    return std::to_string(600000 + number) + ".SH";
}

// The codes numbered from `first`, `count` of them.
std::vector<std::string> codes(int first, int count)
{
    std::vector<std::string> all;
    for (int i = first; i < first + count; ++i)
        all.push_back(code(i));
    return all;
}

// The least a snapshot row can hold: its figures are optional and simply read as absent.
std::string quote(const std::string& code)
{
    return R"({"thscode":")" + code + R"("})";
}

// One slice of the full-market snapshot: a quote of each code, with the listed total when given.
ScriptedAnswer snapshotSlice(const std::vector<std::string>& sliceCodes, std::optional<int> total)
{
    std::vector<std::string> quotes;
    for (const auto& sliceCode : sliceCodes)
        quotes.push_back(quote(sliceCode));
    // Without a total the member is missing altogether, not null, which is the case in which one
    // slice is taken as the whole market.
    return ScriptedAnswer::envelope(items(quotes, total ? R"("total":)" + std::to_string(*total) : ""));
}
std::string poolRow(const std::string& code)
{
    // The name is required in pool rows; a row without it fails the whole answer with a decoding
    // error.
    return R"({"thscode":")" + code + R"(","name":"n"})";
}

// Takes a list of any record type with a thscode, so quotes and pool rows share it. Order and
// duplicates are kept, since both are under test.
std::vector<std::string> codesOf(const auto& records)
{
    std::vector<std::string> codes;
    for (const auto& record : records)
        codes.push_back(record.thscode);
    return codes;
}

// The data service over a server of a table row's own, with a key and one attempt per request.
TolvaDataService serviceOn(const LoopbackServer& server)
{
    // With a single attempt there is no retry and so no pause, which is why no sleeper is handed
    // in and a scripted failure surfaces after one request.
    return TolvaDataService(TolvaClient(
        std::make_shared<CurlTransport>(), server.baseURL(),
        [](std::stop_token) { return std::optional<std::string>("k"); }, 1));
}

class TolvaDataServiceTest : public ::testing::Test {
protected:
    // Each call builds a new service over the same server, so scripts and recorded requests
    // outlive the service and belong to the test.
    TolvaDataService service(int attempts = 1) const
    {
        return TolvaDataService(TolvaClient(
            transport, server.baseURL(), [](std::stop_token) { return std::optional<std::string>("k"); }, attempts,
            pauses.sleeper()));
    }

    LoopbackServer server;
    RecordingSleeper pauses;
    std::shared_ptr<HttpTransport> transport = std::make_shared<CurlTransport>();
};

TEST_F(TolvaDataServiceTest, SendsEachOperationsPathAndQuery)
{
    const auto data = service();
    // The financial operations complete a bare code with its exchange, 600519 to 600519.SH and
    // sz000001 to 000001.SZ, and hold the limit within 1 to 20, so 0 is sent as 1 and 25 as 20.
    // historical sends the code as given.
    const struct Row {
        // Wrapped in a function because the operations differ in arguments and result; the result
        // is dropped, as this test is about the request alone.
        std::function<void()> call;
        std::string path;
        // Path and query as they appear on the request line, with the items sorted by name. The
        // comparison is exact, so a parameter that is added, lost or renamed fails the row.
        std::string target;
    } rows[] = {
        {[&] { data.tradingDays({}); }, "/api/a-share/calendar/trading-days", "/api/a-share/calendar/trading-days"},
        {[&] { data.searchTickers("贵州茅台", {}); }, "/api/meta/tickers/search",
         "/api/meta/tickers/search?q=%E8%B4%B5%E5%B7%9E%E8%8C%85%E5%8F%B0"},
        {[&] { data.searchTickers("600519", {}); }, "/api/meta/tickers/search", "/api/meta/tickers/search?q=600519"},
        {[&] { data.indexCatalog("cn_concept", {}); }, "/api/a-share-index/catalog/ths-index-list",
         "/api/a-share-index/catalog/ths-index-list?tag=cn_concept"},
        {[&] { data.indexConstituents("881101.TI", {}); }, "/api/a-share-index/constituents/ths-stock-list",
         "/api/a-share-index/constituents/ths-stock-list?thscode=881101.TI"},
        {[&] {
             data.snapshot({"600519.SH", "000001.SZ"}, {});
         },
         "/api/a-share/prices/snapshot", "/api/a-share/prices/snapshot?thscodes=600519.SH,000001.SZ"},
        {[&] { data.fullMarketSnapshot({}); }, "/api/a-share/prices/snapshot",
         "/api/a-share/prices/snapshot?limit=6000&offset=0"},
        {[&] { data.historical("600519", oneAndAHalfMs, dayStart, "forward", {}); }, "/api/a-share/prices/historical",
         "/api/a-share/prices/historical?adjust=forward&end=1704384000000&interval=1d&start=1&thscode=600519"},
        {[&] {
             data.indexSnapshot({"000001.SH", "399001.SZ"}, {});
         },
         "/api/a-share-index/prices/snapshot", "/api/a-share-index/prices/snapshot?thscodes=000001.SH,399001.SZ"},
        {[&] { data.indexHistorical("000300.SH", dayStart - std::chrono::hours(24), dayStart, {}); },
         "/api/a-share-index/prices/historical",
         "/api/a-share-index/prices/historical?end=1704384000000&interval=1d&start=1704297600000&thscode=000300.SH"},
        {[&] { data.limitUpPool(std::nullopt, {}); }, "/api/a-share/special-data/limit-up-pool",
         "/api/a-share/special-data/limit-up-pool?page=1&size=200&sort_dir=desc&sort_field=continue_day_cnt"},
        {[&] { data.limitDownPool(shanghaiMidnight20240105, {}); }, "/api/a-share/special-data/limit-down-pool",
         "/api/a-share/special-data/"
         "limit-down-pool?date_ms=1704384000000&page=1&size=200&sort_dir=desc&sort_field=last_limit_time"},
        {[&] { data.limitBreakPool(std::nullopt, {}); }, "/api/a-share/special-data/limit-break-pool",
         "/api/a-share/special-data/limit-break-pool?page=1&size=200&sort_dir=desc&sort_field=open_times"},
        {[&] { data.limitUpLadder({}); }, "/api/a-share/special-data/limit-up-ladder",
         "/api/a-share/special-data/limit-up-ladder"},
        {[&] { data.hotStocks(HotListPeriod::day, {}); }, "/api/a-share/special-data/hot-stock-list",
         "/api/a-share/special-data/hot-stock-list?period=day"},
        {[&] { data.skyrocketList(HotListPeriod::hour, {}); }, "/api/a-share/special-data/skyrocket-list",
         "/api/a-share/special-data/skyrocket-list?period=hour"},
        {[&] { data.hotRankTrend("600519.SH", "2024-01-01", "2024-01-31", {}); },
         "/api/a-share/special-data/hot-stock-rank-trend",
         "/api/a-share/special-data/hot-stock-rank-trend?end_date=2024-01-31&start_date=2024-01-01&thscode=600519.SH"},
        {[&] { data.anomalies({}, {}); }, "/api/a-share/special-data/anomaly-analysis-list",
         "/api/a-share/special-data/anomaly-analysis-list"},
        {[&] {
             data.anomalies({"big_buy", "rapid_rise"}, {});
         },
         "/api/a-share/special-data/anomaly-analysis-list",
         "/api/a-share/special-data/anomaly-analysis-list?tag_codes=big_buy,rapid_rise"},
        {[&] { data.dragonTiger(DragonTigerBoard::hotMoney, std::nullopt, {}); },
         "/api/a-share/special-data/dragon-tiger-list",
         "/api/a-share/special-data/dragon-tiger-list?board_type=hot_money"},
        {[&] { data.dragonTiger(DragonTigerBoard::all, "2024-01-05", {}); },
         "/api/a-share/special-data/dragon-tiger-list",
         "/api/a-share/special-data/dragon-tiger-list?board_type=all&date=2024-01-05"},
        {[&] { data.marketDumpLink(MarketDumpKind::dailyK10d, {}); }, "/api/dump/market-dumps/daily-k-10d/download-url",
         "/api/dump/market-dumps/daily-k-10d/download-url"},
        {[&] { data.incomeStatements("600519", FinancialPeriod::quarterly, 8, {}); },
         "/api/a-share/financials/income-statements",
         "/api/a-share/financials/income-statements?limit=8&period=quarterly&thscode=600519.SH"},
        {[&] { data.balanceSheets("000001.SZ", FinancialPeriod::annual, 0, {}); },
         "/api/a-share/financials/balance-sheets",
         "/api/a-share/financials/balance-sheets?limit=1&period=annual&thscode=000001.SZ"},
        {[&] { data.cashFlowStatements("sz000001", FinancialPeriod::annual, 25, {}); },
         "/api/a-share/financials/cash-flow-statements",
         "/api/a-share/financials/cash-flow-statements?limit=20&period=annual&thscode=000001.SZ"},
        {[&] { data.financialIndicators("600519", "2024-3", {}); }, "/api/a-share/financials/indicators",
         "/api/a-share/financials/indicators?report=2024-3&thscode=600519.SH"},
    };
    for (const auto& row : rows) {
        // One answer serves every row: the dump link needs its presigned_url, and the other
        // operations have to accept an object without their lists as an empty result.
        server.script(row.path, {ScriptedAnswer::envelope(R"({"presigned_url":"u"})")});
        // The server is shared by the rows, so the count is compared with its value before the
        // call. A second request, such as an unwanted next page, would fail the row.
        const auto before = server.requestCount();
        row.call();
        ASSERT_EQ(server.requestCount(), before + 1) << row.target;
        EXPECT_EQ(server.requests().back().target, row.target);
    }
    // An empty code list is answered without a request. Sent on, it would be a snapshot request
    // with no codes in it.
    EXPECT_TRUE(data.snapshot({}, {}).empty());
    EXPECT_TRUE(data.indexSnapshot({}, {}).empty());
    // The one request is that of the table row above; the empty call added none.
    EXPECT_EQ(server.requests("/api/a-share-index/prices/snapshot").size(), 1u);
}

TEST_F(TolvaDataServiceTest, SnapshotSendsBatchesOfAHundredInOrder)
{
    const std::string path = "/api/a-share/prices/snapshot";
    const struct Row {
        std::size_t codes;
        // The batch sizes expected on the wire. 100 codes still fit one request, 101 need a second
        // one for a single code, and 250 become 100, 100 and 50.
        std::vector<std::size_t> batches;
    } rows[] = {{0, {}}, {1, {1}}, {100, {100}}, {101, {100, 1}}, {250, {100, 100, 50}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.codes);
        LoopbackServer rowServer;
        // Each batch is answered with two made-up codes that carry its number, b0.a and b0.b for
        // the first, so the joined result shows in which order the answers were put together.
        std::vector<ScriptedAnswer> answers;
        for (std::size_t batch = 0; batch < row.batches.size(); ++batch)
            answers.push_back(ScriptedAnswer::envelope(
                items({quote("b" + std::to_string(batch) + ".a"), quote("b" + std::to_string(batch) + ".b")})));
        // For no codes there is nothing to script, as no request is expected.
        if (!answers.empty())
            rowServer.script(path, answers);
        std::vector<std::string> codes;
        for (std::size_t i = 0; i < row.codes; ++i)
            codes.push_back(std::to_string(600000 + i) + ".SH");
        const TolvaDataService data = serviceOn(rowServer);

        const auto received = codesOf(data.snapshot(codes, {}));

        std::vector<std::string> expected;
        std::vector<std::vector<std::string>> sent;
        // The step adds the size of the current batch to first before it moves on to the next; the
        // other order would add the wrong size and read past the last batch. For 250 codes first
        // takes the values 0, 100 and 200.
        for (std::size_t batch = 0, first = 0; batch < row.batches.size(); first += row.batches[batch], ++batch) {
            expected.push_back("b" + std::to_string(batch) + ".a");
            expected.push_back("b" + std::to_string(batch) + ".b");
            sent.emplace_back(codes.begin() + static_cast<std::ptrdiff_t>(first),
                              codes.begin() + static_cast<std::ptrdiff_t>(first + row.batches[batch]));
        }
        EXPECT_EQ(received, expected);
        std::vector<std::vector<std::string>> seen;
        for (const auto& request : rowServer.requests(path)) {
            std::vector<std::string> batchCodes;
            // Cuts off the parameter name. The list can be split as it stands because commas and
            // points are not escaped in the query.
            const auto list = request.query.substr(std::string("thscodes=").size());
            for (std::size_t start = 0; start < list.size();) {
                // The last code has no comma after it; find then gives npos, which min turns into
                // the end of the text.
                const auto comma = std::min(list.find(',', start), list.size());
                batchCodes.push_back(list.substr(start, comma - start));
                start = comma + 1;
            }
            seen.push_back(batchCodes);
        }
        // Compares the codes batch by batch, which covers the size of each batch, the order within
        // it and that no code is lost or sent twice at a border.
        EXPECT_EQ(seen, sent);
    }
}

TEST_F(TolvaDataServiceTest, AFailedBatchPageOrSliceFailsTheWholeOperation)
{
    const auto data = service();
    // Code 2001 is an error the client does not retry, so it ends the operation with the first
    // answer that carries it.
    const auto failure = ScriptedAnswer::json(R"({"code":2001,"message":"bad"})");
    // The first batch succeeds and the second fails, so the rows already received have to be given
    // up instead of being returned as a partial list.
    server.script("/api/a-share/prices/snapshot", {ScriptedAnswer::envelope(items({quote("a")})), failure});
    // 150 codes make two batches, 100 and 50. That they are all the same does not matter, since
    // the failure comes from the scripted answer.
    std::vector<std::string> codes(150, "600519.SH");
    // Turns the outcome into a value so that the exact error can be compared; EXPECT_THROW would
    // check its type alone. No error gives nullopt, which is unequal to the expected one.
    EXPECT_EQ(([&] {
                  try {
                      data.snapshot(codes, {});
                  } catch (const TolvaError& error) {
                      return std::optional(error);
                  }
                  return std::optional<TolvaError>();
              }()),
              TolvaError::api(2001, "bad"));

    server.script("/api/a-share/special-data/limit-up-pool",
                  {ScriptedAnswer::envelope(items({poolRow("a")}, R"("pagination":{"pages":3})")), failure});
    EXPECT_THROW(data.limitUpPool(std::nullopt, {}), TolvaError);
    // The first page announced three, so the count shows that paging stopped at the failed second
    // page.
    EXPECT_EQ(server.requests("/api/a-share/special-data/limit-up-pool").size(), 2u);

    // The total of 2 against one row received makes the service ask for another slice, which is
    // the one that fails.
    server.script("/api/a-share/prices/snapshot",
                  {ScriptedAnswer::envelope(items({quote("a")}, R"("total":2)")), failure});
    EXPECT_THROW(data.fullMarketSnapshot({}), TolvaError);

    std::stop_source stop;
    stop.request_stop();
    // A stop comes out as Cancelled and not as a TolvaError, so callers can tell it from a failure
    // of the data service.
    EXPECT_THROW(data.limitDownPool(std::nullopt, stop.get_token()), Cancelled);
}

TEST_F(TolvaDataServiceTest, PoolPagesFollowThePageCountWithinTheBound)
{
    const std::string path = "/api/a-share/special-data/limit-break-pool";
    // The pagination text goes in beside the rows; with an empty text the answer has no pagination
    // member at all.
    const auto page = [](const std::string& pagination, std::vector<std::string> rows) {
        return ScriptedAnswer::envelope(items(rows, pagination));
    };
    // The page count of the answers decides how many requests follow. Zero or no count means one
    // page, an empty page ends the run early, and a count above 50 is refused after the first page
    // instead of being cut down to 50.
    const struct Row {
        const char* name;
        std::vector<ScriptedAnswer> answers;
        // When set, the date must go out with each page; otherwise later pages could belong to a
        // different day.
        std::optional<std::int64_t> dateMs;
        std::size_t requests;
        std::vector<std::string> codes;
        // For repeated rows it names the first code that an earlier page had already brought: c, b
        // after a, b gives b. The same code twice on one page is accepted.
        std::optional<TolvaError> error;
    } rows[] = {
        {"one page",
         {page(R"("pagination":{"pages":1,"total":2})", {poolRow("a"), poolRow("b")})},
         {},
         1,
         {"a", "b"},
         {}},
        {"three pages",
         {page(R"("pagination":{"pages":3})", {poolRow("a")}), page(R"("pagination":{"pages":3})", {poolRow("b")}),
          page(R"("pagination":{"pages":3})", {poolRow("c")})},
         shanghaiMidnight20240105,
         3,
         {"a", "b", "c"},
         {}},
        {"zero pages", {page(R"("pagination":{"pages":0})", {poolRow("a")})}, {}, 1, {"a"}, {}},
        {"no pagination", {page("", {poolRow("a")})}, {}, 1, {"a"}, {}},
        {"pagination without pages", {page(R"("pagination":{"total":900})", {poolRow("a")})}, {}, 1, {"a"}, {}},
        {"an empty page ends it",
         {page(R"("pagination":{"pages":5})", {poolRow("a")}), page(R"("pagination":{"pages":5})", {})},
         {},
         2,
         {"a"},
         {}},
        {"fifty pages are followed",
         [&] {
             // Each page has a code of its own; fifty equal pages would be refused as repeated at
             // the second one. Fifty is the highest page count that is still followed.
             std::vector<ScriptedAnswer> pages;
             for (int i = 0; i < 50; ++i)
                 pages.push_back(page(R"("pagination":{"pages":50})", {poolRow(code(i))}));
             return pages;
         }(),
         {},
         50,
         codes(0, 50),
         {}},
        {"every page is page one again",
         {page(R"("pagination":{"pages":50})", {poolRow("a"), poolRow("b")})},
         {},
         2,
         {},
         TolvaError::repeatedRows(path, "a")},
        {"a later page brings an earlier code",
         {page(R"("pagination":{"pages":3})", {poolRow("a"), poolRow("b")}),
          page(R"("pagination":{"pages":3})", {poolRow("c"), poolRow("b")})},
         {},
         2,
         {},
         TolvaError::repeatedRows(path, "b")},
        {"a code twice on one page is no repeated page",
         {page(R"("pagination":{"pages":1})", {poolRow("a"), poolRow("a")})},
         {},
         1,
         {"a", "a"},
         {}},
        {"a hostile page count fails",
         {page(R"("pagination":{"pages":1000000})", {poolRow("x")})},
         {},
         1,
         {},
         TolvaError::decoding("分页数 1000000 超过上限 50")},
        {"a bad row fails the answer",
         {page(R"("pagination":{"pages":1})", {poolRow("a"), R"({"thscode":"b"})"})},
         {},
         1,
         {},
         TolvaError::decoding("缺少字段 name(data.item.1)")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LoopbackServer rowServer;
        rowServer.script(path, row.answers);
        const TolvaDataService data = serviceOn(rowServer);
        std::vector<std::string> codes;
        std::optional<TolvaError> error;
        try {
            // Assigned only when the operation returns, so after an error the list stays empty.
            // That is why the failing rows of the table expect no codes.
            codes = codesOf(data.limitBreakPool(row.dateMs, {}));
        } catch (const TolvaError& failure) {
            error = failure;
        }
        EXPECT_EQ(error, row.error);
        EXPECT_EQ(codes, row.codes);
        const auto requests = rowServer.requests(path);
        // Asserted first because the loop below describes one expected query per request.
        ASSERT_EQ(requests.size(), row.requests);
        for (std::size_t i = 0; i < requests.size(); ++i) {
            // The query items are sorted by name, so date_ms, when present, stands before page.
            // Pages are numbered from 1 and the size stays 200.
            const auto date = row.dateMs ? "date_ms=" + std::to_string(*row.dateMs) + "&" : std::string();
            EXPECT_EQ(requests[i].query,
                      date + "page=" + std::to_string(i + 1) + "&size=200&sort_dir=desc&sort_field=open_times");
        }
    }
}

// No trading day has more limit-pool or ladder rows than there are listed A-shares. The answer is
// refused at the first row past the bound, before any later row is decoded: a damaged row after it
// changes nothing, one before it is the failure.
TEST_F(TolvaDataServiceTest, ADayWithMoreRowsThanListedSharesIsRefused)
{
    const std::string poolPath = "/api/a-share/special-data/limit-up-pool";
    const std::string ladderPath = "/api/a-share/special-data/limit-up-ladder";
    // Hides the function of the same name: these are complete rows, with the name a pool needs and
    // the board_num a ladder needs, so both kinds of answer can be built from them.
    const auto codes = [](int first, int count) {
        std::vector<std::string> rows;
        for (int i = first; i < first + count; ++i)
            rows.push_back(R"({"thscode":")" + std::to_string(600000 + i) + R"(.SH","name":"n","board_num":2})");
        return rows;
    };
    // Broken by its name, which is a number. Its code lies below the generated ones, so it cannot
    // also be taken for a repeated row.
    const std::string damaged = R"({"thscode":"599999.SH","name":1,"board_num":2})";
    // `rows` codes with `damaged` put in before row `at` (none: no damaged row).
    const auto codesDamagedAt = [&](int first, int rows, std::optional<int> at) {
        auto list = codes(first, rows);
        // The damaged row is added and replaces none, so the list grows by one: 8001 codes and a
        // damaged row are 8002. A position equal to the number of codes puts it at the end.
        if (at)
            list.insert(list.begin() + *at, damaged);
        return list;
    };
    // Pages of `rowsPerPage`, the last one's rows damaged at `at`.
    const auto pages = [&](int pageCount, int rowsPerPage, std::optional<int> at = {}) {
        std::vector<ScriptedAnswer> answers;
        // Each page starts where the one before ended, so no code repeats. Damage goes to the last
        // page alone, which leaves the earlier pages to be read in full before it is met.
        for (int page = 0; page < pageCount; ++page)
            answers.push_back(ScriptedAnswer::envelope(
                items(codesDamagedAt(page * rowsPerPage, rowsPerPage, page + 1 == pageCount ? at : std::nullopt),
                      R"("pagination":{"pages":)" + std::to_string(pageCount) + "}")));
        return answers;
    };
    const auto list = [](const std::vector<std::string>& elements) {
        // The opening bracket is the first character, so a longer text means an element is already
        // there and a comma is due.
        std::string text = "[";
        for (const auto& element : elements)
            text += (text.size() > 1 ? "," : "") + element;
        return text + "]";
    };
    // Days of the ladder from 2024-06-03 on, each with its stocks split between two tiers; the last
    // day's first tier damaged at `at`.
    const auto ladder = [&](std::vector<int> dayStocks, std::optional<int> at = {}) {
        std::vector<std::string> days;
        // Codes start again from 0 on each day, since a stock may be on the ladder on several days
        // and the bound applies to a day. The date text has room for one digit, which is enough
        // from 3 to 9 June.
        for (std::size_t day = 0; day < dayStocks.size(); ++day) {
            // Half of the stocks, rounded down, go to the first tier and the rest to the second:
            // 8001 becomes 4000 and 4001.
            const int stocks = dayStocks[day];
            days.push_back(R"({"date":"2024-06-0)" + std::to_string(3 + day) + R"(","boards":{"two_board":)" +
                           list(codesDamagedAt(0, stocks / 2, day + 1 == dayStocks.size() ? at : std::nullopt)) +
                           R"(,"five_board":)" + list(codes(stocks / 2, stocks - stocks / 2)) + "}}");
        }
        return std::vector{ScriptedAnswer::envelope(items(days))};
    };
    // The position in the path counts from 0 within the answer it belongs to, not over all pages:
    // row 199 of the fortieth page is reported as 199.
    const auto damagedRow = [](const std::string& at) {
        return TolvaError::decoding("类型不符,应为文本,实为整数 @ data.item." + at + ".name");
    };
    // With the damage at 7999 the broken row is the 8000th, still within the bound, and is
    // reported itself; at 8000 it is the 8001st and the count of 8002 is reported. On pages, 40 *
    // 200 rows and a last page of 201 give 8201. For the ladder, 16004 stocks and a damaged one
    // give 16005, although the bound is already passed within the first tier.
    const struct Row {
        const char* name;
        std::string path;
        std::vector<ScriptedAnswer> answers;
        // Rows received over all days. The ladder with 8000 and 3 stocks gives 8003 and passes,
        // because no single day is above 8000.
        std::size_t rows;
        std::optional<TolvaError> error;
    } rows[] = {
        {"a full pool of forty pages", poolPath, pages(40, 200), 8000, {}},
        {"one row more on one page", poolPath, pages(1, 8001), 0, TolvaError::tooManyRows(poolPath, 8001, 8000)},
        {"one page more", poolPath, pages(41, 200), 0, TolvaError::tooManyRows(poolPath, 8200, 8000)},
        {"ladder days at the bound", ladderPath, ladder({8000, 3}), 8003, {}},
        {"a ladder day beyond it", ladderPath, ladder({3, 8001}), 0, TolvaError::tooManyRows(ladderPath, 8001, 8000)},
        {"a damaged row after the first one past the bound", poolPath, pages(1, 8001, 8001), 0,
         TolvaError::tooManyRows(poolPath, 8002, 8000)},
        {"a damaged row as the first one past it", poolPath, pages(1, 8001, 8000), 0,
         TolvaError::tooManyRows(poolPath, 8002, 8000)},
        {"a damaged row at the bound", poolPath, pages(1, 8001, 7999), 0, damagedRow("7999")},
        {"a damaged first row on the page past it", poolPath, pages(41, 200, 0), 0,
         TolvaError::tooManyRows(poolPath, 8201, 8000)},
        {"a damaged row on the last page within it", poolPath, pages(40, 200, 199), 0, damagedRow("199")},
        // The day's count takes in its later tiers, not yet decoded.
        {"a damaged ladder stock past the bound", ladderPath, ladder({16004}, 8001), 0,
         TolvaError::tooManyRows(ladderPath, 16005, 8000)},
        {"a damaged ladder stock within it", ladderPath, ladder({16004}, 7999), 0,
         TolvaError::decoding("类型不符,应为文本,实为整数 @ data.item.0.boards.two_board.7999.name")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LoopbackServer rowServer;
        rowServer.script(row.path, row.answers);
        const TolvaDataService data = serviceOn(rowServer);
        // Stays 0 when the operation throws, which is what the failing rows expect: no partial day
        // is handed out.
        std::size_t received = 0;
        std::optional<TolvaError> error;
        try {
            if (row.path == poolPath)
                received = data.limitUpPool(std::nullopt, {}).size();
            else
                for (const auto& day : data.limitUpLadder({}).item)
                    received += day.boards.all().size();
        } catch (const TolvaError& failure) {
            error = failure;
        }
        EXPECT_EQ(error, row.error);
        EXPECT_EQ(received, row.rows);
    }
}

TEST_F(TolvaDataServiceTest, FullMarketSlicesAdvanceByTheRowsReceived)
{
    const std::string path = "/api/a-share/prices/snapshot";
    // `rows` quotes of the codes from number `first` on.
    const auto slice = [](int first, int rows, std::optional<int> total) {
        return snapshotSlice(codes(first, rows), total);
    };
    // The next offset is the number of rows received so far and not a multiple of the limit:
    // slices of 5000, 5000 and 2000 are asked for at 0, 5000 and 10000. It ends when the total is
    // reached or a slice is empty. A total above 30000 is refused after the first answer.
    const struct Row {
        const char* name;
        std::vector<ScriptedAnswer> answers;
        // Kept as text because it is compared with what stands in the query; its length is also
        // the expected number of requests.
        std::vector<std::string> offsets;
        std::size_t rows;
        std::optional<TolvaError> error;
    } rows[] = {
        {"no total", {slice(0, 6000, std::nullopt)}, {"0"}, 6000, {}},
        {"two full slices", {slice(0, 6000, 9000), slice(6000, 3000, 9000)}, {"0", "6000"}, 9000, {}},
        {"shorter slices",
         {slice(0, 5000, 12000), slice(5000, 5000, 12000), slice(10000, 2000, 12000)},
         {"0", "5000", "10000"},
         12000,
         {}},
        {"an empty slice ends it", {slice(0, 10, 5000), slice(10, 0, 5000)}, {"0", "10"}, 10, {}},
        {"a hostile total fails",
         {slice(0, 10, 1000000000)},
         {"0"},
         0,
         TolvaError::decoding("全市场行情总数 1000000000 超过上限 30000")},
        {"slices that ignore the offset fail",
         {slice(0, 6000, 30000)},
         {"0", "6000"},
         0,
         TolvaError::repeatedRows(path, code(0))},
        {"a slice overlapping the last one fails",
         {slice(0, 6000, 9000), slice(5999, 3000, 9000)},
         {"0", "6000"},
         0,
         TolvaError::repeatedRows(path, code(5999))},
        {"endless short slices fail",
         [&] {
             // A hundred slices of one new row each against a total of 30000: the offset does
             // advance and no code repeats, so the bound on the number of slices is what has to
             // end this.
             std::vector<ScriptedAnswer> slices;
             for (int i = 0; i < 100; ++i)
                 slices.push_back(slice(i, 1, 30000));
             return slices;
         }(),
         [] {
             // 0 to 99: one request for each allowed slice and none after the hundredth.
             std::vector<std::string> offsets;
             for (int i = 0; i < 100; ++i)
                 offsets.push_back(std::to_string(i));
             return offsets;
         }(),
         0, TolvaError::decoding("全市场行情超过 100 片仍未取完")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LoopbackServer rowServer;
        rowServer.script(path, row.answers);
        const TolvaDataService data = serviceOn(rowServer);
        std::size_t received = 0;
        std::optional<TolvaError> error;
        try {
            // The assignment is skipped when the operation throws, so a failure in a later slice
            // leaves the count at 0 even though earlier slices arrived.
            received = data.fullMarketSnapshot({}).size();
        } catch (const TolvaError& failure) {
            error = failure;
        }
        EXPECT_EQ(error, row.error);
        EXPECT_EQ(received, row.rows);
        std::vector<std::string> offsets;
        for (const auto& request : rowServer.requests(path)) {
            // The limit is sent unchanged as 6000 with each slice, also when earlier answers were
            // shorter or few rows are left. What follows this prefix is the offset.
            EXPECT_TRUE(request.query.starts_with("limit=6000&offset=")) << request.query;
            offsets.push_back(request.query.substr(std::string("limit=6000&offset=").size()));
        }
        EXPECT_EQ(offsets, row.offsets);
    }
}

// Each figure against the range of its kind, through the client over loopback: a real record's
// figure, even an extreme one, comes through; one no market can have reads as absent, and a bar whose
// close is such a figure is left out of its series.
TEST_F(TolvaDataServiceTest, FiguresNoMarketCanHaveReadAsAbsentAndTheirBarsAreLeftOut)
{
    // Prints six decimals, so the expected texts read 2600.000000. An absent value becomes a word
    // that no number can print as.
    const auto figure = [](std::optional<double> value) {
        return value ? std::to_string(*value) : std::string("absent");
    };
    // Makes a reader for one member of the quote. The member pointer is copied, since the reader
    // is called long after this call has ended; figure is a local of the test and outlives the
    // table.
    const auto quoteFigure = [&](const char* member) {
        return [&figure, member](const TolvaDataService& data) {
            // Kept in a variable because item refers into the list. That at(0) succeeds shows that
            // the quote stays even when its figure is dropped.
            const auto items = data.indexSnapshot({"000001.SH"}, {});
            const PriceSnapshotItem& item = items.at(0);
            // Maps the name used in the JSON to the decoded member. at() throws for a name that is
            // not listed, so a typing error in a row cannot pass as an absent figure.
            const std::map<std::string, std::optional<double>> figures{
                {"last_price", item.last_price},
                {"price_change", item.price_change},
                {"price_change_ratio_pct", item.price_change_ratio_pct},
                {"prev_price", item.prev_price},
                {"volume", item.volume},
                {"turnover", item.turnover}};
            return figure(figures.at(member));
        };
    };
    // The closes of the bars that came through, or one other figure of the first bar.
    const auto closes = [](const TolvaDataService& data) {
        std::string text;
        for (const auto& bar : data.indexHistorical("881121.TI", dayStart, dayStart, {}))
            text += (text.empty() ? "" : " ") + (bar.close_price ? std::to_string(*bar.close_price) : "-");
        return text;
    };
    // Reads the first bar, which is there because its close is sound; a bad volume costs the
    // volume alone.
    const auto barVolume = [&](const TolvaDataService& data) {
        return figure(data.indexHistorical("881121.TI", dayStart, dayStart, {}).at(0).volume);
    };
    const auto sealMoney = [&](const TolvaDataService& data) {
        return figure(data.limitUpPool(std::nullopt, {}).at(0).seal_money);
    };
    const auto netBuying = [&](const TolvaDataService& data) {
        return figure(data.dragonTiger(DragonTigerBoard::all, std::nullopt, {}).stock_items.at(0).net_value);
    };
    const auto netProfit = [&](const TolvaDataService& data) {
        return figure(data.incomeStatements("600519", FinancialPeriod::annual, 5, {}).at(0).net_profit);
    };
    const std::string snapshotPath = "/api/a-share-index/prices/snapshot";
    const std::string barsPath = "/api/a-share-index/prices/historical";
    const std::string poolPath = "/api/a-share/special-data/limit-up-pool";
    const std::string dragonTigerPath = "/api/a-share/special-data/dragon-tiger-list";
    const std::string incomePath = "/api/a-share/financials/income-statements";
    // The value is passed as JSON text, so 1e300 or -332668372 reaches the decoder exactly as
    // written.
    const auto oneQuote = [](const std::string& member, const std::string& value) {
        return items({R"({"thscode":"000001.SH",")" + member + R"(":)" + value + "}"});
    };
    // The bars get the times 1, 2, 3 and so on, already in order, so sorting the series cannot
    // change the sequence the rows expect. An empty member text makes a bar with a time and
    // nothing else.
    const auto bars = [](const std::vector<std::string>& members) {
        std::vector<std::string> rows;
        for (std::size_t i = 0; i < members.size(); ++i)
            rows.push_back(R"({"date_ms":)" + std::to_string(i + 1) + (members[i].empty() ? "" : "," + members[i]) +
                           "}");
        return items(rows);
    };
    // The ranges differ by kind. Prices must be above zero and below ten million; a change in
    // price or a net value may be negative; a volume may be zero but not negative; a change of
    // -100 per cent is refused while +4400 is kept.
    const struct Row {
        const char* name;
        std::string path;
        std::string data;
        // Turns the one figure under test into text, so that rows about quotes, bars, pools and
        // statements fit one table.
        std::function<std::string(const TolvaDataService&)> read;
        std::string expected;
    } rows[] = {
        {"the dearest stock's price", snapshotPath, oneQuote("last_price", "2600"), quoteFigure("last_price"),
         "2600.000000"},
        {"an index in the tens of thousands", snapshotPath, oneQuote("last_price", "19600.5"),
         quoteFigure("last_price"), "19600.500000"},
        {"a price of 1e300", snapshotPath, oneQuote("last_price", "1e300"), quoteFigure("last_price"), "absent"},
        {"a price of ten million", snapshotPath, oneQuote("last_price", "1e7"), quoteFigure("last_price"), "absent"},
        {"a negative price", snapshotPath, oneQuote("last_price", "-1"), quoteFigure("last_price"), "absent"},
        {"a price of zero", snapshotPath, oneQuote("prev_price", "0"), quoteFigure("prev_price"), "absent"},
        {"a first day's gain of several thousand per cent", snapshotPath, oneQuote("price_change_ratio_pct", "4400"),
         quoteFigure("price_change_ratio_pct"), "4400.000000"},
        {"a fall of all of the price", snapshotPath, oneQuote("price_change_ratio_pct", "-100"),
         quoteFigure("price_change_ratio_pct"), "absent"},
        {"a change of 1e300 per cent", snapshotPath, oneQuote("price_change_ratio_pct", "1e300"),
         quoteFigure("price_change_ratio_pct"), "absent"},
        {"a fall in price units", snapshotPath, oneQuote("price_change", "-1815"), quoteFigure("price_change"),
         "-1815.000000"},
        {"a market's day of turnover", snapshotPath, oneQuote("turnover", "3.5e12"), quoteFigure("turnover"),
         "3500000000000.000000"},
        {"a turnover of 1e300", snapshotPath, oneQuote("turnover", "1e300"), quoteFigure("turnover"), "absent"},
        {"a negative volume", snapshotPath, oneQuote("volume", "-332668372"), quoteFigure("volume"), "absent"},
        {"no volume at all", snapshotPath, oneQuote("volume", "0"), quoteFigure("volume"), "0.000000"},
        {"bars of real closes and one without", barsPath,
         bars({R"("close_price":3200.5)", "", R"("close_price":0.01)"}), closes, "3200.500000 - 0.010000"},
        {"bars of impossible closes are left out", barsPath,
         bars({R"("close_price":1e300)", R"("close_price":10)", R"("close_price":-1815)", R"("close_price":0)"}),
         closes, "10.000000"},
        {"a bar's negative volume reads as absent", barsPath, bars({R"("close_price":10,"volume":-332668372)"}),
         barVolume, "absent"},
        {"a real seal", poolPath, items({R"({"thscode":"a","name":"n","seal_money":5.2e9})"}), sealMoney,
         "5200000000.000000"},
        {"a seal of 1e300", poolPath, items({R"({"thscode":"a","name":"n","seal_money":1e300})"}), sealMoney, "absent"},
        {"a net selling", dragonTigerPath, R"({"stock_items":[{"thscode":"a","name":"n","net_value":-3.1e8}]})",
         netBuying, "-310000000.000000"},
        {"a net buying of minus 1e300", dragonTigerPath,
         R"({"stock_items":[{"thscode":"a","name":"n","net_value":-1e300}]})", netBuying, "absent"},
        {"a bank's yearly loss", incomePath, items({R"({"thscode":"a","period_end_ms":1,"net_profit":-8.6e10})"}),
         netProfit, "-86000000000.000000"},
        {"a profit of 1e300", incomePath, items({R"({"thscode":"a","period_end_ms":1,"net_profit":1e300})"}), netProfit,
         "absent"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LoopbackServer rowServer;
        rowServer.script(row.path, {ScriptedAnswer::envelope(row.data)});
        const TolvaDataService data = serviceOn(rowServer);
        // An exception from the service would fail the row here, so an absent figure also means
        // that the rest of the answer was accepted.
        EXPECT_EQ(row.read(data), row.expected);
    }
}

// A quote whose code is no stock code is no stock of the market: the breadth would count it (on the
// main board), so it is left out; the slices still advance by every row received.
TEST_F(TolvaDataServiceTest, FullMarketRowsWithoutAStockCodeAreLeftOut)
{
    const std::string path = "/api/a-share/prices/snapshot";
    // A short name for the table below; unlike the numbered slices of the test above it takes the
    // codes themselves, so that malformed ones can be sent.
    const auto slice = snapshotSlice;
    const struct Row {
        const char* name;
        std::vector<ScriptedAnswer> answers;
        // What is left are six digits followed by .SH, .SZ or .BJ in capitals. A blank, a
        // lower-case suffix, five or seven digits or another suffix removes the row without
        // failing the answer.
        std::vector<std::string> kept;
        // Two for the split answer: its total is 6 and each slice brings 3 rows, so the second
        // slice is asked for although just one row of the first was kept.
        std::size_t requests;
    } rows[] = {
        {"codes of every form",
         {slice({"", "600519.SH", "000001.SZ", "830799.BJ", "600519", "600519.sh", "S1", " 600519.SH", "600519.SH ",
                 "60051.SH", "6005190.SH", "600519.SS", "600519.HK", "\u0000"},
                std::nullopt)},
         {"600519.SH", "000001.SZ", "830799.BJ"},
         1},
        {"empty codes in two slices",
         {slice({"", "", "600000.SH"}, 6), slice({"", "", "600001.SH"}, 6)},
         {"600000.SH", "600001.SH"},
         2},
        {"only empty codes", {slice({"", "", ""}, std::nullopt)}, {}, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LoopbackServer rowServer;
        rowServer.script(path, row.answers);
        const TolvaDataService data = serviceOn(rowServer);
        EXPECT_EQ(codesOf(data.fullMarketSnapshot({})), row.kept);
        const auto requests = rowServer.requests(path);
        ASSERT_EQ(requests.size(), row.requests);
        // Offset 3 counts the two rows without a code as well. With the kept row alone it would be
        // 1, and the next slice would overlap the first. The empty codes also return in the second
        // slice without being taken for repeated rows.
        if (row.requests == 2)
            EXPECT_EQ(requests[1].query, "limit=6000&offset=3");
    }
}

// The ladder is a series over days: a day whose text names no day of the calendar, and a day listed
// again in either of its forms, is left out; the others keep the order delivered, as "yyyy-MM-dd".
TEST_F(TolvaDataServiceTest, LadderDaysThatAreNoDaysAreLeftOut)
{
    const std::string path = "/api/a-share/special-data/limit-up-ladder";
    // Both forms of a day are compared after they are brought to one form, so 17001231 is the same
    // day as 1700-12-31 and is dropped as the later of the two. The days are not sorted: the first
    // table row stays newest first.
    const struct Row {
        const char* name;
        std::vector<std::string> delivered;
        std::vector<std::string> kept;
    } rows[] = {
        {"real days in both forms",
         {"2024-06-14", "20240613", "2024-06-12"},
         {"2024-06-14", "2024-06-13", "2024-06-12"}},
        {"texts that name no day",
         {"9999-12-31", "2024-06-14", "02e30105", "2262-01-01", "1677-12-31", "2024-02-30", "", "2024-06-13",
          " 20240612", "2024/06/12", "latest"},
         {"2024-06-14", "2024-06-13"}},
        {"the edges of the range", {"2261-12-31", "1678-01-01"}, {"2261-12-31", "1678-01-01"}},
        {"a day listed again",
         {"1700-12-31", "2024-06-14", "17001231", "2024-06-14", "20240614"},
         {"1700-12-31", "2024-06-14"}},
        {"no day at all", {"9999-12-31", "02e30105"}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> days;
        // The boards are empty, so a day is judged by its date text alone, and one without any
        // stock is still kept.
        for (const auto& date : row.delivered)
            days.push_back(R"({"date":")" + date + R"(","boards":{}})");
        // Scripting the path again replaces the answers of the row before, which lets the rows
        // share the fixture's server.
        server.script(path, {ScriptedAnswer::envelope(items(days))});
        std::vector<std::string> kept;
        for (const auto& day : service().limitUpLadder({}).item)
            kept.push_back(day.date);
        EXPECT_EQ(kept, row.kept);
    }
}

TEST_F(TolvaDataServiceTest, TimeSeriesComeBackStablySortedAndTheRankTrendAsSent)
{
    const auto data = service();
    // The bars arrive at the times 3, 1, 3, 2 with the closes 1, 2, 3, 4, so each close tells
    // where its bar stood in the answer.
    server.script(
        "/api/a-share/prices/historical",
        {ScriptedAnswer::envelope(items({R"({"date_ms":3,"close_price":1})", R"({"date_ms":1,"close_price":2})",
                                         R"({"date_ms":3,"close_price":3})", R"({"date_ms":2,"close_price":4})"}))});
    std::vector<double> closes;
    for (const auto& bar : data.historical("600519.SH", dayStart, dayStart, "forward", {}))
        closes.push_back(*bar.close_price);
    // By time the closes are 2 and 4, then 1 and 3, which share the time 3 and keep their order of
    // arrival. A sort that is not stable could swap those two.
    EXPECT_EQ(closes, (std::vector<double>{2, 4, 1, 3}));

    // Statements sent newest first come back oldest first, so the cash figures 3, 2, 1 must read
    // 1, 2, 3.
    server.script("/api/a-share/financials/balance-sheets",
                  {ScriptedAnswer::envelope(items({R"({"thscode":"a","period_end_ms":30,"cash":3})",
                                                   R"({"thscode":"a","period_end_ms":20,"cash":2})",
                                                   R"({"thscode":"a","period_end_ms":10,"cash":1})"}))});
    std::vector<double> cash;
    for (const auto& sheet : data.balanceSheets("600519", FinancialPeriod::annual, 5, {}))
        cash.push_back(*sheet.cash);
    EXPECT_EQ(cash, (std::vector<double>{1, 2, 3}));

    // Sent newest first as well, but this list keeps the order it came in; a caller that needs the
    // oldest point first has to see to that itself.
    server.script("/api/a-share/special-data/hot-stock-rank-trend",
                  {ScriptedAnswer::envelope(items({R"({"thscode":"a","date":"2024-01-03","rank":1})",
                                                   R"({"thscode":"a","date":"2024-01-01","rank":2})"}))});
    const auto trend = data.hotRankTrend("a", "2024-01-01", "2024-01-03", {});
    ASSERT_EQ(trend.size(), 2u);
    EXPECT_EQ(trend[0].date, "2024-01-03");
}

// Every day kept from an answer is "yyyy-MM-dd": a list entry whose text names no day would be sorted
// in among the days by its text (and stepped to), so it is left out; a record's own day that names
// none reads as absent.
TEST_F(TolvaDataServiceTest, DaysThatNameNoDayAreLeftOutAndTheOthersNormalised)
{
    // Puts the days into one text with single blanks, so that a row states its result as one
    // string and a wrong order or an extra day shows at a glance.
    const auto joined = [](const std::vector<std::string>& texts) {
        std::string text;
        for (const auto& piece : texts)
            text += (text.empty() ? "" : " ") + piece;
        return text;
    };
    const auto calendar = [&](const TolvaDataService& data) {
        std::vector<std::string> days;
        for (const auto& day : data.tradingDays({}))
            days.push_back(day.date);
        return joined(days);
    };
    // The trade date belongs to the answer as a whole. When it names no day it is dropped alone,
    // and the answer itself is not refused.
    const auto tradeDate = [](const TolvaDataService& data) {
        return data.dragonTiger(DragonTigerBoard::all, std::nullopt, {}).trade_date.value_or("absent");
    };
    const auto rankDays = [&](const TolvaDataService& data) {
        std::vector<std::string> days;
        for (const auto& point : data.hotRankTrend("600519.SH", "2026-12-01", "2026-12-17", {}))
            days.push_back(point.date);
        return joined(days);
    };
    // Reads the times and not the closes, since here a bar is judged by whether its time lies in
    // the day range.
    const auto barTimes = [&](const TolvaDataService& data) {
        std::vector<std::string> times;
        for (const auto& bar : data.indexHistorical("881121.TI", dayStart, dayStart, {}))
            times.push_back(std::to_string(bar.date_ms));
        return joined(times);
    };
    // Both the window and its date list are optional, so each is checked before it is read; either
    // one missing prints as absent.
    const auto ladderWindow = [&](const TolvaDataService& data) {
        const auto window = data.limitUpLadder({}).window;
        return window && window->date_list ? joined(*window->date_list) : "absent";
    };
    const auto ladderDays = [&](const TolvaDataService& data) {
        std::vector<std::string> days;
        for (const auto& day : data.limitUpLadder({}).item)
            days.push_back(day.date);
        return joined(days);
    };
    // The time is 1 in each row and so always lies in the range, which leaves the text to decide.
    // The row about a time no day holds builds its own entries for that reason.
    const auto calendarOf = [](const std::vector<std::string>& dates) {
        std::vector<std::string> rows;
        for (const auto& date : dates)
            rows.push_back(R"({"date_ms":1,"date":")" + date + R"("})");
        return items(rows);
    };
    // Code and rank are sound and the same throughout, so a point can only be lost through its
    // day.
    const auto points = [](const std::vector<std::string>& dates) {
        std::vector<std::string> rows;
        for (const auto& date : dates)
            rows.push_back(R"({"thscode":"600519.SH","date":")" + date + R"(","rank":3})");
        return items(rows);
    };
    // Takes the times as text and gives each bar a sound close, so that no bar is left out for its
    // figure.
    const auto barsAt = [](const std::vector<std::string>& times) {
        std::vector<std::string> rows;
        for (const auto& time : times)
            rows.push_back(R"({"date_ms":)" + time + R"(,"close_price":10})");
        return items(rows);
    };
    // Signed 64-bit nanoseconds reach about 9.22e12 ms to either side of 1970; one value lies
    // above that and the other below it, so no instant can hold them.
    const std::string year2527 = "17745120000000", before1678 = "-9300000000000";
    // A list entry is judged by its text and, in the calendar, by its time as well: a readable
    // date beside a time outside the range is left out too. Days in eight digits are rewritten
    // with dashes, not refused.
    const struct Row {
        const char* name;
        std::string path;
        std::string data;
        std::function<std::string(const TolvaDataService&)> read;
        std::string expected;
    } rows[] = {
        {"calendar days in both forms", "/api/a-share/calendar/trading-days", calendarOf({"2026-12-15", "20261216"}),
         calendar, "2026-12-15 2026-12-16"},
        {"calendar entries that name no day", "/api/a-share/calendar/trading-days",
         calendarOf({"2026-12-15", "2026/12/16", "", "2026-12-32", "20261217", "latest"}), calendar,
         "2026-12-15 2026-12-17"},
        {"a calendar day at a time no day holds", "/api/a-share/calendar/trading-days",
         items({R"({"date_ms":1,"date":"2026-12-15"})", R"({"date_ms":)" + year2527 + R"(,"date":"2026-12-16"})"}),
         calendar, "2026-12-15"},
        {"a trade date in eight digits", "/api/a-share/special-data/dragon-tiger-list", R"({"trade_date":"20261217"})",
         tradeDate, "2026-12-17"},
        {"a trade date that names no day", "/api/a-share/special-data/dragon-tiger-list",
         R"({"trade_date":"2026/12/17","stock_items":[{"thscode":"a","name":"n"}]})", tradeDate, "absent"},
        {"an empty trade date", "/api/a-share/special-data/dragon-tiger-list", R"({"trade_date":""})", tradeDate,
         "absent"},
        {"hot-rank points", "/api/a-share/special-data/hot-stock-rank-trend",
         points({"2026-12-15", "2026/12/16", "20261216", "", "2026-12-17x"}), rankDays, "2026-12-15 2026-12-16"},
        {"bars beyond the day range", "/api/a-share-index/prices/historical",
         barsAt({year2527, "1765900800000", before1678}), barTimes, "1765900800000"},
        {"a ladder window with empty days", "/api/a-share/special-data/limit-up-ladder",
         R"({"window":{"length":3,"date_list":["", "20261216", "2026-12-17", "9999-12-31"]}})", ladderWindow,
         "2026-12-16 2026-12-17"},
        {"ladder days in both forms", "/api/a-share/special-data/limit-up-ladder",
         items({R"({"date":"20261216","boards":{}})", R"({"date":"2026-12-17","boards":{}})"}), ladderDays,
         "2026-12-16 2026-12-17"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LoopbackServer rowServer;
        rowServer.script(row.path, {ScriptedAnswer::envelope(row.data)});
        // The service is a temporary that lives until the comparison is done. The readers return
        // text of their own, so nothing refers back to it afterwards.
        EXPECT_EQ(row.read(serviceOn(rowServer)), row.expected);
    }
}

// An integer no real record can have reads as absent when it is optional and leaves its row out when
// it is required, as a figure does; beyond 64 bits it is out of every range.
TEST_F(TolvaDataServiceTest, IntegersOutsideTheirRangeReadAsAbsentOrLeaveTheirRowOut)
{
    // Prints the integer without decimals; an absent one becomes a word, so that it cannot be
    // confused with a real 0, which some of the rows expect.
    const auto number = [](std::optional<std::int64_t> value) { return value ? std::to_string(*value) : "absent"; };
    const auto text = [](const std::optional<std::string>& value) { return value.value_or("absent"); };
    // Shows one year in its three uses: the field, the label of the period and the report name for
    // the indicators. With 2024 and Q3 they read 2024, 2024 Q3 and 2024-3. Without a usable year
    // the label falls back to the day of the period's end and there is no report name.
    const auto fiscalYear = [&](const TolvaDataService& data) {
        const auto statements = data.incomeStatements("600519", FinancialPeriod::quarterly, 5, {});
        return number(statements.at(0).fiscal_year) + " " + statements.at(0).periodLabel() + " " +
            statements.at(0).indicatorReport().value_or("none");
    };
    const auto limitUp = [&](const TolvaDataService& data) {
        return number(data.limitUpPool(std::nullopt, {}).at(0).continue_day_cnt);
    };
    const auto openTimes = [&](const TolvaDataService& data) {
        return number(data.limitBreakPool(std::nullopt, {}).at(0).open_times);
    };
    // id() joins the code and the range of days, a#3 for three days. A range that is absent or
    // impossible counts as one day there, hence a#1 in the rows that send 0 or a number beyond 64
    // bits.
    const auto dragonTiger = [&](const TolvaDataService& data) {
        const auto answer = data.dragonTiger(DragonTigerBoard::all, std::nullopt, {});
        const auto& stock = answer.stock_items.at(0);
        return stock.id() + " " + number(stock.hot_rank) + " " + number(stock.org_buy_num) + " " +
            number(stock.org_sell_num) + " " + number(answer.count) + " " + number(answer.stock_count);
    };
    // Prints all rows that were kept, since the rank is required and a bad one removes its row,
    // while a bad rank change or heat is only blanked within the row.
    const auto hotList = [&](const TolvaDataService& data) {
        std::string rows;
        for (const auto& item : data.hotStocks(HotListPeriod::day, {}))
            rows += (rows.empty() ? "" : " | ") + item.thscode + " " + std::to_string(item.rank) + " " +
                number(item.rank_change) + " " + text(item.heat);
        return rows;
    };
    // A point has to have a rank, so one with rank 0 or ten million is missing from the trend
    // instead of standing in it as absent.
    const auto rankTrend = [&](const TolvaDataService& data) {
        std::string ranks;
        for (const auto& point : data.hotRankTrend("a", "2026-12-01", "2026-12-17", {}))
            ranks += (ranks.empty() ? "" : " ") + std::to_string(point.rank);
        return ranks;
    };
    // Collects the stocks of all tiers of the first day. The number of boards is required and
    // removes the stock when it is out of range; the sign level is optional and reads as absent.
    const auto ladder = [&](const TolvaDataService& data) {
        std::string stocks;
        for (const auto& stock : data.limitUpLadder({}).item.at(0).boards.all())
            stocks += (stocks.empty() ? "" : " | ") + stock.thscode + " " + std::to_string(stock.board_num) + " " +
                number(stock.sign_level);
        return stocks;
    };
    const auto expiry = [&](const TolvaDataService& data) {
        return number(data.marketDumpLink(MarketDumpKind::dailyK10d, {}).expires_in_seconds);
    };
    // Indicator values are texts. One that reads as a number outside the range is dropped, but one
    // that is no number, such as two dashes, is passed on for display.
    const auto indicator = [&](const TolvaDataService& data) {
        std::string values;
        const auto answer = data.financialIndicators("600519", "2026-3", {});
        for (const auto& value : answer.abilities.at(0).indicators)
            values += (values.empty() ? "" : " | ") + text(value.value);
        return values;
    };
    // The year is given as JSON text. The period's end is 1 ms after the epoch, which is why the
    // fallback label reads 1970-01-01.
    const auto statement = [](const std::string& fiscalYear) {
        return items({R"({"thscode":"a","period_end_ms":1,"fiscal_period":"Q3","fiscal_year":)" + fiscalYear + "}"});
    };
    // For both limit pools: code and name are sound, so the one member added decides the result.
    const auto poolRowWith = [](const std::string& member) {
        return items({R"({"thscode":"a","name":"n",)" + member + "}"});
    };
    // The members are passed together as text, so that a row can leave out the rank change or the
    // heat, or send an integer no C++ literal could hold.
    const auto hotRow = [](const std::string& code, const std::string& members) {
        return R"({"thscode":")" + code + R"(","name":"n",)" + members + "}";
    };
    const auto ladderStock = [](const std::string& code, const std::string& members) {
        return R"({"thscode":")" + code + R"(","name":"n",)" + members + "}";
    };
    const std::string incomePath = "/api/a-share/financials/income-statements";
    const std::string limitUpPath = "/api/a-share/special-data/limit-up-pool";
    const std::string breakPath = "/api/a-share/special-data/limit-break-pool";
    const std::string dragonTigerPath = "/api/a-share/special-data/dragon-tiger-list";
    const std::string hotPath = "/api/a-share/special-data/hot-stock-list";
    const std::string trendPath = "/api/a-share/special-data/hot-stock-rank-trend";
    const std::string ladderPath = "/api/a-share/special-data/limit-up-ladder";
    const std::string dumpPath = "/api/dump/market-dumps/daily-k-10d/download-url";
    const std::string indicatorPath = "/api/a-share/financials/indicators";
    // 2^63 and 2^64 do not fit the 64-bit integer and must read like other impossible values, not
    // wrap round to a small one. The largest int64 does fit and is refused by the range of its
    // kind. Negative values are kept where they make sense, as in a rank change of -3.
    const struct Row {
        const char* name;
        std::string path;
        std::string data;
        // For heat texts the range applies to what the whole text means as a decimal number. -05
        // is a negative heat and 1e400 overflows a double, so both are absent; 0x10 and a text
        // with blanks around it are no such number and stay as sent.
        std::function<std::string(const TolvaDataService&)> read;
        std::string expected;
    } rows[] = {
        {"a real fiscal year", incomePath, statement("2024"), fiscalYear, "2024 2024 Q3 2024-3"},
        {"a fiscal year of 8", incomePath, statement("8"), fiscalYear, "absent 1970-01-01 none"},
        {"a fiscal year past the day range", incomePath, statement("2262"), fiscalYear, "absent 1970-01-01 none"},
        {"a run of limit-up days", limitUpPath, poolRowWith(R"("continue_day_cnt":3)"), limitUp, "3"},
        {"a run of no days", limitUpPath, poolRowWith(R"("continue_day_cnt":0)"), limitUp, "absent"},
        {"a run of a billion days", limitUpPath, poolRowWith(R"("continue_day_cnt":1000000000)"), limitUp, "absent"},
        {"a limit broken open twice", breakPath, poolRowWith(R"("open_times":2)"), openTimes, "2"},
        {"a limit broken open -1 times", breakPath, poolRowWith(R"("open_times":-1)"), openTimes, "absent"},
        {"real dragon-tiger integers", dragonTigerPath,
         R"({"count":12,"stock_count":10,"stock_items":[{"thscode":"a","name":"n","range_days":3,"hot_rank":7,"org_buy_num":2,"org_sell_num":0}]})",
         dragonTiger, "a#3 7 2 0 12 10"},
        {"dragon-tiger integers out of range", dragonTigerPath,
         R"({"count":-1,"stock_count":10000000,"stock_items":[{"thscode":"a","name":"n","range_days":0,"hot_rank":0,"org_buy_num":-2,"org_sell_num":9223372036854775807}]})",
         dragonTiger, "a#1 absent absent absent absent absent"},
        {"dragon-tiger integers beyond 64 bits", dragonTigerPath,
         R"({"count":18446744073709551616,"stock_items":[{"thscode":"a","name":"n","range_days":9223372036854775808,"hot_rank":-99999999999999999999}]})",
         dragonTiger, "a#1 absent absent absent absent absent"},
        {"hot rows with ranks out of range", hotPath,
         items({hotRow("a", R"("rank":0)"), hotRow("b", R"("rank":2,"rank_change":-3,"heat":"1234.5")"),
                hotRow("c", R"("rank":-4)"), hotRow("d", R"("rank":18446744073709551616)"),
                hotRow("e", R"("rank":5,"rank_change":10000000,"heat":"1e300")")}),
         hotList, "b 2 -3 1234.5 | e 5 absent absent"},
        {"heat texts", hotPath,
         items({hotRow("a", R"("rank":1,"heat":"-5")"), hotRow("b", R"("rank":2,"heat":" 88 ")"),
                hotRow("c", R"("rank":3,"heat":"n/a")"), hotRow("d", R"("rank":4,"heat":"1e400")")}),
         hotList, "a 1 absent absent | b 2 absent  88  | c 3 absent n/a | d 4 absent absent"},
        {"heat texts in the C locale's decimal form", hotPath,
         items({hotRow("a", R"("rank":1,"heat":"+1e300")"), hotRow("b", R"("rank":2,"heat":"-05")"),
                hotRow("c", R"("rank":3,"heat":"09041894129434829")"), hotRow("d", R"("rank":4,"heat":"+5")"),
                hotRow("e", R"("rank":5,"heat":".5e400")"), hotRow("f", R"("rank":6,"heat":"0x10")")}),
         hotList,
         "a 1 absent absent | b 2 absent absent | c 3 absent absent | d 4 absent +5 | e 5 absent absent | f 6 absent "
         "0x10"},
        {"rank points out of range", trendPath,
         items({R"({"thscode":"a","date":"2026-12-15","rank":0})", R"({"thscode":"a","date":"2026-12-16","rank":12})",
                R"({"thscode":"a","date":"2026-12-17","rank":10000000})"}),
         rankTrend, "12"},
        {"ladder stocks out of range", ladderPath,
         items({R"({"date":"2026-12-17","boards":{"two_board":[)" +
                ladderStock("a", R"("board_num":2,"sign_level":1)") + "," + ladderStock("b", R"("board_num":0)") + "," +
                ladderStock("c", R"("board_num":3,"sign_level":101)") + "],\"seven_over\":[" +
                ladderStock("d", R"("board_num":-7)") + "]}}"}),
         ladder, "a 2 1 | c 3 absent"},
        {"a link expiring in 15 minutes", dumpPath, R"({"presigned_url":"u","expires_in_seconds":900})", expiry, "900"},
        {"a link expired before it came", dumpPath, R"({"presigned_url":"u","expires_in_seconds":-900})", expiry,
         "absent"},
        {"indicator values", indicatorPath,
         R"({"abilities":[{"ability":"g","indicators":[{"index_id":"a","value":"-12.5"},{"index_id":"b","value":"1e300"},{"index_id":"c","value":"--"},{"index_id":"d","value":"-1e15"}]}]})",
         indicator, "-12.5 | absent | -- | absent"},
        {"indicator values in the C locale's decimal form", indicatorPath,
         R"({"abilities":[{"ability":"g","indicators":[{"index_id":"a","value":"+1e300"},{"index_id":"b","value":"-05"},{"index_id":"c","value":"1e16"},{"index_id":"d","value":"inf"}]}]})",
         indicator, "absent | -05 | absent | inf"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LoopbackServer rowServer;
        rowServer.script(row.path, {ScriptedAnswer::envelope(row.data)});
        // Reading a single string per row also checks the neighbours: when b and e are kept of
        // five hot rows, the text shows that the rejected ones between them left no gap and no
        // default value.
        EXPECT_EQ(row.read(serviceOn(rowServer)), row.expected);
    }
}

} // namespace
} // namespace vantrel
