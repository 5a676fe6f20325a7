/*
 * Drives a fake market server over real HTTP and checks its answers, its request log and its
 * scripted faults, then builds unstarted servers directly to check that their data depends on the
 * seed. The fixture's tests share one server, pinned to 2024-06-14, so dates, counts and ordering
 * can be asserted as fixed values. They go through get(), which turns an HTTP reply into a status
 * and body that are parsed on demand. Faults and logged requests live in the shared server, so
 * both are wiped before each test, and a test may end with a fault still set.
 */
#include "FakeMarket.h"

#include "models/AppSettings.h"

#include <httplib.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdio>
#include <map>
#include <set>

namespace vantrel::fakemarket {
namespace {

using nlohmann::json;

constexpr const char* key = "test-key";

class FakeMarketTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Pinning today keeps the literal dates and timestamps below valid on whatever day the
        // suite runs. start() has to come before get(), which asks the server for its port.
        market = new FakeMarket({.apiKey = key, .today = "2024-06-14"});
        market->start();
    }
    static void TearDownTestSuite()
    {
        delete market;
        market = nullptr;
    }
    void SetUp() override
    {
        // Several tests leave a fault in place when they end, and the request count in the first
        // test would include earlier traffic, so both are reset here rather than at the end of
        // each test.
        market->clearFaults();
        market->clearRequests();
    }

    struct Answer {
        int status = 0;
        std::string body;
        // Parses anew on each call and throws on a body that is not JSON. That includes the empty
        // body get() returns when no reply came, so a lost connection surfaces as an exception in
        // tests that read data.
        json envelope() const { return json::parse(body); }
        // at() throws when the envelope has no data field, so tests of error answers read
        // envelope() or the status instead.
        json data() const { return envelope().at("data"); }
    };

    // The target must already be percent-encoded. Leaving out apiKey sends the valid key,
    // std::nullopt sends no header at all, and an empty string sends the header with an empty
    // value; the key test depends on that difference.
    static Answer get(const std::string& target, const std::optional<std::string>& apiKey = std::string(key))
    {
        httplib::Client client("127.0.0.1", market->port());
        httplib::Headers headers;
        if (apiKey)
            headers.emplace("X-api-key", *apiKey);
        // A failed connection yields a false result with no response behind it, so it is turned
        // into status 0, which matches none of the statuses expected here.
        const auto result = client.Get(target.c_str(), headers);
        if (!result)
            return {};
        return {result->status, result->body};
    }

    static inline FakeMarket* market = nullptr;
};

TEST_F(FakeMarketTest, ChecksTheKeyAndRecordsEveryRequest)
{
    // A missing header, an empty one and a wrong one must all be refused alike; the last row shows
    // that the path itself answers once the key is right.
    const struct {
        std::optional<std::string> key;
        int status;
    } rows[] = {{std::nullopt, 401}, {"", 401}, {"wrong", 401}, {key, 200}};
    for (const auto& row : rows)
        EXPECT_EQ(get("/api/a-share/special-data/limit-up-ladder", row.key).status, row.status)
            << row.key.value_or("-");
    EXPECT_EQ(get("/api/nowhere").status, 404);

    get("/api/meta/tickers/search?q=%E8%8C%85%E5%8F%B0&x=a%2Cb");
    // The log keeps the target as it was sent and the query decoded. The encoded comma in x=a%2Cb
    // must therefore become part of one value, "a,b", and not split it.
    const auto recorded = market->requests("/api/meta/tickers/search");
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].target, "/api/meta/tickers/search?q=%E8%8C%85%E5%8F%B0&x=a%2Cb");
    EXPECT_EQ(recorded[0].query, (std::multimap<std::string, std::string>{{"q", "茅台"}, {"x", "a,b"}}));
    EXPECT_EQ(recorded[0].apiKey, key);
    // Four key checks, one unknown path and one search make six, so requests refused with 401 or
    // 404 are logged as well.
    EXPECT_EQ(market->requests().size(), 6u);
}

