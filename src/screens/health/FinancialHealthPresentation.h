#pragma once

#include "analyzers/FinancialHealthReport.h"
#include "models/FinancialHealthModel.h"
#include "models/L10nStrings.h"
#include "ui/charts/PeriodBarChart.h"
#include "ui/controls/KPITileValues.h"
#include "ui/style/Theme.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

// What the financial health screen shows of a report, apart from the widgets that lay it out. Every
// missing figure stays missing: it has no text (the view shows the dash) and adds no caption.
namespace FinancialHealthPresentation {

using Period = FinancialHealthReport::Period;

// One row of a fact card; the label is its identity within the card.
struct Fact {
    QString label;
    std::optional<QString> value;
    std::optional<QString> caption;
    std::optional<Tint> tone; // none: the ordinary text colour
    bool operator==(const Fact&) const = default;
};

struct FactCard {
    QString title;
    std::vector<Fact> facts;
    bool operator==(const FactCard&) const = default;
};

using Tile = KPITileValues;

// The board of an A-share code from the code alone: 科创板, 创业板, 北交所 or 主板.
QString boardLabel(const std::string& code);
// The Shanghai day of a disclosure time, or "—".
QString dayText(std::optional<std::int64_t> epochMs);
// Whether the search button may start a search: not while loading, nor for a query of only spaces and
// tabs (a query of line breaks still enables it; the search itself then does nothing).
bool canSearch(const std::string& query, bool isLoading);

// A figure with its changes: "同比 x%" from the year-on-year ratio and "环比上期 y%" from the previous
// and current figures (relative to the previous magnitude), joined by " · "; coloured by the sign of the
// year-on-year ratio alone.
Fact fact(const L10nStrings& l10n, QString label, std::optional<QString> value, std::optional<double> yoy,
          std::optional<double> previous, std::optional<double> current);

// The period before the latest by position, whatever its quarter; none with fewer than two periods.
const Period* previousPeriod(const FinancialHealthReport& report);

// (revenue − operating costs) ÷ revenue, net profit ÷ revenue, total debt ÷ total assets; none when
// the period, an input or a non-zero divisor is missing.
std::optional<double> grossMargin(const Period* period);
std::optional<double> netMargin(const Period* period);
std::optional<double> debtRatio(const Period* period);

std::vector<Fact> growthFacts(const Period& latest, const Period* previous, const L10nStrings& l10n);
std::vector<Fact> profitabilityFacts(const Period& latest, const Period* previous, const std::string& currency,
                                     const L10nStrings& l10n);
std::vector<Fact> cashFlowFacts(const Period& latest, const L10nStrings& l10n);
std::vector<Fact> leverageFacts(const Period& latest, const Period* previous, const L10nStrings& l10n);
// The four cards of the latest period, or none for a report without periods.
std::vector<FactCard> factCards(const FinancialHealthReport& report, const L10nStrings& l10n);

// Stock, latest period, year-ago period and statement completeness.
std::vector<Tile> headlineTiles(const FinancialHealthReport& report, const L10nStrings& l10n);
// The provenance card's data-time line.
QString dataTimeLine(const FinancialHealthReport& report, const L10nStrings& l10n);
// The five requests behind a report, as the provenance card lists them.
const QStringList& endpoints();

// The hovered period after one arrow-key step: from the hovered period to its neighbour, kept at the
// ends; from outside the list (nothing hovered, or a period of another report) the right arrow
// selects the oldest period and the left arrow the latest. A report without periods keeps `hovered`.
std::optional<std::int64_t> steppedHover(const FinancialHealthReport& report, std::optional<std::int64_t> hovered,
                                         int step);

struct SeriesData {
    std::vector<PeriodBarChart::Series> series;
    std::vector<PeriodBarChart::Point> points;
};
// The chart's legend and one point per period, oldest first, of the kind and mode.
SeriesData seriesPoints(const FinancialHealthReport& report, FinancialSeriesKind kind, bool singleQuarter,
                        const L10nStrings& l10n);
QString kindName(FinancialSeriesKind kind, const L10nStrings& l10n);
QString seriesTitle(FinancialSeriesKind kind, bool singleQuarter, const L10nStrings& l10n);
// "label · 披露日 day" of the hovered period; none when nothing or no period of the report is hovered.
std::optional<QString> hoverReadout(const FinancialHealthReport& report, std::optional<std::int64_t> hovered,
                                    const L10nStrings& l10n);

struct Cell {
    std::optional<QString> text;
    Tint color = ThemeColor::text;
    bool operator==(const Cell&) const = default;
};
struct PeriodRow {
    std::int64_t id = 0;
    QString label;
    QString day;
    std::vector<Cell> cells; // revenue, its YoY, net profit, its YoY, OCF, FCF, gross margin, debt ratio
    bool incomplete = false; // one of the three statements is missing
};
// The ten column captions of the period table.
QStringList periodColumns(const L10nStrings& l10n);
// One row per period, newest first.
std::vector<PeriodRow> periodRows(const FinancialHealthReport& report);

// Whether the report has indicators and at least one ability lists one.
bool showsIndicators(const FinancialHealthReport& report);
QString indicatorsTitle(const L10nStrings& l10n, const std::optional<std::string>& indicatorReport);
struct IndicatorLine {
    QString name;
    std::optional<QString> value; // none: the indicator came without a value, or with one that is no number
    bool operator==(const IndicatorLine&) const = default;
};
struct IndicatorPanel {
    QString title;
    std::vector<IndicatorLine> lines;
    bool operator==(const IndicatorPanel&) const = default;
};
std::vector<IndicatorPanel> indicatorPanels(const FinancialIndicatorsData& data);

} // namespace FinancialHealthPresentation

} // namespace vantrel
