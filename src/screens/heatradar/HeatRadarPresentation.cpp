/*
 * Turns a heat radar report and a stock's rank history into the texts, colours, ordered lists and
 * chart items that the screen's widgets take. The functions keep no state between calls beyond
 * constant tables and touch no widget. The view calls them while it builds a card or redraws, and
 * gets copies, so a result stays valid when the report is replaced.
 */
#include "screens/heatradar/HeatRadarPresentation.h"

#include "data/NumberFormat.h"
#include "data/ShanghaiDate.h"
#include "ui/UiName.h"
#include "ui/UiText.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vantrel::HeatRadarPresentation {

namespace {

const QString separator = QStringLiteral(" \u00B7 ");

// Points without the rank are dropped before the sort, which is what lets the comparison
// dereference the rank unchecked. Ranks 3, none, 1, 3 come out as 1, 3, 3, with the 3 that stood
// first in the report still ahead of the other.
template <class RankOf>
std::vector<Point> ranked(const std::vector<Point>& points, RankOf rankOf)
{
    std::vector<Point> result;
    std::copy_if(
        points.begin(), points.end(), std::back_inserter(result),
        [&](const Point& point) { return rankOf(point).has_value(); });
    std::stable_sort(result.begin(), result.end(),
                     [&](const Point& a, const Point& b) { return *rankOf(a) < *rankOf(b); });
    return result;
}

// Looks for the character anywhere in the tag, so a longer tag such as 涨停 counts as well.
bool isRiseOrFall(const QString& tag)
{
    return tag.contains(QStringLiteral("涨")) || tag.contains(QStringLiteral("跌"));
}

// Limits the value before narrowing it: a rank of 3000000000 becomes 2147483647 instead of
// wrapping to a negative number.
int clampedRank(std::int64_t rank)
{
    return static_cast<int>(
        std::clamp<std::int64_t>(rank, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

const QStringList& endpoints()
{
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const QStringList lines{
        QStringLiteral("GET /api/a-share/special-data/hot-stock-list?period=day|hour"),
        QStringLiteral("GET /api/a-share/special-data/skyrocket-list?period=day|hour"),
        QStringLiteral(
            "GET /api/a-share/special-data/hot-stock-rank-trend?thscode=\u2026&start_date=\u2026&end_date=\u2026"
            "(单只,自然日)"),
        QStringLiteral("GET /api/a-share/special-data/anomaly-analysis-list"),
    };
    return lines;
}

QString shanghaiMinute(std::chrono::system_clock::time_point instant)
{
    return QString::fromStdString(ShanghaiDate::dayFormatter().formatMinute(instant));
}

QString periodCaption(HotListPeriod period, const L10nStrings& l10n)
{
    return uiText(period == HotListPeriod::day ? l10n.periodDay : l10n.periodHour);
}

QString dataTimeLine(const HeatRadarReport& report, const L10nStrings& l10n)
{
    const std::string generated =
        L10nStrings::fill(l10n.generatedAtFormat, {shanghaiMinute(report.fetchedAt).toStdString()});
    return periodCaption(report.period, l10n) + separator + uiText(generated);
}

// Keeps the number and the order of the points; one without a hot rank is kept too, with its rank
// left empty.
std::vector<RadarPoint> radarPoints(const std::vector<Point>& points)
{
    std::vector<RadarPoint> result;
    result.reserve(points.size());
    for (const Point& point : points)
        result.push_back({
            .thscode = uiText(point.thscode),
            .name = uiName(point.name),
            .hotRank = point.hotRank ? std::optional<int>(clampedRank(*point.hotRank)) : std::nullopt,
            .heat = point.heat,
            .trend = uiText(point.trend),
            .resonance = point.resonance,
            .anomalyTag = point.anomalyTag ? std::optional<QString>(uiText(*point.anomalyTag)) : std::nullopt,
        });
    return result;
}

// A point that holds both ranks appears in this list and in the surge list.
std::vector<Point> hotPoints(const std::vector<Point>& points)
{
    return ranked(
        points, [](const Point& point) { return point.hotRank; });
}

std::vector<Point> surgePoints(const std::vector<Point>& points)
{
    return ranked(
        points, [](const Point& point) { return point.surgeRank; });
}

std::vector<Point> sideRows(const std::vector<Point>& points)
{
    // The smaller of the two counts keeps the end iterator inside the vector: 20 points give 8, 3
    // points give 3, none give an empty list.
    return {points.begin(), points.begin() + static_cast<std::ptrdiff_t>(std::min(points.size(), sideCardRows))};
}

std::optional<std::int64_t> climberRank(const Point& point)
{
    return point.hotRank ? point.hotRank : point.surgeRank;
}

QString rankText(std::optional<std::int64_t> rank)
{
    return rank ? QStringLiteral("#") + QString::number(*rank) : QString();
}

// Positive means a climb. For -3 the magnitude is -(-3 + 1) = 2, plus 1 = 3, shown after a down
// arrow. Adding 1 before negating keeps the smallest 64-bit value from overflowing.
std::optional<RankChange> rankChange(std::optional<std::int64_t> change)
{
    if (!change || *change == 0)
        return std::nullopt;
    if (*change > 0)
        return RankChange{QStringLiteral("\u2191") + QString::number(*change), ThemeColor::up};
    // The magnitude as an unsigned number, so that the most negative value has one too.
    const auto magnitude = static_cast<std::uint64_t>(-(*change + 1)) + 1;
    return RankChange{QStringLiteral("\u2193") + QString::number(magnitude), ThemeColor::down};
}

QString heatText(double heat)
{
    return uiText(NumberFormat::number(heat));
}

QString trendSegment(std::int64_t days, const L10nStrings& l10n)
{
    return uiText(L10nStrings::fill(l10n.rankRangeDaysFormat, {days}));
}

QString trendTitle(std::int64_t days, const L10nStrings& l10n)
{
    return trendSegment(days, l10n) + separator + uiText(l10n.rankTrend);
}

std::optional<QString> trendSubtitle(const std::optional<HeatRadarReport>& report,
                                     const std::optional<std::string>& selectedCode)
{
    if (!report || !selectedCode)
        return std::nullopt;
    // The selection lives apart from the report, so a new report may not list the selected code;
    // the subtitle is then left out.
    const auto found = std::find_if(report->points.begin(), report->points.end(),
                                    [&](const Point& point) { return point.thscode == *selectedCode; });
    if (found == report->points.end())
        return std::nullopt;
    return uiName(found->name);
}

TrendContent trendContent(bool isLoadingTrend, const std::vector<HotRankPoint>& rankTrend)
{
    // Loading is tested first, so a history still held from before is not drawn while another one
    // is on its way.
    if (isLoadingTrend)
        return TrendContent::loading;
    return rankTrend.empty() ? TrendContent::noData : TrendContent::chart;
}

std::vector<LinePoint> trendPoints(const std::vector<HotRankPoint>& rankTrend)
{
    std::vector<LinePoint> result;
    result.reserve(rankTrend.size());
    for (const HotRankPoint& point : rankTrend)
        result.push_back({uiText(point.date), static_cast<double>(point.rank)});
    return result;
}

QString rankAxisLabel(double value)
{
    // Written as a negation so that NaN, for which every such comparison is false, gives no label
    // either. 0.5 gives nothing and 7.9 gives "#7".
    if (!(value >= 1.0))
        return {};
    return QStringLiteral("#") + QString::number(std::trunc(value), 'f', 0);
}

QString trendSummary(const std::vector<HotRankPoint>& rankTrend, const L10nStrings& l10n)
{
    if (rankTrend.empty())
        return {};
    // The last entry is taken as the latest, so the history has to run from oldest to newest. For
    // ranks 5, 2, 2, 4 the latest is 4 and the best is the first 2, because only a strictly
    // smaller rank replaces the best so far.
    const HotRankPoint& latest = rankTrend.back();
    const HotRankPoint* best = &rankTrend.front();
    for (const HotRankPoint& point : rankTrend)
        if (point.rank < best->rank)
            best = &point;
    return uiText(l10n.rank) + QStringLiteral(" #") + QString::number(latest.rank) + separator +
        uiText(l10n.rankChange) + QLatin1Char(' ') + uiText(best->date) + QStringLiteral(" #") +
        QString::number(best->rank);
}

std::vector<BarItem> tagItems(const std::vector<HeatRadarReport::TagCount>& tags)
{
    std::vector<BarItem> items;
    items.reserve(tags.size());
    for (const auto& tag : tags) {
        const QString text = uiText(tag.tag);
        // A rise or fall tag gets the theme's colour for that tag; other tags share the accent
        // colour.
        items.emplace_back(text, static_cast<double>(tag.count),
                           isRiseOrFall(text) ? Tint(Theme::tagColor(text)) : Tint(ThemeColor::accent));
    }
    return items;
}

std::vector<BarItem> keywordItems(const std::vector<HeatRadarReport::KeywordHeat>& keywords)
{
    std::vector<BarItem> items;
    // Takes the leading keywords as they come, without sorting, so the report's order decides
    // which 14 get a bar.
    const std::size_t shown = std::min(keywords.size(), keywordBars);
    for (std::size_t i = 0; i < shown; ++i)
        items.emplace_back(uiText(keywords[i].keyword), static_cast<double>(keywords[i].count));
    return items;
}

ChipColors tagChipColors(const QString& tag)
{
    if (!isRiseOrFall(tag))
        return {ThemeColor::accentSoft, ThemeColor::text};
    const ThemeColor color = Theme::tagColor(tag);
    // Fill and text come from the same theme colour, the fill at 0.15 of it.
    return {Tint(color, 0.15), color};
}

QString anomaliesTitle(std::size_t count, const L10nStrings& l10n)
{
    return uiText(l10n.anomalyReasons) + separator + QString::number(count);
}

QString reasonLine(const std::string& analysis)
{
    const QString text = uiLines(analysis);
    // The two-character break stands first in the pattern so that it is taken as one break and
    // leaves no carriage return at the end of a line. "\n\nA\nB" gives "A"; a line holding only
    // spaces is not empty and would be returned.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n"));
    const QStringList pieces = text.split(lineBreak, Qt::SkipEmptyParts);
    return pieces.isEmpty() ? text : pieces.front();
}

std::vector<std::string> rowKeywords(const AnomalyItem& item)
{
    const std::size_t shown = std::min(item.keyword_list.size(), anomalyKeywordChips);
    return {item.keyword_list.begin(), item.keyword_list.begin() + static_cast<std::ptrdiff_t>(shown)};
}

} // namespace vantrel::HeatRadarPresentation
