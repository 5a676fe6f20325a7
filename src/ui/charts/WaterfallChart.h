#pragma once

#include "ui/charts/ChartPaint.h"
#include "ui/charts/WaterfallGeometry.h"

#include <QWidget>

#include <optional>
#include <vector>

namespace vantrel {

// A bridge from one amount to another: totals stand on zero, deltas float from the running amount, each
// bar with its amount in yuan; a step without an amount draws nothing and is marked "(—)" on the axis.
class WaterfallChart : public QWidget {
    Q_OBJECT
public:
    using Step = WaterfallStep;

    explicit WaterfallChart(std::vector<Step> steps = {}, double height = 220, QWidget* parent = nullptr);

    void setSteps(std::vector<Step> steps);
    const std::vector<Step>& steps() const { return steps_; }
    void setChartHeight(double height);

    const std::vector<WaterfallBar>& bars() const { return bars_; }
    WaterfallLayout currentLayout() const;
    const ValueAxisLabels& valueAxisLabels() const { return yLabels_; }
    // The hover text at `position`: a shortened category label's whole text, none elsewhere.
    std::optional<QString> helpTextAt(QPointF position) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    std::vector<Step> steps_;
    std::vector<WaterfallBar> bars_;
    double height_;
    ValueAxisLabels yLabels_;
};

} // namespace vantrel
