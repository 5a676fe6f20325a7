/*
 * Encodes research records as JSON and puts them in one folder, and reads them back with bad or
 * absent content turned into empty results. A write goes through stage(), which encodes the whole
 * value into a temporary file, and then a commit that puts it in place, so the old content is
 * replaced only by a complete document. Writers share writeMutex_, and a Batch holds it for its
 * whole life, so the thread that owns a batch must not call the store's own saves or clear() until
 * the batch is gone. Loads take no lock and rely on each file being replaced in one step.
 */
#include "research/MarketResearchStore.h"

#include "data/AShareSymbol.h"
#include "data/AtomicFile.h"
#include "data/FileError.h"
#include "data/JsonDecoder.h"
#include "data/ShanghaiDate.h"
#include "research/PriceRecordsJson.h"

#include <algorithm>
#include <array>
#include <exception>
#include <stdexcept>
#include <system_error>
#include <unordered_set>

namespace vantrel {
namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 3> seriesTags{MarketResearchStore::indicesTag, MarketResearchStore::industryTag,
                                                     MarketResearchStore::conceptTag};

// Every file the store writes.
const std::vector<std::string>& storeFileNames()
{
    // Built on the first call and shared from then on; the language makes that first
    // initialisation thread-safe. A new series tag must be added to seriesTags, or its file is
    // unknown here, to the temporary clean-up and to diskUsage(), and seriesFileName() throws for
    // it.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all{std::string(MarketResearchStore::snapshotFileName),
                                     std::string(MarketResearchStore::breadthFileName)};
        for (const std::string_view tag : seriesTags)
            all.push_back(MarketResearchStore::seriesFileName(std::string(tag)));
        return all;
    }();
    return names;
}

bool isTemporary(const std::string& name)
{
    return std::any_of(
        storeFileNames().begin(), storeFileNames().end(),
        [&name](const std::string& target) { return AtomicFile::isTemporaryOf(name, target); });
}

// A history that is there but unusable as it stands, which a new one may take the place of.
bool isDamaged(const std::error_code& readFailure)
{
    // Only failures that say the file itself is unusable count. A refused permission, for one, is
    // not listed, so readHistoryToAppend() throws for it and the file keeps its place.
    return readFailure == std::errc::file_too_large || readFailure == std::errc::invalid_argument ||
        readFailure == std::errc::is_a_directory;
}

