/*
 * Merges the hot, surge and anomaly rows into one point per stock and derives the report's lists
 * from the result. Hot rows must go in before surge rows: a hot row overwrites the whole point,
 * and a surge row marks a resonance only on a point that already has a hot rank. The sorted points
 * feed the resonance and climber lists, while keyword and tag counts come straight from the
 * anomaly rows.
 */
#include "analyzers/HeatRadarAnalyzer.h"

#include "analyzers/ListOrder.h"
#include "analyzers/TextNumbering.h"
#include "data/ValueRange.h"

#include <algorithm>
#include <unordered_map>

namespace vantrel {

namespace {

using RadarReport = HeatRadarReport;
using RadarPoint = RadarReport::RadarPoint;

// The rank a missing rank counts as: in the order of all points, and in the resonance list.
constexpr std::int64_t pointsMissingRank = 999;
constexpr std::int64_t resonanceMissingHotRank = 99;

// Holds the points under construction. `codes_` and `points_` grow together, so the number of a
// code is the index of its point.
class PointTable {
public:
    explicit PointTable(const std::vector<AnomalyItem>& anomalies)
    {
        // The first anomaly of a code supplies the point's tag and keywords; later ones are
        // ignored here but still count in `keywordHeat` and `tagCounts`.
        for (const auto& anomaly : anomalies)
            anomalyOfCode_.try_emplace(anomaly.thscode, &anomaly);
    }

    // A later hot row of a code replaces the point of an earlier one.
    void addHot(const HotStockItem& row)
    {
        auto& point = slot(row.thscode);
        point = pointOf(row);
        point.hotRank = row.rank;
    }

    // A surge row of a stock already stored joins its point; it makes a resonance only when the
    // stock is on the hot list, not when the surge list names it twice.
    void addSurge(const HotStockItem& row)
    {
        if (auto* stored = find(row.thscode)) {
            // Name, heat, trend and anomaly data of the stored point stay as they are; a repeated
            // surge row overwrites the surge rank.
            stored->surgeRank = row.rank;
            // The larger change wins, a missing one counting as 0: 2 and 5 give 5, and two missing
            // ones give 0 rather than none.
            stored->rankChange = std::max(stored->rankChange.value_or(0), row.rank_change.value_or(0));
            stored->resonance = stored->hotRank.has_value();
            return;
        }
        auto& point = slot(row.thscode);
        point = pointOf(row);
        point.surgeRank = row.rank;
    }

    // Orders by hot rank, then by surge rank. A stock on the surge list alone counts as hot rank
    // 999 and so comes after hot ranks 1 to 998. The points are moved out, so the table is used
    // up.
    std::vector<RadarPoint> sortedPoints() &&
    {
        ListOrder::stableSort(points_, [](const RadarPoint& a, const RadarPoint& b) {
            const auto hotA = a.hotRank.value_or(pointsMissingRank);
            const auto hotB = b.hotRank.value_or(pointsMissingRank);
            if (hotA != hotB)
                return hotA < hotB;
            return a.surgeRank.value_or(pointsMissingRank) < b.surgeRank.value_or(pointsMissingRank);
        });
        return std::move(points_);
    }

private:
    // Fills in what both lists share and leaves both ranks empty and the resonance false, for the
    // caller to set.
    RadarPoint pointOf(const HotStockItem& row) const
    {
        // A heat that is absent, no number as it stands (a blank before or after it included) or no
        // amount any list can show counts as none: 0.
        const double heat = ValueRanges::amount.numberOfText(row.heat, DecimalText::Blanks::refused).value_or(0);
        RadarPoint point{row.thscode,
                         row.name,
                         std::nullopt,
                         std::nullopt,
                         heat,
                         row.rank_change,
                         row.rank_trend.value_or("unknown"),
                         false,
                         std::nullopt,
                         {}};
        if (const auto found = anomalyOfCode_.find(row.thscode); found != anomalyOfCode_.end()) {
            point.anomalyTag = found->second->tag_name;
            point.keywords = found->second->keyword_list;
        }
        return point;
    }

    // The pointer holds only until the next call of `slot`, which may move the points as the
    // vector grows.
    RadarPoint* find(const std::string& code)
    {
        const auto number = codes_.find(code);
        return number ? &points_[*number] : nullptr;
    }

