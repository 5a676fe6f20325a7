/*
 * Scores and orders industry series by their strength against a benchmark. run first reduces each
 * series to a Partial of returns, relative strengths and turnover measures; series with fewer than
 * two valid bars drop out there. Ranks and percentile pools need all partials, so they are
 * computed before any row is built. Rows are then sorted by score, and breadth, dates and
 * benchmark figures are added. The last bar of a series is taken as its newest, so bars must come
 * oldest first.
 */
#include "research/IndustryStrengthAnalyzer.h"

#include "quant/QuantMath.h"
#include "research/ReportText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace vantrel::IndustryStrengthAnalyzer {
namespace {

using Row = IndustryStrengthReport::Row;

constexpr std::size_t rankLookBack = 5;
// 21 closes give 20 daily returns, matching recentDateCount.
constexpr std::size_t recentReturnCloses = 21;
constexpr std::size_t recentDateCount = 20;

// Intermediate measures of one industry. series and bars point into the sectors passed to run and
// must not outlive them; bars and closes run in parallel, one close for each bar.
struct Partial {
    const SectorSeries* series = nullptr;
    std::vector<const PriceBar*> bars{}; // the valid bars: a present, positive close
    std::vector<double> closes{};
    std::optional<double> ret5{}, ret20{}, ret60{};
    std::optional<double> rs5{}, rs20{}, rs60{}, rs20Prev{};
    std::optional<double> pulse{};
    double turnover5 = 0;
    bool aboveMA20 = false;
};

struct BenchmarkReturns {
    std::optional<double> ret5, ret20, ret60, prev20;
};

// Drops the newest count values to look at the series as it stood earlier. The min stops the
// unsigned subtraction from wrapping when there are fewer values than that, and the result is then
// empty.
std::span<const double> withoutLast(std::span<const double> values, std::size_t count)
{
    return values.first(values.size() - std::min(values.size(), count));
}

// Compounded excess return: 0.10 against a benchmark of 0.04 gives 1.10 / 1.04 - 1, about 0.058,
// not 0.06. Without a usable benchmark return the plain return stands in, so industries can still
// be ranked; a benchmark of -1 would make the divisor zero.
std::optional<double> relativeStrength(std::optional<double> ret, std::optional<double> bench)
{
    if (ret && bench && *bench > -1)
        return (1 + *ret) / (1 + *bench) - 1;
    return ret;
}

// Without a benchmark series all four returns stay empty, which makes relativeStrength pass the
// plain returns through.
BenchmarkReturns benchmarkReturns(const std::optional<SectorSeries>& series)
{
    if (!series)
        return {};
    const std::vector<double> closes = series->positiveCloses();
    return {trailingReturn(closes, 5), trailingReturn(closes, 20), trailingReturn(closes, 60),
            trailingReturn(withoutLast(closes, rankLookBack), 20)};
}

// Reduces one series to its measures, or gives none when fewer than two bars have a positive
// close. Each measure has its own minimum length, so a short history leaves the longer ones empty
// instead of dropping the industry.
std::optional<Partial> partialOf(const SectorSeries& series, const BenchmarkReturns& bench)
{
    Partial p{.series = &series};
    for (const PriceBar& bar : series.bars)
        if (bar.close_price.value_or(0) > 0)
            p.bars.push_back(&bar);
    if (p.bars.size() < 2)
        return std::nullopt;
    std::vector<double> turnovers;
    p.closes.reserve(p.bars.size());
    turnovers.reserve(p.bars.size());
    for (const PriceBar* bar : p.bars) {
        p.closes.push_back(*bar->close_price);
        // A missing turnover becomes 0 to keep turnovers aligned with the closes.
        turnovers.push_back(bar->turnover.value_or(0));
    }
    p.ret5 = trailingReturn(p.closes, 5);
    p.ret20 = trailingReturn(p.closes, 20);
    p.ret60 = trailingReturn(p.closes, 60);
    p.rs5 = relativeStrength(p.ret5, bench.ret5);
    p.rs20 = relativeStrength(p.ret20, bench.ret20);
    p.rs60 = relativeStrength(p.ret60, bench.ret60);
    // Relative strength as of five bars ago. It needs 26 valid closes: 5 are dropped and a 20-day
    // return needs 21.
    p.rs20Prev = relativeStrength(trailingReturn(withoutLast(p.closes, rankLookBack), 20), bench.prev20);
    p.pulse = turnoverPulse(turnovers);
    // Two to four bars are averaged over their own number, so the divisor is between 2 and 5.
    const std::size_t recent = std::min<std::size_t>(turnovers.size(), 5);
    p.turnover5 = std::accumulate(turnovers.end() - static_cast<std::ptrdiff_t>(recent), turnovers.end(), 0.0) /
        static_cast<double>(recent);
    // With fewer than 20 closes there is no average and aboveMA20 stays false.
    if (p.closes.size() >= 20) {
        const double ma20 = std::accumulate(p.closes.end() - 20, p.closes.end(), 0.0) / 20;
        p.aboveMA20 = p.closes.back() > ma20;
    }
    return p;
}

// The present values of one measure, ascending, for percentile look-ups.
std::vector<double> pool(const std::vector<Partial>& partials, std::optional<double> Partial::*measure)
{
    std::vector<double> values;
    for (const Partial& p : partials)
        if (p.*measure)
            values.push_back(*(p.*measure));
    std::sort(values.begin(), values.end());
    return values;
}

// 100 × (pool values strictly below x) / (n - 1); 50 for a pool of fewer than two.
double percentile(const std::vector<double>& sortedPool, double x)
{
    if (sortedPool.size() < 2)
        return 50;
    // Only strictly smaller values count, so tied industries get the same percentile. In a pool of
    // 5 distinct values the largest has 4 below it and reaches 100, the smallest 0.
    const auto below = std::lower_bound(sortedPool.begin(), sortedPool.end(), x) - sortedPool.begin();
    return 100 * static_cast<double>(below) / static_cast<double>(sortedPool.size() - 1);
}

// Weighted mean of the percentiles of the three relative strengths, rounded to 0 to 100. The pools
// must come in the same order as the measures: 5, 20, 60 days.
int scoreOf(const Partial& p, const std::array<std::vector<double>, 3>& pools)
{
    const std::array<std::pair<std::optional<double>, double>, 3> measures{
        {{p.rs5, 0.2}, {p.rs20, 0.5}, {p.rs60, 0.3}}};
    double sum = 0;
    double weight = 0;
    for (std::size_t i = 0; i < measures.size(); ++i) {
        const auto& [value, w] = measures[i];
        // A missing measure gives up its weight instead of counting as 0. Percentiles 80 and 60
        // for rs5 and rs20 without rs60 give (16 + 30) / 0.7, about 65.7, so 66.
        if (!value)
            continue;
        sum += percentile(pools[i], *value) * w;
        weight += w;
    }
    // No measure at all gives the neutral score and avoids dividing by zero.
    if (weight == 0)
        return 50;
    return std::clamp(static_cast<int>(std::round(sum / weight)), 0, 100);
}

bool rowBefore(const Row& a, const Row& b)
{
    if (a.score != b.score)
        return a.score > b.score;
    const double rsA = a.rs20.value_or(-1);
    const double rsB = b.rs20.value_or(-1);
    if (rsA != rsB)
        return rsA > rsB;
    return a.name > b.name;
}

} // namespace

