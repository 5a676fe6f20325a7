#pragma once

#include "analyzers/LimitUpPulseReport.h"
#include "data/LimitPoolRecords.h"
#include "models/L10nStrings.h"
#include "ui/charts/BarCharts.h"
#include "ui/charts/LineCharts.h"
#include "ui/controls/KPITileValues.h"
#include "ui/style/Theme.h"

#include <QString>

#include <optional>
#include <vector>

namespace vantrel {

// What the limit-up pulse screen shows of a report, apart from the widgets that lay it out.
namespace LimitUpPulsePresentation {

struct Stat {
    QString title;
    QString value;
    Tint color;
    bool operator==(const Stat&) const = default;
};

struct ScoreRow {
    double arcFraction = 0;
    Tint ringColor;
    QString scoreText;
    QString regimeText;
    QString caption;
    std::vector<Stat> stats;
};

using Tile = KPITileValues;

struct LadderSeries {
    std::vector<LinePoint> height;
    std::vector<LinePoint> count;
    std::vector<LinePoint> rate;
};

// A fraction 0…1 as a bare per-cent text: 2/3 gives "66.67%".
QString fractionPercent(double fraction);
// "%d板" / "%dB" with `boards`.
QString boardsText(std::int64_t boards, const L10nStrings& l10n);
// A tier label of the ladder matrix: "7板+" for seven and more.
QString tierLabel(std::int64_t boards, const L10nStrings& l10n);
// The caption, " · " and the number of rows.
QString poolTitle(const std::string& caption, std::size_t count);

Tint ringColor(std::int64_t score);
ScoreRow scoreRow(const LimitUpPulseReport& report, const L10nStrings& l10n);
// Five tiles and, when some ladder day has a promotion rate, the latest such day's tile.
std::vector<Tile> kpiTiles(const LimitUpPulseReport& report, const L10nStrings& l10n);
std::vector<BarItem> boardItems(const LimitUpPulseReport& report, const L10nStrings& l10n);
std::vector<BarItem> timingItems(const LimitUpPulseReport& report);
LadderSeries ladderSeries(const LimitUpPulseReport& report);
// The axis label of the height chart: the value truncated to whole boards.
QString boardAxisLabel(double value, const L10nStrings& l10n);
QString percentAxisLabel(double value);
// The first day the ladder payload lists, when it lists any.
std::optional<LadderDay> matrixDay(const std::optional<LadderData>& ladder);
// The names of the cluster's first six stocks, joined by a space.
QString themeMembers(const LimitUpPulseReport::ThemeCluster& cluster);
// The leader's streak chip: the service's own streak text, else the board count.
QString leaderChip(const LimitUpItem& item, const L10nStrings& l10n);
QString sealText(const std::optional<double>& sealMoney);
QString opensText(const LimitBreakItem& item, const L10nStrings& l10n);

} // namespace LimitUpPulsePresentation

} // namespace vantrel
