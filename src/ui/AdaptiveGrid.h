#pragma once

#include <QWidget>

#include <vector>

class QGridLayout;

namespace vantrel {

// Cells in as many equal columns of at least `minimumColumn` points as the width holds, `gap` apart
// both ways, filled left to right and then top to bottom: the key-figure rows of the screens.
class AdaptiveGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int defaultMinimumColumn = 150;
    static constexpr int defaultGap = 10;

    // How many equal columns of at least `minimum` points, `gap` apart, fit in `width`; at least one.
    static int columnsFitting(int width, int minimum, int gap);

    // Arranged for `expectedWidth` (the page's usual width) until the first resize says otherwise.
    AdaptiveGrid(std::vector<QWidget*> cells, int expectedWidth, int minimumColumn = defaultMinimumColumn,
                 int gap = defaultGap, QWidget* parent = nullptr);

    int columns() const { return columns_; }
    const std::vector<QWidget*>& cells() const { return cells_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(int columns);

    std::vector<QWidget*> cells_;
    QGridLayout* grid_;
    int minimumColumn_;
    int gap_;
    int columns_ = 0;
};

} // namespace vantrel
