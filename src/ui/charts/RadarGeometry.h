#pragma once

#include "ui/Theme.h"

#include <QPointF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

namespace vantrel {

// One stock of the hot-list radar, as the heat radar report gives it.
struct RadarPoint {
    QString thscode;
    QString name;
    std::optional<int> hotRank;  // 1 = hottest; none for a stock only on the surge list
    double heat = 0.0;
    QString trend;  // "up", "down" or anything else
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

// The drawn dot of one placed point, in the chart's coordinates.
struct RadarDotGeometry {
    QPointF centre;
    double diameter = 0.0;
    double hitDiameter = 0.0;  // the tap circle, inscribed in the dot, its ring and its name together
};

namespace RadarGeometry {

constexpr int kRanksPerTurn = 15;
constexpr double kMargin = 24.0;

// Points with a hot rank, by rank (stable), on a spiral of fifteen ranks a turn that starts just above
// the centre and reaches 0.96 of the outer ring at rank 30. A rank below 1 is placed as rank 1, and a heat
// that is negative or not finite counts as 0.
std::vector<RadarPlacedPoint> placed(const std::vector<RadarPoint>& points);

struct Frame {
    QPointF centre;
    double maxR = 0.0;  // the outer ring's radius, never below zero
};
Frame frameFor(QSizeF box);

QPointF dotCentre(const Frame& frame, const RadarPlacedPoint& placed);
// 6 points for the least heat up to 18 for the most, never below zero.
double dotDiameter(double size);
// The dot with its ring (when on both lists) and its name of `nameSize` below it.
RadarDotGeometry dot(const Frame& frame, const RadarPlacedPoint& placed, QSizeF nameSize);
// The topmost dot (the last drawn) whose tap circle holds `position`.
std::optional<int> dotAt(const std::vector<RadarDotGeometry>& dots, QPointF position);

// Exactly "up" is the rise colour, exactly "down" the fall colour, anything else muted.
ThemeColor trendColor(const QString& trend);

}  // namespace RadarGeometry

}  // namespace vantrel
