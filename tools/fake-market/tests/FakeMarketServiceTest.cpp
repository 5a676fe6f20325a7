// The data service over the real client and transport against the fake market: every answer of the
// generated market decodes strictly, and scripted faults reach the caller as the client reports them.

#include "FakeMarket.h"

#include "analyzers/FinancialIndicatorCatalog.h"
#include "data/CurlTransport.h"
#include "data/FileDownloader.h"
#include "data/TolvaDataService.h"
#include "data/TolvaError.h"

#include "support/RecordingSleeper.h"
#include "support/TemporaryDirectory.h"
#include "support/TestCertificate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

namespace vantrel::fakemarket {
namespace {

using Instant = AShareDataProvider::Instant;

// One market serves the whole suite, while each test gets its own transport and its own record of
// retry pauses. The market's day is fixed, so the dates and counts the tests expect don't move
// with the clock.
class FakeMarketServiceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        market = new FakeMarket({.apiKey = "service-key", .today = "2024-06-14"});
        market->start();
    }
    static void TearDownTestSuite()
    {
        delete market;
        market = nullptr;
    }
    // Faults live in the shared market, so one left over from a test would otherwise hit the next.
    void SetUp() override { market->clearFaults(); }

    // The key is captured by value because the client asks for it through the callback after this
    // call has returned. The sleeper comes from the fixture's recorder, which lets a test read the
    // waits between attempts.
    TolvaDataService service(std::string key = "service-key", int attempts = 4) const
    {
        return TolvaDataService(TolvaClient(
            transport, market->baseURL(), [key](std::stop_token) { return std::optional<std::string>(key); }, attempts,
            pauses.sleeper()));
    }

    static inline FakeMarket* market = nullptr;
    testing::RecordingSleeper pauses;
    std::shared_ptr<HttpTransport> transport = std::make_shared<CurlTransport>();
};

// Shanghai is eight hours ahead of UTC, so this instant is 16:00 UTC on the 13th.
const Instant latestDay{std::chrono::milliseconds(1718294400000)}; // 2024-06-14 00:00 Shanghai

