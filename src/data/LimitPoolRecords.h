#pragma once

// Rows of the day's limit-up, limit-down and broken-limit pools, and the consecutive limit-up ladder.

#include "data/JsonDecoderFwd.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

struct LimitUpItem {
    std::string thscode{};
    std::optional<std::string> ticker{};
    std::string name{};
    std::optional<bool> is_st{};
    std::optional<bool> is_new{};
    std::optional<double> last_price{};
    std::optional<double> price_change_ratio_pct{};
    std::optional<std::string> limit_up_time{}; // HH:MM
    std::optional<std::string> limit_up_reason{}; // theme names joined by "+"
    std::optional<std::string> continue_day_text{};
    std::optional<std::int64_t> continue_day_cnt{};
    std::optional<double> seal_money{};
    std::optional<double> max_seal_money{};

    const std::string& id() const { return thscode; }

    // The theme names of limit_up_reason, split at every ASCII "+" and trimmed of space separators
    // and tabs (not line breaks); empty pieces dropped, order and duplicates kept.
    std::vector<std::string> themes() const;

    static LimitUpItem fromJson(const json::JsonNode& node);
    bool operator==(const LimitUpItem&) const = default;
};

struct LimitDownItem {
    std::string thscode{};
    std::optional<std::string> ticker{};
    std::string name{};
    std::optional<double> last_price{};
    std::optional<double> price_change_ratio_pct{};
    std::optional<std::string> first_limit_time{};
    std::optional<std::string> last_limit_time{};
    std::optional<double> turnover_ratio_pct{};

    const std::string& id() const { return thscode; }
    static LimitDownItem fromJson(const json::JsonNode& node);
    bool operator==(const LimitDownItem&) const = default;
};

// A stock that reached the upper limit and broke it open again.
struct LimitBreakItem {
    std::string thscode{};
    std::optional<std::string> ticker{};
    std::string name{};
    std::optional<double> last_price{};
    std::optional<double> price_change_ratio_pct{};
    std::optional<std::int64_t> open_times{};
    std::optional<double> turnover_ratio_pct{};
    std::optional<double> turnover{};

    const std::string& id() const { return thscode; }
    static LimitBreakItem fromJson(const json::JsonNode& node);
    bool operator==(const LimitBreakItem&) const = default;
};

struct LadderStock {
    std::string thscode{};
    std::optional<std::string> ticker{};
    std::string name{};
    std::int64_t board_num = 0; // the true height, also in the seven-and-over tier
    std::optional<bool> seal_nextday{}; // sealed again on the next trading day; absent: no result yet
    std::optional<std::int64_t> sign_level{};

    const std::string& id() const { return thscode; }
    // None for a board number outside its range (IntegerRanges::days): its tier leaves it out.
    static std::optional<LadderStock> fromJson(const json::JsonNode& node);
    bool operator==(const LadderStock&) const = default;
};

struct LadderTier {
    std::int64_t boards = 0;
    std::vector<LadderStock> stocks{};
    bool operator==(const LadderTier&) const = default;
};

struct LadderBoards {
    std::vector<LadderStock> two_board{};
    std::vector<LadderStock> three_board{};
    std::vector<LadderStock> four_board{};
    std::vector<LadderStock> five_board{};
    std::vector<LadderStock> six_board{};
    std::vector<LadderStock> seven_over{};

    // Always six tiers, ascending: 2 … 6, then 7 for seven_over.
    std::vector<LadderTier> tiers() const;
    // The stocks of every tier in the order of tiers().
    std::vector<LadderStock> all() const;

    static LadderBoards fromJson(const json::JsonNode& node);
    bool operator==(const LadderBoards&) const = default;
};

struct LadderDay {
    std::string date{}; // "yyyy-MM-dd"
    LadderBoards boards;

    const std::string& id() const { return date; }
    // None for a date that names no day ("9999-12-31", "02e30105"): the ladder leaves the day out.
    static std::optional<LadderDay> fromJson(const json::JsonNode& node);
    bool operator==(const LadderDay&) const = default;
};

struct LadderWindow {
    std::optional<std::int64_t> length{};
    std::optional<std::vector<std::string>> date_list{}; // "yyyy-MM-dd", texts that name no day left out

    static LadderWindow fromJson(const json::JsonNode& node);
    bool operator==(const LadderWindow&) const = default;
};

struct LadderData {
    std::optional<std::int64_t> timestamp{};
    std::optional<LadderWindow> window{};
    std::vector<LadderDay> item{};

    static LadderData fromJson(const json::JsonNode& node);
    bool operator==(const LadderData&) const = default;
};

} // namespace vantrel
