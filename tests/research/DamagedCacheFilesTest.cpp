/*
 * Feeds MarketResearchStore cache files with misplaced, repeated or impossible content and checks
 * what survives. Each test writes JSON directly into the store's folder, loads it through the
 * store, and compares the result with the records expected to remain. The series and snapshot
 * tests then save what was loaded and load it again, to show that the repaired data is stable; the
 * breadth history is repaired by appending a day. Duplicates are settled differently: the later
 * bar or breadth record of a day wins, but the first snapshot row of a stock.
 */
#include "research/MarketResearchStore.h"

#include "ResearchFixtures.h"
#include "data/AtomicFile.h"
#include "research/JsonWriter.h"
#include "research/PriceRecordsJson.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using testing::dayMs;
using testing::quote;

// The cache files as a build of the program or a hand wrote them, damaged: each reader keeps what the
// network path would have kept, the next write stores that, and the stored file reads back the same.
class DamagedCacheFilesTest : public ::testing::Test {
protected:
    // Declaration order matters: the folder is derived from this directory and the store from the
    // folder. Destruction runs in reverse, so the directory is removed last.
    testing::TemporaryDirectory settings;
    fs::path folder = settings.path() / "research";
    MarketResearchStore store{folder};

    std::string fileText(std::string_view name) const
    {
        // The placeholder makes an unreadable file show up as a plain text mismatch.
        return AtomicFile::read(folder / name, MarketResearchStore::seriesFileLimit).value_or("<missing>");
    }
    void writeFile(std::string_view name, const std::string& text) const
    {
        // Writing goes around the store, so the damage reaches the disk unchanged, and the folder
        // may not exist yet at that point.
        fs::create_directories(folder);
        AtomicFile::replace(folder / name, text);
    }
};

std::string barJson(std::int64_t dateMs, double close)
{
    // The JSON library writes the shortest digits that read back to the same double, 9.7 as 9.7;
    // std::to_string would give 9.700000 and cut longer values to six decimals.
    return R"({"date_ms":)" + std::to_string(dateMs) + R"(,"close_price":)" + nlohmann::json(close).dump() + "}";
}

// The text is put together by hand so that bars keep the given order and repetitions. The caller
// passes bars that are already JSON.
std::string seriesJson(const std::string& code, const std::vector<std::string>& bars)
{
    std::string text = R"({"thscode":")" + code + R"(","name":"n","bars":[)";
    for (std::size_t i = 0; i < bars.size(); ++i)
        text += (i ? "," : "") + bars[i];
    return text + "]}";
}

std::vector<std::pair<std::int64_t, double>> barsOf(const SectorSeries& series)
{
    std::vector<std::pair<std::int64_t, double>> bars;
    // A bar without a close shows up as 0, so it would differ from the prices expected here
    // instead of disappearing.
    for (const PriceBar& bar : series.bars)
        bars.emplace_back(bar.date_ms, bar.close_price.value_or(0));
    return bars;
}

