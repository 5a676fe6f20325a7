/*
 * Computes a market trend report from series and breadth records that the caller has already
 * loaded; it reads no files and keeps no state. Each series is reduced to its positive closes and
 * measured by TrendMetrics, and one that yields no metrics is left out. The order of the given
 * series is kept, which matters because the report's regime() reads the first index.
 */
#include "research/MarketTrendAnalyzer.h"

#include "quant/QuantMath.h"
#include "research/ReportText.h"

#include <algorithm>
#include <span>

namespace vantrel::MarketTrendAnalyzer {
namespace {

constexpr std::size_t closesKept = 120;
// One more than recentDays, as n closes give n - 1 daily returns: 11 closes make 10 returns.
constexpr std::size_t returnCloses = 11;
constexpr std::size_t recentDays = 10;

std::vector<double> lastValues(std::span<const double> values, std::size_t count)
{
    // The minimum keeps the offset from wrapping below zero: 3 values with a count of 11 start at
    // 0 and all are returned.
    const auto tail = values.subspan(values.size() - std::min(values.size(), count));
    return {tail.begin(), tail.end()};
}

std::vector<std::string> recentDatesOf(const SectorSeries& reference)
{
    std::vector<std::string> dates;
    // With 300 bars the loop starts at 290 and gives the last 10 days; with 4 bars it starts at 0.
    const std::size_t from = reference.bars.size() - std::min(reference.bars.size(), recentDays);
    for (std::size_t i = from; i < reference.bars.size(); ++i)
        dates.push_back(ReportText::dayOfMs(reference.bars[i].date_ms));
    return dates;
}

} // namespace

std::vector<IndexCatalogItem> majorIndexCatalog()
{
    std::vector<IndexCatalogItem> catalog;
    for (const MajorIndex& index : majorIndices)
        catalog.push_back({std::string(index.thscode), std::string(index.name)});
    return catalog;
}

std::optional<SectorTrend> sectorTrend(const SectorSeries& series)
{
    const std::vector<double> closes = series.positiveCloses();
    const auto metrics = TrendMetrics::compute(closes);
    if (!metrics)
        return std::nullopt;
    return SectorTrend{
        .thscode = series.thscode,
        .name = series.name,
        .metrics = *metrics,
        .recentReturns = QuantMath::dailyReturns(lastValues(closes, returnCloses)),
        .closes = lastValues(closes, closesKept),
    };
}

MarketTrendReport run(std::chrono::system_clock::time_point generatedAt, const std::optional<MarketBreadth>& breadth,
                      const std::vector<MarketBreadth>& breadthHistory, const std::vector<SectorSeries>& indices,
                      const std::vector<SectorSeries>& sectors, const std::string& sectorTag)
{
    MarketTrendReport report{.generatedAt = generatedAt, .breadth = breadth, .sectorTag = sectorTag};
    for (const SectorSeries& series : indices) {
        const std::vector<double> closes = series.positiveCloses();
        // Skipping unusable series here is what makes the report's first index the first usable
        // one.
        if (const auto metrics = TrendMetrics::compute(closes))
            report.indices.push_back({series.thscode, series.name, *metrics, lastValues(closes, closesKept)});
    }
    for (const SectorSeries& series : sectors)
        if (auto trend = sectorTrend(series))
            report.sectors.push_back(std::move(*trend));
    // The first sector given supplies the days, whether or not it produced a trend; the first
    // index stands in when there are no sectors.
    if (!sectors.empty())
        report.recentDates = recentDatesOf(sectors.front());
    else if (!indices.empty())
        report.recentDates = recentDatesOf(indices.front());
    report.breadthHistory = breadthHistory;
    // Sorts the report's own copy, leaving the caller's history untouched. promptText() takes the
    // newest days from the end and depends on this order.
    std::stable_sort(report.breadthHistory.begin(), report.breadthHistory.end(),
                     [](const MarketBreadth& a, const MarketBreadth& b) { return a.date < b.date; });
    return report;
}

} // namespace vantrel::MarketTrendAnalyzer