TEST_F(FakeMarketTest, FullMarketHasEveryBoardAndIsSlicedByOffset)
{
    const auto first = get("/api/a-share/prices/snapshot?limit=6000&offset=0");
    ASSERT_EQ(first.status, 200);
    const auto data = first.data();
    const auto total = data.at("total").get<std::size_t>();
    // Both bounds matter to the slices: below 6000, one request with limit=6000 holds the whole
    // market; above 5000, the later request at offset 5000 still has something to return.
    EXPECT_GT(total, 5000u);
    EXPECT_LT(total, 6000u);
    ASSERT_EQ(data.at("item").size(), total);
    std::set<std::string> boards;
    std::size_t unpriced = 0;
    for (const auto& item : data["item"]) {
        const auto code = item.at("thscode").get<std::string>();
        // Joins the three-digit prefix to the exchange suffix, so 600519.SH becomes 600.SH, the
        // form used in the list of boards below.
        boards.insert(code.substr(0, 3) + code.substr(6));
        // The bool adds 1 for a null price. At least one such stock must exist, so that clients
        // meet quotes without a price.
        unpriced += item.at("last_price").is_null();
    }
    for (const char* board : {"600.SH", "601.SH", "603.SH", "688.SH", "000.SZ", "002.SZ", "300.SZ", "301.SZ", "830.BJ"})
        EXPECT_TRUE(boards.count(board)) << board;
    EXPECT_GT(unpriced, 0u);

    const auto tail = get("/api/a-share/prices/snapshot?limit=6000&offset=5000").data();
    EXPECT_EQ(tail.at("item").size(), total - 5000);
    EXPECT_EQ(tail["item"][0], data["item"][5000]);
    // The unknown code 999999.SH is left out without failing the request, and the other two come
    // back in the order asked for, not sorted by code.
    const auto codes = get("/api/a-share/prices/snapshot?thscodes=600519.SH,999999.SH,000001.SZ").data();
    ASSERT_EQ(codes.at("item").size(), 2u);
    EXPECT_EQ(codes["item"][0]["thscode"], "600519.SH");
    EXPECT_EQ(codes["item"][1]["thscode"], "000001.SZ");
}

TEST_F(FakeMarketTest, PoolsPageInTheRequestedOrder)
{
    // One page of 200 serves as the reference for the paged walk. The checks that follow require
    // it to be the sole page and to hold more than 20 rows, so that pages of 20 really split it.
    const auto whole =
        get("/api/a-share/special-data/limit-up-pool?page=1&size=200&sort_field=continue_day_cnt&sort_dir=desc").data();
    const auto total = whole.at("pagination").at("total").get<std::size_t>();
    EXPECT_GT(total, 20u);
    EXPECT_EQ(whole["pagination"]["pages"], 1);
    // Comparing neighbours is enough to prove descending order, and equal values may stand side by
    // side.
    for (std::size_t i = 1; i < whole["item"].size(); ++i)
        EXPECT_GE(whole["item"][i - 1]["continue_day_cnt"], whole["item"][i]["continue_day_cnt"]);

    json paged = json::array();
    std::size_t pages = 0;
    for (int page = 1;; ++page) {
        const auto data = get("/api/a-share/special-data/limit-up-pool?page=" + std::to_string(page) +
                              "&size=20&sort_field=continue_day_cnt&sort_dir=desc")
                              .data();
        pages = data["pagination"]["pages"].get<std::size_t>();
        for (const auto& item : data["item"])
            paged.push_back(item);
        // The page count comes from the answer itself, and >= also ends the loop after one request
        // if the pool reports 0 pages.
        if (static_cast<std::size_t>(page) >= pages)
            break;
    }
    // Integer division rounded up: 41 rows give 60 / 20 = 3 pages, while 40 rows give 59 / 20 = 2.
    EXPECT_EQ(pages, (total + 19) / 20);
    // Many stocks can share a continue_day_cnt, so this also demands a stable order among ties. If
    // ties moved between requests, a stock at a page edge could appear twice or vanish.
    EXPECT_EQ(paged, whole["item"]);

    // The timestamp is midnight of Sunday 2024-06-16 at UTC+8, a day without trading. The answer
    // is then an empty list with 0 pages, not an error.
    const auto weekend = get("/api/a-share/special-data/limit-down-pool?page=1&size=200&date_ms=1718467200000").data();
    EXPECT_TRUE(weekend["item"].empty());
    EXPECT_EQ(weekend["pagination"]["pages"], 0);
    // Midnight of Wednesday 2024-06-12 at UTC+8, two days before the pinned date, so the pools
    // must have data for past days too.
    const auto earlier = get("/api/a-share/special-data/limit-break-pool?page=1&size=200&date_ms=1718121600000").data();
    EXPECT_FALSE(earlier["item"].empty());
}

