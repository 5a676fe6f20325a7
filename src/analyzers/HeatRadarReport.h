#pragma once

#include "data/HotListRecords.h"
#include "data/RequestChoices.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

// The hot list and the surge (skyrocket) list of one period merged stock by stock, with the
// stocks on both lists, the climbers and the anomaly tag and keyword counts.
struct HeatRadarReport {
    struct RadarPoint {
        std::string thscode{};
        std::string name{};
        std::optional<std::int64_t> hotRank{};
        std::optional<std::int64_t> surgeRank{};
        double heat = 0;
        std::optional<std::int64_t> rankChange{}; // positive: moved up
        std::string trend{};
        bool resonance = false; // on both lists
        std::optional<std::string> anomalyTag{};
        std::vector<std::string> keywords{};

        const std::string& id() const { return thscode; }
        bool operator==(const RadarPoint&) const = default;
    };

    struct KeywordHeat {
        std::string keyword{};
        std::int64_t count = 0;
        std::vector<std::string> stocks{}; // the stock name of every occurrence

        const std::string& id() const { return keyword; }
        bool operator==(const KeywordHeat&) const = default;
    };

    struct TagCount {
        std::string tag{};
        std::int64_t count = 0;

        const std::string& id() const { return tag; }
        bool operator==(const TagCount&) const = default;
    };

    HotListPeriod period = HotListPeriod::day;
    std::vector<RadarPoint> points{};
    std::vector<RadarPoint> resonance{};
    std::vector<RadarPoint> climbers{};
    std::vector<KeywordHeat> keywords{};
    std::vector<TagCount> tags{};
    std::vector<AnomalyItem> anomalies{};
    std::chrono::system_clock::time_point fetchedAt{};

    // The plain-text report the user copies.
    std::string promptText() const;

    bool operator==(const HeatRadarReport&) const = default;
};

} // namespace vantrel
