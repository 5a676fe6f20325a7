/*
 * Gives one number text to two readers and demands the same bars from both. The first is
 * TolvaDataService, which gets it in an HTTP answer from a loopback server, the second
 * MarketResearchStore, which gets it in a series file on disk. Both results are rendered by
 * barsText, so one expected string per row serves both. A last test checks the other side of the
 * rule, that quoted text is left alone.
 */
#include "data/CurlTransport.h"
#include "data/TolvaDataService.h"
#include "research/MarketResearchStore.h"

#include "ResearchFixtures.h"
#include "data/AtomicFile.h"
#include "support/LoopbackServer.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using testing::LoopbackServer;
using testing::ScriptedAnswer;

// The bars as "time close turnover", "-" for an absent figure.
std::string barsText(const std::vector<PriceBar>& bars)
{
    // std::to_string writes six decimals, so 10 reads "10.000000" and a value as small as 1e-400
    // reads the same as zero.
    const auto figure = [](std::optional<double> value) { return value ? std::to_string(*value) : std::string("-"); };
    std::string text;
    for (const PriceBar& bar : bars)
        text += (text.empty() ? "" : " | ") + std::to_string(bar.date_ms) + " " + figure(bar.close_price) + " " +
            figure(bar.turnover);
    return text;
}

// One number text reads alike in an answer (read into a document tree) and in a series file (read in
// one pass): the value the text names, out of its range like any other figure, and it costs at most
// that value, never its bar's neighbours, its answer or its file.
TEST(NumberTexts, ReadAlikeInAnswersAndSeriesFilesAndCostAtMostTheirValue)
{
    const std::string first = std::to_string(testing::dayMs("2026-12-16"));
    const std::string second = std::to_string(testing::dayMs("2026-12-17"));
    // The tested bar is followed by a plain one. Its presence in each expected text shows that a
    // bad number did not take its neighbour along.
    const auto barsJson = [&](const std::string& bar) {
        return "[" + bar + R"(,{"date_ms":)" + second + R"(,"close_price":11})" + "]";
    };
    const auto withTurnover = [&](const std::string& number) {
        return R"({"date_ms":)" + first + R"(,"close_price":10,"turnover":)" + number + "}";
    };
    const auto withClose = [&](const std::string& number) {
        return R"({"date_ms":)" + first + R"(,"close_price":)" + number + "}";
    };
    const auto withTime = [&](const std::string& number) {
        return R"({"date_ms":)" + number + R"(,"close_price":10})";
    };
    // Rows that start with firstBar expect the tested bar to survive with its turnover shown or
    // absent; the others expect only the second bar.
    const std::string firstBar = first + " 10.000000 ";
    const std::string secondBar = " | " + second + " 11.000000 -";
    // The integers sit one step outside their types: 18446744073709551616 is 2^64 and
    // -9223372036854775809 is one below -2^63. What a figure costs depends on its field. A
    // turnover that is too large becomes absent and one that is too small becomes 0, both keeping
    // the bar. A close that overflows or vanishes to zero, or a time outside 64 bits, removes the
    // bar.
    const struct Row {
        const char* name;
        std::string bar;
        std::string expected;
    } rows[] = {
        {"a real turnover", withTurnover("4.2e9"), firstBar + "4200000000.000000" + secondBar},
        {"an integer beyond 2^64", withTurnover("18446744073709551616"), firstBar + "-" + secondBar},
        {"a thirty-digit integer", withTurnover("123456789012345678901234567890"), firstBar + "-" + secondBar},
        {"a negative integer beyond 2^63", withTurnover("-9223372036854775809"), firstBar + "-" + secondBar},
        {"a twenty-digit negative exponent", withTurnover("1e-32446744073704775808"),
         firstBar + "0.000000" + secondBar},
        {"zero with a twenty-digit exponent", withTurnover("0e999999999999999999999"),
         firstBar + "0.000000" + secondBar},
        {"a number beyond the doubles", withTurnover("1e400"), firstBar + "-" + secondBar},
        {"a negative number beyond the doubles", withTurnover("-1.5E+99999999999999999999"),
         firstBar + "-" + secondBar},
        {"a number below the doubles", withTurnover("1e-400"), firstBar + "0.000000" + secondBar},
        {"a close beyond the doubles", withClose("1e400"), second + " 11.000000 -"},
        {"a close too small to tell from zero", withClose("1e-32446744073704775808"), second + " 11.000000 -"},
        {"a time beyond 2^64", withTime("18446744073709551616"), second + " 11.000000 -"},
        {"a time beyond 2^63", withTime("9223372036854775808"), second + " 11.000000 -"},
        {"a time below -2^63", withTime("-9223372036854775809"), second + " 11.000000 -"},
        {"a time written with an exponent beyond 2^63", withTime("1e30"), second + " 11.000000 -"},
    };
    testing::TemporaryDirectory settings;
    MarketResearchStore store(settings.path() / "research");
    // The series file is written past the store, so its directory has to exist beforehand.
    std::filesystem::create_directories(store.directory());
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A new server for each row, scripted with a single answer, keeps one row's answer from
        // reaching the next.
        LoopbackServer server;
        server.script("/api/a-share-index/prices/historical",
                      {ScriptedAnswer::envelope(R"({"item":)" + barsJson(row.bar) + "}")});
        const TolvaDataService data(TolvaClient(
            std::make_shared<CurlTransport>(), server.baseURL(),
            [](std::stop_token) { return std::optional<std::string>("k"); }, 1));
        // A thrown error becomes text, so a refused answer fails the comparison with its reason
        // and the file half of the row still runs.
        const auto answered = [&data]() -> std::string {
            const auto instant = testing::instantOfMs(0);
            try {
                return barsText(data.indexHistorical("881121.TI", instant, instant, {}));
            } catch (const std::exception& failure) {
                return std::string("refused: ") + failure.what();
            }
        };
        EXPECT_EQ(answered(), row.expected) << "answer";

        // The second series has no bars and follows the tested one, so a reader that gave up at
        // the bad number would lose it and fail the size check.
        AtomicFile::replace(store.directory() / "series-industry.json",
                            R"([{"thscode":"881121.TI","name":"a","bars":)" + barsJson(row.bar) +
                                R"(},{"thscode":"881122.TI","name":"b","bars":[]}])");
        const auto series = store.loadSeries("industry");
        // Asserted before series[0] is read, since a refused file might leave the list empty.
        ASSERT_EQ(series.size(), 2u) << "series file";
        EXPECT_EQ(barsText(series[0].bars), row.expected) << "series file";
    }
}

// Numbers are found outside strings only: a string that reads like a number beyond the doubles is
// text, and stays as written beside one that is mended.
TEST(NumberTexts, TextThatLooksLikeANumberStaysText)
{
    // The escaped quotes are the trap: a scan that took \" for the end of the string would see the
    // 1e400 after it as a bare number. The unknown key "extra" holds a real 1e400, so the document
    // does need mending while its strings must not change.
    const auto stocks = json::decodeDocument<std::vector<TickerSearchItem>>(
        R"([{"thscode":"1e400","name":"-18446744073709551616 \"1e400\"","ticker":"x","extra":1e400}])");
    ASSERT_EQ(stocks.size(), 1u);
    EXPECT_EQ(stocks[0].thscode, "1e400");
    EXPECT_EQ(stocks[0].name, "-18446744073709551616 \"1e400\"");
}

} // namespace
} // namespace vantrel
