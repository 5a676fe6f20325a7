/*
 * Flows cells into equal columns and reports the height this takes at a given width. columnsFor
 * sets the number of columns and rows groups and measures the cells; heightForWidth and arrange
 * both build on rows, so the height asked for matches the placement. columns_ holds the count last
 * laid out and feeds sizeHint.
 */
#include "ui/AdaptiveGrid.h"

#include <QResizeEvent>

#include <algorithm>

namespace vantrel {

AdaptiveGrid::AdaptiveGrid(std::vector<QWidget*> cells, int minimumColumn, int gap, int expectedWidth, QWidget* parent)
    : QWidget(parent),
      cells_(std::move(cells)),
      minimumColumn_(minimumColumn),
      gap_(gap),
      columns_(columnsFor(expectedWidth, minimumColumn, gap))
{
    for (QWidget* cell : cells_)
        cell->setParent(this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int AdaptiveGrid::columnsFor(int width, int minimum, int gap)
{
    // Each column brings one gap and the last needs none, hence the gap added to the width. With a
    // minimum of 200 and a gap of 10, a width of 620 gives 630 / 210 = 3 columns, and 619 gives 2.
    return std::max(1, (width + gap) / (minimum + gap));
}

int AdaptiveGrid::cellHeight(const QWidget* cell, int width) const
{
    return cell->hasHeightForWidth() ? cell->heightForWidth(width) : cell->sizeHint().height();
}

std::vector<AdaptiveGrid::Row> AdaptiveGrid::rows(int width) const
{
    const auto columns = static_cast<std::size_t>(columnsFor(width, minimumColumn_, gap_));
    const int cellWidth = std::max(0, (width - gap_ * (static_cast<int>(columns) - 1)) / static_cast<int>(columns));
    std::vector<Row> result;
    for (std::size_t first = 0; first < cells_.size(); first += columns) {
        // The end is exclusive and clipped to the cell count: seven cells in three columns give 0
        // to 3, 3 to 6 and 6 to 7.
        Row row{first, std::min(cells_.size(), first + columns), 0};
        for (std::size_t i = row.first; i < row.end; ++i)
            row.height = std::max(row.height, cellHeight(cells_[i], cellWidth));
        result.push_back(row);
    }
    return result;
}

int AdaptiveGrid::heightForWidth(int width) const
{
    int height = 0;
    for (const Row& row : rows(width))
        height += (row.first > 0 ? gap_ : 0) + row.height;
    return height;
}

QSize AdaptiveGrid::sizeHint() const
{
    // The narrowest width that holds columns_ columns, the reverse of columnsFor: 3 * 210 - 10 =
    // 620.
    const int width = columns_ * (minimumColumn_ + gap_) - gap_;
    return {width, heightForWidth(width)};
}

QSize AdaptiveGrid::minimumSizeHint() const
{
    // The height the layout around works with comes from heightForWidth; the least of it, one row of
    // every cell, keeps a minimum taken at the narrowest width from growing the page.
    const int oneRow = static_cast<int>(std::max<std::size_t>(cells_.size(), 1)) * (minimumColumn_ + gap_);
    return {minimumColumn_, heightForWidth(oneRow)};
}

void AdaptiveGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void AdaptiveGrid::arrange()
{
    const int columns = columnsFor(width(), minimumColumn_, gap_);
    if (columns != columns_) {
        // sizeHint depends on the count, so the layout around is told when it changes.
        columns_ = columns;
        updateGeometry();
    }
    // Column edges spread the width's remainder, so that the last column ends flush at the right.
    const auto edge = [&](int column) { return column * (width() + gap_) / columns; };
    int top = 0;
    for (const Row& row : rows(width())) {
        for (std::size_t i = row.first; i < row.end; ++i) {
            const int column = static_cast<int>(i - row.first);
            const int left = edge(column);
            // At width 625 with three columns and a gap of 10 the edges are 0, 211, 423 and 635,
            // so the cells are 201, 202 and 202 wide.
            const int cellWidth = edge(column + 1) - gap_ - left;
            // A cell can be a pixel wider here than when rows measured it; the limit keeps it
            // within its row.
            const int height = std::min(row.height, cellHeight(cells_[i], cellWidth));
            cells_[i]->setGeometry(left, top + (row.height - height) / 2, cellWidth, height);
        }
        top += row.height + gap_;
    }
}

} // namespace vantrel
