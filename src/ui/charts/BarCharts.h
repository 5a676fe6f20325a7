#pragma once

#include "ui/charts/BarGeometry.h"
#include "ui/style/Theme.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace vantrel {

// One bar of either bar chart; the label is both its category and its identity.
struct BarItem {
    BarItem() = default;
    BarItem(QString label, double value, std::optional<Tint> color = std::nullopt)
        : label(std::move(label)), value(value), color(color)
    {}

    QString label;
    double value = 0.0;
    std::optional<Tint> color; // none: the chart's colour
};

// A short ranking: one row per item, top to bottom in list order, the label on the leading side, the
// bar from zero and its value written just past it. The chart sets its own height (22 points a row
// plus 10); a label wider than its column wraps onto further lines, its row growing with them, the
// chart's height following its width.
class HorizontalBars : public QWidget {
    Q_OBJECT
public:
    using Item = BarItem;

    explicit HorizontalBars(std::vector<Item> items = {}, Tint color = ThemeColor::accent, QWidget* parent = nullptr);

    void setItems(std::vector<Item> items);
    const std::vector<Item>& items() const { return items_; }
    void setColor(Tint color);
    // Formats each bar's value; NumberFormat's number unless set.
    void setValueLabel(std::function<QString(double)> valueLabel);

    // What the chart draws at its current width.
    HorizontalBarsLayout currentLayout() const;
    QString valueText(size_t index) const;
    Tint barColor(size_t index) const;
    // The lines an item's label is drawn on at the current width.
    QStringList labelLines(size_t index) const;

    // The height it takes at `width`; it sets itself to it at each width it gets.
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Measured {
        HorizontalBarsLayout layout;
        std::vector<QStringList> labelLines;
    };
    void itemsChanged();
    Measured measured(int width) const;

    std::vector<Item> items_;
    Tint color_;
    std::function<QString(double)> valueLabel_;
    QStringList valueTexts_;
};

// A distribution: one column per item, leading to trailing in list order, the category under it and its
// value above it, `height` points high.
class VerticalBars : public QWidget {
    Q_OBJECT
public:
    using Item = BarItem;

    explicit VerticalBars(std::vector<Item> items = {}, Tint color = ThemeColor::accent, double height = 160,
                          QWidget* parent = nullptr);

    void setItems(std::vector<Item> items);
    const std::vector<Item>& items() const { return items_; }
    void setColor(Tint color);
    void setChartHeight(double height);

    VerticalBarsLayout currentLayout() const;
    // The font of the category labels at the current width: a step smaller where that keeps every label
    // whole on one line.
    QFont labelFont() const;
    QString valueText(size_t index) const;
    Tint barColor(size_t index) const;
    // The hover text at `position`: a shortened category label's whole text, none elsewhere.
    std::optional<QString> helpTextAt(QPointF position) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Fitted {
        VerticalBarsLayout layout;
        QFont labelFont;
    };
    Fitted fitted() const;
    VerticalBarsLayout layoutIn(const QFont& labelFont) const;

    std::vector<Item> items_;
    Tint color_;
    double height_;
};

} // namespace vantrel
