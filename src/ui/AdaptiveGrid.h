#pragma once

#include <QWidget>

#include <vector>

namespace vantrel {

// Cells in as many equal columns of at least `minimumColumn` points, `gap` apart, as the width holds,
// filled row by row, left to right; each row as tall as its tallest cell, the shorter cells centred
// in it. The grid re-flows on every resize, and its height follows its width (height for width), so
// that the layout around it makes room for the rows a narrower width adds.
class AdaptiveGrid : public QWidget {
    Q_OBJECT
public:
    // `expectedWidth` is the width to lay out for until the first resize says otherwise.
    AdaptiveGrid(std::vector<QWidget*> cells, int minimumColumn, int gap, int expectedWidth, QWidget* parent = nullptr);

    // How many equal columns of at least `minimum` points, `gap` apart, fit in `width`; at least one.
    static int columnsFor(int width, int minimum, int gap);

    int columns() const { return columns_; }
    const std::vector<QWidget*>& cells() const { return cells_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Row {
        std::size_t first = 0;
        std::size_t end = 0;
        int height = 0;
    };
    std::vector<Row> rows(int width) const;
    int cellHeight(const QWidget* cell, int width) const;
    void arrange();

    std::vector<QWidget*> cells_;
    int minimumColumn_;
    int gap_;
    int columns_;
};

} // namespace vantrel
