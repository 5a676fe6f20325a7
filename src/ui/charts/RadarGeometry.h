#pragma once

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
// The most room between a name and its dot's widest mark.
constexpr double nameGap = 3.0;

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
// How far a name's box lies from a dot's widest mark of `markDiameter` around `centre`.
double markClearance(const QRectF& name, QPointF centre, double markDiameter);
// Whether dot `own` is the drawn dot nearest to `position`, nearer than every other.
bool nearestDrawnIs(const std::vector<RadarDotGeometry>& dots, std::size_t own, QPointF position);
// Whether a name's box reads as dot `own`'s: at most `nameGap` from its mark, its centre nearest that
// dot, and every other drawn dot's mark further from it than that dot's.
bool standsBy(const std::vector<RadarPlacedPoint>& placed, const std::vector<RadarDotGeometry>& dots, std::size_t own,
              const QRectF& name);

// Each drawn dot's name box (its text of `nameSizes` with a little room), by rank: above its dot where it
// finds room clear of the drawn dots, of `obstacles` and of each other inside `box`, moved at most `reach`,
// and only where it stands by its own dot (`standsBy`); none for a name left out.
std::vector<std::optional<QRectF>> nameBoxes(const std::vector<RadarPlacedPoint>& placed,
                                             const std::vector<RadarDotGeometry>& dots,
                                             const std::vector<QSizeF>& nameSizes, const std::vector<QRectF>& obstacles,
                                             QSizeF box, double reach);

// Exactly "up" is the rise colour, exactly "down" the fall colour, anything else muted.
ThemeColor trendColor(const QString& trend);

} // namespace RadarGeometry

} // namespace vantrel
