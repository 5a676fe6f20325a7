/*
 * Answers questions about a finished market trend report and renders it as Chinese text. The
 * queries derive their results from the report's fields on each call and store nothing.
 * promptText() ties them together: it builds one line per topic from the small entry helpers,
 * leaves out breadth topics without enough data, and joins the lines at the end.
 */
#include "research/MarketTrendReport.h"

#include "analyzers/ReportText.h"
#include "data/MoneyFormat.h"
#include "data/NumberFormat.h"
#include "quant/QuantText.h"
#include "research/ReportText.h"

#include <algorithm>
#include <numeric>

namespace vantrel {
namespace {

using ReportText::fractionPercent;

constexpr std::size_t strongestInText = 10;
constexpr std::size_t weakestInText = 8;
constexpr std::size_t historyInText = 10;

// The sectors ordered stably by score, each score computed once.
std::vector<SectorTrend> byScore(const std::vector<SectorTrend>& sectors, bool highestFirst)
{
    // Sorts positions instead of the trends, so each trend with its vectors is copied just once,
    // into its final place. Scores 3, 7, 3 give the order 1, 0, 2 with the highest first and 0, 2,
    // 1 with the lowest first; the two equal ones keep their order in both.
    std::vector<int> scores;
    scores.reserve(sectors.size());
    for (const SectorTrend& sector : sectors)
        scores.push_back(sector.metrics.score());
    std::vector<std::size_t> order(sectors.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return highestFirst ? scores[a] > scores[b] : scores[a] < scores[b];
    });
    std::vector<SectorTrend> sorted;
    sorted.reserve(sectors.size());
    for (std::size_t i : order)
        sorted.push_back(sectors[i]);
    return sorted;
}

std::string alignmentWord(const TrendMetrics& metrics)
{
    return metrics.bullishAlignment ? "多头排列" : metrics.bearishAlignment ? "空头排列" : "均线交织";
}

std::string indexEntry(const MarketTrendReport::IndexTrend& index)
{
    const TrendMetrics& m = index.metrics;
    return index.name + " " + QuantText::number(m.last) + " 20日" + fractionPercent(m.ret20) + " 60日" +
        fractionPercent(m.ret60) + " " + alignmentWord(m);
}

std::string boardEntry(const MarketBreadth::BoardStat& board)
{
    return board.board + " 涨" + std::to_string(board.up) + "/跌" + std::to_string(board.down) + " 中位" +
        NumberFormat::percent(board.medianChange);
}

std::string historyEntry(const MarketBreadth& day)
{
    // A day without stocks counts as 0 rather than dividing by zero. The cast prevents integer
    // division: 1500 up of 5000 gives 0.3, not 0.
    const double share = day.total == 0 ? 0.0 : static_cast<double>(day.up) / day.total;
    // The last five characters of a "yyyy-MM-dd" date are its month and day, so "2024-03-15" shows
    // as "03-15".
    return std::string(ReportText::lastCharacters(day.date, 5)) + " " + fractionPercent(share);
}

std::string sectorEntry(const SectorTrend& sector)
{
    return sector.name + "(分" + std::to_string(sector.metrics.score()) + ",20日" +
        fractionPercent(sector.metrics.ret20) + ")";
}

std::vector<std::string> sectorEntries(const std::vector<SectorTrend>& sorted, std::size_t count)
{
    std::vector<std::string> entries;
    for (std::size_t i = 0; i < std::min(count, sorted.size()); ++i)
        entries.push_back(sectorEntry(sorted[i]));
    return entries;
}

std::string breadthLine(const MarketBreadth& b)
{
    return "市场宽度(" + b.date + "):上涨 " + std::to_string(b.up) + " / 下跌 " + std::to_string(b.down) + " / 平盘 " +
        std::to_string(b.flat) + ",涨幅≥9.5% " + std::to_string(b.limitUpLike) + " 家,跌幅≥9.5% " +
        std::to_string(b.limitDownLike) + " 家;中位涨跌 " + NumberFormat::percent(b.medianChange) + ";总成交 " +
        MoneyFormat::yuan(b.totalTurnover) + ",前 100 只成交占比 " + fractionPercent(b.top100TurnoverShare);
}

} // namespace

