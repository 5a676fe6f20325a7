#pragma once

#include "data/JsonDecoderFwd.h"
#include "data/PriceRecords.h"
#include "research/JsonWriter.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// One day's breadth of the whole A-share market, computed from the full-market snapshot. Changes
// are in percent points as the API gives them. Kept in the breadth history, so its fields and JSON
// keys are a file format: every key is required when decoding.
struct MarketBreadth {
    struct Bucket {
        std::string label{};
        int count = 0;

        const std::string& id() const { return label; }
        static Bucket fromJson(const json::JsonNode& node);
        bool operator==(const Bucket&) const = default;
    };

    struct BoardStat {
        std::string board{};
        int total = 0;
        int up = 0;
        int down = 0;
        double medianChange = 0;
        double turnover = 0;

        const std::string& id() const { return board; }
        static BoardStat fromJson(const json::JsonNode& node);
        bool operator==(const BoardStat&) const = default;
    };

    // A change x falls in a row when lower < x <= upper; the row "0" takes exact zeros only.
    struct BucketEdge {
        std::string_view label;
        double lower;
        double upper;
    };
    static const std::array<BucketEdge, 11>& bucketEdges();

    static constexpr std::array<std::string_view, 4> boardOrder{"主板", "创业板", "科创板", "北交所"};

    std::string date{};
    int total = 0;
    int up = 0;
    int down = 0;
    int flat = 0;
    int limitUpLike = 0;
    int limitDownLike = 0;
    double medianChange = 0;
    double meanChange = 0;
    double totalTurnover = 0;
    double top100TurnoverShare = 0;
    std::vector<Bucket> buckets{};
    std::vector<BoardStat> boards{};
    std::vector<PriceSnapshotItem> topGainers{};
    std::vector<PriceSnapshotItem> topLosers{};
    std::vector<PriceSnapshotItem> topTurnover{};

    // Counts only items with a positive last price and a change; never fails.
    static MarketBreadth compute(const std::string& date, const std::vector<PriceSnapshotItem>& items);

    // The board a stock code belongs to, by its six-digit part and suffix.
    static std::string_view board(std::string_view thscode);

    // None for a record that no refresh keeps, so that a history leaves it out: a date that is not a
    // day written "yyyy-MM-dd", a total of 0 (a refresh refuses a snapshot that counts no stock), a
    // negative count, stocks up, down and flat that are not the total, more limit-like moves than
    // moves that way, a share outside 0 … 1, buckets or board totals that do not add up to the
    // total, boards' stocks up or down that are not the day's, a board with more stocks up and down
    // than it has, or a board not of boardOrder or named twice.
    static std::optional<MarketBreadth> fromJson(const json::JsonNode& node);
    bool operator==(const MarketBreadth&) const = default;
};

// The records of a history as it is read back: one a day (the later of two in the file), by day.
void mendHistory(std::vector<MarketBreadth>& history);

void writeJson(JsonWriter& writer, const MarketBreadth::Bucket& bucket);
void writeJson(JsonWriter& writer, const MarketBreadth::BoardStat& board);
void writeJson(JsonWriter& writer, const MarketBreadth& breadth);

} // namespace vantrel
