#pragma once

// Records of the trading calendar, the ticker search, index constituents and the index catalog.

#include "data/JsonDecoderFwd.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace vantrel {

struct TradingDay {
    std::int64_t date_ms = 0;
    std::string date{}; // "yyyy-MM-dd"

    // None for a day whose date names no day or whose date_ms no day holds: a list leaves it out.
    static std::optional<TradingDay> fromJson(const json::JsonNode& node);
    bool operator==(const TradingDay&) const = default;
};

// One security found by a ticker search, or one constituent of an index.
struct TickerSearchItem {
    std::string thscode{};
    std::optional<std::string> ticker{};
    std::optional<std::string> name{};
    std::optional<std::string> exchange{};
    std::optional<std::string> asset_type{};
    std::optional<std::string> currency{};

    const std::string& id() const { return thscode; }
    static TickerSearchItem fromJson(const json::JsonNode& node);
    bool operator==(const TickerSearchItem&) const = default;
};

struct IndexCatalogItem {
    std::string thscode{};
    std::string name{};

    const std::string& id() const { return thscode; }
    static IndexCatalogItem fromJson(const json::JsonNode& node);
    bool operator==(const IndexCatalogItem&) const = default;
};

void to_json(nlohmann::json& object, const IndexCatalogItem& item);

} // namespace vantrel
