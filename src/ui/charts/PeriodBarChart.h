#pragma once

#include "ui/charts/ChartPaint.h"
#include "ui/charts/ChartTooltip.h"
#include "ui/charts/PeriodBarGeometry.h"
#include "ui/style/Theme.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace vantrel {

// One series of a period bar chart: its legend name (also the key of its bars) and its colour.
struct PeriodBarSeries {
    QString name;
    Tint color = ThemeColor::accent;
};

// Grouped bars: one group per reporting period, one bar per series, a legend above. The hovered period
// is the caller's (`hovered` with `hoveredChanged`, set by the pointer or by the caller, for instance
// from the arrow keys): its bars stay opaque, the others fade, and a rule and a tooltip mark it.
class PeriodBarChart : public QWidget {
    Q_OBJECT
public:
    using Series = PeriodBarSeries;
    using Point = PeriodBarPoint;

    explicit PeriodBarChart(std::vector<Series> series = {}, std::vector<Point> points = {}, double height = 220,
                            QWidget* parent = nullptr);

    void setData(std::vector<Series> series, std::vector<Point> points);
    const std::vector<Series>& series() const { return series_; }
    const std::vector<Point>& points() const { return points_; }
    void setChartHeight(double height);
    // Formats the y-axis labels and the tooltip values; MoneyFormat's yuan unless set.
    void setValueLabel(std::function<QString(double)> valueLabel);

    std::optional<qint64> hovered() const { return hovered_; }
    void setHovered(std::optional<qint64> hovered);

    const std::vector<PeriodBar>& bars() const { return bars_; }
    PeriodBarLayout currentLayout() const;
    std::optional<ChartTooltip> shownTooltip() const;
    ChartTooltipOverlay* tooltipOverlay() const { return popup_.visibleOverlay(); }

    QSize sizeHint() const override;

signals:
    void hoveredChanged(std::optional<qint64> hovered);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct LegendEntry {
        QRectF swatch;
        QPointF text; // left end, vertically centred
        int series = 0;
    };
    std::vector<QString> seriesNames() const;
    std::vector<LegendEntry> legend(double* height) const;
    void refreshAxis();
    void refreshTooltip();

    std::vector<Series> series_;
    std::vector<Point> points_;
    std::vector<PeriodBar> bars_;
    double height_;
    std::function<QString(double)> valueLabel_;
    ValueAxisLabels yLabels_;
    std::optional<qint64> hovered_;
    ChartTooltipPopup popup_;
};

} // namespace vantrel
