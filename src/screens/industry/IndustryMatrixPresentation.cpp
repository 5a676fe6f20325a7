/*
 * Turns an industry strength report and an industry's constituent evidence into the texts, tiles,
 * colours, row lists and display states of the screen. The functions are free and hold no changing
 * state, so each answer follows from its arguments alone. Two units meet here: the report's
 * fractions are multiplied by 100 on the way to text, while the evidence's changes are formatted
 * as they are, and swapping the two paths puts a value off by a factor of 100. Absent values
 * become missingValueText instead of zero. The strongest, weakest and band lists take the order of
 * report.rows as given and sort nothing.
 */
#include "screens/industry/IndustryMatrixPresentation.h"

#include "data/MoneyFormat.h"
#include "data/NumberFormat.h"
#include "data/ShanghaiDate.h"
#include "ui/UiName.h"
#include "ui/UiText.h"
#include "ui/style/SignColor.h"
#include "ui/text/ValueTexts.h"

#include <algorithm>
#include <unordered_set>

namespace vantrel::IndustryMatrixPresentation {

namespace {

const QString separator = QStringLiteral(" \u00B7 ");

QString number(double value)
{
    return uiText(NumberFormat::number(value));
}

QString percent(double value)
{
    return uiText(NumberFormat::percent(value));
}

// The caption, a space and the value.
QString captioned(const std::string& caption, const QString& value)
{
    return uiText(caption) + QLatin1Char(' ') + value;
}

QString countPair(int count, int total)
{
    return QString::number(count) + QStringLiteral(" / ") + QString::number(total);
}

// A total of zero gives 0.0 instead of a division by zero. The breadth tiles of an empty report
// therefore show a zero share, and risingShareColor() takes the down colour for it.
double share(int count, int total)
{
    return total > 0 ? static_cast<double>(count) / static_cast<double>(total) : 0.0;
}

// The generation or refresh time as its Shanghai day in a "%@" format.
QString dayIn(const std::string& format, Instant instant)
{
    return uiText(L10nStrings::fill(format, {ShanghaiDate::dayFormatter().format(instant)}));
}

// The count is capped at the list's size before the iterator moves, so 5 rows asked for 12 come
// back as 5. The rows are copied, which lets callers pass a temporary list.
std::vector<Row> firstOf(const std::vector<Row>& rows, std::size_t count)
{
    return {rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(std::min(count, rows.size()))};
}

} // namespace

PageContent pageContent(bool hasReport, bool isLoading)
{
    // A report on hand wins over loading, so the old cards stay up while a refresh runs.
    if (hasReport)
        return PageContent::report;
    return isLoading ? PageContent::nothing : PageContent::emptyHint;
}

const QStringList& endpoints()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers that hold it.
    static const QStringList lines{
        QStringLiteral("GET /api/a-share-index/catalog/ths-index-list?tag=industry"),
        QStringLiteral("GET /api/a-share-index/prices/historical?thscode=\u2026&interval=1d&start=\u2026&end=\u2026"
                       "(基准 000300.SH 同源)"),
        QStringLiteral("GET /api/a-share-index/constituents/ths-stock-list?thscode=\u2026(选中行业时)"),
        QStringLiteral("GET /api/a-share/prices/snapshot?thscodes=\u2026(成分快照)\u00B7 "
                       "GET /api/a-share-index/prices/snapshot?thscodes=\u2026(指数快照)"),
    };
    return lines;
}

QString dataTimeText(const IndustryStrengthReport& report, const L10nStrings& l10n)
{
    return uiText(report.dataDate) + separator + dayIn(l10n.generatedAtFormat, report.generatedAt);
}

QString fractionPercent(std::optional<double> fraction)
{
    // A fraction of zero is a value and is shown as one; only an absent fraction gives the dash.
    return fraction ? number(*fraction * 100) + QStringLiteral("%") : missingValueText;
}

Tint risingShareColor(int rising, int total)
{
    const double risingShare = share(rising, total);
    // Half is exact in a double, so the equality test below works: 45 of 90 takes the text colour,
    // 46 the up colour and 44 the down colour.
    if (risingShare > 0.5)
        return ThemeColor::up;
    return risingShare == 0.5 ? ThemeColor::text : ThemeColor::down;
}