TEST_F(FakeMarketTest, LadderCalendarCatalogsAndSeries)
{
    const auto ladder = get("/api/a-share/special-data/limit-up-ladder").data();
    EXPECT_EQ(ladder["window"]["length"], 10);
    ASSERT_EQ(ladder["item"].size(), 10u);
    // The ladder runs newest first with compact dates, while the calendar below runs oldest first
    // with dashed ones.
    EXPECT_EQ(ladder["item"][0]["date"], "20240614");
    EXPECT_FALSE(ladder["item"][0]["boards"]["two_board"].empty());

    const auto days = get("/api/a-share/calendar/trading-days").data()["item"];
    EXPECT_EQ(days.front()["date"], "1990-12-19");
    EXPECT_EQ(days.back()["date"], "2024-06-14");
    // Days are stamped at midnight UTC+8: this value is 2024-06-13 16:00 UTC, which is already 14
    // June in China.
    EXPECT_EQ(days.back()["date_ms"], 1718294400000);
    EXPECT_GT(days.size(), 8000u);

    EXPECT_EQ(get("/api/a-share-index/catalog/ths-index-list?tag=industry").data()["item"].size(), 90u);
    EXPECT_EQ(get("/api/a-share-index/catalog/ths-index-list?tag=cn_concept").data()["item"].size(), 300u);
    // The LL suffix keeps the product in 64 bits, since 400 days are 34,560,000,000 ms, too many
    // for a 32-bit int. The span covers about 285 weekdays, which leaves room for holidays above
    // the 250 bars expected.
    const auto start = std::to_string(1718294400000 - 400LL * 86'400'000);
    const auto bars =
        get("/api/a-share-index/prices/historical?thscode=881101.TI&interval=1d&start=" + start + "&end=1718294400000")
            .data()["item"];
    EXPECT_GT(bars.size(), 250u);
    // The end of the range is inclusive: the bar stamped exactly at end is returned, and it comes
    // last.
    EXPECT_EQ(bars.back()["date_ms"], 1718294400000);
    const auto stock = get("/api/a-share/prices/historical?thscode=600519.SH&interval=1d&adjust=forward&start=0&end=" +
                           std::to_string(1718294400000))
                           .data()["item"];
    EXPECT_GT(stock.size(), 2000u);
    EXPECT_EQ(get("/api/a-share-index/constituents/ths-stock-list?thscode=000300.SH").data()["item"].size(), 300u);
}

