#pragma once

#include <QWidget>

#include <vector>

namespace vantrel {

// Cells in as many equal columns of at least `minimumColumn` points, `gap` apart, as the width holds,
// filled row by row, left to right; each row as tall as its tallest cell, the shorter cells at its top.
// The grid re-flows on every resize and whenever a cell asks for another size (a list in it unfolding),
// and its height follows its width (height for width), so that the layout around it makes room for the
// rows a narrower width adds or a cell grown taller.
class AdaptiveGrid : public QWidget {
    Q_OBJECT
public:
    // How many equal columns of at least `minimum` points, `gap` apart, fit in `width`; at least one.
    static int columnsFitting(int width, int minimum, int gap);

    // Laid out for `expectedWidth` until the first resize gives the real one; never more than
    // `maximumColumns` columns when that is above 0.
    AdaptiveGrid(std::vector<QWidget*> cells, int minimumColumn, int gap, int expectedWidth, int maximumColumns = 0,
                 QWidget* parent = nullptr);

    int columns() const { return columns_; }
    const std::vector<QWidget*>& cells() const { return cells_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Row {
        std::size_t first = 0;
        std::size_t end = 0;
        int height = 0;
    };
    int columnsAt(int width) const;
    std::vector<Row> rows(int width) const;
    static int cellHeight(const QWidget* cell, int width);
    void arrange();

    std::vector<QWidget*> cells_;
    int minimumColumn_;
    int gap_;
    int maximumColumns_;
    int columns_;
};

} // namespace vantrel
