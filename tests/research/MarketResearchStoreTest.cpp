/*
 * Exercises the on-disk market cache against a real temporary folder: saving, loading, batching,
 * measuring and clearing. Data goes in through the store, or straight into the folder through
 * writeFile when a test needs damaged or hand-made content, and comes back through the loaders or
 * as raw text. Loaders answer bad content with an empty result, while a failed save throws and
 * leaves the old file in place. A Batch collects several saves and puts them in place at commit.
 * GoogleTest builds a new fixture for each test, so no folder or store is shared between them.
 */
#include "research/MarketResearchStore.h"

#include "ResearchFixtures.h"
#include "data/AtomicFile.h"
#include "research/JsonWriter.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <sys/stat.h>
#include <thread>
#include <tuple>

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using testing::quote;

std::vector<PriceSnapshotItem> sampleSnapshot()
{
    // A rise, a fall, a row whose price is taken away below, and a row with nothing but its code.
    // The first two count towards breadth; the others check that absent values come back absent.
    auto items = std::vector<PriceSnapshotItem>{quote("600519.SH", 1688.5, 1.25, 4.2e9),
                                                quote("300750.SZ", 180.2, -2.5, 3.1e9),
                                                quote("688981.SH", 0, 0, std::nullopt),
                                                {.thscode = "830799.BJ"}};
    items[0].ticker = "600519";
    items[2].last_price.reset(); // a row without a price: zero is none, and would read back as absent
    return items;
}

MarketBreadth breadthOn(const std::string& date, int seed = 0)
{
    // The result depends on date and seed alone, so a later call with the same arguments gives the
    // value to compare with. Seed 1 turns the change of 1.25 into 2.25, which alters median and
    // mean but not the counts, so two versions of one day can be told apart.
    auto items = sampleSnapshot();
    items[0].price_change_ratio_pct = 1.25 + seed;
    return MarketBreadth::compute(date, items);
}

std::vector<std::string> datesOf(const std::vector<MarketBreadth>& history)
{
    std::vector<std::string> dates;
    for (const auto& b : history)
        dates.push_back(b.date);
    return dates;
}

std::string dayLabel(int n) // distinct, ordered "yyyy-MM-dd" labels
{
    char text[32];
    // Months of 28 days keep the labels valid dates, and zero padding makes text order follow n: 0
    // gives 2023-01-01, 28 gives 2023-02-01 and 250 gives 2023-09-27. This holds up to n = 335;
    // beyond that the month passes 12.
    std::snprintf(text, sizeof text, "2023-%02d-%02d", 1 + n / 28, 1 + n % 28);
    return text;
}

std::vector<std::string> entriesOf(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // directory_iterator promises no order, so the names are sorted before they meet a fixed list.
    // Hidden names are included, which is how leftover temporaries show up.
    std::sort(names.begin(), names.end());
    return names;
}

class MarketResearchStoreTest : public ::testing::Test {
protected:
    // Declaration order matters: folder is built from settings and store from folder, and members
    // are initialised from top to bottom. The research folder itself is not created here.
    testing::TemporaryDirectory settings;
    fs::path folder = settings.path() / "research";
    MarketResearchStore store{folder};

    std::string fileText(std::string_view name) const
    {
        // The larger of the two limits is used, so a document file past its own bound can still be
        // read here.
        return AtomicFile::read(folder / name, MarketResearchStore::seriesFileLimit).value_or("<missing>");
    }
    void writeFile(std::string_view name, const std::string& text) const
    {
        fs::create_directories(folder);
        AtomicFile::replace(folder / name, text);
    }
};

TEST_F(MarketResearchStoreTest, CreatingTheStoreTouchesNothing)
{
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_EQ(store.loadSnapshot(), std::nullopt);
    EXPECT_TRUE(store.loadBreadthHistory().empty());
    EXPECT_TRUE(store.loadSeries("industry").empty());
    EXPECT_EQ(store.diskUsage(), 0);
    EXPECT_FALSE(fs::exists(folder));
}

