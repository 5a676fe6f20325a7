#pragma once

#include "data/ReferenceRecords.h"
#include "research/MarketTrendReport.h"
#include "research/SectorSeries.h"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace vantrel {

namespace MarketTrendAnalyzer {

struct MajorIndex {
    std::string_view thscode;
    std::string_view name;
};

// The six major indices both research models keep; the regime reads the first usable one.
inline constexpr std::array<MajorIndex, 6> majorIndices{{
    {"000001.SH", "上证指数"},
    {"399001.SZ", "深证成指"},
    {"399006.SZ", "创业板指"},
    {"000300.SH", "沪深300"},
    {"000688.SH", "科创50"},
    {"399303.SZ", "国证2000"},
}};

// majorIndices as the catalog the series updater takes.
std::vector<IndexCatalogItem> majorIndexCatalog();

MarketTrendReport run(std::chrono::system_clock::time_point generatedAt, const std::optional<MarketBreadth>& breadth,
                      const std::vector<MarketBreadth>& breadthHistory, const std::vector<SectorSeries>& indices,
                      const std::vector<SectorSeries>& sectors, const std::string& sectorTag);

// None when the series has fewer than 2 positive closes.
std::optional<SectorTrend> sectorTrend(const SectorSeries& series);

} // namespace MarketTrendAnalyzer

} // namespace vantrel
