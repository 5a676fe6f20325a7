#pragma once

#include "data/AtomicFile.h"
#include "data/JsonDecoderFwd.h"
#include "data/PriceRecords.h"
#include "research/MarketBreadth.h"
#include "research/SectorSeries.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// One file of a refresh could not be written, so none of the refresh's files was. `cause` says why:
// json::EncodeError (a number that is not finite), TextEncodingError (text that is not UTF-8), or
// std::system_error (the folder or the disk).
class CacheWriteError : public std::exception {
public:
    CacheWriteError(std::string fileName, std::exception_ptr cause);

    const std::string& fileName() const { return fileName_; }
    const std::exception_ptr& cause() const { return cause_; }
    // "本次刷新没有写入缓存:<file> 无法写入(<the cause's own text>)"
    const char* what() const noexcept override { return description_.c_str(); }

private:
    std::string fileName_;
    std::exception_ptr cause_;
    std::string description_;
};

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

        // None for a date that names no day. As the market's own slices are, rows whose code is no
        // stock code, and rows of a code given before, are left out.
        static std::optional<StoredSnapshot> fromJson(const json::JsonNode& node);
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

    // Saves throw FileError when the folder or file cannot be written, json::EncodeError for a
    // non-finite number; the file concerned then keeps its previous content.
    void saveSnapshot(const std::string& date, const std::vector<PriceSnapshotItem>& items);
    std::optional<StoredSnapshot> loadSnapshot() const;

    // Replaces the record of the breadth's day (or adds it), keeps the history ascending by date and
    // at most breadthHistoryLimit long. The history is read as loadBreadthHistory() reads it, so a
    // record it leaves out is gone from the file written. A history that is damaged (it does not decode, is too large,
    // or is no regular file) is first moved aside as "breadth-history.json.bad" (or ".bad-2",
    // ".bad-3", … when taken), so that history the API cannot give again never vanishes; the path it
    // went to is returned. One that cannot be read at all (no permission) is left alone and the
    // append fails.
    std::optional<std::filesystem::path> appendBreadth(const MarketBreadth& breadth);
    // The records that decode, one a day, ascending (see MarketBreadth::fromJson and mendHistory).
    std::vector<MarketBreadth> loadBreadthHistory() const;

    // Throws std::invalid_argument, before touching anything, for a tag that is no series tag.
    void saveSeries(const std::vector<SectorSeries>& series, const std::string& tag);

    // The files of one refresh, written together: each is staged whole (encoded and flushed to a
    // temporary file) as it is given, and commit() puts them all in place. Until then no file of the
    // cache has changed, and a batch that ends uncommitted (a staging failed, the refresh was
    // cancelled) changes none. Staging and committing throw CacheWriteError, naming the file. Holds
    // the store's saves off from its creation to its end.
    class Batch {
    public:
        explicit Batch(MarketResearchStore& store);
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        ~Batch();

        void saveSnapshot(const std::string& date, const std::vector<PriceSnapshotItem>& items);
        // Stages the history with the breadth's day replaced or added, as appendBreadth() would write
        // it, and returns that history.
        const std::vector<MarketBreadth>& appendBreadth(const MarketBreadth& breadth);
        // std::invalid_argument for a tag that is no series tag, before staging anything.
        void saveSeries(const std::vector<SectorSeries>& series, const std::string& tag);

        // Moves a damaged history aside (see appendBreadth()) and renames every staged file into
        // place; returns where the damaged history went. Once only.
        std::optional<std::filesystem::path> commit();

    private:
        struct Staged;
        MarketResearchStore& store_;
        std::unique_lock<std::mutex> lock_;
        std::vector<Staged> staged_;
        std::vector<MarketBreadth> history_;
        bool historyDamaged_ = false;
    };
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

    // Removes the folder with everything in it, when it is named folderName; a missing folder is
    // no failure. Throws FileError when it cannot be removed (what could not be removed stays), and
    // for anything in the folder's place that is no folder, which is left alone.
    void clear();

private:
    struct HistoryRead {
        std::vector<MarketBreadth> history;
        bool damaged = false; // there, but to be moved aside
    };

    template <class Value>
    AtomicFile::StagedReplacement stage(const Value& value, std::string_view fileName) const;
    HistoryRead readHistoryToAppend() const;
    void createDirectory() const;

    std::filesystem::path directory_;
    std::mutex writeMutex_;
};

} // namespace vantrel