TEST_F(MarketResearchStoreTest, EveryFileRoundTripsAsCompactJson)
{
    store.saveSnapshot("2024-06-03", sampleSnapshot());
    store.appendBreadth(breadthOn("2024-06-03"));
    const std::vector<SectorSeries> indices{testing::seriesOf("000001.SH", "上证指数", {3000.5, 3010.25})};
    const std::vector<SectorSeries> concepts{testing::seriesOf("885001.TI", "概念", {1, 2, 3})};
    store.saveSeries(indices, "indices");
    store.saveSeries(concepts, "cn_concept");

    EXPECT_EQ(store.loadSnapshot(), (MarketResearchStore::StoredSnapshot{"2024-06-03", sampleSnapshot()}));
    EXPECT_EQ(store.loadBreadthHistory(), std::vector<MarketBreadth>{breadthOn("2024-06-03")});
    EXPECT_EQ(store.loadSeries("indices"), indices);
    EXPECT_EQ(store.loadSeries("cn_concept"), concepts);
    EXPECT_TRUE(store.loadSeries("industry").empty());
    EXPECT_EQ(entriesOf(folder),
              (std::vector<std::string>{"breadth-history.json", "series-cn_concept.json", "series-indices.json",
                                        "snapshot-latest.json"}));
    for (const auto& name : entriesOf(folder)) {
        const std::string text = fileText(name);
        EXPECT_EQ(text.find_first_of("\n\t"), std::string::npos) << name;
        EXPECT_EQ(text.find(": "), std::string::npos) << name;
    }
    // Absent fields are left out instead of written as null, so this row has no volume key. A
    // whole double gets neither fraction nor exponent: 4.2e9 becomes 4200000000.
    EXPECT_TRUE(fileText("snapshot-latest.json")
                    .starts_with(R"({"date":"2024-06-03","items":[{"thscode":"600519.SH","ticker":"600519",)"
                                 R"("last_price":1688.5,"price_change_ratio_pct":1.25,"turnover":4200000000},)"))
        << fileText("snapshot-latest.json");
    EXPECT_EQ(fileText("series-indices.json"),
              R"([{"thscode":"000001.SH","name":"上证指数","bars":[{"date_ms":1704038400000,"close_price":3000.5,)"
              R"("turnover":100000000},{"date_ms":1704124800000,"close_price":3010.25,"turnover":100000000}]}])");
}

TEST_F(MarketResearchStoreTest, DamagedOrMissingFilesReadAsEmpty)
{
    const std::string breadthJson = toJsonText(breadthOn("2024-06-03"));
    const std::vector<std::pair<std::string, std::string>> snapshots{
        {"not json", "{"},
        {"no items", R"({"date":"2024-06-03"})"},
        {"no date", R"({"items":[]})"},
        {"bad item", R"({"date":"2024-06-03","items":[{"last_price":1}]})"},
        {"an array", "[]"},
    };
    for (const auto& [name, text] : snapshots) {
        writeFile("snapshot-latest.json", text);
        EXPECT_EQ(store.loadSnapshot(), std::nullopt) << name;
    }
    // The counterpart to the rows above: key order is free, unknown keys are ignored, and an empty
    // item list is a valid snapshot, distinct from none at all.
    writeFile("snapshot-latest.json", R"({"items":[],"date":"2024-06-03","extra":1})");
    EXPECT_EQ(store.loadSnapshot(), (MarketResearchStore::StoredSnapshot{"2024-06-03", {}}));

    // Each of the sixteen keys is required.
    for (const char* key :
         {"date", "total", "up", "down", "flat", "limitUpLike", "limitDownLike", "medianChange", "meanChange",
          "totalTurnover", "top100TurnoverShare", "buckets", "boards", "topGainers", "topLosers", "topTurnover"}) {
        // Parsed afresh for each key, so exactly one is missing at a time.
        auto object = nlohmann::json::parse(breadthJson);
        object.erase(key);
        writeFile("breadth-history.json", "[" + object.dump() + "]");
        EXPECT_TRUE(store.loadBreadthHistory().empty()) << key;
    }
    // The same text with nothing erased loads, so the failures above came from the missing key.
    writeFile("breadth-history.json", "[" + breadthJson + "]");
    EXPECT_EQ(store.loadBreadthHistory().size(), 1u);

    writeFile("series-industry.json", "[{\"thscode\":\"A\",\"name\":\"a\",\"bars\":[{\"date_ms\":\"x\"}]}]");
    EXPECT_TRUE(store.loadSeries("industry").empty());
    fs::create_directories(folder / "series-indices.json");
    EXPECT_TRUE(store.loadSeries("indices").empty());
}