std::vector<Tile> kpiTiles(const IndustryStrengthReport& report, const std::optional<Instant>& lastUpdated,
                           const L10nStrings& l10n)
{
    const IndustryStrengthReport::Breadth& breadth = report.breadth;
    // All shares are over the same total: 30 of 120 gives 0.25 and reads as 25 per cent.
    const auto shareOf = [&](int count) { return fractionPercent(share(count, breadth.total)); };
    const QString benchmarkReturns = captioned(l10n.ret20, fractionPercent(report.benchmarkRet20)) + separator +
        captioned(l10n.ret60, fractionPercent(report.benchmarkRet60));
    std::optional<QString> updated;
    if (lastUpdated)
        updated = dayIn(l10n.updatedAtFormat, *lastUpdated);
    // The values of a tile go by position: caption, main text, colour, small text. The pulse tile
    // carries a hint in the last place, where the other breadth tiles have their share.
    return {
        {uiText(l10n.benchmarkLabel), report.benchmarkName ? uiText(*report.benchmarkName) : missingValueText,
         ThemeColor::accentStrong, benchmarkReturns},
        {uiText(l10n.breadthPositive20), countPair(breadth.positive20, breadth.total),
         risingShareColor(breadth.positive20, breadth.total), shareOf(breadth.positive20)},
        {uiText(l10n.breadthOutperform), countPair(breadth.outperform20, breadth.total), ThemeColor::text,
         shareOf(breadth.outperform20)},
        {uiText(l10n.breadthAboveMA20), countPair(breadth.aboveMA20, breadth.total), ThemeColor::text,
         shareOf(breadth.aboveMA20)},
        {uiText(l10n.breadthPulse), countPair(breadth.pulseAbove1, breadth.total), ThemeColor::text,
         uiText(l10n.turnoverPulseHint)},
        {uiText(l10n.dataTime), uiText(report.dataDate), ThemeColor::text, updated},
    };
}

std::optional<BubbleItem> bubbleItem(const Row& row, const L10nStrings& l10n)
{
    // A missing strength has no place on the axes, and drawing it as 0 would look like a real
    // reading.
    if (!row.rs20 || !row.rs60)
        return std::nullopt;
    const double x = *row.rs20 * 100;
    const double y = *row.rs60 * 100;
    const QStringList lines{
        captioned(l10n.rs5, fractionPercent(row.rs5)),
        captioned(l10n.rs20, number(x) + QStringLiteral("%")),
        captioned(l10n.rs60, number(y) + QStringLiteral("%")),
        captioned(l10n.turnoverPulse, row.turnoverPulse ? number(*row.turnoverPulse) : missingValueText),
        captioned(l10n.strengthScore, QString::number(row.score)) + separator +
            captioned(l10n.rankNow, QStringLiteral("#") + QString::number(row.rank)),
    };
    // Without a turnover pulse the bubble gets the size 1.0, although its detail text shows the
    // dash. A missing or zero 5-day strength counts as up, since only values below 0 take the down
    // colour.
    return BubbleItem{
        .id = uiText(row.thscode),
        .label = uiName(row.name),
        .x = x,
        .y = y,
        .size = row.turnoverPulse.value_or(1.0),
        .color = row.rs5.value_or(0) < 0 ? ThemeColor::down : ThemeColor::up,
        .detail = lines.join(QLatin1Char('\n')),
    };
}

std::vector<BubbleItem> bubbles(const IndustryStrengthReport& report, const L10nStrings& l10n)
{
    std::vector<BubbleItem> items;
    items.reserve(report.rows.size());
    for (const Row& row : report.rows)
        if (auto item = bubbleItem(row, l10n))
            items.push_back(std::move(*item));
    return items;
}

std::vector<Row> strongest(const IndustryStrengthReport& report)
{
    return firstOf(report.rows, 12);
}

std::vector<Row> weakest(const IndustryStrengthReport& report)
{
    // Walks back from the end: of 31 rows this gives the 31st down to the 22nd. With fewer than 22
    // rows some industries are in both this list and strongest().
    const std::size_t count = std::min<std::size_t>(10, report.rows.size());
    return {report.rows.rbegin(), report.rows.rbegin() + static_cast<std::ptrdiff_t>(count)};
}

