/*
 * Turns the figures of a limit-up report, and the pool and ladder records beside it, into the
 * texts, colours and chart points that the screen puts into its widgets. The functions keep no
 * state, so the same input and the same language texts give the same result, and a refill can call
 * them again freely. Values that are absent are settled here: some become zero, some fall back to
 * another text, and some leave out a tile or a point.
 */
#include "screens/limitup/LimitUpPulsePresentation.h"

#include "data/MoneyFormat.h"
#include "data/NumberFormat.h"
#include "ui/UiName.h"
#include "ui/UiText.h"

#include <algorithm>
#include <cmath>

namespace vantrel::LimitUpPulsePresentation {

namespace {

QString digits(std::int64_t value)
{
    return QString::number(value);
}

} // namespace

QString fractionPercent(double fraction)
{
    return uiText(NumberFormat::number(fraction * 100)) + QStringLiteral("%");
}

QString boardsText(std::int64_t boards, const L10nStrings& l10n)
{
    return uiText(L10nStrings::fill(l10n.boardsFormat, {boards}));
}

QString tierLabel(std::int64_t boards, const L10nStrings& l10n)
{
    // The open-ended label starts at seven: 6 still goes through the board format, while 7 and 9
    // both give the same text.
    return boards > 6 ? QStringLiteral("7板+") : boardsText(boards, l10n);
}

QString poolTitle(const std::string& caption, std::size_t count)
{
    return uiText(caption) + QStringLiteral(" \u00B7 ") + QString::number(count);
}

Tint ringColor(std::int64_t score)
{
    // The bands meet without a gap on whole scores: 60 and above take the up colour, 40 to 59 the
    // accent, and 39 and below the down colour.
    if (score > 59)
        return ThemeColor::up;
    if (score >= 40)
        return ThemeColor::accent;
    return ThemeColor::down;
}

ScoreRow scoreRow(const LimitUpPulseReport& report, const L10nStrings& l10n)
{
    // The score is taken on a scale of 100, so 73 gives an arc of 0.73. The fraction is not
    // limited here; the ring caps it when drawing. The stats are matched to the screen's labels by
    // position, so their order is the order on screen.
    return ScoreRow{
        .arcFraction = static_cast<double>(report.score) / 100.0,
        .ringColor = ringColor(report.score),
        .scoreText = digits(report.score),
        .regimeText = uiText(report.regime),
        .caption = uiText(l10n.sentimentScore),
        .stats =
            {
                {uiText(l10n.limitUpCount), digits(report.limitUpCount), ThemeColor::up},
                {uiText(l10n.limitDownCount), digits(report.limitDownCount), ThemeColor::down},
                {uiText(l10n.breakCount), digits(report.breakCount), ThemeColor::muted},
                {uiText(l10n.sealRate), fractionPercent(report.sealRate), ThemeColor::text},
                {uiText(l10n.highestBoard), boardsText(report.highestBoard, l10n), ThemeColor::accentStrong},
            },
    };
}

std::vector<Tile> kpiTiles(const LimitUpPulseReport& report, const L10nStrings& l10n)
{
    std::vector<Tile> tiles{
        {uiText(l10n.firstBoard), digits(report.firstBoardCount), ThemeColor::text, std::nullopt},
        {uiText(l10n.consecutive), digits(report.consecutiveCount), ThemeColor::up, std::nullopt},
        {uiText(l10n.earlySeal), fractionPercent(report.earlySealRatio), ThemeColor::text, std::nullopt},
        {uiText(l10n.sealStrength), fractionPercent(report.sealStrength), ThemeColor::text, std::nullopt},
        {uiText(l10n.totalSeal), uiText(MoneyFormat::yuan(report.totalSealMoney)), ThemeColor::text, std::nullopt},
    };
    // Searches from the back of the ladder, so the last day that has a rate wins. With rates of
    // 0.3, 0.4 and none, the tile shows 40% and the date of the second day.
    const auto latest = std::find_if(report.ladder.rbegin(), report.ladder.rend(),
                                     [](const auto& point) { return point.promotionRate.has_value(); });
    if (latest != report.ladder.rend())
        tiles.push_back({uiText(l10n.promotionRate), fractionPercent(*latest->promotionRate), ThemeColor::text,
                         uiText(latest->date)});
    return tiles;
}

std::vector<BarItem> boardItems(const LimitUpPulseReport& report, const L10nStrings& l10n)
{
    std::vector<BarItem> items;
    // The bars grow more opaque with height up to five boards: 1 gives 0.6, 3 gives 0.8, and 5 or
    // more gives 1.0. Without the cap, six boards would ask for an opacity above 1.
    for (const auto& [boards, count] : report.boardDistribution) // std::map: ascending heights
        items.emplace_back(boardsText(boards, l10n), static_cast<double>(count),
                           Tint(ThemeColor::up, 0.5 + 0.1 * static_cast<double>(std::min<std::int64_t>(boards, 5))));
    return items;
}

std::vector<BarItem> timingItems(const LimitUpPulseReport& report)
{
    std::vector<BarItem> items;
    for (const auto& bucket : report.timeBuckets)
        items.emplace_back(uiText(bucket.label), static_cast<double>(bucket.count));
    return items;
}

LadderSeries ladderSeries(const LimitUpPulseReport& report)
{
    LadderSeries series;
    for (const auto& point : report.ladder) {
        const QString day = uiText(point.date);
        series.height.push_back({day, static_cast<double>(point.highestBoard)});
        series.count.push_back({day, static_cast<double>(point.consecutiveCount)});
        // A day without a rate adds no point rather than a zero, so this series can be shorter
        // than the other two. Each point carries its own day for that reason. A rate of 0.25 is
        // plotted as 25.
        if (point.promotionRate)
            series.rate.push_back({day, *point.promotionRate * 100});
    }
    return series;
}

QString boardAxisLabel(double value, const L10nStrings& l10n)
{
    // Truncation goes toward zero, so an axis value of 2.7 is labelled as 2 boards.
    return boardsText(static_cast<std::int64_t>(std::trunc(value)), l10n);
}

QString percentAxisLabel(double value)
{
    return uiText(NumberFormat::number(value)) + QStringLiteral("%");
}

std::optional<LadderDay> matrixDay(const std::optional<LadderData>& ladder)
{
    if (!ladder || ladder->item.empty())
        return std::nullopt;
    return ladder->item.front();
}

QString themeMembers(const LimitUpPulseReport::ThemeCluster& cluster)
{
    QStringList names;
    for (std::size_t i = 0; i < cluster.stocks.size() && i < 6; ++i)
        names << uiName(cluster.stocks[i].name);
    return names.join(QLatin1Char(' '));
}

QString leaderChip(const LimitUpItem& item, const L10nStrings& l10n)
{
    // The board count is worked out only when the record carries no streak text.
    return item.continue_day_text ? uiText(*item.continue_day_text) : boardsText(boardCount(item), l10n);
}

QString sealText(const std::optional<double>& sealMoney)
{
    // A missing amount is shown as zero money, so it can't be told from a real zero.
    return uiText(MoneyFormat::yuan(sealMoney.value_or(0)));
}

QString opensText(const LimitBreakItem& item, const L10nStrings& l10n)
{
    return uiText(l10n.openTimes) + QLatin1Char(' ') + QString::number(item.open_times.value_or(0));
}

} // namespace vantrel::LimitUpPulsePresentation
