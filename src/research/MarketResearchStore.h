#pragma once

#include "data/JsonDecoder.h"
#include "data/PriceRecords.h"
#include "research/MarketBreadth.h"
#include "research/SectorSeries.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// The on-disk research cache of the market trend and industry matrix models: the latest
// full-market snapshot, the breadth history and the bar series of the index list and of each sector
// scope, as compact JSON files directly inside one folder. Nothing is kept in memory; creating the
// store touches no file.
//
// Every save replaces its file atomically (the old content stays whole when it fails) and saves are
// serialised, so the two models may share a store and its series files. Loads never throw: a
// missing or damaged file reads as empty.
class MarketResearchStore {
public:
    // The content of the snapshot file.
    struct StoredSnapshot {
        std::string date{}; // "yyyy-MM-dd"
        std::vector<PriceSnapshotItem> items{};

        static StoredSnapshot fromJson(const json::JsonNode& node);
        bool operator==(const StoredSnapshot&) const = default;
    };

    // The folder name the store's folder must have for clear() to remove it.
    static constexpr std::string_view folderName = "research";
    static constexpr std::string_view snapshotFileName = "snapshot-latest.json";
    static constexpr std::string_view breadthFileName = "breadth-history.json";
    static constexpr std::size_t breadthHistoryLimit = 250;
    // The series tags: the fixed index list and the two sector scopes.
    static constexpr std::string_view indicesTag = "indices";
    static constexpr std::string_view industryTag = "industry";
    static constexpr std::string_view conceptTag = "cn_concept";
    // The most a load reads of one file; a larger file counts as damaged. The snapshot and the breadth
    // history are read whole into a document tree of some fifteen times their length, and take about
    // 2 MB each; the series files, read in one pass, about 20 MB for the concept scope's some 400
    // sectors of 300 bars.
    static constexpr std::size_t documentFileLimit = std::size_t{16} << 20;
    static constexpr std::size_t seriesFileLimit = std::size_t{64} << 20;

    // `directory`: the "research" folder inside the program's settings folder.
    explicit MarketResearchStore(std::filesystem::path directory);
    MarketResearchStore(const MarketResearchStore&) = delete;
    MarketResearchStore& operator=(const MarketResearchStore&) = delete;

    const std::filesystem::path& directory() const { return directory_; }

    // Saves throw std::system_error when the folder or file cannot be written, json::EncodeError
    // for a non-finite number; the file concerned then keeps its previous content.
    void saveSnapshot(const std::string& date, const std::vector<PriceSnapshotItem>& items);
    std::optional<StoredSnapshot> loadSnapshot() const;

    // Replaces the record of the breadth's day (or adds it), keeps the history ascending by date and
    // at most breadthHistoryLimit long. A history that is damaged (it does not decode, is too large,
    // or is no regular file) is first moved aside as "breadth-history.json.bad" (or ".bad-2",
    // ".bad-3", … when taken), so that history the API cannot give again never vanishes; the path it
    // went to is returned. One that cannot be read at all (no permission) is left alone and the
    // append fails.
    std::optional<std::filesystem::path> appendBreadth(const MarketBreadth& breadth);
    std::vector<MarketBreadth> loadBreadthHistory() const;

    // Throws std::invalid_argument, before touching anything, for a tag that is no series tag.
    void saveSeries(const std::vector<SectorSeries>& series, const std::string& tag);
    // Empty for a missing or damaged file, and for a tag that is no series tag.
    std::vector<SectorSeries> loadSeries(const std::string& tag) const;

    static bool isSeriesTag(std::string_view tag);
    // "series-" + tag + ".json"; std::invalid_argument for a tag that is no series tag, which
    // keeps outside text out of the file name.
    static std::string seriesFileName(const std::string& tag);

    // The summed sizes of the regular files directly inside the folder, leaving out the temporary
    // files of saves; 0 when it is missing.
    std::int64_t diskUsage() const;

    // Removes the temporary files that saves of a killed process left behind (never one still being
    // written, never any other file). Reports nothing.
    void removeStaleTemporaries() const;

    // Removes the folder with everything in it, when it is named folderName; never reports a failure.
    void clear();

private:
    template <class Value>
    void write(const Value& value, std::string_view fileName);
    void createDirectory() const;

    std::filesystem::path directory_;
    std::mutex writeMutex_;
};

} // namespace vantrel