std::optional<SectorSeries> findBenchmark(const std::vector<SectorSeries>& indices)
{
    const auto found = std::find_if(indices.begin(), indices.end(),
                                    [](const SectorSeries& s) { return s.thscode == benchmark.thscode; });
    if (found == indices.end())
        return std::nullopt;
    return *found;
}

// n steps back need n + 1 values: for n = 5 six values are enough, and the first of them is the
// base.
std::optional<double> trailingReturn(std::span<const double> values, std::size_t n)
{
    const std::size_t c = values.size();
    if (c <= n)
        return std::nullopt;
    const double base = values[c - 1 - n];
    if (base <= 0)
        return std::nullopt;
    return values[c - 1] / base - 1;
}

// Fifteen days at 100 followed by five at 200 give a 20-day mean of 125 and a pulse of 200 / 125 =
// 1.6. The last five days are part of both means.
std::optional<double> turnoverPulse(std::span<const double> turnovers)
{
    if (turnovers.size() < 20)
        return std::nullopt;
    const auto last20 = turnovers.last(20);
    const double m20 = std::accumulate(last20.begin(), last20.end(), 0.0) / 20;
    if (m20 <= 0)
        return std::nullopt;
    const auto last5 = turnovers.last(5);
    return std::accumulate(last5.begin(), last5.end(), 0.0) / 5 / m20;
}

// Sorts indices instead of the pairs, so the input stays untouched. With A at 0.02, B without a
// value and C at 0.05, the positions are C 1, A 2, B 3. Equal values keep their input order and
// still get different positions.
std::map<std::string, int> ranks(const std::vector<std::pair<std::string, std::optional<double>>>& values)
{
    std::vector<std::size_t> order(values.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const auto& [codeA, valueA] = values[a];
        const auto& [codeB, valueB] = values[b];
        if (valueA && valueB)
            return *valueA > *valueB;
        // Exactly one side has a value here, and that side goes first.
        if (valueA || valueB)
            return valueA.has_value();
        return codeA < codeB;
    });
    std::map<std::string, int> positions;
    for (std::size_t i = 0; i < order.size(); ++i)
        positions[values[order[i]].first] = static_cast<int>(i) + 1;
    return positions;
}

