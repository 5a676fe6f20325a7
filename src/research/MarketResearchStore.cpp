#include "research/MarketResearchStore.h"

#include "data/AtomicFile.h"
#include "research/PriceRecordsJson.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <system_error>

namespace vantrel {
namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 3> seriesTags{MarketResearchStore::indicesTag,
                                                     MarketResearchStore::industryTag,
                                                     MarketResearchStore::conceptTag};

// Every file the store writes.
const std::vector<std::string>& storeFileNames()
{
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
    return std::any_of(storeFileNames().begin(), storeFileNames().end(),
                       [&name](const std::string& target) { return AtomicFile::isTemporaryOf(name, target); });
}

// A history that is there but unusable as it stands, which a new one may take the place of.
bool isDamaged(const std::error_code& readFailure)
{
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
    try {
        return json::decodeDocument<T>(*text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The snapshot file's content, written from the caller's records without copying them.
struct SnapshotView {
    const std::string& date;
    const std::vector<PriceSnapshotItem>& items;
};

void writeJson(JsonWriter& writer, const SnapshotView& snapshot)
{
    writer.beginObject();
    writer.member("date", snapshot.date);
    writer.member("items", snapshot.items);
    writer.endObject();
}

} // namespace

MarketResearchStore::MarketResearchStore(fs::path directory)
    : directory_(directory.has_filename() ? std::move(directory) : directory.parent_path())
{
}

MarketResearchStore::StoredSnapshot MarketResearchStore::StoredSnapshot::fromJson(const json::JsonNode& node)
{
    return {.date = node.required<std::string>("date"),
            .items = node.required<std::vector<PriceSnapshotItem>>("items")};
}

void MarketResearchStore::createDirectory() const
{
    std::error_code error;
    fs::create_directories(directory_, error);
    if (error)
        throw std::system_error(error, "无法创建 " + directory_.string());
}

template <class Value>
void MarketResearchStore::write(const Value& value, std::string_view fileName)
{
    createDirectory();
    AtomicFile::replace(directory_ / fileName, [&value](const AtomicFile::Output& output) {
        JsonWriter writer(output);
        writer.write(value);
        writer.flush();
    });
}

void MarketResearchStore::saveSnapshot(const std::string& date, const std::vector<PriceSnapshotItem>& items)
{
    const std::lock_guard lock(writeMutex_);
    write(SnapshotView{date, items}, snapshotFileName);
}

std::optional<MarketResearchStore::StoredSnapshot> MarketResearchStore::loadSnapshot() const
{
    return loadDocument<StoredSnapshot>(directory_ / snapshotFileName);
}

std::vector<MarketBreadth> MarketResearchStore::loadBreadthHistory() const
{
    return loadDocument<std::vector<MarketBreadth>>(directory_ / breadthFileName).value_or(std::vector<MarketBreadth>{});
}

std::optional<fs::path> MarketResearchStore::appendBreadth(const MarketBreadth& breadth)
{
    const std::lock_guard lock(writeMutex_);
    const fs::path file = directory_ / breadthFileName;
    std::vector<MarketBreadth> history;
    std::optional<fs::path> setAside;
    std::error_code error;
    if (const auto text = AtomicFile::read(file, documentFileLimit, &error)) {
        try {
            history = json::decodeDocument<std::vector<MarketBreadth>>(*text);
        } catch (const json::DecodeError&) {
            setAside = AtomicFile::moveAside(file);
        }
    } else if (isDamaged(error)) {
        setAside = AtomicFile::moveAside(file);
    } else if (error != std::errc::no_such_file_or_directory) {
        throw std::system_error(error, "无法读取 " + file.string());
    }

    std::erase_if(history, [&](const MarketBreadth& kept) { return kept.date == breadth.date; });
    history.push_back(breadth);
    std::stable_sort(history.begin(), history.end(),
                     [](const MarketBreadth& a, const MarketBreadth& b) { return a.date < b.date; });
    if (history.size() > breadthHistoryLimit)
        history.erase(history.begin(), history.end() - static_cast<std::ptrdiff_t>(breadthHistoryLimit));
    write(history, breadthFileName);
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
    const std::string fileName = seriesFileName(tag);
    const std::lock_guard lock(writeMutex_);
    write(series, fileName);
}

std::vector<SectorSeries> MarketResearchStore::loadSeries(const std::string& tag) const
{
    if (!isSeriesTag(tag))
        return {};
    // The text of a whole sector catalog runs to tens of megabytes: its storage is kept for the next
    // load rather than taken from the system anew each time, unless the file was unusually long.
    thread_local AtomicFile::ReadBuffer text;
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
    for (fs::directory_iterator it(directory_, error), end; !error && it != end; it.increment(error)) {
        std::error_code entryError;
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
    if (directory_.filename() != folderName)
        return;
    const std::lock_guard lock(writeMutex_);
    std::error_code ignored;
    fs::remove_all(directory_, ignored);
}

} // namespace vantrel