TEST_F(FakeMarketTest, EventListsAndFinancials)
{
    // Without a date parameter the list falls back to the pinned day, as trade_date shows; the
    // next request names an earlier day explicitly.
    const auto hotMoney = get("/api/a-share/special-data/dragon-tiger-list?board_type=hot_money").data();
    EXPECT_EQ(hotMoney["trade_date"], "2024-06-14");
    ASSERT_FALSE(hotMoney["hot_money_items"].empty());
    EXPECT_FALSE(hotMoney["hot_money_items"][0]["rows"].empty());
    EXPECT_TRUE(hotMoney["hot_money_items"][0]["rows"][0].contains("hot_money_item_net_value"));
    EXPECT_FALSE(get("/api/a-share/special-data/dragon-tiger-list?board_type=all&date=2024-06-13")
                     .data()["stock_items"]
                     .empty());
    EXPECT_EQ(get("/api/a-share/special-data/dragon-tiger-list?board_type=none").envelope()["code"], 4000);

    EXPECT_EQ(get("/api/a-share/special-data/hot-stock-list?period=day").data()["item"].size(), 100u);
    EXPECT_FALSE(get("/api/a-share/special-data/skyrocket-list?period=hour").data()["item"].empty());
    EXPECT_FALSE(get("/api/a-share/special-data/anomaly-analysis-list").data()["item"].empty());

    const auto statements =
        get("/api/a-share/financials/income-statements?limit=8&period=quarterly&thscode=600519.SH").data()["item"];
    ASSERT_EQ(statements.size(), 8u);
    EXPECT_GT(statements[0]["period_end_ms"], statements[7]["period_end_ms"]);
    // Statements come newest first, and in mid-June the latest quarter on offer is Q1. That is why
    // the report built below ends in "-1": fiscal year 2024 would give report=2024-1.
    EXPECT_EQ(statements[0]["fiscal_period"], "Q1");
    const auto report = std::to_string(statements[0]["fiscal_year"].get<int>()) + "-1";
    EXPECT_FALSE(
        get("/api/a-share/financials/indicators?report=" + report + "&thscode=600519.SH").data()["abilities"].empty());

    const auto link = get("/api/dump/market-dumps/daily-k-10d/download-url").data();
    const auto url = link["presigned_url"].get<std::string>();
    // An ASSERT, because the next line cuts the base URL off by length and needs it to be there;
    // get() takes only the path and query.
    ASSERT_TRUE(url.starts_with(market->baseURL() + "/downloads/daily-k-10d.parquet?"));
    // The download is requested without a key, so the link has to work on its own. The body must
    // start with PAR1, the marker that opens a Parquet file.
    const auto file = get(url.substr(market->baseURL().size()), std::nullopt);
    EXPECT_EQ(file.status, 200);
    EXPECT_EQ(file.body.substr(0, 4), "PAR1");
    EXPECT_EQ(get("/api/dump/market-dumps/weekly/download-url").envelope()["code"], 4004);
}

// Percent-encodes each byte except ASCII letters, digits and dots, so UTF-8 text can go in a
// query: 茅 becomes %E8%8C%85 and a space %20. Going through unsigned char keeps bytes above 0x7F
// positive, which both isalnum and %02X need. The buffer holds the three characters and the
// terminator.
std::string escaped(const std::string& text)
{
    std::string out;
    for (const unsigned char c : text) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%%%02X", c);
        out += std::isalnum(c) || c == '.' ? std::string(1, static_cast<char>(c)) : std::string(hex);
    }
    return out;
}

