#pragma once

#include "research/MarketBreadth.h"
#include "research/TrendMetrics.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

// The trend of one sector series, as the sector lists and the rotation heat map show it.
struct SectorTrend {
    std::string thscode{};
    std::string name{};
    TrendMetrics metrics{};
    std::vector<double> recentReturns{}; // daily returns between the last up to 11 closes, oldest first
    std::vector<double> closes{}; // the last up to 120 positive closes, oldest first

    const std::string& id() const { return thscode; }
    bool operator==(const SectorTrend&) const = default;
};

// The market trend report of the local full-market research: breadth, index and sector trends.
struct MarketTrendReport {
    struct IndexTrend {
        std::string thscode{};
        std::string name{};
        TrendMetrics metrics{};
        std::vector<double> closes{}; // the last up to 120 positive closes, oldest first

        const std::string& id() const { return thscode; }
        bool operator==(const IndexTrend&) const = default;
    };

    std::chrono::system_clock::time_point generatedAt{};
    std::optional<MarketBreadth> breadth{};
    std::vector<MarketBreadth> breadthHistory{}; // ascending by date
    std::vector<IndexTrend> indices{};
    std::vector<SectorTrend> sectors{};
    std::string sectorTag{};
    std::vector<std::string> recentDates{}; // up to 10 "yyyy-MM-dd" days of the heat map

    // One phrase for the state of the market, from the first index and the sectors' alignment.
    std::string regime() const;
    int bullishCount() const;
    int bearishCount() const;
    // All sectors by trend score, highest (lowest) first; equal scores keep the sectors' order.
    std::vector<SectorTrend> strongest() const;
    std::vector<SectorTrend> weakest() const;
    std::string promptText() const;

    bool operator==(const MarketTrendReport&) const = default;
};

} // namespace vantrel
