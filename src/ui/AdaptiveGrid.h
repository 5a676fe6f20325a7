#pragma once

#include <QWidget>

#include <vector>

class QGridLayout;

namespace vantrel {

// How many equal columns of at least `minimum` points, `gap` apart, fit in `width`; at least one.
int adaptiveColumns(int width, int minimum, int gap);

// Cells in as many equal columns of at least `minimumColumn` points as the width holds, `gap` apart in
// both directions, filled row by row. Until its first resize it lays the cells out for `expectedWidth`.
class AdaptiveGrid : public QWidget {
    Q_OBJECT
public:
    AdaptiveGrid(std::vector<QWidget*> cells, int minimumColumn, int gap, int expectedWidth, QWidget* parent = nullptr);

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
