#pragma once

#include "data/LimitPoolRecords.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

// The board count the pulse analysis gives a limit-up row: its consecutive limit-up days when the
// API says more than one, else 1 (a first board).
std::int64_t boardCount(const LimitUpItem& item);

// One trading day's limit-up sentiment: pool counts, sealing measures, time and theme structure,
// leaders, the ladder series and the sentiment score.
struct LimitUpPulseReport {
    struct TimeBucket {
        std::string label{};
        std::int64_t count = 0;

        const std::string& id() const { return label; }
        bool operator==(const TimeBucket&) const = default;
    };

    struct ThemeCluster {
        std::string name{};
        std::vector<LimitUpItem> stocks{}; // highest board count first

        const std::string& id() const { return name; }
        // The greatest board count among the stocks; 1 for an empty cluster.
        std::int64_t maxBoards() const;
        bool operator==(const ThemeCluster&) const = default;
    };

    struct LadderPoint {
        std::string date{};
        std::int64_t consecutiveCount = 0;
        std::int64_t highestBoard = 0;
        std::optional<double> promotionRate{};

        const std::string& id() const { return date; }
        bool operator==(const LadderPoint&) const = default;
    };

    std::string date{};
    std::int64_t limitUpCount = 0;
    std::int64_t limitDownCount = 0;
    std::int64_t breakCount = 0;
    std::int64_t firstBoardCount = 0;
    std::int64_t consecutiveCount = 0;
    std::int64_t highestBoard = 0;
    std::map<std::int64_t, std::int64_t> boardDistribution{};
    double sealRate = 0;
    double earlySealRatio = 0;
    double sealStrength = 0;
    double totalSealMoney = 0;
    std::vector<TimeBucket> timeBuckets{};
    std::vector<ThemeCluster> themes{};
    std::vector<LimitUpItem> topSeals{};
    std::vector<LimitUpItem> leaders{};
    std::vector<LadderPoint> ladder{};
    std::int64_t score = 0;
    std::string regime{};
    std::vector<LimitUpItem> stItems{};

    // The plain-text report the user copies.
    std::string promptText() const;

    bool operator==(const LimitUpPulseReport&) const = default;
};

} // namespace vantrel
