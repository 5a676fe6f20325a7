/*
 * Turns a market trend report and its breadth records into ready texts, colours and numbers, as
 * free functions that keep no state. Series are cut from the end to keep the newest values, and
 * ranked sector lists from the front to keep the leading ones. The figures of an index or sector
 * pass through trendFigures(), which joins the spark line, the returns and the alignment label.
 * Fractions become percentages here, while values already in percent pass unscaled, so the unit of
 * each input matters when a formatter is changed.
 */
#include "screens/trend/MarketTrendPresentation.h"

#include "data/MoneyFormat.h"
#include "data/NumberFormat.h"
#include "data/ShanghaiDate.h"
#include "ui/UiName.h"
#include "ui/UiText.h"
#include "ui/style/SignColor.h"

#include <algorithm>
#include <unordered_set>

namespace vantrel::MarketTrendPresentation {

namespace {

QString digits(std::int64_t value)
{
    return QString::number(value);
}

QString ofTotal(int count, std::size_t total)
{
    return digits(count) + QStringLiteral(" / ") + digits(static_cast<std::int64_t>(total));
}

// Keeps the order. Of 75 values with a count of 60 it starts at index 15; a shorter series is
// returned whole, as the unsigned subtraction would otherwise wrap.
template <class T>
std::vector<T> lastOf(const std::vector<T>& values, std::size_t count)
{
    const std::size_t from = values.size() > count ? values.size() - count : 0;
    return {values.begin() + static_cast<std::ptrdiff_t>(from), values.end()};
}

// Works on its own copy, so the cut leaves the caller's list as it was.
std::vector<SectorTrend> firstOf(std::vector<SectorTrend> sectors, std::size_t count)
{
    if (sectors.size() > count)
        sectors.resize(count);
    return sectors;
}

} // namespace

QString updatedCaption(std::chrono::system_clock::time_point instant, const L10nStrings& l10n)
{
    return uiText(L10nStrings::fill(l10n.updatedAtFormat, {ShanghaiDate::dayFormatter().format(instant)}));
}

std::vector<Tile> regimeTiles(const MarketTrendReport& report, const L10nStrings& l10n)
{
    const std::size_t sectors = report.sectors.size();
    std::vector<Tile> tiles{
        {uiText(l10n.marketRegime), uiText(report.regime()), ThemeColor::accentStrong,
         updatedCaption(report.generatedAt, l10n)},
        {uiText(l10n.bullishAlignment), ofTotal(report.bullishCount(), sectors), ThemeColor::up, std::nullopt},
        {uiText(l10n.bearishAlignment), ofTotal(report.bearishCount(), sectors), ThemeColor::down, std::nullopt},
    };
    // Without a breadth record the result is one tile shorter. Equal counts take the rise colour,
    // as only fewer advances than declines count as a fall.
    if (const auto& breadth = report.breadth)
        tiles.push_back({uiText(l10n.breadthUp) + QStringLiteral(" / ") + uiText(l10n.breadthDown),
                         digits(breadth->up) + QStringLiteral(" / ") + digits(breadth->down),
                         breadth->up < breadth->down ? ThemeColor::down : ThemeColor::up, uiText(breadth->date)});
    return tiles;
}

Tint signTint(double value)
{
    return signColor(value, NaNColor::down);
}

// Bullish is tested first and would win if both flags were set; mixed means that neither is.
Label alignmentLabel(const TrendMetrics& metrics, const L10nStrings& l10n)
{
    if (metrics.bullishAlignment)
        return {uiText(l10n.bullishAlignment), ThemeColor::up};
    if (metrics.bearishAlignment)
        return {uiText(l10n.bearishAlignment), ThemeColor::down};
    return {uiText(l10n.mixedAlignment), ThemeColor::muted};
}

std::vector<double> sparkValues(const std::vector<double>& closes)
{
    return lastOf(closes, sparkWindow);
}

TrendFigures trendFigures(const TrendMetrics& metrics, const std::vector<double>& closes, const L10nStrings& l10n)
{
    return {sparkValues(closes), signTint(metrics.ret20), metrics.ret20 * 100, metrics.ret60 * 100,
            alignmentLabel(metrics, l10n)};
}

IndexTile indexTile(const MarketTrendReport::IndexTrend& index, const L10nStrings& l10n)
{
    return {uiName(index.name), uiText(NumberFormat::number(index.metrics.last)),
            trendFigures(index.metrics, index.closes, l10n)};
}

QString breadthTitle(const MarketBreadth& breadth, const L10nStrings& l10n)
{
    return uiText(l10n.breadthHeader) + QStringLiteral(" \u00B7 ") + uiText(breadth.date);
}

// The median change is already in percent and goes to the formatter as it is, whereas the turnover
// share is a fraction: 0.25 becomes 25 before the sign is appended.
std::vector<Tile> breadthTiles(const MarketBreadth& breadth, const L10nStrings& l10n)
{
    return {
        {uiText(l10n.breadthUp), digits(breadth.up), ThemeColor::up,
         QStringLiteral("\u22659.5%: ") + digits(breadth.limitUpLike)},
        {uiText(l10n.breadthDown), digits(breadth.down), ThemeColor::down,
         QStringLiteral("\u2264-9.5%: ") + digits(breadth.limitDownLike)},
        {uiText(l10n.breadthFlat), digits(breadth.flat), ThemeColor::text, std::nullopt},
        // A median that is not a number takes the fall colour, as every value neither zero nor above.
        {uiText(l10n.breadthMedian), uiText(NumberFormat::percent(breadth.medianChange)),
         signTint(breadth.medianChange), std::nullopt},
        {uiText(l10n.breadthTurnover), uiText(MoneyFormat::yuan(breadth.totalTurnover)), ThemeColor::text,
         std::nullopt},
        {uiText(l10n.breadthConcentration), uiText(NumberFormat::number(breadth.top100TurnoverShare * 100)) + u'%',
         ThemeColor::text, std::nullopt},
    };
}

// Decided by the label's text alone. "-1~0" falls by its leading minus, while "0~1" isn't exactly
// "0" and so rises, as would an empty label.
Tint bucketColor(const std::string& label)
{
    if (label.starts_with("-") || label.starts_with("\u2264"))
        return ThemeColor::down;
    if (label == "0")
        return ThemeColor::muted;
    return ThemeColor::up;
}

std::vector<BarItem> bucketItems(const MarketBreadth& breadth)
{
    std::vector<BarItem> items;
    items.reserve(breadth.buckets.size());
    for (const MarketBreadth::Bucket& bucket : breadth.buckets)
        items.emplace_back(uiText(bucket.label), static_cast<double>(bucket.count), bucketColor(bucket.label));
    return items;
}

// The median change stays a number while the other figures become text.
std::vector<BoardRow> boardRows(const MarketBreadth& breadth)
{
    std::vector<BoardRow> rows;
    rows.reserve(breadth.boards.size());
    for (const MarketBreadth::BoardStat& board : breadth.boards)
        rows.push_back({uiText(board.board), digits(board.up), digits(board.down), board.medianChange,
                        uiText(MoneyFormat::yuan(board.turnover))});
    return rows;
}

// Takes the end of the history as its latest days, so the records must come oldest first. 3125
// advancing of 5000 gives 62.5; the test for zero keeps a 0/0 out of the chart.
std::vector<LinePoint> advancingShare(const std::vector<MarketBreadth>& history)
{
    std::vector<LinePoint> points;
    for (const MarketBreadth& day : lastOf(history, historyWindow))
        points.push_back({uiText(day.date), day.total == 0 ? 0.0 : static_cast<double>(day.up) / day.total * 100});
    return points;
}

QString percentAxisLabel(double value)
{
    return uiText(NumberFormat::number(value)) + u'%';
}

// A missing turnover is written as an amount of zero.
std::vector<MoverRow> moverRows(const std::vector<PriceSnapshotItem>& items)
{
    std::vector<MoverRow> rows;
    rows.reserve(items.size());
    for (const PriceSnapshotItem& item : items)
        rows.push_back(
            {uiText(item.thscode), item.price_change_ratio_pct, uiText(MoneyFormat::yuan(item.turnover.value_or(0)))});
    return rows;
}

// 60 and above rises, 40 to 59 is neutral, 39 and below falls. The background is a faint tint of
// the band's colour; only the neutral band writes its digits in the text colour.
ScoreChip scoreChip(int score)
{
    const QString text = digits(score);
    if (score > 59)
        return {text, Tint(ThemeColor::up, 0.15), ThemeColor::up};
    if (score >= 40)
        return {text, Tint(ThemeColor::muted, 0.15), ThemeColor::text};
    return {text, Tint(ThemeColor::down, 0.15), ThemeColor::down};
}

std::vector<SectorTrend> strongestSectors(const MarketTrendReport& report)
{
    return firstOf(report.strongest(), sectorListLength);
}

// Cut independently of the strongest list, so with few sectors the same one can stand in both.
std::vector<SectorTrend> weakestSectors(const MarketTrendReport& report)
{
    return firstOf(report.weakest(), sectorListLength);
}

// A text of five characters or fewer comes back whole.
QString dayLabel(const std::string& day)
{
    return uiText(day).right(5);
}

std::vector<std::optional<double>> alignedReturns(const std::vector<double>& returns, std::size_t dayCount)
{
    std::vector<std::optional<double>> cells(dayCount);
    // Day i takes return i + R - D; the oldest days of a short series stay empty.
    for (std::size_t day = 0; day < dayCount; ++day)
        if (day + returns.size() >= dayCount)
            cells[day] = returns[day + returns.size() - dayCount];
    return cells;
}

std::vector<HeatRow> rotationRows(const MarketTrendReport& report)
{
    std::vector<SectorTrend> chosen = firstOf(report.strongest(), rotationStrongest);
    std::vector<SectorTrend> weakest = firstOf(report.weakest(), rotationWeakest);
    // Appended in reverse, so that the table runs on downwards and ends with the weakest sector.
    chosen.insert(chosen.end(), weakest.rbegin(), weakest.rend());

    std::vector<HeatRow> rows;
    std::unordered_set<std::string> shown;
    // In a small report the two ends overlap. If 15 sectors are ranked, the strongest 12 are
    // followed by ranks 8 to 15, of which only 13 to 15 are new. The code decides what is a
    // repeat, and the first place is kept. Each row gets as many cells as the report has dates,
    // which keeps the columns aligned.
    for (const SectorTrend& sector : chosen)
        if (shown.insert(sector.thscode).second)
            rows.push_back({uiText(sector.thscode), uiName(sector.name),
                            alignedReturns(sector.recentReturns, report.recentDates.size())});
    return rows;
}

// The formatter expects percent, hence the factor for a fraction.
QString heatText(double fraction)
{
    return uiText(NumberFormat::percent(fraction * 100));
}

} // namespace vantrel::MarketTrendPresentation