// Good files padded to their bound read whole; one byte more and they count as damaged. The snapshot
// and the history, read into a document tree, have a far smaller bound than the series files.
TEST_F(MarketResearchStoreTest, EachFileIsReadUpToItsOwnBound)
{
    const std::string snapshot = R"({"date":"2024-06-03","items":[]})";
    const std::string history = "[" + toJsonText(breadthOn("2024-06-03")) + "]";
    const std::string series = toJsonText(std::vector<SectorSeries>{testing::seriesOf("A", "a", {1, 2})});
    const auto padded = [](const std::string& text, std::size_t length) {
        // Trailing spaces are legal JSON whitespace, so the size grows while the content stays
        // valid. length must not be below text.size(), or the unsigned subtraction wraps round.
        return text + std::string(length - text.size(), ' ');
    };
    const auto loaded = [&] {
        return std::tuple(store.loadSnapshot().has_value(), store.loadBreadthHistory().size(),
                          store.loadSeries("industry").size());
    };
    // If the limits were equal, a file read with the wrong one would still pass.
    ASSERT_LT(MarketResearchStore::documentFileLimit * 2, MarketResearchStore::seriesFileLimit);

    writeFile("snapshot-latest.json", padded(snapshot, MarketResearchStore::documentFileLimit));
    writeFile("breadth-history.json", padded(history, MarketResearchStore::documentFileLimit));
    writeFile("series-industry.json", padded(series, MarketResearchStore::seriesFileLimit));
    EXPECT_EQ(loaded(), std::tuple(true, 1u, 1u));

    writeFile("snapshot-latest.json", padded(snapshot, MarketResearchStore::documentFileLimit + 1));
    writeFile("breadth-history.json", padded(history, MarketResearchStore::documentFileLimit + 1));
    writeFile("series-industry.json", padded(series, MarketResearchStore::seriesFileLimit + 1));
    EXPECT_EQ(loaded(), std::tuple(false, 0u, 0u));
}

TEST_F(MarketResearchStoreTest, BreadthHistoryKeepsOneRecordPerDayInOrder)
{
    store.appendBreadth(breadthOn("2024-06-05"));
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(datesOf(store.loadBreadthHistory()), std::vector<std::string>{"2024-06-05"});

    // Days arrive out of order and one comes twice. The history is sorted by date, and the second
    // record of 2024-06-04 replaces the first instead of standing beside it.
    store.appendBreadth(breadthOn("2024-06-03"));
    store.appendBreadth(breadthOn("2024-06-04"));
    store.appendBreadth(breadthOn("2024-06-04", 1));
    const auto history = store.loadBreadthHistory();
    EXPECT_EQ(datesOf(history), (std::vector<std::string>{"2024-06-03", "2024-06-04", "2024-06-05"}));
    EXPECT_EQ(history[1], breadthOn("2024-06-04", 1));

    // A file holding one day twice (written elsewhere) keeps neither copy once that day is appended.
    writeFile("breadth-history.json",
              toJsonText(std::vector<MarketBreadth>{breadthOn("2024-06-04"), breadthOn("2024-06-03"),
                                                    breadthOn("2024-06-04", 2)}));
    store.appendBreadth(breadthOn("2024-06-04", 3));
    EXPECT_EQ(store.loadBreadthHistory(),
              (std::vector<MarketBreadth>{breadthOn("2024-06-03"), breadthOn("2024-06-04", 3)}));
}

