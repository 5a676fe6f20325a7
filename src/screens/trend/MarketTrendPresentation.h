#pragma once

#include "data/PriceRecords.h"
#include "models/L10nStrings.h"
#include "research/MarketBreadth.h"
#include "research/MarketTrendReport.h"
#include "research/TrendMetrics.h"
#include "ui/charts/BarCharts.h"
#include "ui/charts/LineGeometry.h"
#include "ui/controls/KPITileValues.h"
#include "ui/style/Theme.h"

#include <QString>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

// What the market trend screen shows of a report, apart from the widgets that lay it out.
namespace MarketTrendPresentation {

using Tile = KPITileValues;

struct Label {
    QString text;
    Tint color;
    bool operator==(const Label&) const = default;
};

// The figures an index tile and a sector row share.
struct TrendFigures {
    std::vector<double> spark; // the last 60 closes
    Tint sparkColor;
    double ret20Percent = 0;
    double ret60Percent = 0;
    Label alignment;
    bool operator==(const TrendFigures&) const = default;
};

struct IndexTile {
    QString name;
    QString last;
    TrendFigures figures;
};

struct ScoreChip {
    QString text;
    Tint background;
    Tint foreground;
    bool operator==(const ScoreChip&) const = default;
};

struct BoardRow {
    QString board;
    QString up;
    QString down;
    double medianChange = 0; // in percent
    QString turnover;
    bool operator==(const BoardRow&) const = default;
};

struct MoverRow {
    QString code;
    std::optional<double> change; // in percent
    QString turnover;
    bool operator==(const MoverRow&) const = default;
};

struct HeatRow {
    QString thscode;
    QString name;
    // One per report day, oldest first: the day's return as a fraction, none where the sector has none.
    std::vector<std::optional<double>> returns;
    bool operator==(const HeatRow&) const = default;
};

inline constexpr std::size_t sparkWindow = 60;
inline constexpr std::size_t sectorListLength = 15;
inline constexpr std::size_t historyWindow = 60;
inline constexpr std::size_t rotationStrongest = 12;
inline constexpr std::size_t rotationWeakest = 8;
inline constexpr double rotationScale = 0.04;

// "更新于 <day>": the Shanghai day of the instant.
QString updatedCaption(std::chrono::system_clock::time_point instant, const L10nStrings& l10n);
// Regime, bullish and bearish sectors, and, with a breadth record, its advancing and declining counts.
std::vector<Tile> regimeTiles(const MarketTrendReport& report, const L10nStrings& l10n);

// Rise colour above zero, fall colour below, text colour at zero; a value that is not a number falls.
Tint signTint(double value);
Label alignmentLabel(const TrendMetrics& metrics, const L10nStrings& l10n);
// The last `sparkWindow` closes, all of them when there are fewer.
std::vector<double> sparkValues(const std::vector<double>& closes);
TrendFigures trendFigures(const TrendMetrics& metrics, const std::vector<double>& closes, const L10nStrings& l10n);
IndexTile indexTile(const MarketTrendReport::IndexTrend& index, const L10nStrings& l10n);

// "市场宽度 · <day>".
QString breadthTitle(const MarketBreadth& breadth, const L10nStrings& l10n);
std::vector<Tile> breadthTiles(const MarketBreadth& breadth, const L10nStrings& l10n);
// Falling buckets ("-…", "≤…") in the fall colour, the exact "0" muted, every other in the rise colour.
Tint bucketColor(const std::string& label);
std::vector<BarItem> bucketItems(const MarketBreadth& breadth);
std::vector<BoardRow> boardRows(const MarketBreadth& breadth);
// The advancing share in percent of the last `historyWindow` days; a day without stocks at 0.
std::vector<LinePoint> advancingShare(const std::vector<MarketBreadth>& history);
// "62.5%".
QString percentAxisLabel(double value);
std::vector<MoverRow> moverRows(const std::vector<PriceSnapshotItem>& items);

ScoreChip scoreChip(int score);
// The first `sectorListLength` of the report's strongest and weakest orders.
std::vector<SectorTrend> strongestSectors(const MarketTrendReport& report);
std::vector<SectorTrend> weakestSectors(const MarketTrendReport& report);

// "05-17" of "2024-05-17".
QString dayLabel(const std::string& day);
// The sector's returns under `dayCount` days, the latest under the latest day.
std::vector<std::optional<double>> alignedReturns(const std::vector<double>& returns, std::size_t dayCount);
// The strongest 12, then the weakest 8 from the eighth-weakest down, each sector once.
std::vector<HeatRow> rotationRows(const MarketTrendReport& report);
// "+1.23%" of 0.0123.
QString heatText(double fraction);

} // namespace MarketTrendPresentation

} // namespace vantrel