std::vector<Row> topClimbers(const IndustryStrengthReport& report)
{
    return firstOf(report.climbers(), 8);
}

std::vector<Row> topFallers(const IndustryStrengthReport& report)
{
    return firstOf(report.fallers(), 10);
}

std::optional<std::string> selectionAfterClick(const std::optional<std::string>& selected, const std::string& code)
{
    // An empty selection never equals a code, so the first click on a line selects it.
    if (selected == code)
        return std::nullopt;
    return code;
}

QString rankText(int rank)
{
    return QStringLiteral("#") + QString::number(rank);
}

ScoreTone scoreTone(int score)
{
    // The lower bounds belong to their band: 60 is up, 59 and 40 are neutral, 39 is down.
    if (score >= 60)
        return {Tint(ThemeColor::up, 0.15), ThemeColor::up};
    if (score >= 40)
        return {Tint(ThemeColor::muted, 0.15), ThemeColor::text};
    return {Tint(ThemeColor::down, 0.15), ThemeColor::down};
}

std::optional<double> rs20Percent(const Row& row)
{
    if (!row.rs20)
        return std::nullopt;
    return *row.rs20 * 100;
}

QString pulseText(std::optional<double> pulse)
{
    return pulse ? number(*pulse) + QStringLiteral("\u00D7") : missingValueText;
}

std::optional<RankShift> rankShift(const Row& row)
{
    if (!row.previousRank || *row.previousRank == row.rank)
        return std::nullopt;
    // A smaller rank is better, so the old rank comes first: from 7 to 4 is a move of 3 and reads
    // "↑3". From 4 to 7 is -3, negated below because the arrow already tells the direction.
    const int move = *row.previousRank - row.rank;
    if (move > 0)
        return RankShift{QStringLiteral("\u2191") + QString::number(move), ThemeColor::up};
    return RankShift{QStringLiteral("\u2193") + QString::number(-move), ThemeColor::down};
}

QString rowHelp(const Row& row, const L10nStrings& l10n)
{
    return captioned(l10n.rs5, fractionPercent(row.rs5)) + separator + captioned(l10n.rs60, fractionPercent(row.rs60));
}

std::vector<Row> bandRows(const std::vector<Row>& rows)
{
    std::vector<Row> joined = firstOf(rows, 12);
    const std::size_t tail = std::min<std::size_t>(8, rows.size());
    // With fewer than 20 rows the two ends overlap. Of 15 rows the head has the 1st to 12th and
    // the tail the 8th to 15th, 20 in all; the loop below drops the 5 repeats and leaves 15.
    joined.insert(joined.end(), rows.end() - static_cast<std::ptrdiff_t>(tail), rows.end());
    std::vector<Row> band;
    std::unordered_set<std::string> seen;
    // The set keeps its own copy of the code, so the row can be moved out afterwards. The first
    // occurrence stays, which keeps the report's order.
    for (Row& row : joined)
        if (seen.insert(row.thscode).second)
            band.push_back(std::move(row));
    return band;
}

QString dateLabel(const std::string& day)
{
    return uiText(day).right(5);
}

std::vector<std::optional<double>> bandCells(const std::vector<double>& returns, std::size_t days)
{
    // Capped at the number of days, so the unsigned subtraction below can't wrap. For 10 days, 7
    // returns give 3 blanks and then the 7, while 12 returns lose their oldest 2. The result has
    // exactly one cell per day either way.
    const std::size_t shown = std::min(returns.size(), days);
    const std::size_t blank = days - shown;
    std::vector<std::optional<double>> cells(blank);
    cells.insert(cells.end(), returns.end() - static_cast<std::ptrdiff_t>(shown), returns.end());
    return cells;
}

QString cellText(double dailyReturn)
{
    return percent(dailyReturn * 100);
}