    // The point stored under the code; points keep the order in which their codes first came.
    RadarPoint& slot(const std::string& code)
    {
        const auto number = codes_.add(code);
        // The number equals the size exactly when the code is new; the empty point added here is
        // then filled by the caller.
        if (number == points_.size())
            points_.emplace_back();
        return points_[number];
    }

    // Keys and values refer into the vector given to the constructor, which must outlive the
    // table.
    std::unordered_map<std::string_view, const AnomalyItem*> anomalyOfCode_;
    TextNumbering codes_;
    std::vector<RadarPoint> points_;
};

// Counts occurrences, not stocks: an anomaly that lists a keyword twice adds 2 and enters its
// stock name twice, so the count equals the length of `stocks`.
std::vector<RadarReport::KeywordHeat> keywordHeat(const std::vector<AnomalyItem>& anomalies)
{
    std::vector<RadarReport::KeywordHeat> heats;
    std::unordered_map<std::string_view, std::size_t> slotOfKeyword;
    for (const auto& anomaly : anomalies) {
        for (const auto& keyword : anomaly.keyword_list) {
            const auto [slot, added] = slotOfKeyword.try_emplace(keyword, heats.size());
            if (added)
                heats.push_back({keyword, 0, {}});
            auto& heat = heats[slot->second];
            ++heat.count;
            heat.stocks.push_back(anomaly.stock_name);
        }
    }
    // Sorting comes last because it invalidates the indexes in `slotOfKeyword`. Equal counts are
    // ordered by keyword, descending, so the order of the keywords does not depend on the order of
    // the rows.
    ListOrder::stableSort(heats, [](const RadarReport::KeywordHeat& a, const RadarReport::KeywordHeat& b) {
        if (a.count != b.count)
            return a.count > b.count;
        return a.keyword > b.keyword;
    });
    return heats;
}

// Each anomaly row adds one to its tag, and equal counts keep the order in which the tags first
// appear.
std::vector<RadarReport::TagCount> tagCounts(const std::vector<AnomalyItem>& anomalies)
{
    std::vector<RadarReport::TagCount> tags;
    std::unordered_map<std::string_view, std::size_t> slotOfTag;
    for (const auto& anomaly : anomalies) {
        const auto [slot, added] = slotOfTag.try_emplace(anomaly.tag_name, tags.size());
        if (added)
            tags.push_back({anomaly.tag_name, 0});
        ++tags[slot->second].count;
    }
    ListOrder::stableSort(
        tags, [](const RadarReport::TagCount& a, const RadarReport::TagCount& b) { return a.count > b.count; });
    return tags;
}

// Stocks of equal hot rank keep the order of `points`, which is by surge rank.
std::vector<RadarPoint> resonancePoints(const std::vector<RadarPoint>& points)
{
    return ListOrder::sortedCopies(
        points, [](const RadarPoint& point) { return point.resonance; },
        [](const RadarPoint& a, const RadarPoint& b) {
            return a.hotRank.value_or(resonanceMissingHotRank) < b.hotRank.value_or(resonanceMissingHotRank);
        });
}

// The filter admits only points with a positive change, which is why the comparison may
// dereference it. Changes of 5, none, -2 and 8 give 8 and 5.
std::vector<RadarPoint> climberPoints(const std::vector<RadarPoint>& points)
{
    return ListOrder::sortedCopies(
        points, [](const RadarPoint& point) { return point.rankChange.value_or(0) > 0; },
        [](const RadarPoint& a, const RadarPoint& b) { return *a.rankChange > *b.rankChange; }, 10);
}

} // namespace

HeatRadarReport HeatRadarAnalyzer::run(HotListPeriod period, const std::vector<HotStockItem>& hot,
                                       const std::vector<HotStockItem>& surge,
                                       const std::vector<AnomalyItem>& anomalies,
                                       std::chrono::system_clock::time_point fetchedAt)
{
    PointTable table(anomalies);
    for (const auto& row : hot)
        table.addHot(row);
    for (const auto& row : surge)
        table.addSurge(row);

    RadarReport report;
    report.period = period;
    // Sorted before the two lists below are drawn from it, since they inherit this order among
    // equals.
    report.points = std::move(table).sortedPoints();
    report.resonance = resonancePoints(report.points);
    report.climbers = climberPoints(report.points);
    report.keywords = keywordHeat(anomalies);
    report.tags = tagCounts(anomalies);
    report.anomalies = anomalies;
    report.fetchedAt = fetchedAt;
    return report;
}

} // namespace vantrel
