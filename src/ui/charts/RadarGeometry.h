#pragma once

#include "ui/charts/LabelPlacement.h"
#include "ui/style/Theme.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

namespace vantrel {

// One stock of the hot-list radar, as the heat radar report gives it.
struct RadarPoint {
    QString thscode;
    QString name;
    std::optional<int> hotRank; // 1 = hottest; none for a stock only on the surge list
    double heat = 0.0;
    QString trend; // "up", "down" or anything else
    bool resonance = false;
    std::optional<QString> anomalyTag;
};

// A point placed on the radar's spiral: angle in radians, radius as a fraction of the outer ring, size
// as the normalised heat (0 to 1).
struct RadarPlacedPoint {
    RadarPoint point;
    double angle = 0.0;
    double radius = 0.0;
    double size = 0.0;
};

// The dot of one placed point, in the chart's coordinates.
struct RadarDotGeometry {
    QPointF centre;
    double diameter = 0.0;
    double hitDiameter = 0.0; // the tap circle, inscribed in the dot, its ring and its name together
    bool drawn = true; // its widest mark lies wholly inside the chart
};

namespace RadarGeometry {

constexpr int ranksPerTurn = 15;
constexpr double radarMargin = 24.0;
// The line width of the accent ring and of the selection outline.
constexpr double markWidth = 2.0;
// The hottest this many, where their dots are drawn, always carry their names.
constexpr std::size_t namedRanks = 10;
// How far a name's middle lies below its dot's edge.
constexpr double nameDrop = 8.0;

// Points with a hot rank, by rank (stable), on a spiral of fifteen ranks a turn that starts just above
// the centre and reaches 0.96 of the outer ring at rank 30. A rank below 1 is placed as rank 1, and a heat
// that is negative or not finite counts as 0.
std::vector<RadarPlacedPoint> placed(const std::vector<RadarPoint>& points);

struct Frame {
    QPointF centre;
    double maxR = 0.0; // the outer ring's radius, never below zero
};
Frame frameFor(QSizeF box);

QPointF dotCentre(const Frame& frame, const RadarPlacedPoint& placed);
// 6 points for the least heat up to 18 for the most, never below zero.
double dotDiameter(double size);
// The dot with its ring (when on both lists) and its name of `nameSize` below it.
RadarDotGeometry dot(const Frame& frame, const RadarPlacedPoint& placed, QSizeF nameSize);
// The widest mark of a dot with its stroke: the accent ring when it has one, else the selection outline.
double markDiameter(const RadarPlacedPoint& placed, const RadarDotGeometry& dot);
// Every placed point's dot in a chart of `box`, drawn only where its widest mark lies wholly inside it.
std::vector<RadarDotGeometry> dots(const std::vector<RadarPlacedPoint>& placed, const std::vector<QSizeF>& nameSizes,
                                   QSizeF box);
// The topmost drawn dot (the last drawn) whose tap circle holds `position`.
std::optional<int> dotAt(const std::vector<RadarDotGeometry>& dots, QPointF position);
// Each drawn dot's name, by rank: centred under its dot, its text's middle d / 2 + 8 below the dot's
// centre, where it finds room clear of the drawn dots, of `obstacles` and of each other inside `box`, else
// at the nearest free side of its dot within `reach`, else for the `namedRanks` hottest joined to its dot
// by a leader line; always standing by its own dot; none for a name left out.
std::vector<std::optional<PlacedLabel>> nameBoxes(const std::vector<RadarPlacedPoint>& placed,
                                                  const std::vector<RadarDotGeometry>& dots,
                                                  const std::vector<QSizeF>& nameSizes,
                                                  const std::vector<QRectF>& obstacles, QSizeF box, double reach);

// Exactly "up" is the rise colour, exactly "down" the fall colour, anything else muted.
ThemeColor trendColor(const QString& trend);

} // namespace RadarGeometry

} // namespace vantrel