TEST_F(FakeMarketTest, SearchFindsNamesCodesAndPartsOfNames)
{
    // The rows cover surrounding spaces, lower-case suffixes, an exchange prefix, whole and
    // partial names, a partial code and a query that matches nothing.
    const struct {
        std::string query;
        std::string first; // the first A-share found; empty: none found
        std::size_t fewest;
    } rows[] = {
        {"同花顺", "300033.SZ", 1},    {" 同花顺 ", "300033.SZ", 1}, {"300033", "300033.SZ", 1},
        {"300033.sz", "300033.SZ", 1}, {"SH600519", "600519.SH", 1}, {"贵州茅台", "600519.SH", 1},
        {"茅台", "600519.SH", 1},      {"汾酒", "600809.SH", 1},     {"中国中免", "601888.SH", 1},
        {"银行", "000001.SZ", 2},      {"6005", "600500.SH", 5},     {"没有这只股票", "", 0},
    };
    for (const auto& row : rows) {
        const auto items = get("/api/meta/tickers/search?q=" + escaped(row.query)).data().at("item");
        // Hits may include other asset types, so order and counts are judged on A-shares alone.
        // The row that finds nothing is stricter: there the unfiltered list must be empty.
        std::vector<json> shares;
        for (const auto& item : items)
            if (item.at("asset_type") == "a-share")
                shares.push_back(item);
        EXPECT_GE(shares.size(), row.fewest) << row.query;
        EXPECT_LE(shares.size(), 20u) << row.query;
        if (row.first.empty()) {
            EXPECT_TRUE(items.empty()) << row.query;
            continue;
        }
        ASSERT_FALSE(shares.empty()) << row.query;
        EXPECT_EQ(shares.front().at("thscode"), row.first) << row.query;
    }

    // A part of a name gives every stock whose name holds it, whole names before the rest.
    const auto partial = get("/api/meta/tickers/search?q=" + escaped("科技")).data().at("item");
    EXPECT_GT(partial.size(), 2u);
    for (const auto& item : partial)
        EXPECT_NE(item.at("name").get<std::string>().find("科技"), std::string::npos) << item;

    // Every stock of the default cash-flow pool is found by its code under its own name.
    for (const auto& code : AppSettings::defaultCashFlowPool()) {
        const auto items = get("/api/meta/tickers/search?q=" + code).data().at("item");
        ASSERT_FALSE(items.empty()) << code;
        EXPECT_EQ(items[0].at("thscode"), code);
        // The stock must have a name of its own: for 600519.SH, a name that starts with 600519
        // would fail.
        EXPECT_FALSE(items[0].at("name").get<std::string>().starts_with(code.substr(0, 6))) << code;
    }
}

TEST_F(FakeMarketTest, EveryDefaultPoolStockHasFiveYearsOfStatementsUnlessAFaultTakesThemAway)
{
    const std::string kinds[] = {"income-statements", "balance-sheets", "cash-flow-statements"};
    for (const auto& code : AppSettings::defaultCashFlowPool()) {
        std::vector<json> ends;
        for (const auto& kind : kinds) {
            const auto items =
                get("/api/a-share/financials/" + kind + "?limit=5&period=annual&thscode=" + code).data().at("item");
            ASSERT_EQ(items.size(), 5u) << code << " " << kind;
            json periodEnds = json::array();
            for (const auto& item : items) {
                EXPECT_EQ(item.at("fiscal_period"), "FY") << code;
                periodEnds.push_back(item.at("period_end_ms"));
            }
            ends.push_back(periodEnds);
        }
        // The order of kinds fixes the indexes: 0 income, 1 balance sheet, 2 cash flow. Their
        // period ends must agree in value and order, so that the three statements of a year can be
        // matched up.
        EXPECT_EQ(ends[0], ends[1]) << code;
        EXPECT_EQ(ends[0], ends[2]) << code;
        EXPECT_EQ(get("/api/a-share/financials/income-statements?limit=8&period=quarterly&thscode=" + code)
                      .data()
                      .at("item")
                      .size(),
                  8u)
            << code;
    }

    // The query condition narrows the fault to one stock on one path. The three requests after it
    // show that another stock, and another statement of the same stock, still answer 200.
    market->setFault("/api/a-share/financials/balance-sheets",
                     {.httpStatus = 404, .query = {{"thscode", "601888.SH"}}});
    EXPECT_EQ(get("/api/a-share/financials/balance-sheets?limit=5&period=annual&thscode=600809.SH").status, 200);
    EXPECT_EQ(get("/api/a-share/financials/balance-sheets?limit=5&period=annual&thscode=601888.SH").status, 404);
    EXPECT_EQ(get("/api/a-share/financials/income-statements?limit=5&period=annual&thscode=601888.SH").status, 200);
}