TEST_F(FakeMarketServiceTest, EveryOperationDecodesTheGeneratedMarket)
{
    const auto data = service();
    const auto days = data.tradingDays({});
    EXPECT_EQ(days.back().date, "2024-06-14");

    // This local hides the fixture's pointer of the same name, hence the qualified
    // FakeMarketServiceTest::market below.
    const auto market = data.fullMarketSnapshot({});
    EXPECT_EQ(market.size(), FakeMarketServiceTest::market->universe().stocks().size());
    std::vector<std::string> codes;
    // Every seventh stock up to index 1743, enough codes that the client has to split them over
    // several requests.
    for (std::size_t i = 0; i < 250; ++i)
        codes.push_back(market[i * 7].thscode);
    const auto quotes = data.snapshot(codes, {});
    ASSERT_EQ(quotes.size(), codes.size());
    // The last quote matching its full-market row shows that the order survives the split and that
    // both endpoints give the same figures.
    EXPECT_EQ(quotes[249], market[249 * 7]);

    const auto up = data.limitUpPool(std::nullopt, {});
    ASSERT_FALSE(up.empty());
    // Longest streaks come first; equal neighbours are allowed.
    for (std::size_t i = 1; i < up.size(); ++i)
        EXPECT_GE(up[i - 1].continue_day_cnt, up[i].continue_day_cnt);
    // Exactly 24 hours before latestDay, so a pool is also asked for by an explicit day.
    EXPECT_FALSE(data.limitDownPool(1718208000000, {}).empty());
    EXPECT_FALSE(data.limitBreakPool(std::nullopt, {}).empty());
    const auto ladder = data.limitUpLadder({});
    // Stops the test here if the list is short, since the next line reads its first element.
    ASSERT_EQ(ladder.item.size(), 10u);
    EXPECT_FALSE(ladder.item[0].boards.all().empty());

    const auto industries = data.indexCatalog("industry", {});
    ASSERT_EQ(industries.size(), 90u);
    const auto bars =
        data.indexHistorical(industries[0].thscode, latestDay - std::chrono::hours(24 * 400), latestDay, {});
    // 400 calendar days hold about 285 weekdays, and holidays take some of them, so the bound
    // leaves room.
    EXPECT_GT(bars.size(), 250u);
    EXPECT_FALSE(data.indexConstituents(industries[0].thscode, {}).empty());
    EXPECT_EQ(data.indexSnapshot({"000001.SH"}, {}).size(), 1u);
    const auto daily =
        data.historical("600519.SH", latestDay - std::chrono::hours(24 * 3650), latestDay, "forward", {});
    // About 2,600 weekdays fall in 3,650 days; the bound again leaves room for holidays.
    EXPECT_GT(daily.size(), 2000u);
    EXPECT_TRUE(std::is_sorted(daily.begin(), daily.end(),
                               [](const PriceBar& a, const PriceBar& b) { return a.date_ms < b.date_ms; }));

    EXPECT_EQ(data.hotStocks(HotListPeriod::day, {}).size(), 100u);
    EXPECT_FALSE(data.skyrocketList(HotListPeriod::hour, {}).empty());
    EXPECT_FALSE(data.hotRankTrend("600519.SH", "2024-05-01", "2024-06-14", {}).empty());
    EXPECT_FALSE(data.anomalies({}, {}).empty());
    const auto hotMoney = data.dragonTiger(DragonTigerBoard::hotMoney, std::nullopt, {});
    EXPECT_EQ(hotMoney.trade_date, "2024-06-14");
    EXPECT_FALSE(hotMoney.hot_money_items.empty());
    EXPECT_FALSE(data.dragonTiger(DragonTigerBoard::all, "2024-06-13", {}).stock_items.empty());
    // This market has no pack certificate, so its links stay under the ordinary base URL; the
    // packs test covers the other case.
    EXPECT_TRUE(data.marketDumpLink(MarketDumpKind::adjustmentFactors, {})
                    .presigned_url.starts_with(FakeMarketServiceTest::market->baseURL()));

    // The bare code is accepted here and the suffixed one two calls below. Periods run from oldest
    // to latest, which is why back() is the latest quarter.
    const auto incomes = data.incomeStatements("600519", FinancialPeriod::quarterly, 8, {});
    ASSERT_EQ(incomes.size(), 8u);
    EXPECT_LT(incomes.front().period_end_ms, incomes.back().period_end_ms);
    EXPECT_EQ(data.balanceSheets("000001", FinancialPeriod::annual, 5, {}).size(), 5u);
    EXPECT_EQ(data.cashFlowStatements("600519.SH", FinancialPeriod::annual, 5, {}).size(), 5u);
    const auto report = incomes.back().indicatorReport();
    ASSERT_TRUE(report);
    EXPECT_FALSE(data.financialIndicators("600519", *report, {}).abilities.empty());
    const auto found = data.searchTickers("平安", {});
    std::set<std::string> assetTypes;
    // A missing type enters the set as "-", so it fails the comparison below instead of going
    // unnoticed.
    for (const auto& item : found)
        assetTypes.insert(item.asset_type.value_or("-"));
    EXPECT_EQ(assetTypes, (std::set<std::string>{"a-share", "hk-share"}));
}