int MarketTrendReport::bullishCount() const
{
    return static_cast<int>(std::count_if(
        sectors.begin(), sectors.end(), [](const SectorTrend& s) { return s.metrics.bullishAlignment; }));
}

int MarketTrendReport::bearishCount() const
{
    return static_cast<int>(std::count_if(
        sectors.begin(), sectors.end(), [](const SectorTrend& s) { return s.metrics.bearishAlignment; }));
}

std::string MarketTrendReport::regime() const
{
    // front() below needs at least one index, so an empty list is answered first.
    if (indices.empty())
        return "数据不足";
    const TrendMetrics& lead = indices.front().metrics;
    // The share of bullish sectors; both branches below use it, the bearish one included.
    const double share =
        sectors.empty() ? 0.0 : static_cast<double>(bullishCount()) / static_cast<double>(sectors.size());
    // More than half is needed: 6 bullish sectors of 10 confirm the uptrend, while 5 of 10 give
    // the mixed phrase.
    if (lead.bullishAlignment)
        return !sectors.empty() && share > 0.5 ? "多头趋势" : "指数强、板块分化";
    // Here few bullish sectors confirm the downtrend: 1 of 10 does, 2 of 10 does not. Without the
    // empty check, a report with no sectors would have a share of 0 and be called a downtrend on
    // no evidence.
    if (lead.bearishAlignment)
        return !sectors.empty() && share < 0.2 ? "空头趋势" : "指数弱、局部活跃";
    // A 20-day return of exactly 0 falls on the stronger side.
    return lead.ret20 < 0 ? "震荡偏弱" : "震荡偏强";
}

std::vector<SectorTrend> MarketTrendReport::strongest() const
{
    return byScore(sectors, true);
}

std::vector<SectorTrend> MarketTrendReport::weakest() const
{
    return byScore(sectors, false);
}

std::string MarketTrendReport::promptText() const
{
    std::vector<std::string> lines;
    lines.push_back("【zoveveror · " + ReportText::day(generatedAt) + "】");

    std::vector<std::string> indexEntries;
    for (const IndexTrend& index : indices)
        indexEntries.push_back(indexEntry(index));
    lines.push_back("大盘状态:" + regime() + ";指数:" + ReportText::join(indexEntries, ";"));

    if (breadth) {
        lines.push_back(breadthLine(*breadth));
        std::vector<std::string> boardEntries;
        for (const auto& board : breadth->boards)
            boardEntries.push_back(boardEntry(board));
        lines.push_back("各板块:" + ReportText::join(boardEntries, ";"));
    }
    // A single day shows no development, so the history line needs at least two.
    if (breadthHistory.size() >= 2) {
        std::vector<std::string> entries;
        // Starts so that at most the last 10 records are shown: index 240 of 250, or 0 when there
        // are fewer than 10. These are the newest days only while breadthHistory is ascending.
        for (std::size_t i = breadthHistory.size() - std::min(breadthHistory.size(), historyInText);
             i < breadthHistory.size(); ++i)
            entries.push_back(historyEntry(breadthHistory[i]));
        lines.push_back("宽度历史(上涨占比):" + ReportText::join(entries, " "));
    }

    // Every tag other than "industry", an empty one included, is worded as the concept scope.
    const std::string scopeWord = sectorTag == "industry" ? "行业" : "概念";
    lines.push_back("板块(" + scopeWord + ",共 " + std::to_string(sectors.size()) + "):多头排列 " +
                    std::to_string(bullishCount()) + ",空头排列 " + std::to_string(bearishCount()));
    // The two lists are cut independently and can overlap: with 12 sectors of different scores,
    // the top 10 and the bottom 8 share 6.
    lines.push_back("最强板块:" + ReportText::join(sectorEntries(strongest(), strongestInText), ";"));
    lines.push_back("最弱板块:" + ReportText::join(sectorEntries(weakest(), weakestInText), ";"));
    return ReportText::join(lines, "\n");
}

} // namespace vantrel