TEST_F(FakeMarketTest, HotMoneyTotalsAreTheSumsOfTheirGroupsRows)
{
    for (const char* day : {"2024-06-14", "2024-06-13", "2024-06-12", "2024-06-07"}) {
        const auto hotMoney =
            get(std::string("/api/a-share/special-data/dragon-tiger-list?board_type=hot_money&date=") + day).data();
        // Sums by stock across all groups, starting from 0 at a stock's first row: rows of 3 and
        // -1 for one code in two groups give 2. The comparisons are exact, with no tolerance for
        // rounding.
        std::map<std::string, double> rowSums;
        for (const auto& group : hotMoney.at("hot_money_items"))
            for (const auto& row : group.at("rows"))
                rowSums[row.at("thscode")] += row.at("hot_money_item_net_value").get<double>();
        ASSERT_FALSE(rowSums.empty()) << day;
        std::map<std::string, double> listed;
        for (const auto& stock : hotMoney.at("stock_items"))
            listed[stock.at("thscode")] = stock.at("hot_money_net_value").get<double>();
        EXPECT_EQ(listed, rowSums) << day;

        const auto all =
            get(std::string("/api/a-share/special-data/dragon-tiger-list?board_type=all&date=") + day).data();
        std::size_t carrying = 0;
        for (const auto& stock : all.at("stock_items")) {
            const auto code = stock.at("thscode").get<std::string>();
            // An entry without range_days counts as a one-day entry. A stock may also be listed
            // for a longer range, and that entry must not carry the one-day total.
            const bool oneDay = stock.value("range_days", 1) == 1;
            const auto sum = rowSums.find(code);
            if (oneDay && sum != rowSums.end()) {
                ASSERT_TRUE(stock.contains("hot_money_net_value")) << day << " " << code;
                EXPECT_EQ(stock["hot_money_net_value"].get<double>(), sum->second) << day << " " << code;
                ++carrying;
            } else {
                EXPECT_FALSE(stock.contains("hot_money_net_value")) << day << " " << code;
            }
        }
        // The loop walks the list and would not notice a traded stock missing from it; matching
        // the count against rowSums closes that gap.
        EXPECT_EQ(carrying, rowSums.size()) << day << ": every traded stock is on the day's list";
    }
}

TEST_F(FakeMarketTest, AnomaliesNameTheirStocks)
{
    const auto items = get("/api/a-share/special-data/anomaly-analysis-list").data().at("item");
    ASSERT_FALSE(items.empty());
    for (const auto& item : items) {
        const auto quote = get("/api/meta/tickers/search?q=" + item.at("thscode").get<std::string>()).data().at("item");
        ASSERT_FALSE(quote.empty()) << item;
        EXPECT_EQ(item.at("stock_name"), quote[0].at("name")) << item;
    }
}

TEST_F(FakeMarketTest, ScriptedFaultsHitTheirPath)
{
    const std::string path = "/api/a-share/special-data/limit-up-ladder";
    // skip lets one request through, then times limits the fault to two, so four requests give
    // 200, 503, 503, 200.
    market->setFault(path, {.httpStatus = 503, .skip = 1, .times = 2});
    std::vector<int> statuses;
    for (int i = 0; i < 4; ++i)
        statuses.push_back(get(path).status);
    EXPECT_EQ(statuses, (std::vector<int>{200, 503, 503, 200}));
    EXPECT_EQ(get("/api/a-share/calendar/trading-days").status, 200);

    // Setting a fault on the same path again replaces the last one: after the 5002 answer and the
    // broken body, the delayed request returns code 0.
    market->setFault(path, {.apiCode = 5002, .apiMessage = "busy"});
    EXPECT_EQ(get(path).envelope(), (json{{"code", 5002}, {"message", "busy"}, {"request_id", "fault"}}));
    market->setFault(path, {.malformedBody = true});
    EXPECT_THROW(json::parse(get(path).body), json::parse_error);
    market->setFault(path, {.delay = std::chrono::milliseconds(20)});
    EXPECT_EQ(get(path).envelope()["code"], 0);

    market->clearFaults();
    market->setFault(FakeMarket::everyPath, {.httpStatus = 429});
    EXPECT_EQ(get("/api/a-share/calendar/trading-days").status, 429);
    market->clearFaults();

    // The same faults can be set and cleared over HTTP, with no API key sent. ASSERT_TRUE here
    // means that a reply arrived; the request after each call proves its effect.
    httplib::Client control("127.0.0.1", market->port());
    ASSERT_TRUE(control.Post("/_fake/faults", R"({"path":"/api/a-share/calendar/trading-days","http_status":500})",
                             "application/json"));
    EXPECT_EQ(get("/api/a-share/calendar/trading-days").status, 500);
    ASSERT_TRUE(control.Delete("/_fake/faults"));
    EXPECT_EQ(get("/api/a-share/calendar/trading-days").status, 200);
}