TEST_F(DamagedCacheFilesTest, SeriesBarsReadAscendingOneADayWithoutUndatedBars)
{
    const std::int64_t d15 = dayMs("2026-12-15"), d16 = dayMs("2026-12-16"), d17 = dayMs("2026-12-17");
    // Both instants lie beyond about 9.22e12 ms either side of 1970, the reach of a signed 64-bit
    // count of nanoseconds. The rows below expect such bars to be dropped.
    const std::int64_t year2527 = 17'745'120'000'000, before1678 = -9'300'000'000'000, hourMs = 3'600'000;
    using Bars = std::vector<std::pair<std::int64_t, double>>;
    // What remains is in ascending order with one bar a day, and the place in the file decides
    // between two bars of a day, not the hour: in the last row the bar at 15:00 loses to the
    // midnight bar written after it. The kept bar retains its own time and is not moved to
    // midnight.
    const struct Row {
        const char* name;
        std::vector<std::string> bars;
        Bars kept;
    } rows[] = {
        {"in order", {barJson(d15, 10), barJson(d16, 11), barJson(d17, 12)}, {{d15, 10}, {d16, 11}, {d17, 12}}},
        {"the last two swapped and the last day again",
         {barJson(d15, 10), barJson(d17, 12), barJson(d16, 11), barJson(d17, 9.7)},
         {{d15, 10}, {d16, 11}, {d17, 9.7}}},
        {"a bar at a time no day holds",
         {barJson(year2527, 1), barJson(d15, 10), barJson(before1678, 2), barJson(d16, 11)},
         {{d15, 10}, {d16, 11}}},
        {"only undated bars", {barJson(year2527, 1)}, {}},
        // One bar a Shanghai day, the later one in the file.
        {"a second bar of a day at 07:00",
         {barJson(d15, 10), barJson(d16, 11), barJson(d16 + 7 * hourMs, 11.5), barJson(d17, 12)},
         {{d15, 10}, {d16 + 7 * hourMs, 11.5}, {d17, 12}}},
        {"three bars of a day",
         {barJson(d15, 10), barJson(d15 + 7 * hourMs, 10.5), barJson(d15 + 15 * hourMs, 10.7), barJson(d16, 11)},
         {{d15 + 15 * hourMs, 10.7}, {d16, 11}}},
        {"a day's two bars, the later hour first",
         {barJson(d15, 10), barJson(d16 + 15 * hourMs, 11.7), barJson(d16, 11), barJson(d17, 12)},
         {{d15, 10}, {d16, 11}, {d17, 12}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A good series beside the damaged one keeps all of its bars.
        writeFile("series-industry.json",
                  "[" + seriesJson("881121.TI", row.bars) + "," + seriesJson("881122.TI", {barJson(d15, 5)}) + "]");
        const auto loaded = store.loadSeries("industry");
        // A series that loses its last bar is still returned, with an empty list, so two are
        // expected in every row.
        ASSERT_EQ(loaded.size(), 2u);
        EXPECT_EQ(barsOf(loaded[0]), row.kept);
        EXPECT_EQ(barsOf(loaded[1]), (Bars{{d15, 5}}));

        // The first comparison shows that the repaired form is what reaches the disk, the second
        // that reading it again changes nothing more.
        store.saveSeries(loaded, "industry");
        EXPECT_EQ(fileText("series-industry.json"), toJsonText(loaded));
        EXPECT_EQ(store.loadSeries("industry"), loaded);
    }
}

std::vector<std::string> snapshotCodes(const std::vector<PriceSnapshotItem>& items)
{
    std::vector<std::string> codes;
    for (const auto& item : items)
        codes.push_back(item.thscode);
    return codes;
}

TEST_F(DamagedCacheFilesTest, SnapshotWithoutADayIsNoneAndItsRowsAreStocksOnce)
{
    // Puts the date in as given, without checking it, which the rows with bad dates need.
    const auto file = [](const std::string& date, const std::vector<PriceSnapshotItem>& items) {
        return R"({"date":")" + date + R"(","items":)" + toJsonText(items) + "}";
    };
    const auto a = quote("600519.SH", 1688.5, 1.25), b = quote("000001.SZ", 10.5, -0.5), c = quote("830799.BJ", 8, 3);
    // The same code with another price; with identical rows the test could not tell which of the
    // two was kept.
    auto aAgain = a;
    aAgain.last_price = 1.0;
    // An empty date column means that the whole snapshot is refused, however good its rows are. A
    // date in eight digits is accepted and comes back with dashes. A code needs its exchange
    // suffix in capitals, so both 600519 and 600519.sh are dropped.
    const struct Row {
        const char* name;
        std::string text;
        std::optional<std::string> date;
        std::vector<std::string> codes;
    } rows[] = {
        {"a real day", file("2026-12-16", {a, b, c}), "2026-12-16", {"600519.SH", "000001.SZ", "830799.BJ"}},
        {"a day in eight digits", file("20261216", {a}), "2026-12-16", {"600519.SH"}},
        {"a date that names no day", file("2026-13-45", {a, b}), std::nullopt, {}},
        {"an empty date", file("", {a}), std::nullopt, {}},
        {"rows repeated",
         file("2026-12-16", {a, b, aAgain, b, c}),
         "2026-12-16",
         {"600519.SH", "000001.SZ", "830799.BJ"}},
        {"codes that are no stock codes",
         file("2026-12-16",
              {quote("", 1, 1), a, quote("600519", 1, 1), quote("S1", 1, 1), b, quote("600519.sh", 1, 1)}),
         "2026-12-16",
         {"600519.SH", "000001.SZ"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        writeFile("snapshot-latest.json", row.text);
        const auto loaded = store.loadSnapshot();
        ASSERT_EQ(loaded.has_value(), row.date.has_value());
        if (!loaded)
            continue;
        EXPECT_EQ(loaded->date, *row.date);
        EXPECT_EQ(snapshotCodes(loaded->items), row.codes);
        EXPECT_EQ(loaded->items.front(), a); // the first row of a code is the one kept

        // Saves under the date as loaded, so a snapshot that came in with eight digits is stored
        // with dashes from here on.
        store.saveSnapshot(loaded->date, loaded->items);
        EXPECT_EQ(store.loadSnapshot(), loaded);
    }
}

// Four stocks that give two up, one down and one flat with the default change. Passing another
// positive change gives a different record for the same day, which tells duplicates apart.
MarketBreadth computedBreadthOn(const std::string& date, double change = 1.25)
{
    return MarketBreadth::compute(date,
                                  {quote("600519.SH", 1688.5, change, 4.2e9), quote("300750.SZ", 180.2, -2.5, 3.1e9),
                                   quote("688981.SH", 50, 0, 1e9), quote("830799.BJ", 8, 9.9, 2e8)});
}

// A day of two stocks, one up and one down.
MarketBreadth twoStockBreadth()
{
    // With a total of 2 and the day's counts set to zero, this record tests that stocks missing
    // from up, down and flat are noticed even when no single count is out of range.
    return MarketBreadth::compute("2026-12-14",
                                  {quote("600519.SH", 1688.5, 1.25, 4.2e9), quote("300750.SZ", 180.2, -2.5, 3.1e9)});
}

std::vector<std::string> historyDays(const std::vector<MarketBreadth>& history)
{
    std::vector<std::string> dates;
    for (const auto& breadth : history)
        dates.push_back(breadth.date);
    return dates;
}

TEST_F(DamagedCacheFilesTest, BreadthRecordsNoComputationGivesAreLeftOutOneADayByDay)
{
    // Takes the record by value, so a row damages its own copy and the good one stays intact for
    // the next.
    const auto changed = [](MarketBreadth breadth, const std::function<void(MarketBreadth&)>& change) {
        change(breadth);
        return breadth;
    };
    const MarketBreadth good = computedBreadthOn("2026-12-14");
    // The rows below index the boards and rely on these counts, so a change in the computation
    // should stop the test here.
    ASSERT_EQ(good.total, 4);
    ASSERT_EQ(good.boards.size(), 4U); // a stock on each, the third board's flat
    // A record must agree with itself: counts are not negative, shares lie between 0 and 1, and
    // buckets, directions and boards add up to the day's figures. Several rows repair one sum to
    // reach another rule: a board total of -1 is offset by 2 on the next board, so the totals
    // still make 4. A fall added to the flat third board leaves that board plausible, one faller
    // of one stock, but the boards then have two fallers against the day's one. Unlike a snapshot
    // date, eight digits are refused.
    const struct Row {
        const char* name;
        MarketBreadth record;
        bool kept;
    } rows[] = {
        {"a computed day", good, true},
        {"up 9,000 out of 4", changed(good, [](auto& b) { b.up = 9000; }), false},
        {"a negative count",
         changed(good,
                 [](auto& b) {
                     b.flat = -1;
                     b.up += 1;
                 }),
         false},
        {"a negative bucket",
         changed(good,
                 [](auto& b) {
                     b.buckets[0].count = -1;
                     b.buckets[1].count += 1;
                 }),
         false},
        {"more limit-up moves than moves up", changed(good, [](auto& b) { b.limitUpLike = b.up + 1; }), false},
        {"a share above one", changed(good, [](auto& b) { b.top100TurnoverShare = 1.5; }), false},
        {"a negative share", changed(good, [](auto& b) { b.top100TurnoverShare = -0.1; }), false},
        {"buckets that do not add up", changed(good, [](auto& b) { b.buckets[3].count += 1; }), false},
        {"up, down and flat short of the total", changed(good, [](auto& b) { b.flat -= 1; }), false},
        {"a total of 2 with nothing up, down or flat",
         changed(twoStockBreadth(), [](auto& b) { b.up = b.down = b.flat = b.limitUpLike = b.limitDownLike = 0; }),
         false},
        {"a board with a negative total",
         changed(good,
                 [](auto& b) {
                     b.boards[0].total = -1;
                     b.boards[1].total += 2;
                 }),
         false},
        {"a board with a negative count down", changed(good, [](auto& b) { b.boards[0].down = -1; }), false},
        {"a board with more risers than stocks", changed(good, [](auto& b) { b.boards[0].up = b.boards[0].total + 1; }),
         false},
        {"board totals short of the total", changed(good, [](auto& b) { b.boards[0].total -= 1; }), false},
        {"board totals beyond the total", changed(good, [](auto& b) { b.boards[0].total += 1; }), false},
        {"an empty day", MarketBreadth::compute("2026-12-14", {}), false},
        {"boards' risers short of the day's", changed(good, [](auto& b) { b.boards[0].up -= 1; }), false},
        {"boards' fallers beyond the day's", changed(good, [](auto& b) { b.boards[2].down += 1; }), false},
        {"a board of another name", changed(good, [](auto& b) { b.boards[0].board = "深市"; }), false},
        {"a board named twice", changed(good, [](auto& b) { b.boards[2].board = b.boards[0].board; }), false},
        {"a day in eight digits", changed(good, [](auto& b) { b.date = "20261214"; }), false},
        {"a date that names no day", changed(good, [](auto& b) { b.date = "2026-02-30"; }), false},
        {"an empty date", changed(good, [](auto& b) { b.date = ""; }), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Good neighbours on both sides stay.
        writeFile("breadth-history.json",
                  toJsonText(std::vector<MarketBreadth>{computedBreadthOn("2026-12-11"), row.record,
                                                        computedBreadthOn("2026-12-15")}));
        const auto loaded = store.loadBreadthHistory();
        // A refused record costs its own day and no more; the file is not given up as a whole.
        EXPECT_EQ(historyDays(loaded),
                  row.kept ? (std::vector<std::string>{"2026-12-11", "2026-12-14", "2026-12-15"})
                           : (std::vector<std::string>{"2026-12-11", "2026-12-15"}));
    }
}

TEST_F(DamagedCacheFilesTest, BreadthHistoryIsMendedByTheNextAppend)
{
    // Two records that must go: one has more risers than stocks, the other a date without dashes.
    auto impossible = computedBreadthOn("2026-12-14");
    impossible.up = 9000;
    auto undashed = computedBreadthOn("2026-12-16");
    undashed.date = "20261216";
    // Six records out of order. Without the two bad ones and the first of the two for 2026-12-15,
    // three days remain.
    const std::vector<MarketBreadth> written{computedBreadthOn("2026-12-17"),
                                             computedBreadthOn("2026-12-15", 2),
                                             impossible,
                                             computedBreadthOn("2026-12-11"),
                                             undashed,
                                             computedBreadthOn("2026-12-15", 3)};
    writeFile("breadth-history.json", toJsonText(written));

    const auto loaded = store.loadBreadthHistory();
    EXPECT_EQ(historyDays(loaded), (std::vector<std::string>{"2026-12-11", "2026-12-15", "2026-12-17"}));
    EXPECT_EQ(loaded[1], computedBreadthOn("2026-12-15", 3)); // the later record of a day written twice

    EXPECT_EQ(store.appendBreadth(computedBreadthOn("2026-12-18")), std::nullopt); // nothing moved aside
    // The days expected after the append, ascending, with the new one at the end.
    const std::vector<MarketBreadth> mended{computedBreadthOn("2026-12-11"), computedBreadthOn("2026-12-15", 3),
                                            computedBreadthOn("2026-12-17"), computedBreadthOn("2026-12-18")};
    // Comparing the text on disk shows that the bad records are gone from the file itself and not
    // merely skipped on reading.
    EXPECT_EQ(fileText("breadth-history.json"), toJsonText(mended));
    EXPECT_EQ(store.loadBreadthHistory(), mended);
}

} // namespace
} // namespace vantrel