// The indicators of the latest quarter speak the catalogue's ids and abilities, hold a few ids and
// texts the catalogue does not know, and agree with the statements of the same periods.
TEST_F(FakeMarketServiceTest, IndicatorsSpeakTheCatalogueAndAgreeWithTheStatements)
{
    const auto data = service();
    // Compared as a whole set, so the test fails both when another unknown id turns up and when
    // the catalogue learns one of these.
    const std::set<std::string> unknownIds = {"basic_eps", "inventory_turnover_days"};
    // The flag marks the stock whose gross margin must be shown as a dash.
    const struct {
        std::string code;
        bool financial;
    } stocks[] = {{"600519.SH", false}, {"300033.SZ", false}, {"600036.SH", true}};
    for (const auto& stock : stocks) {
        const auto incomes = data.incomeStatements(stock.code, FinancialPeriod::quarterly, 8, {});
        ASSERT_EQ(incomes.size(), 8u) << stock.code;
        const auto report = incomes.back().indicatorReport();
        ASSERT_TRUE(report) << stock.code;
        const auto indicators = data.financialIndicators(stock.code, *report, {});

        std::vector<std::string> abilities;
        std::set<std::string> known;
        std::set<std::string> unknown;
        std::map<std::string, std::string> shown;
        for (const auto& ability : indicators.abilities) {
            abilities.push_back(ability.ability);
            EXPECT_NE(FinancialIndicatorCatalog::abilityName(ability.ability), ability.ability) << ability.ability;
            for (const auto& indicator : ability.indicators) {
                // The catalogue counts as knowing an id when the name it gives differs from the id
                // itself.
                const bool inCatalogue = FinancialIndicatorCatalog::name(indicator.index_id) != indicator.index_id;
                (inCatalogue ? known : unknown).insert(indicator.index_id);
                shown[indicator.index_id] = FinancialIndicatorCatalog::display(indicator);
            }
        }
        // A vector keeps the order of arrival, so the abilities must come in exactly this
        // sequence.
        EXPECT_EQ(abilities,
                  (std::vector<std::string>{"growth", "profitability", "solvency", "operation", "cash-flow"}));
        EXPECT_EQ(known.size(), 28u) << stock.code;
        EXPECT_EQ(unknown, unknownIds) << stock.code;
        EXPECT_TRUE(shown["assets_debt_ratio"].ends_with("%")) << shown["assets_debt_ratio"];
        EXPECT_FALSE(shown["total_assets_turnover_ratio"].ends_with("%")) << shown["total_assets_turnover_ratio"];
        // Checked in both directions: the financial stock must show the dash and the others must
        // not.
        EXPECT_EQ(shown["sale_gross_margin"] == "—", stock.financial)
            << stock.code << " " << shown["sale_gross_margin"];

        // Revenue growth over the same quarter a year before, and the net margin, from the statements.
        const auto& latest = incomes.back();
        // With eight quarters this is index 3, four before the latest at index 7, hence the same
        // quarter a year earlier.
        const auto& yearAgo = incomes[incomes.size() - 5];
        ASSERT_TRUE(latest.operating_income && yearAgo.operating_income && latest.net_profit) << stock.code;
        // An id that is absent or has no value yields NaN, which is near nothing and so fails the
        // checks below.
        const auto value = [&](const std::string& id) {
            for (const auto& ability : indicators.abilities)
                for (const auto& indicator : ability.indicators)
                    if (indicator.index_id == id && indicator.value)
                        return std::stod(*indicator.value);
            return std::nan("");
        };
        // Growth is in percent: income of 120 against 100 a year before gives 20. The tolerance
        // allows for rounding in the indicator's text.
        EXPECT_NEAR(value("operating_income_yoy_growth_ratio"),
                    (*latest.operating_income / *yearAgo.operating_income - 1) * 100, 0.01)
            << stock.code;
        EXPECT_NEAR(value("sale_net_interest_ratio"), *latest.net_profit / *latest.operating_income * 100, 0.01)
            << stock.code;
    }
}

TEST_F(FakeMarketServiceTest, FaultsReachTheCallerAsTheClientReportsThem)
{
    const auto data = service();
    const std::string ladder = "/api/a-share/special-data/limit-up-ladder";
    // Two failures leave the third of the four attempts to succeed, after two recorded waits, the
    // second twice the first.
    market->setFault(ladder, {.httpStatus = 503, .times = 2});
    EXPECT_EQ(data.limitUpLadder({}).item.size(), 10u);
    EXPECT_EQ(pauses.pauses(), (std::vector<double>{0.8, 1.6}));

    // Gives back the error itself so that its kind and contents can be compared; a call that
    // succeeds gives nullopt, which equals no error. Exceptions of other types pass through and
    // fail the test.
    const auto failure = [&](auto&& call) -> std::optional<TolvaError> {
        try {
            call();
        } catch (const TolvaError& error) {
            return error;
        }
        return std::nullopt;
    };
    market->setFault(ladder, {.apiCode = 2001, .apiMessage = "参数错误"});
    EXPECT_EQ(failure([&] { data.limitUpLadder({}); }), TolvaError::api(2001, "参数错误"));
    // Set on the same path, this takes the place of the API failure before it.
    market->setFault(ladder, {.malformedBody = true});
    const auto malformed = failure([&] { data.limitUpLadder({}); });
    // Both the error and its kind must be there before the text is read below.
    ASSERT_TRUE(malformed && malformed->as<TolvaError::Decoding>());
    EXPECT_TRUE(malformed->as<TolvaError::Decoding>()->text.starts_with("不是有效的 JSON")) << malformed->description();
    // The fault still set on the ladder doesn't matter here, as this call goes to another path and
    // is refused for its key.
    EXPECT_EQ(failure([&] { service("other-key").tradingDays({}); }), TolvaError::http(401));

    // The first request is let through and a later one fails, so the call must report the error
    // and not return the quotes already fetched. The 150 equal codes still need a second request.
    market->setFault("/api/a-share/prices/snapshot", {.httpStatus = 404, .skip = 1});
    std::vector<std::string> codes(150, "600519.SH");
    EXPECT_EQ(failure([&] { data.snapshot(codes, {}); }), TolvaError::http(404));
}

