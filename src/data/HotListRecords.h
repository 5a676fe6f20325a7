#pragma once

// Rows of the hot-stock and skyrocket lists, points of a stock's hot-rank history, anomaly items.

#include "data/JsonDecoderFwd.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

// One row of the hot-stock list or of the skyrocket list.
struct HotStockItem {
    std::string thscode{};
    std::optional<std::string> ticker{};
    std::string name{};
    std::int64_t rank = 0; // 1 is the first
    std::optional<std::string> heat{}; // a decimal number written as text
    std::optional<std::int64_t> rank_change{}; // positive: moved up
    std::optional<std::string> rank_trend{};

    const std::string& id() const { return thscode; }
    // None for a rank outside its range (IntegerRanges): a list leaves the row out. A heat or rank
    // change outside its range reads as absent.
    static std::optional<HotStockItem> fromJson(const json::JsonNode& node);
    bool operator==(const HotStockItem&) const = default;
};

struct HotRankPoint {
    std::string thscode{};
    std::optional<std::string> ticker{};
    std::string date{}; // "yyyy-MM-dd"
    std::optional<std::int64_t> date_ms{};
    std::int64_t rank = 0;

    const std::string& id() const { return date; }
    // None for a date that names no day or a rank outside its range: a list leaves the point out.
    static std::optional<HotRankPoint> fromJson(const json::JsonNode& node);
    bool operator==(const HotRankPoint&) const = default;
};

struct AnomalyItem {
    std::string stock_name{};
    std::string analysis_content{};
    std::vector<std::string> keyword_list{};
    std::string thscode{};
    std::string tag_name{};

    // thscode, "#", tag_name.
    std::string id() const { return thscode + "#" + tag_name; }
    static AnomalyItem fromJson(const json::JsonNode& node);
    bool operator==(const AnomalyItem&) const = default;
};

} // namespace vantrel
