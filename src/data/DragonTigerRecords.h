#pragma once

// The dragon-tiger list of one board and day: listed stocks, their seats' buying and selling, and
// the hot-money seat groups. Amounts and rates are carried as delivered; a figure or an integer
// outside the range of its kind (ValueRanges, IntegerRanges) reads as absent.

#include "data/JsonDecoderFwd.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

// Equal and hashed by name.
struct DragonTigerConcept {
    std::string name{};

    static DragonTigerConcept fromJson(const json::JsonNode& node);
    bool operator==(const DragonTigerConcept&) const = default;
};

struct DragonTigerStock {
    std::string thscode{};
    std::optional<std::string> ticker{};
    std::string name{};
    std::optional<std::vector<DragonTigerConcept>> concept_list{}; // absent stays absent
    std::optional<double> change{};
    std::optional<double> net_value{};
    std::optional<double> net_rate{};
    std::optional<std::int64_t> hot_rank{};
    std::optional<double> buy_value{};
    std::optional<double> sell_value{};
    std::optional<std::string> limit_reason{};
    std::optional<std::int64_t> range_days{};
    std::optional<double> org_net_value{};
    std::optional<double> org_net_rate{};
    std::optional<std::int64_t> org_buy_num{};
    std::optional<std::int64_t> org_sell_num{};
    std::optional<double> amount{};
    std::optional<double> hot_money_net_value{};
    std::optional<double> hot_money_net_rate{};
    std::optional<double> hot_money_item_net_value{}; // in a group's rows: that group's own net buying
    std::optional<double> hot_money_item_net_rate{};

    // thscode, "#", range_days (1 when absent): one stock can be listed over several windows.
    std::string id() const;
    // The concept names in order, duplicates kept; empty when concept_list is absent.
    std::vector<std::string> concepts() const;

    static DragonTigerStock fromJson(const json::JsonNode& node);
    bool operator==(const DragonTigerStock&) const = default;
};

// A named hot-money seat group with the stocks it traded.
struct HotMoneyGroup {
    std::string name{};
    std::optional<double> buying{};
    std::vector<DragonTigerStock> rows{};

    const std::string& id() const { return name; }
    static HotMoneyGroup fromJson(const json::JsonNode& node);
    bool operator==(const HotMoneyGroup&) const = default;
};

struct DragonTigerData {
    std::optional<std::int64_t> timestamp{};
    std::optional<std::string> board_type{};
    std::optional<std::string> trade_date{}; // "yyyy-MM-dd"; absent when the text names no day
    std::optional<std::int64_t> count{};
    std::optional<std::int64_t> stock_count{};
    std::vector<DragonTigerStock> stock_items{};
    std::vector<HotMoneyGroup> hot_money_items{};

    static DragonTigerData fromJson(const json::JsonNode& node);
    bool operator==(const DragonTigerData&) const = default;
};

} // namespace vantrel

template <>
struct std::hash<vantrel::DragonTigerConcept> {
    std::size_t operator()(const vantrel::DragonTigerConcept& concept_) const noexcept
    {
        return std::hash<std::string>{}(concept_.name);
    }
};
