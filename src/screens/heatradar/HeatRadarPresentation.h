#pragma once

#include "analyzers/HeatRadarReport.h"
#include "data/HotListRecords.h"
#include "models/L10nStrings.h"
#include "ui/charts/BarCharts.h"
#include "ui/charts/LineCharts.h"
#include "ui/charts/RadarGeometry.h"
#include "ui/style/Theme.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace vantrel {

// What the heat radar screen shows of a report and of the selected stock's rank history, apart from
// the widgets that lay it out.
namespace HeatRadarPresentation {

using Point = HeatRadarReport::RadarPoint;

// How many rows the side cards, the two ranked lists and the anomaly list show before folding.
inline constexpr std::size_t sideCardRows = 8;
inline constexpr int rankedListLimit = 15;
inline constexpr int anomalyListLimit = 8;
inline constexpr std::size_t keywordBars = 14;
inline constexpr std::size_t anomalyKeywordChips = 4;

// The four request lines of the provenance card, shown verbatim.
const QStringList& endpoints();

// "yyyy-MM-dd HH:mm" of the instant on the Shanghai wall clock, whatever the machine's zone.
QString shanghaiMinute(std::chrono::system_clock::time_point instant);
QString periodCaption(HotListPeriod period, const L10nStrings& l10n);
// The report's period, " · " and the generated-at text of its fetch time.
QString dataTimeLine(const HeatRadarReport& report, const L10nStrings& l10n);

// Every point in report order as the radar draws it.
std::vector<RadarPoint> radarPoints(const std::vector<Point>& points);

// The points that hold the rank, best rank first; equal ranks keep the report's order.
std::vector<Point> hotPoints(const std::vector<Point>& points);
std::vector<Point> surgePoints(const std::vector<Point>& points);
// The first `sideCardRows` of a side list.
std::vector<Point> sideRows(const std::vector<Point>& points);
// The rank a climber's row shows: its hot rank, else its surge rank.
std::optional<std::int64_t> climberRank(const Point& point);

// The rank column of a point row: "#7", or empty without a rank.
QString rankText(std::optional<std::int64_t> rank);
struct RankChange {
    QString text;
    Tint color;
    bool operator==(const RankChange&) const = default;
};
// "↑5" in the rise colour, "↓3" in the fall colour; none for no change.
std::optional<RankChange> rankChange(std::optional<std::int64_t> change);
QString heatText(double heat);

// The rank-history card.
QString trendTitle(std::int64_t days, const L10nStrings& l10n);
QString trendSegment(std::int64_t days, const L10nStrings& l10n);
// The selected stock's name as the report lists it; none without a selection or when it is missing.
std::optional<QString> trendSubtitle(const std::optional<HeatRadarReport>& report,
                                     const std::optional<std::string>& selectedCode);
enum class TrendContent { loading, noData, chart };
TrendContent trendContent(bool isLoadingTrend, const std::vector<HotRankPoint>& rankTrend);
std::vector<LinePoint> trendPoints(const std::vector<HotRankPoint>& rankTrend);
// "#" and the axis value truncated toward zero; nothing for a value below rank 1, which no stock holds.
QString rankAxisLabel(double value);
// The latest rank and the best one with its day (the earliest of equal bests); empty for no history.
QString trendSummary(const std::vector<HotRankPoint>& rankTrend, const L10nStrings& l10n);

// The anomaly charts and the anomalies card.
std::vector<BarItem> tagItems(const std::vector<HeatRadarReport::TagCount>& tags);
std::vector<BarItem> keywordItems(const std::vector<HeatRadarReport::KeywordHeat>& keywords);
struct ChipColors {
    Tint fill;
    Tint foreground;
    bool operator==(const ChipColors&) const = default;
};
ChipColors tagChipColors(const QString& tag);
QString anomaliesTitle(std::size_t count, const L10nStrings& l10n);
// The first non-empty line of the reason text, or the text itself when it has none.
QString reasonLine(const std::string& analysis);
// The keywords an anomaly row shows as chips.
std::vector<std::string> rowKeywords(const AnomalyItem& item);

} // namespace HeatRadarPresentation

} // namespace vantrel
