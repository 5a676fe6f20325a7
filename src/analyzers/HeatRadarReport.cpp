/*
 * Writes a merged radar report as text, with a title and one line per list. The two rank lists are
 * selected and sorted here from `points`, while resonance, tags and keywords appear in the order
 * the report stores them. The item writers dereference a rank without a check, so they may only be
 * given points that `topByRank` selected by that rank.
 */
#include "analyzers/HeatRadarReport.h"

#include "analyzers/ListOrder.h"
#include "analyzers/ReportText.h"
#include "data/ShanghaiDate.h"

#include <algorithm>

namespace vantrel {

namespace {

using RadarPoint = HeatRadarReport::RadarPoint;

// The points that have the rank, by that rank (stable), the first 15.
std::vector<RadarPoint> topByRank(const std::vector<RadarPoint>& points, std::optional<std::int64_t> RadarPoint::*rank)
{
    // The member pointer chooses the rank, so one function serves both lists; the filter is what
    // allows the comparison to dereference it.
    return ListOrder::sortedCopies(
        points, [&](const RadarPoint& point) { return (point.*rank).has_value(); },
        [&](const RadarPoint& a, const RadarPoint& b) { return *(a.*rank) < *(b.*rank); }, 15);
}

std::string hotItem(const RadarPoint& point)
{
    std::string text = std::to_string(*point.hotRank) + "." + point.name;
    // A missing change and a change of 0 both print no arrow. Rank 12, name X and change 3 give
    // "12.X↑3"; change -4 gives "12.X↓4".
    const auto change = point.rankChange.value_or(0);
    if (change > 0)
        text += "↑" + std::to_string(change);
    else if (change < 0)
        text += "↓" + std::to_string(0 - static_cast<std::uint64_t>(change)); // also for the most negative value
    if (point.anomalyTag)
        text += "[" + *point.anomalyTag + "]";
    return text;
}

std::string surgeItem(const RadarPoint& point)
{
    return std::to_string(*point.surgeRank) + "." + point.name;
}

} // namespace

std::string HeatRadarReport::promptText() const
{
    using ReportText::joined;
    // Joined ahead of the lines because an empty result is printed as 无.
    const auto resonanceNames = joined(
        resonance, "、", [](const RadarPoint& point) { return point.name; });
    const std::vector<std::string> lines = {
        std::string("【市场热度与飙升雷达 · ") + (period == HotListPeriod::day ? "日榜" : "小时榜") + " · " +
            ShanghaiDate::dayFormatter().format(fetchedAt) + "】",
        "热股榜 Top15:" + joined(topByRank(points, &RadarPoint::hotRank), " ", hotItem),
        "飙升榜 Top15:" + joined(topByRank(points, &RadarPoint::surgeRank), " ", surgeItem),
        "热度共振(同时在榜):" + (resonanceNames.empty() ? std::string("无") : resonanceNames),
        "异动标签统计:" +
            joined(tags, "、", [](const TagCount& tag) { return tag.tag + " " + std::to_string(tag.count); }),
        "异动关键词热度:" +
            joined(ReportText::first(keywords, 12), " ",
                   [](const KeywordHeat& heat) { return heat.keyword + "(" + std::to_string(heat.count) + ")"; }),
    };
    return ReportText::joined(lines, "\n");
}

} // namespace vantrel
