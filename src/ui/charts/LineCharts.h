#pragma once

#include "ui/charts/ChartPaint.h"
#include "ui/charts/ChartTooltip.h"
#include "ui/charts/LineGeometry.h"
#include "ui/style/Theme.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace vantrel {

// What both line charts share: one series over text categories, a trailing value axis of about four
// ticks (upside down when `reversed`), about five category labels and a fixed height.
class LineChartBase : public QWidget {
    Q_OBJECT
public:
    using Point = LinePoint;

    void setPoints(std::vector<Point> points);
    const std::vector<Point>& points() const { return points_; }
    void setColor(Tint color);
    void setChartHeight(double height);
    void setYLabel(std::function<QString(double)> yLabel);
    void setReversed(bool reversed);

    // What the chart draws at its current size.
    LineChartLayout currentLayout() const;
    // The category labels shown under the plot: the thinned ticks, less those that would overlap.
    QStringList shownTickLabels() const;
    const ValueAxisLabels& valueAxisLabels() const { return yLabels_; }

    QSize sizeHint() const override;

protected:
    LineChartBase(std::vector<Point> points, Tint color, double height, std::function<QString(double)> yLabel,
                  bool reversed, QWidget* parent);

    void paintEvent(QPaintEvent* event) override;
    virtual void paintMarks(QPainter& painter, const LineChartLayout& layout) = 0;
    virtual void dataChanged() {}

    Tint color() const { return color_; }
    const std::function<QString(double)>& yLabel() const { return yLabel_; }

private:
    struct Tick {
        double centre = 0.0;
        QString label;
    };
    void refreshAxis();
    std::vector<Tick> shownTicks(const LineChartLayout& layout) const;

    std::vector<Point> points_;
    Tint color_;
    double height_;
    std::function<QString(double)> yLabel_;
    bool reversed_;
    ValueAxisLabels yLabels_;
};

// A smooth line over a soft gradient area; a picture without interaction.
class LineSeries : public LineChartBase {
    Q_OBJECT
public:
    explicit LineSeries(std::vector<Point> points = {}, Tint color = ThemeColor::accent, double height = 160,
                        std::function<QString(double)> yLabel = {}, bool reversed = false, QWidget* parent = nullptr);

protected:
    void paintMarks(QPainter& painter, const LineChartLayout& layout) override;
};

// A line with a dot at every point and a read-out of the point under the pointer: its dot grows, a rule
// marks it and a tooltip above the rule shows its category and value.
class HoverLineSeries : public LineChartBase {
    Q_OBJECT
public:
    static constexpr double restingDotArea = 14.0;
    static constexpr double hoveredDotArea = 60.0;

    HoverLineSeries(std::vector<Point> points, Tint color, double height, std::function<QString(double)> yLabel,
                    bool reversed = false, QWidget* parent = nullptr);

    const std::optional<QString>& hovered() const { return hovered_; }
    // The dot's symbol area of each point: larger for every point of the hovered category.
    double dotArea(size_t index) const;
    // The read-out now shown, if any.
    std::optional<ChartTooltip> shownTooltip() const;
    ChartTooltipOverlay* tooltipOverlay() const { return popup_.visibleOverlay(); }

protected:
    void paintMarks(QPainter& painter, const LineChartLayout& layout) override;
    void dataChanged() override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setHovered(std::optional<QString> hovered);
    void refreshTooltip();

    std::optional<QString> hovered_;
    ChartTooltipPopup popup_;
};

} // namespace vantrel
