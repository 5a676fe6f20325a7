#pragma once

#include "research/MarketBreadth.h"
#include "research/MarketTrendReport.h"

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

} // namespace vantrel::testing
