#pragma once

#include "models/L10nStrings.h"
#include "research/IndustryConstituentAnalyzer.h"
#include "research/IndustryStrengthReport.h"
#include "ui/charts/BubbleChart.h"
#include "ui/controls/KPITileValues.h"
#include "ui/style/Theme.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

// What the industry strength screen shows of a report and of an industry's constituent evidence,
// apart from the widgets that lay it out. Relative strengths and returns of the report are
// fractions; the evidence's changes are already in percent.
namespace IndustryMatrixPresentation {

using Instant = std::chrono::system_clock::time_point;
using Row = IndustryStrengthReport::Row;

using Tile = KPITileValues;

// What the page shows below its status bar.
enum class PageContent {
    report, // the report's cards
    emptyHint, // no report and nothing loading: the hint to refresh
    nothing, // no report while a refresh runs or the cache is read: the status bar says enough
};
// `isLoading`: a refresh runs or the cache is being read.
PageContent pageContent(bool hasReport, bool isLoading);

// The source lines of the provenance card, in their order.
const QStringList& endpoints();
// The data day as stored, " · " and the generation day in Shanghai.
QString dataTimeText(const IndustryStrengthReport& report, const L10nStrings& l10n);

// A fraction as a plain per-cent text with no plus sign ("3.21%", "-1.5%"); "—" when absent.
QString fractionPercent(std::optional<double> fraction);

// The six headline tiles; the last one names the day of the last refresh, when there was one.
std::vector<Tile> kpiTiles(const IndustryStrengthReport& report, const std::optional<Instant>& lastUpdated,
                           const L10nStrings& l10n);
// The colour of the rising-industries tile: by whether more or fewer than half rose.
Tint risingShareColor(int rising, int total);

// The bubble of one industry, in percentage points; none without both the 20- and 60-day strength.
std::optional<BubbleItem> bubbleItem(const Row& row, const L10nStrings& l10n);
// The bubbles of every row that has one, in row order.
std::vector<BubbleItem> bubbles(const IndustryStrengthReport& report, const L10nStrings& l10n);

// The four industry lists: the 12 strongest, the 10 weakest (weakest first), the 8 biggest rank
// climbers and the 10 biggest fallers.
std::vector<Row> strongest(const IndustryStrengthReport& report);
std::vector<Row> weakest(const IndustryStrengthReport& report);
std::vector<Row> topClimbers(const IndustryStrengthReport& report);
std::vector<Row> topFallers(const IndustryStrengthReport& report);

// What a click on an industry's line selects: none when it is the selected one, else that industry.
std::optional<std::string> selectionAfterClick(const std::optional<std::string>& selected, const std::string& code);

// The parts of one industry line.
struct ScoreTone {
    Tint fill;
    Tint text;
    bool operator==(const ScoreTone&) const = default;
};
struct RankShift {
    QString text;
    Tint color;
    bool operator==(const RankShift&) const = default;
};
QString rankText(int rank);
ScoreTone scoreTone(int score);
// The 20-day strength in percent, for a change text.
std::optional<double> rs20Percent(const Row& row);
// "1.23×"; "—" when absent.
QString pulseText(std::optional<double> pulse);
// "↑3" or "↓3"; none without a previous rank or when the rank did not move.
std::optional<RankShift> rankShift(const Row& row);
// The line's tooltip: the 5- and 60-day strengths.
QString rowHelp(const Row& row, const L10nStrings& l10n);

// The heat band: the 12 strongest, then the 8 weakest, each industry once, in report order.
constexpr double heatScale = 0.04;
std::vector<Row> bandRows(const std::vector<Row>& rows);
// "03-07" of "2025-03-07"; a shorter text whole.
QString dateLabel(const std::string& day);
// One cell per day: the newest returns under the newest days, none where the history is shorter.
std::vector<std::optional<double>> bandCells(const std::vector<double>& returns, std::size_t days);
QString cellText(double dailyReturn);
// Into how many blocks, one under the other, the band's days go so that each day column beside the
// label column, `spacing` apart, is at least `cellWidth` wide in `width`: as few as do, at most one
// per day.
int bandBlocks(int width, int labelWidth, int spacing, std::size_t days, int cellWidth);

// The constituent evidence card.
enum class EvidenceContent { loading, error, body, empty };
EvidenceContent evidenceContent(bool isLoading, bool hasError, bool hasEvidence);
QString evidenceTitle(const std::optional<IndustryConstituentEvidence>& evidence, const L10nStrings& l10n);
std::vector<Tile> evidenceTiles(const IndustryConstituentEvidence& evidence, const L10nStrings& l10n);
// A member's turnover in yuan; "—" when absent.
QString turnoverText(std::optional<double> turnover);

} // namespace IndustryMatrixPresentation

} // namespace vantrel
