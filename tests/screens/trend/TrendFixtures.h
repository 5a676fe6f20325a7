#pragma once

#include "data/PriceRecords.h"
#include "research/MarketBreadth.h"
#include "research/MarketTrendReport.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace vantrel::testing {

// Metrics whose trend score is `score` (30 to 70): the 20-day return carries the whole distance from 50.
inline TrendMetrics metricsScoring(int score)
{
    TrendMetrics metrics;
    metrics.last = 100;
    metrics.ret20 = (score - 50) / 100.0;
    metrics.rangePosition = 0.5;
    return metrics;
}

inline SectorTrend sectorScoring(std::string thscode, int score, std::vector<double> recentReturns = {})
{
    SectorTrend sector;
    sector.name = "板块" + thscode;
    sector.thscode = std::move(thscode);
    sector.metrics = metricsScoring(score);
    sector.recentReturns = std::move(recentReturns);
    sector.closes = {100, 101, 102};
    return sector;
}

inline MarketBreadth breadthDay(std::string date, int total, int up)
{
    MarketBreadth breadth;
    breadth.date = std::move(date);
    breadth.total = total;
    breadth.up = up;
    breadth.down = total - up;
    return breadth;
}

// One bar a day from 2024-01-01 (midnight in Shanghai), closes swinging around a slow rise so that
// every quant tool of the stock research has something to work on.
inline std::vector<PriceBar> researchBars(int count)
{
    constexpr std::int64_t dayMs = 86'400'000;
    const std::int64_t first = 1'704'067'200'000 - 8 * 3'600'000;
    std::vector<PriceBar> result;
    for (int i = 0; i < count; ++i) {
        PriceBar bar;
        bar.date_ms = first + i * dayMs;
        bar.close_price = 20 + 0.05 * i + 1.5 * std::sin(i * 0.7);
        result.push_back(bar);
    }
    return result;
}

} // namespace vantrel::testing