TEST_F(MarketResearchStoreTest, BreadthHistoryKeepsTheLatest250Days)
{
    std::vector<MarketBreadth> full;
    for (int n = 1; n <= 250; ++n)
        full.push_back(breadthOn(dayLabel(n)));
    writeFile("breadth-history.json", toJsonText(full));

    store.appendBreadth(breadthOn(dayLabel(0))); // older than all: sorted first and cut off
    EXPECT_EQ(store.loadBreadthHistory(), full);

    store.appendBreadth(breadthOn(dayLabel(251)));
    auto history = store.loadBreadthHistory();
    ASSERT_EQ(history.size(), 250u);
    EXPECT_EQ(history.front().date, dayLabel(2));
    EXPECT_EQ(history.back().date, dayLabel(251));

    full.push_back(breadthOn(dayLabel(251)));
    full.push_back(breadthOn(dayLabel(252)));
    writeFile("breadth-history.json", toJsonText(full)); // 252 records, written by hand
    // The cut goes by the number of records, not by one per append: 252 stored and one new make
    // 253, the oldest three go, and day 4 comes first.
    store.appendBreadth(breadthOn(dayLabel(253)));
    history = store.loadBreadthHistory();
    ASSERT_EQ(history.size(), 250u);
    EXPECT_EQ(history.front().date, dayLabel(4));
}

TEST_F(MarketResearchStoreTest, AnUndecodableHistoryIsMovedAsideNotLost)
{
    writeFile("breadth-history.json", "[{\"date\":\"2024-06-03\"}] 250 days of history");
    // The returned path tells the caller where the unreadable history went; nullopt means nothing
    // was moved. The new day then starts a fresh file.
    EXPECT_EQ(store.appendBreadth(breadthOn("2024-06-04")), folder / "breadth-history.json.bad");
    EXPECT_EQ(fileText("breadth-history.json.bad"), "[{\"date\":\"2024-06-03\"}] 250 days of history");
    EXPECT_EQ(datesOf(store.loadBreadthHistory()), std::vector<std::string>{"2024-06-04"});

    writeFile("breadth-history.json", "damaged again");
    // The name .bad is taken, so a numbered one is used and the earlier copy is not overwritten.
    EXPECT_EQ(store.appendBreadth(breadthOn("2024-06-05")), folder / "breadth-history.json.bad-2");
    EXPECT_EQ(fileText("breadth-history.json.bad"), "[{\"date\":\"2024-06-03\"}] 250 days of history");
    EXPECT_EQ(fileText("breadth-history.json.bad-2"), "damaged again");
    EXPECT_EQ(datesOf(store.loadBreadthHistory()), std::vector<std::string>{"2024-06-05"});
    EXPECT_EQ(store.appendBreadth(breadthOn("2024-06-06")), std::nullopt) << "a good history stays";
}

