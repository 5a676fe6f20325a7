#pragma once

// Quotes of stocks and indices and their daily bars.

#include "data/JsonDecoderFwd.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

// The latest quote of one stock or index. Changes are in percent: 9.5 means +9.5 %. A figure outside
// the range of its kind (ValueRanges) reads as absent.
struct PriceSnapshotItem {
    std::string thscode{};
    std::optional<std::string> ticker{};
    std::optional<double> last_price{};
    std::optional<double> price_change{};
    std::optional<double> price_change_ratio_pct{};
    std::optional<double> open_price{};
    std::optional<double> high_price{};
    std::optional<double> low_price{};
    std::optional<double> prev_price{};
    std::optional<double> volume{};
    std::optional<double> turnover{};

    const std::string& id() const { return thscode; }
    static PriceSnapshotItem fromJson(const json::JsonNode& node);
    bool operator==(const PriceSnapshotItem&) const = default;
};

// One page of quotes: the `data` of a snapshot answer.
struct SnapshotData {
    std::optional<std::int64_t> timestamp{};
    std::optional<std::int64_t> total{};
    std::vector<PriceSnapshotItem> item{};

    static SnapshotData fromJson(const json::JsonNode& node);
};

// One daily bar of a stock or an index.
struct PriceBar {
    std::int64_t date_ms = 0;
    std::optional<double> open_price{};
    std::optional<double> high_price{};
    std::optional<double> low_price{};
    std::optional<double> close_price{};
    std::optional<double> volume{};
    std::optional<double> turnover{};

    // The bar as delivered with its figures checked against their ranges (ValueRanges): none when its
    // close lies outside, since a close no market can have makes the whole bar false and it would
    // replace the cached bar of its day, and none when no day holds its date_ms; any other figure
    // outside reads as absent. A bar without a close is kept.
    static std::optional<PriceBar> checked(PriceBar bar);
    // Checked as above: a list leaves a refused bar out.
    static std::optional<PriceBar> fromJson(const json::JsonNode& node);
    bool operator==(const PriceBar&) const = default;
};

// Encoded with the decoding keys; absent values are left out; a non-finite value throws json::EncodeError.
void to_json(nlohmann::json& object, const PriceSnapshotItem& item);
void to_json(nlohmann::json& object, const PriceBar& bar);

} // namespace vantrel