// Decodes a whole file as T; none for a missing, unreadable or undecodable file.
template <class T>
std::optional<T> loadDocument(const fs::path& file)
{
    const auto text = AtomicFile::read(file, MarketResearchStore::documentFileLimit);
    if (!text)
        return std::nullopt;
    // Catches every standard exception, not just decoding errors, because the loads built on this
    // promise not to throw.
    try {
        return json::decodeDocument<T>(*text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The snapshot file's content, written from the caller's records without copying them.
struct SnapshotView {
    // Both members refer to the caller's objects, so a view must not outlive the call it was made
    // for. That suffices because stage() has encoded the value by the time it returns.
    const std::string& date;
    const std::vector<PriceSnapshotItem>& items;
};

void writeJson(JsonWriter& writer, const SnapshotView& snapshot)
{
    writer.beginObject();
    // The two keys must stay the ones StoredSnapshot::fromJson() asks for, or a saved snapshot no
    // longer loads.
    writer.member("date", snapshot.date);
    writer.member("items", snapshot.items);
    writer.endObject();
}

} // namespace

CacheWriteError::CacheWriteError(std::string fileName, std::exception_ptr cause)
    : fileName_(std::move(fileName)), cause_(std::move(cause))
{
    std::string reason;
    // Rethrowing is how the text of a held exception is reached, so `cause` must not be null. The
    // description is built here, once, which lets what() stay noexcept and return a pointer that
    // lives as long as the error.
    try {
        std::rethrow_exception(cause_);
    } catch (const std::exception& failure) {
        reason = failure.what();
    } catch (...) {
        reason = "未知原因";
    }
    description_ = "本次刷新没有写入缓存:" + fileName_ + " 无法写入(" + reason + ")";
}

// A path with a trailing separator has no file name: "settings/research/" is stored as
// "settings/research". Otherwise filename() would be empty in clear(), which would then never
// recognise the folder.
MarketResearchStore::MarketResearchStore(fs::path directory)
    : directory_(directory.has_filename() ? std::move(directory) : directory.parent_path())
{}

std::optional<MarketResearchStore::StoredSnapshot>
MarketResearchStore::StoredSnapshot::fromJson(const json::JsonNode& node)
{
    auto date = ShanghaiDate::canonicalDay(node.required<std::string>("date"));
    auto items = node.required<std::vector<PriceSnapshotItem>>("items");
    if (!date)
        return std::nullopt;
    std::unordered_set<std::string> listed;
    // The first row of a code wins: of rows A, B, A the last is dropped. A code that is not
    // canonical is rejected before it reaches the set. The set is captured by reference, so copies
    // of the predicate made by the algorithm share it.
    std::erase_if(items, [&listed](const PriceSnapshotItem& item) {
        return !AShareSymbol::isCanonical(item.thscode) || !listed.insert(item.thscode).second;
    });
    return StoredSnapshot{.date = std::move(*date), .items = std::move(items)};
}

void MarketResearchStore::createDirectory() const
{
    std::error_code error;
    // A folder that already exists is no error, so this can run before every staging and brings
    // the folder back after clear() removed it.
    fs::create_directories(directory_, error);
    if (error)
        throw FileError(FileError::Operation::createFolder, directory_, error);
}

template <class Value>
AtomicFile::StagedReplacement MarketResearchStore::stage(const Value& value, std::string_view fileName) const
{
    createDirectory();
    // The value is captured by reference and encoded while the replacement is being built; nothing
    // of it is needed at commit. The flush comes last so that the end of the document reaches the
    // output too.
    return AtomicFile::StagedReplacement(directory_ / fileName, [&value](const AtomicFile::Output& output) {
        JsonWriter writer(output);
        writer.write(value);
        writer.flush();
    });
}

void MarketResearchStore::saveSnapshot(const std::string& date, const std::vector<PriceSnapshotItem>& items)
{
    // The lock covers staging and commit together, so two saves cannot interleave between the two
    // steps.
    const std::lock_guard lock(writeMutex_);
    stage(SnapshotView{date, items}, snapshotFileName).commit();
}

std::optional<MarketResearchStore::StoredSnapshot> MarketResearchStore::loadSnapshot() const
{
    return loadDocument<StoredSnapshot>(directory_ / snapshotFileName);
}

std::vector<MarketBreadth> MarketResearchStore::loadBreadthHistory() const
{
    auto history =
        loadDocument<std::vector<MarketBreadth>>(directory_ / breadthFileName).value_or(std::vector<MarketBreadth>{});
    mendHistory(history);
    return history;
}

MarketResearchStore::HistoryRead MarketResearchStore::readHistoryToAppend() const
{
    const fs::path file = directory_ / breadthFileName;
    HistoryRead read;
    std::error_code error;
    // There are four outcomes: a decoded history, a damaged one (empty, with the flag set), a
    // missing file (empty, no flag), and an exception for any other read failure. The last must
    // not pass as empty, since the append would then write a one-day history over records that may
    // be intact.
    if (const auto text = AtomicFile::read(file, documentFileLimit, &error)) {
        try {
            // Assigned only once the decoding has succeeded, so a damaged file leaves the history
            // empty rather than half filled.
            read.history = json::decodeDocument<std::vector<MarketBreadth>>(*text);
            mendHistory(read.history);
        } catch (const json::DecodeError&) {
            read.damaged = true;
        }
    } else if (isDamaged(error)) {
        read.damaged = true;
    } else if (error != std::errc::no_such_file_or_directory) {
        throw FileError(FileError::Operation::read, file, error);
    }
    return read;
}

namespace {

// The history with the breadth's day replaced or added, ascending by date, at most `limit` long.
void upsert(std::vector<MarketBreadth>& history, const MarketBreadth& breadth, std::size_t limit)
{
    // Removing the day first means that a repeated append replaces its record instead of adding a
    // second one. The sort afterwards lets a day older than the last one be added as well.
    std::erase_if(history, [&](const MarketBreadth& kept) { return kept.date == breadth.date; });
    history.push_back(breadth);
    std::stable_sort(history.begin(), history.end(),
                     [](const MarketBreadth& a, const MarketBreadth& b) { return a.date < b.date; });
    // Trims from the front, where the oldest days are: with 250 records and a limit of 250, a new
    // day makes 251 and the first is erased. A replaced day leaves the count at 250 and nothing
    // goes.
    if (history.size() > limit)
        history.erase(history.begin(), history.end() - static_cast<std::ptrdiff_t>(limit));
}

} // namespace

std::optional<fs::path> MarketResearchStore::appendBreadth(const MarketBreadth& breadth)
{
    const std::lock_guard lock(writeMutex_);
    auto [history, damaged] = readHistoryToAppend();
    upsert(history, breadth, breadthHistoryLimit);
    // Staged before the damaged file is moved, so a failed encoding or a full disk leaves that
    // file under its own name. The commit comes last because it would otherwise replace the
    // damaged file before it was set aside.
    auto staged = stage(history, breadthFileName);
    std::optional<fs::path> setAside;
    if (damaged)
        setAside = AtomicFile::moveAside(directory_ / breadthFileName);
    staged.commit();
    return setAside;
}

bool MarketResearchStore::isSeriesTag(std::string_view tag)
{
    return std::find(seriesTags.begin(), seriesTags.end(), tag) != seriesTags.end();
}

std::string MarketResearchStore::seriesFileName(const std::string& tag)
{
    if (!isSeriesTag(tag))
        throw std::invalid_argument("未知的序列范围 " + tag);
    return "series-" + tag + ".json";
}

void MarketResearchStore::saveSeries(const std::vector<SectorSeries>& series, const std::string& tag)
{
    // The name is built before the lock is taken, so a wrong tag throws without waiting for
    // another save.
    const std::string fileName = seriesFileName(tag);
    const std::lock_guard lock(writeMutex_);
    stage(series, fileName).commit();
}

struct MarketResearchStore::Batch::Staged {
    std::string fileName;
    AtomicFile::StagedReplacement file;
};

namespace {

// Runs one step of a batch, turning its failure into the batch's error about `fileName`.
template <class Step>
auto forFile(std::string_view fileName, Step step)
{
    // Catches everything, so a batch step fails with one exception type while the original stays
    // reachable through cause(). Steps with and without a result both work, as returning a void
    // call is allowed.
    try {
        return step();
    } catch (...) {
        throw CacheWriteError(std::string(fileName), std::current_exception());
    }
}

} // namespace

// Waits here until a running save or another batch has finished.
MarketResearchStore::Batch::Batch(MarketResearchStore& store) : store_(store), lock_(store.writeMutex_) {}

// Defined here because the header only declares Staged, and destroying the vector needs the
// complete type. Members go in reverse order of declaration, so the staged files are gone before
// lock_ lets the next writer in.
MarketResearchStore::Batch::~Batch() = default;

void MarketResearchStore::Batch::saveSnapshot(const std::string& date, const std::vector<PriceSnapshotItem>& items)
{
    staged_.push_back({std::string(snapshotFileName),
                       forFile(
                           snapshotFileName,
                           [&] {
                               return store_.stage(SnapshotView{date, items}, snapshotFileName);
                           })});
}

// The returned reference points into the batch: it ends with the batch, and another call changes
// what it refers to.
const std::vector<MarketBreadth>& MarketResearchStore::Batch::appendBreadth(const MarketBreadth& breadth)
{
    auto file = forFile(breadthFileName, [&] {
        auto [history, damaged] = store_.readHistoryToAppend();
        upsert(history, breadth, breadthHistoryLimit);
        auto staged = store_.stage(history, breadthFileName);
        // The members are set only after staging succeeded, so a failure leaves the batch's
        // history and damage flag as they were.
        history_ = std::move(history);
        historyDamaged_ = damaged;
        return staged;
    });
    staged_.push_back({std::string(breadthFileName), std::move(file)});
    return history_;
}

void MarketResearchStore::Batch::saveSeries(const std::vector<SectorSeries>& series, const std::string& tag)
{
    const std::string fileName = seriesFileName(tag);
    staged_.push_back({fileName, forFile(fileName, [&] { return store_.stage(series, fileName); })});
}

std::optional<fs::path> MarketResearchStore::Batch::commit()
{
    std::optional<fs::path> setAside;
    // The damaged history must leave its place before the loop renames the new one onto it. If the
    // move fails, the exception comes before any staged file is put in place.
    if (historyDamaged_)
        setAside = forFile(breadthFileName, [&] { return AtomicFile::moveAside(store_.directory_ / breadthFileName); });
    for (Staged& staged : staged_)
        forFile(staged.fileName, [&] { staged.file.commit(); });
    staged_.clear();
    return setAside;
}

std::vector<SectorSeries> MarketResearchStore::loadSeries(const std::string& tag) const
{
    // seriesFileName() throws for an unknown tag, and a load must not, so the tag is checked
    // first.
    if (!isSeriesTag(tag))
        return {};
    // The text of a whole sector catalog runs to tens of megabytes: its storage is kept for the next
    // load rather than taken from the system anew each time, unless the file was unusually long.
    thread_local AtomicFile::ReadBuffer text;
    // A set error code means the read failed. The extra padding is required by simdjson, which may
    // read past the end of the text; passing the capacity below lets it see that the room is
    // there. The buffer is per thread, so simultaneous loads do not share it.
    if (AtomicFile::readInto(directory_ / seriesFileName(tag), text, seriesFileLimit, simdjson::SIMDJSON_PADDING))
        return {};
    auto series = SectorSeries::decodeList(simdjson::padded_string_view(text.data(), text.size(), text.capacity()));
    if (text.capacity() > SectorSeries::keptTextCapacity)
        text.release();
    return series ? std::move(*series) : std::vector<SectorSeries>{};
}

std::int64_t MarketResearchStore::diskUsage() const
{
    std::int64_t total = 0;
    std::error_code error;
    // `error` belongs to the walk and ends it, while `entryError` belongs to one entry and only
    // skips that entry. A missing folder sets `error` at once, so the loop never runs and the
    // total is 0.
    for (fs::directory_iterator it(directory_, error), end; !error && it != end; it.increment(error)) {
        std::error_code entryError;
        // symlink_status() does not follow links, so a link to a regular file is not counted.
        if (it->symlink_status(entryError).type() != fs::file_type::regular ||
            isTemporary(it->path().filename().string()))
            continue;
        const auto size = it->file_size(entryError);
        if (!entryError)
            total += static_cast<std::int64_t>(size);
    }
    return total;
}

void MarketResearchStore::removeStaleTemporaries() const
{
    AtomicFile::removeStaleTemporaries(directory_, storeFileNames());
}

void MarketResearchStore::clear()
{
    // Guards the recursive removal below: a store opened on ".../settings" instead of
    // ".../settings/research" returns without deleting anything.
    if (directory_.filename() != folderName)
        return;
    const std::lock_guard lock(writeMutex_);
    std::error_code error;
    // Looks at the link itself rather than its target. The not_found test has to precede the error
    // test, because a missing folder may set `error` too and is no failure.
    const fs::file_type type = fs::symlink_status(directory_, error).type();
    if (type == fs::file_type::not_found)
        return;
    if (error)
        throw FileError(FileError::Operation::clear, directory_, error);
    // A link goes (what it points to stays); whatever else bears the name is not the cache's folder
    // but the user's, and stays as it is.
    if (type != fs::file_type::directory && type != fs::file_type::symlink)
        throw FileError(FileError::Operation::clear, directory_, std::errc::not_a_directory);
    fs::remove_all(directory_, error);
    // A folder left empty (its parent may not be written) holds no cache any more.
    if (std::error_code left; error && !fs::is_empty(directory_, left))
        throw FileError(FileError::Operation::clear, directory_, error);
}

} // namespace vantrel
