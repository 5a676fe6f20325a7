/*
 * Renders a finished pulse report as Chinese plain text and holds the board-count rule that text
 * relies on. promptText calculates no statistics: it formats the stored fields and passes each
 * list to ReportText::joined with a writer for its element type. The caps on themes, leaders and
 * ladder days apply only to the text, so the report's own lists may be longer.
 */
#include "analyzers/LimitUpPulseReport.h"

#include "analyzers/ReportText.h"
#include "data/MoneyFormat.h"
#include "data/NumberFormat.h"

#include <algorithm>

namespace vantrel {

namespace {

std::string percentOf(double fraction)
{
    return NumberFormat::number(fraction * 100) + "%";
}

std::string leaderText(const LimitUpItem& item)
{
    std::string text = item.name + " ";
    // The "板" suffix belongs to the fallback branch only, since + binds tighter than ?:, so the
    // API's own wording is printed untouched. A row with neither wording nor count reads "1板".
    text += item.continue_day_text ? *item.continue_day_text : std::to_string(boardCount(item)) + "板";
    if (item.limit_up_reason)
        text += "[" + *item.limit_up_reason + "]";
    return text;
}

std::string ladderText(const LimitUpPulseReport::LadderPoint& point)
{
    // A date written YYYY-MM-DD shortens to MM-DD. An absent promotion rate prints a dash, which
    // keeps it distinct from a real 0%.
    return std::string(ReportText::lastCharacters(point.date, 5)) + " 高度" + std::to_string(point.highestBoard) +
        "板/连板" + std::to_string(point.consecutiveCount) + "只/晋级率" +
        (point.promotionRate ? percentOf(*point.promotionRate) : std::string("—"));
}

} // namespace

std::int64_t boardCount(const LimitUpItem& item)
{
    return item.continue_day_cnt && *item.continue_day_cnt > 1 ? *item.continue_day_cnt : 1;
}

std::int64_t LimitUpPulseReport::ThemeCluster::maxBoards() const
{
    // boardCount never returns less than 1, so this start value cannot hide a smaller result.
    // Scanning every stock keeps the answer independent of their order.
    std::int64_t highest = 1;
    for (const auto& stock : stocks)
        highest = std::max(highest, boardCount(stock));
    return highest;
}

std::string LimitUpPulseReport::promptText() const
{
    using ReportText::joined;
    // first and last select by position and sort nothing, so the lists must arrive already ranked,
    // and the ladder oldest first. The board distribution is a std::map and prints in ascending
    // board order: {1: 30, 2: 5} gives "1板 30、2板 5". An empty list still leaves its heading.
    const std::vector<std::string> lines = {
        "【涨停情绪市场脉冲 · " + date + "】",
        "情绪分 " + std::to_string(score) + "/100(" + regime + ");涨停 " + std::to_string(limitUpCount) +
            " 家 / 跌停 " + std::to_string(limitDownCount) + " 家 / 炸板 " + std::to_string(breakCount) +
            " 家;封板率 " + percentOf(sealRate),
        "首板 " + std::to_string(firstBoardCount) + ",连板 " + std::to_string(consecutiveCount) + ",最高 " +
            std::to_string(highestBoard) + " 板;板位分布:" +
            joined(
                boardDistribution, "、",
                [](const auto& entry) { return std::to_string(entry.first) + "板 " + std::to_string(entry.second); }),
        "10 点前封板占比 " + percentOf(earlySealRatio) + ";封单强度 " + percentOf(sealStrength) + ";总封单 " +
            MoneyFormat::yuan(totalSealMoney),
        "涨停时间分布:" +
            joined(timeBuckets, "、",
                   [](const TimeBucket& bucket) { return bucket.label + " " + std::to_string(bucket.count); }),
        "题材聚类(按涨停家数):" +
            joined(ReportText::first(themes, 8), ";",
                   [](const ThemeCluster& cluster) {
                       return cluster.name + "(" + std::to_string(cluster.stocks.size()) + "只,最高" +
                           std::to_string(cluster.maxBoards()) + "板)";
                   }),
        "高度龙头:" + joined(ReportText::first(leaders, 6), ";", leaderText),
        "近 10 日连板天梯:" + joined(ReportText::last(ladder, 10), ";", ladderText),
    };
    return joined(lines, "\n");
}

} // namespace vantrel