TEST_F(FakeMarketTest, RewritesChangeTheRealAnswer)
{
    const std::string slices = "/api/a-share/prices/snapshot";
    const auto firstSlice = get(slices + "?limit=10&offset=0").data();
    market->setFault(slices, {.ignorePaging = true, .dataPatch = {{"total", 30000}}});
    // ignorePaging drops the offset but keeps the limit, so offset 5000 returns the same ten rows
    // as offset 0, while dataPatch overwrites total.
    const auto ignored = get(slices + "?limit=10&offset=5000").data();
    EXPECT_EQ(ignored["item"], firstSlice["item"]);
    EXPECT_EQ(ignored["total"], 30000);

    const std::string pool = "/api/a-share/special-data/limit-up-pool";
    const auto pageOne = get(pool + "?page=1&size=5").data();
    market->setFault(pool, {.ignorePaging = true});
    EXPECT_EQ(get(pool + "?page=3&size=5").data(), pageOne);

    // The item patch touches the three real rows and not the appended one, which must arrive
    // fourth with exactly the fields given here.
    market->setFault(slices, {.itemPatch = {{"last_price", nullptr}}, .appendedItem = {{"thscode", "X"}}});
    const auto patched = get(slices + "?limit=3&offset=0").data()["item"];
    ASSERT_EQ(patched.size(), 4u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(patched[i]["last_price"].is_null());
        EXPECT_EQ(patched[i]["thscode"], firstSlice["item"][i]["thscode"]);
    }
    EXPECT_EQ(patched[3], (json{{"thscode", "X"}}));

    market->clearFaults();
    httplib::Client control("127.0.0.1", market->port());
    ASSERT_TRUE(control.Post("/_fake/faults",
                             R"({"path":")" + slices +
                                 R"(","ignore_paging":true,"data_patch":{"total":7},)"
                                 R"("item_patch":{"turnover":1.7e308},"append_item":{"thscode":"Y"}})",
                             "application/json"));
    // Paging is ignored, so offset=1 still starts at the first stock, and two rows plus the
    // appended one make three. The turnover of 1.7e308 is close to the largest double and has to
    // survive the trip through JSON unchanged.
    const auto posted = get(slices + "?limit=2&offset=1").data();
    EXPECT_EQ(posted["total"], 7);
    ASSERT_EQ(posted["item"].size(), 3u);
    EXPECT_EQ(posted["item"][0]["thscode"], firstSlice["item"][0]["thscode"]);
    EXPECT_EQ(posted["item"][0]["turnover"], 1.7e308);
    EXPECT_EQ(posted["item"][2]["thscode"], "Y");
}

TEST(FakeMarketData, IsDeterministicPerSeed)
{
    // These servers are never started; their data is read straight from universe(). The first two
    // share the default seed, and the third differs from them in nothing but its seed.
    FakeMarket one({.today = "2024-06-14"});
    FakeMarket same({.today = "2024-06-14"});
    FakeMarket other({.today = "2024-06-14", .seed = 7});
    const auto pool = [](const FakeMarket& market) {
        return market.universe().limitPool(Pool::limitUp, {.page = 1, .size = 200, .sortField = "continue_day_cnt"});
    };
    EXPECT_EQ(pool(one), pool(same));
    EXPECT_NE(pool(one), pool(other));
    EXPECT_EQ(one.universe().fullMarketSlice(0, 6000), same.universe().fullMarketSlice(0, 6000));
    // February 2024 has 29 days, so a well-formed date that does not exist must be refused by the
    // constructor.
    EXPECT_THROW(FakeMarket({.today = "2024-02-30"}), std::invalid_argument);
}

} // namespace
} // namespace vantrel::fakemarket
