#pragma once

#include <QWidget>

#include <vector>

class QGridLayout;

namespace vantrel {

// Cells in as many equal columns of at least `minimumColumn` points, `gap` apart, as the width holds,
// filled row by row, left to right. The grid re-flows on every resize.
class AdaptiveGrid : public QWidget {
    Q_OBJECT
public:
    // `expectedWidth` is the width to lay out for until the first resize says otherwise.
    AdaptiveGrid(std::vector<QWidget*> cells, int minimumColumn, int gap, int expectedWidth, QWidget* parent = nullptr);

    // How many equal columns of at least `minimum` points, `gap` apart, fit in `width`; at least one.
    static int columnsFor(int width, int minimum, int gap);

    int columns() const { return columns_; }
    const std::vector<QWidget*>& cells() const { return cells_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(int columns);

    std::vector<QWidget*> cells_;
    int minimumColumn_;
    int gap_;
    QGridLayout* grid_;
    int columns_ = 0;
};

} // namespace vantrel