std::optional<IndustryStrengthReport> run(std::chrono::system_clock::time_point generatedAt,
                                          const std::optional<SectorSeries>& benchmarkSeries,
                                          const std::vector<SectorSeries>& sectors)
{
    const BenchmarkReturns bench = benchmarkReturns(benchmarkSeries);
    std::vector<Partial> partials;
    for (const SectorSeries& series : sectors)
        if (auto partial = partialOf(series, bench))
            partials.push_back(std::move(*partial));
    if (partials.empty())
        return std::nullopt;

    // Both rankings cover the same industries, so a current and a previous rank can be compared
    // directly.
    std::vector<std::pair<std::string, std::optional<double>>> current, previous;
    for (const Partial& p : partials) {
        current.emplace_back(p.series->thscode, p.rs20);
        previous.emplace_back(p.series->thscode, p.rs20Prev);
    }
    const auto currentRanks = ranks(current);
    const auto previousRanks = ranks(previous);
    // Order matters: scoreOf matches these pools to its weights by index.
    const std::array<std::vector<double>, 3> pools{pool(partials, &Partial::rs5), pool(partials, &Partial::rs20),
                                                   pool(partials, &Partial::rs60)};

    IndustryStrengthReport report{.generatedAt = generatedAt};
    for (const Partial& p : partials) {
        // The min is needed because last() requires a count no larger than the span.
        const auto recent = std::span<const double>(p.closes).last(std::min(p.closes.size(), recentReturnCloses));
        report.rows.push_back(Row{
            .thscode = p.series->thscode,
            .name = p.series->name,
            .last = p.closes.back(),
            .ret5 = p.ret5,
            .ret20 = p.ret20,
            .ret60 = p.ret60,
            .rs5 = p.rs5,
            .rs20 = p.rs20,
            .rs60 = p.rs60,
            .turnoverPulse = p.pulse,
            .turnover5 = p.turnover5,
            .aboveMA20 = p.aboveMA20,
            .rank = currentRanks.at(p.series->thscode),
            .previousRank = p.rs20Prev ? std::optional(previousRanks.at(p.series->thscode)) : std::nullopt,
            .score = scoreOf(p, pools),
            .recentReturns = QuantMath::dailyReturns(recent),
        });
    }
    std::stable_sort(report.rows.begin(), report.rows.end(), rowBefore);

    IndustryStrengthReport::Breadth& breadth = report.breadth;
    breadth.total = static_cast<int>(report.rows.size());
    // A missing measure counts as not met, yet its row stays in total, so shares taken from these
    // counts include industries with short histories.
    for (const Row& row : report.rows) {
        breadth.positive20 += row.ret20.value_or(0) > 0;
        breadth.outperform20 += row.rs20.value_or(0) > 0;
        breadth.aboveMA20 += row.aboveMA20;
        breadth.pulseAbove1 += row.turnoverPulse.value_or(0) > 1;
    }

    // back() is valid because partialOf lets through only series with at least two bars. On equal
    // lengths the first industry is kept.
    const Partial* longest = &partials.front();
    std::int64_t latestMs = partials.front().bars.back()->date_ms;
    for (const Partial& p : partials) {
        if (p.bars.size() > longest->bars.size())
            longest = &p;
        latestMs = std::max(latestMs, p.bars.back()->date_ms);
    }
    // Starts at most 20 bars before the end; the min lets a shorter series start at index 0.
    for (std::size_t i = longest->bars.size() - std::min(longest->bars.size(), recentDateCount);
         i < longest->bars.size(); ++i)
        report.recentDates.push_back(ReportText::dayOfMs(longest->bars[i]->date_ms));
    // The newest date over all industries, which can be later than the last of recentDates when
    // the longest series ends earlier.
    report.dataDate = ReportText::dayOfMs(latestMs);

    if (benchmarkSeries) {
        report.benchmarkCode = benchmarkSeries->thscode;
        report.benchmarkName = benchmarkSeries->name;
    }
    report.benchmarkRet5 = bench.ret5;
    report.benchmarkRet20 = bench.ret20;
    report.benchmarkRet60 = bench.ret60;
    return report;
}

} // namespace vantrel::IndustryStrengthAnalyzer
