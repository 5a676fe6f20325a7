#pragma once

#include <QWidget>

#include <vector>

class QGridLayout;

namespace vantrel {

// Cells in as many equal columns of at least `minimumColumn` points as the width holds, `gap` apart
// both ways, filled row by row: the tile grid of a screen.
class AdaptiveGrid : public QWidget {
    Q_OBJECT
public:
    // How many equal columns of at least `minimum` points, `gap` apart, fit in `width`; at least one.
    static int columnsFor(int width, int minimum, int gap);

    // Arranged for `initialWidth` until the first resize says otherwise.
    AdaptiveGrid(std::vector<QWidget*> cells, int minimumColumn, int gap, int initialWidth, QWidget* parent = nullptr);

    int columns() const { return columns_; }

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
