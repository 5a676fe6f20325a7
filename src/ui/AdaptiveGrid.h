#pragma once

#include <QWidget>

#include <vector>

class QGridLayout;

namespace vantrel {

// Cells in as many equal columns of at least 150 points, 10 apart, as the width holds, filled row by
// row (the KPI rows of the module screens). The order of the cells never changes.
class AdaptiveGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int minimumColumn = 150;
    static constexpr int gap = 10;

    // How many equal columns of at least `minimum` points, `gap` apart, fit in `width`; at least one.
    static int columnsFor(int width, int minimum = minimumColumn, int spacing = gap);

    // Laid out for `expectedWidth` until the first resize says otherwise.
    AdaptiveGrid(std::vector<QWidget*> cells, int expectedWidth, QWidget* parent = nullptr);

    int columns() const { return columns_; }
    const std::vector<QWidget*>& cells() const { return cells_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(int columns);

    std::vector<QWidget*> cells_;
    QGridLayout* grid_;
    int columns_ = 0;
};

} // namespace vantrel
