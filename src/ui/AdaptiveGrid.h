#pragma once

#include <QWidget>

#include <vector>

class QGridLayout;

namespace vantrel {

// Cells in as many equal columns of at least `minimumColumn` points, `gap` apart, as the width holds,
// filled row by row; the columns follow every resize.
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

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(int width);

    std::vector<QWidget*> cells_;
    int minimumColumn_;
    int gap_;
    int maximumColumns_;
    QGridLayout* grid_;
    int columns_ = 0;
};

} // namespace vantrel