// The demo's packs end to end: the link from the service, the file from the https pack server under
// an authority that only this downloader trusts besides the system's, saved and checked whole.
TEST(FakeMarketPacks, ServesEachPackOverHttpsAsAParquetFile)
{
    // The one certificate plays both parts: the pack server presents it and the downloader gets it
    // as an extra authority.
    const testing::TestCertificate authority;
    const testing::TemporaryDirectory tls;
    authority.writePem(tls.path() / "packs.pem");
    authority.writeKeyPem(tls.path() / "packs.key");
    FakeMarket market(
        {.apiKey = "k", .today = "2024-06-14", .packTls = PackTls{tls.path() / "packs.pem", tls.path() / "packs.key"}});
    market.start();
    ASSERT_TRUE(market.packBaseURL());
    // One attempt only, so a failed request is reported at once without retry pauses.
    const TolvaDataService service(TolvaClient(
        std::make_shared<CurlTransport>(), market.baseURL(), [](std::stop_token) { return std::string("k"); }, 1));
    const FileDownloader downloader(FileDownloader::Options{.extraCaFile = tls.path() / "packs.pem"});
    const testing::TemporaryDirectory folder;
    for (const auto kind : {MarketDumpKind::dailyK, MarketDumpKind::dailyK10d, MarketDumpKind::adjustmentFactors}) {
        SCOPED_TRACE(rawValue(kind));
        const auto link = service.marketDumpLink(kind, {});
        EXPECT_TRUE(link.presigned_url.starts_with(*market.packBaseURL() + "/downloads/"));
        const auto file = folder.path() / (std::string(rawValue(kind)) + ".parquet");
        const auto size = downloader.download(FileDownloader::parseAddress(link.presigned_url), file, {});
        // An unreadable file becomes an empty string, which the size checks below reject.
        const auto bytes = folder.read(file.filename().string()).value_or("");
        ASSERT_EQ(static_cast<std::int64_t>(bytes.size()), size);
        // Twelve bytes are the opening magic, the footer length and the closing magic; the check
        // also keeps the index arithmetic below in range.
        ASSERT_GT(bytes.size(), 12u);
        EXPECT_EQ(bytes.substr(0, 4), "PAR1");
        EXPECT_EQ(bytes.substr(bytes.size() - 4), "PAR1");
        std::uint32_t footer = 0;
        // Reads the little-endian length from its highest byte down: 10 01 00 00 gives 0x110, or
        // 272. The unsigned cast keeps bytes above 0x7f from turning negative.
        for (int i = 3; i >= 0; --i)
            footer = footer << 8 | static_cast<unsigned char>(bytes[bytes.size() - 8 + static_cast<std::size_t>(i)]);
        EXPECT_GT(footer, 0u);
        // The footer has to fit between the opening magic and the last eight bytes.
        EXPECT_LE(footer, bytes.size() - 12);
    }
    // The same link fails with a default downloader, which shows that the extra authority made the
    // downloads above work.
    EXPECT_THROW(FileDownloader().download(
                     FileDownloader::parseAddress(service.marketDumpLink(MarketDumpKind::dailyK, {}).presigned_url),
                     folder.path() / "untrusted.parquet", {}),
                 TolvaError)
        << "only the run that trusts the authority downloads";

    market.setFault("/downloads/daily-k.parquet", {.trickle = std::chrono::milliseconds(50)});
    const FileDownloader impatient(
        FileDownloader::Options{.extraCaFile = tls.path() / "packs.pem",
                                .lowSpeed = {.bytesPerSecond = 1000, .period = std::chrono::seconds(1)}});
    // A plain try block, because the error's value is compared and not just its type; the limit
    // and period it carries are those set in the options.
    try {
        impatient.download(
            FileDownloader::parseAddress(service.marketDumpLink(MarketDumpKind::dailyK, {}).presigned_url),
            folder.path() / "daily-k.parquet", {});
        ADD_FAILURE() << "the trickling pack was saved";
    } catch (const TolvaError& error) {
        EXPECT_EQ(error, TolvaError::tooSlow(1000, 1));
    }
}

} // namespace
} // namespace vantrel::fakemarket