// Things in place of a cache file that would block a reader or fill the memory: read as empty at
// once, and the breadth history among them moved aside by the next append.
TEST_F(MarketResearchStoreTest, SpecialFilesReadAsEmptyAndAHistoryOfThemIsMovedAside)
{
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
    } rows[] = {
        {"a folder", [](const fs::path& file) { fs::create_directories(file / "inside"); }},
        {"a FIFO", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
        {"a link to /dev/zero", [](const fs::path& file) { fs::create_symlink("/dev/zero", file); }},
        {"a file past the bound",
         [](const fs::path& file) {
             // The stream is a temporary, so it is closed and the file exists before the resize.
             std::ofstream(file) << "[";
             fs::resize_file(file, MarketResearchStore::seriesFileLimit + 1); // sparse: no disk taken
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // remove_all deletes a link itself, not its target, so the link to /dev/zero from an
        // earlier row is cleared away like the rest.
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (const std::string name : {"snapshot-latest.json", "breadth-history.json", "series-industry.json"})
            row.make(folder / name);
        EXPECT_EQ(store.loadSnapshot(), std::nullopt);
        EXPECT_TRUE(store.loadBreadthHistory().empty());
        EXPECT_TRUE(store.loadSeries("industry").empty());

        // The append takes the unreadable entry for a damaged history: it goes to .bad whatever
        // its kind, and the new day becomes the sole record.
        EXPECT_EQ(store.appendBreadth(breadthOn("2024-06-04")), folder / "breadth-history.json.bad");
        EXPECT_EQ(datesOf(store.loadBreadthHistory()), std::vector<std::string>{"2024-06-04"});
        // symlink_status looks at the entry itself without following a link, so the check concerns
        // what was moved and not /dev/zero.
        EXPECT_TRUE(fs::exists(fs::symlink_status(folder / "breadth-history.json.bad")));
    }
}

TEST_F(MarketResearchStoreTest, AFailedSaveKeepsThePreviousFile)
{
    const std::vector<SectorSeries> saved{testing::seriesOf("881121.TI", "半导体", {10, 11})};
    store.saveSeries(saved, "industry");
    store.saveSnapshot("2024-06-03", sampleSnapshot());
    store.appendBreadth(breadthOn("2024-06-03"));
    const std::string seriesBefore = fileText("series-industry.json");
    const std::string breadthBefore = fileText("breadth-history.json");

    // JSON has no form for NaN or infinity, so encoding throws. The bad value sits in the last
    // bar, after good data, so text written to the file while still being encoded would leave it
    // cut short.
    auto withNaN = saved;
    withNaN[0].bars.back().turnover = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(store.saveSeries(withNaN, "industry"), json::EncodeError);
    auto snapshot = sampleSnapshot();
    snapshot.back().volume = std::numeric_limits<double>::infinity();
    EXPECT_THROW(store.saveSnapshot("2024-06-04", snapshot), json::EncodeError);
    auto breadth = breadthOn("2024-06-04");
    breadth.meanChange = std::nan("");
    EXPECT_THROW(store.appendBreadth(breadth), json::EncodeError);

    EXPECT_EQ(fileText("series-industry.json"), seriesBefore);
    EXPECT_EQ(store.loadSnapshot()->date, "2024-06-03");
    EXPECT_EQ(fileText("breadth-history.json"), breadthBefore);
    EXPECT_EQ(entriesOf(folder),
              (std::vector<std::string>{"breadth-history.json", "series-industry.json", "snapshot-latest.json"}));

    // The folder cannot be made: a file stands in its place.
    testing::TemporaryDirectory other;
    other.write("research", "not a folder");
    // Construction succeeds even so, because it does not touch the disk; the error comes with the
    // first save. std::filesystem errors derive from std::system_error.
    MarketResearchStore blocked(other.path() / "research");
    EXPECT_THROW(blocked.saveSeries(saved, "industry"), std::system_error);
}

// A refresh's files go in together or not at all: one part the cache cannot take leaves every file
// as it was and no temporary behind, and the error names that part's file and keeps its cause.
TEST_F(MarketResearchStoreTest, ABatchWritesEveryFileOrNone)
{
    const std::vector<SectorSeries> series{testing::seriesOf("881121.TI", "半导体", {10, 11})};
    store.saveSnapshot("2024-06-03", sampleSnapshot());
    store.appendBreadth(breadthOn("2024-06-03"));
    store.saveSeries(series, "indices");
    store.saveSeries(series, "industry");
    const auto filesBefore = entriesOf(folder);
    const auto textsOf = [&](const std::vector<std::string>& names) {
        std::vector<std::string> texts;
        for (const auto& name : names)
            texts.push_back(fileText(name));
        return texts;
    };
    const auto textsBefore = textsOf(filesBefore);

    // One flawed copy of each part follows. The byte 0xff cannot occur in UTF-8, so badName fails
    // on its text where the others fail on a number.
    auto infiniteVolume = sampleSnapshot();
    infiniteVolume.back().volume = std::numeric_limits<double>::infinity();
    auto nanBreadth = breadthOn("2024-06-04");
    nanBreadth.meanChange = std::nan("");
    auto nanSeries = series;
    nanSeries[0].bars.back().close_price = std::nan("");
    auto badName = series;
    badName[0].name = "\xff";
    const auto good = breadthOn("2024-06-04");
    // A row spoils one part and leaves the others good. failedFile is the file the error has to
    // name, and expectCause rethrows the kept cause to check its type. The bad part comes first,
    // second or last, so a failure is tried both before and after other parts have been added.
    const struct Row {
        const char* name;
        std::vector<PriceSnapshotItem> snapshot;
        MarketBreadth breadth;
        std::vector<SectorSeries> industries;
        std::string failedFile;
        std::function<void(const std::exception_ptr&)> expectCause;
    } rows[] = {
        {"a snapshot value", infiniteVolume, good, series, "snapshot-latest.json",
         [](const std::exception_ptr& cause) { EXPECT_THROW(std::rethrow_exception(cause), json::EncodeError); }},
        {"a breadth value", sampleSnapshot(), nanBreadth, series, "breadth-history.json",
         [](const std::exception_ptr& cause) { EXPECT_THROW(std::rethrow_exception(cause), json::EncodeError); }},
        {"the last series value", sampleSnapshot(), good, nanSeries, "series-industry.json",
         [](const std::exception_ptr& cause) { EXPECT_THROW(std::rethrow_exception(cause), json::EncodeError); }},
        {"a name that is no UTF-8", sampleSnapshot(), good, badName, "series-industry.json",
         [](const std::exception_ptr& cause) { EXPECT_THROW(std::rethrow_exception(cause), TextEncodingError); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Keeps a copy of the error past the catch block. It stays empty when nothing is thrown,
        // and the ASSERT_TRUE below then ends the test.
        std::optional<CacheWriteError> error;
        try {
            MarketResearchStore::Batch batch(store);
            batch.saveSnapshot("2024-06-04", row.snapshot);
            batch.appendBreadth(row.breadth);
            batch.saveSeries(series, "indices");
            batch.saveSeries(row.industries, "industry");
            batch.commit();
        } catch (const CacheWriteError& failure) {
            error = failure;
        }
        ASSERT_TRUE(error);
        EXPECT_EQ(error->fileName(), row.failedFile);
        row.expectCause(error->cause());
        // Names and bytes are both compared: the first would reveal a leftover temporary or a new
        // file, the second a file replaced before the batch failed.
        EXPECT_EQ(entriesOf(folder), filesBefore);
        EXPECT_EQ(textsOf(filesBefore), textsBefore);
    }

    {
        // The block ends the batch's life without a commit. cn_concept has no file yet, so writing
        // it early would show in the listing.
        MarketResearchStore::Batch uncommitted(store);
        uncommitted.saveSnapshot("2024-06-04", sampleSnapshot());
        uncommitted.saveSeries(series, "cn_concept");
    }
    EXPECT_EQ(entriesOf(folder), filesBefore) << "a batch left uncommitted changes nothing";
    EXPECT_EQ(textsOf(filesBefore), textsBefore);

    MarketResearchStore::Batch batch(store);
    batch.saveSnapshot("2024-06-04", sampleSnapshot());
    // The batch returns the history as it will stand after the commit: the day on disk merged with
    // the new one.
    EXPECT_EQ(datesOf(batch.appendBreadth(good)), (std::vector<std::string>{"2024-06-03", "2024-06-04"}));
    // An empty list is saved as a file without series, not as a deletion, so the listing at the
    // end still equals filesBefore.
    batch.saveSeries({}, "industry");
    EXPECT_EQ(store.loadSnapshot()->date, "2024-06-03") << "nothing is in place before the commit";
    EXPECT_EQ(batch.commit(), std::nullopt);
    EXPECT_EQ(store.loadSnapshot()->date, "2024-06-04");
    EXPECT_EQ(datesOf(store.loadBreadthHistory()), (std::vector<std::string>{"2024-06-03", "2024-06-04"}));
    EXPECT_TRUE(store.loadSeries("industry").empty());
    EXPECT_EQ(store.loadSeries("indices"), series);
    EXPECT_EQ(entriesOf(folder), filesBefore);
}

TEST_F(MarketResearchStoreTest, ABatchMovesADamagedHistoryAsideOnlyWhenItCommits)
{
    writeFile("breadth-history.json", "damaged");
    {
        MarketResearchStore::Batch batch(store);
        // The damaged file counts as an empty history, so the returned list holds the new day
        // alone. Dropping the batch must still leave that file under its old name.
        EXPECT_EQ(datesOf(batch.appendBreadth(breadthOn("2024-06-04"))), std::vector<std::string>{"2024-06-04"});
    }
    EXPECT_EQ(fileText("breadth-history.json"), "damaged");
    EXPECT_EQ(entriesOf(folder), std::vector<std::string>{"breadth-history.json"});

    MarketResearchStore::Batch batch(store);
    batch.appendBreadth(breadthOn("2024-06-04"));
    EXPECT_EQ(batch.commit(), folder / "breadth-history.json.bad");
    EXPECT_EQ(fileText("breadth-history.json.bad"), "damaged");
    EXPECT_EQ(datesOf(store.loadBreadthHistory()), std::vector<std::string>{"2024-06-04"});
}

TEST_F(MarketResearchStoreTest, OnlyKnownTagsNameSeriesFiles)
{
    EXPECT_EQ(MarketResearchStore::seriesFileName("industry"), "series-industry.json");
    EXPECT_EQ(MarketResearchStore::seriesFileName("cn_concept"), "series-cn_concept.json");
    EXPECT_EQ(MarketResearchStore::seriesFileName("indices"), "series-indices.json");
    // Tags must match a known name exactly, capitals included, so one with ".." in it cannot lead
    // to a path outside the folder.
    for (const std::string tag : {"", "concept", "../settings", "industry/../../x", "Industry"}) {
        EXPECT_THROW(MarketResearchStore::seriesFileName(tag), std::invalid_argument) << tag;
        // A wrong tag throws on saving, but on loading it is treated like a missing file.
        EXPECT_THROW(store.saveSeries({}, tag), std::invalid_argument) << tag;
        EXPECT_TRUE(store.loadSeries(tag).empty()) << tag;
    }
    // The tag is checked before the folder is made.
    EXPECT_FALSE(fs::exists(folder));
}

TEST_F(MarketResearchStoreTest, DiskUsageAndClear)
{
    store.saveSeries({testing::seriesOf("881121.TI", "半导体", {10, 11})}, "industry");
    // These five bytes count although the name is hidden. The 1000 bytes below sub do not, since
    // diskUsage adds up just the files directly in the folder.
    writeFile(".hidden", "12345");
    fs::create_directories(folder / "sub");
    AtomicFile::replace(folder / "sub" / "inner.json", std::string(1000, 'x'));
    const auto seriesSize = static_cast<std::int64_t>(fs::file_size(folder / "series-industry.json"));
    EXPECT_EQ(store.diskUsage(), seriesSize + 5);
    // What killed saves left is no part of the cache, and goes at the next start.
    writeFile(".series-industry.json.a1B2c3", std::string(700, 'x'));
    writeFile(".snapshot-latest.json.Q9w8E7", std::string(300, 'x'));
    // Temporaries are told by their shape: a dot, the name of a cache file, another dot and a
    // suffix. The name .hidden does not fit, so it is counted here and survives the clean-up
    // below.
    EXPECT_EQ(store.diskUsage(), seriesSize + 5);
    store.removeStaleTemporaries();
    EXPECT_EQ(entriesOf(folder), (std::vector<std::string>{".hidden", "series-industry.json", "sub"}));

    const fs::path besides = settings.path() / "settings.json";
    AtomicFile::replace(besides, "{}");
    store.clear();
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_TRUE(fs::exists(besides));
    EXPECT_EQ(store.diskUsage(), 0);
    // Clearing again when the folder is already gone must not throw.
    store.clear();

    // The store stays usable after clear: saving makes the folder again, and a snapshot without
    // items loads as present.
    store.saveSnapshot("2024-06-03", {});
    EXPECT_TRUE(store.loadSnapshot().has_value());
}

TEST_F(MarketResearchStoreTest, ClearRemovesNoFolderButItsOwn)
{
    // Handed the settings folder by mistake, the store must not take settings.json with it.
    AtomicFile::replace(settings.path() / "settings.json", "{}");
    MarketResearchStore misplaced(settings.path());
    // The save puts a cache file beside settings.json, so clear has something of its own to remove
    // in a folder that also holds foreign data.
    misplaced.saveSnapshot("2024-06-03", {});
    misplaced.clear();
    EXPECT_TRUE(fs::exists(settings.path() / "settings.json"));

    // A link named research goes, the folder it points to stays.
    testing::TemporaryDirectory elsewhere;
    elsewhere.write("keep.txt", "x");
    fs::create_directory_symlink(elsewhere.path(), folder);
    store.clear();
    // symlink_status is needed here: fs::exists on the path would follow the link and also report
    // false for one left dangling.
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder)));
    EXPECT_TRUE(fs::exists(elsewhere.path() / "keep.txt"));

    // std::filesystem gives a path ending in a slash an empty filename, so a decision based on the
    // folder's name has to allow for this form. The folder is still the store's own and must go.
    MarketResearchStore trailingSlash(folder.string() + "/");
    trailingSlash.saveSnapshot("2024-06-03", {});
    trailingSlash.clear();
    EXPECT_FALSE(fs::exists(folder));
}

TEST_F(MarketResearchStoreTest, ConcurrentSavesOfASharedFileStayWhole)
{
    // The two data sets differ in the number of series and of bars, so a file mixed from both
    // could equal neither.
    const std::vector<SectorSeries> a{testing::seriesOf("881121.TI", "半导体", testing::linearCloses(300))};
    const std::vector<SectorSeries> b{testing::seriesOf("881122.TI", "银行", testing::linearCloses(200, 5)),
                                      testing::seriesOf("881123.TI", "证券", testing::linearCloses(100, 7))};
    {
        // The jthreads join when the block ends, so writers and reader are done before the final
        // checks. All three use the same store without a lock of their own.
        std::jthread first([&] {
            for (int i = 0; i < 20; ++i)
                store.saveSeries(a, "industry");
        });
        std::jthread second([&] {
            for (int i = 0; i < 20; ++i)
                store.saveSeries(b, "industry");
        });
        std::jthread reader([&] {
            for (int i = 0; i < 40; ++i) {
                const auto seen = store.loadSeries("industry");
                // Empty is accepted because the reader may run before the first save has put the
                // file in place.
                EXPECT_TRUE(seen.empty() || seen == a || seen == b);
            }
        });
    }
    // All saves have finished by now, so empty is no longer a good answer. Either writer may have
    // come last.
    const auto last = store.loadSeries("industry");
    EXPECT_TRUE(last == a || last == b);
    EXPECT_EQ(entriesOf(folder), std::vector<std::string>{"series-industry.json"});
}

} // namespace
} // namespace vantrel