int bandBlocks(int width, int labelWidth, int spacing, std::size_t days, int cellWidth)
{
    // With width 500, label 110, spacing 3, 20 days and cells of 40, one block needs 110 + 20 * 43
    // = 970 and two need 540. Three blocks have 7 columns and need 411, so the answer is 3.
    for (std::size_t blocks = 1; blocks < days; ++blocks) {
        // Rounded up, because the fullest block decides whether the columns fit: 20 days in 3
        // blocks take 7 columns, not 6.
        const std::size_t columns = (days + blocks - 1) / blocks;
        if (labelWidth + static_cast<long long>(columns) * (spacing + cellWidth) <= width)
            return static_cast<int>(blocks);
    }
    // One day per block is the last resort and is taken even where it doesn't fit. No days at all
    // still count as one block.
    return static_cast<int>(std::max<std::size_t>(days, 1));
}

EvidenceContent evidenceContent(bool isLoading, bool hasError, bool hasEvidence)
{
    // The order matters: loading hides an earlier error or body, and an error hides evidence that
    // is still held.
    if (isLoading)
        return EvidenceContent::loading;
    if (hasError)
        return EvidenceContent::error;
    return hasEvidence ? EvidenceContent::body : EvidenceContent::empty;
}

QString evidenceTitle(const std::optional<IndustryConstituentEvidence>& evidence, const L10nStrings& l10n)
{
    const QString caption = uiText(l10n.constituentEvidence);
    return evidence ? caption + separator + uiName(evidence->name) : caption;
}

std::vector<Tile> evidenceTiles(const IndustryConstituentEvidence& evidence, const L10nStrings& l10n)
{
    // No factor of 100 here, unlike fractionPercent(): these values are already in percent.
    const auto percentOrDash = [](std::optional<double> value) { return value ? percent(*value) : missingValueText; };
    const QString breadth = captioned(l10n.breadthUp, QString::number(evidence.up)) + QStringLiteral(" / ") +
        captioned(l10n.breadthDown, QString::number(evidence.down)) + QStringLiteral(" / ") +
        captioned(l10n.breadthFlat, QString::number(evidence.flat));
    const QString limits = QStringLiteral("\u22659.5% ") + QString::number(evidence.limitUpLike) +
        QStringLiteral(" \u00B7 \u2264-9.5% ") + QString::number(evidence.limitDownLike);
    // Both are in percent, so their difference is in percentage points.
    QString gap = missingValueText;
    // An index change of 1.8 against an equal-weight change of 0.6 gives 1.2. With either one
    // absent the gap stays a dash, since a zero in its place would pass for a real difference.
    if (evidence.indexChange && evidence.equalWeightChange)
        gap = number(*evidence.indexChange - *evidence.equalWeightChange);
    // As many risers as fallers takes the up colour in the second tile. The top-five share in the
    // last tile is a fraction, unlike the changes, and so goes through fractionPercent().
    return {
        {uiText(l10n.constituentCount), QString::number(evidence.total), ThemeColor::text, breadth},
        {uiText(l10n.breadthUp) + QStringLiteral(" / ") + uiText(l10n.breadthDown),
         QString::number(evidence.up) + QStringLiteral(" / ") + QString::number(evidence.down),
         evidence.up >= evidence.down ? ThemeColor::up : ThemeColor::down, limits},
        {uiText(l10n.equalWeightProxy), percentOrDash(evidence.equalWeightChange),
         signColor(evidence.equalWeightChange, NaNColor::down), uiText(l10n.equalWeightCaveat)},
        {uiText(l10n.indexChange), percentOrDash(evidence.indexChange), signColor(evidence.indexChange, NaNColor::down),
         captioned(l10n.weightGap, gap)},
        {uiText(l10n.dispersion),
         evidence.dispersion ? number(*evidence.dispersion) + QStringLiteral(" pp") : missingValueText,
         ThemeColor::text, captioned(l10n.breadthMedian, percentOrDash(evidence.medianChange))},
        {uiText(l10n.turnoverActivity), uiText(MoneyFormat::yuan(evidence.totalTurnover)), ThemeColor::text,
         captioned(l10n.top5Share, fractionPercent(evidence.top5TurnoverShare))},
    };
}

QString turnoverText(std::optional<double> turnover)
{
    return turnover ? uiText(MoneyFormat::yuan(*turnover)) : missingValueText;
}

} // namespace vantrel::IndustryMatrixPresentation
