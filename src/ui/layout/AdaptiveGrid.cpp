#include "ui/layout/AdaptiveGrid.h"

#include <QResizeEvent>

#include <algorithm>

namespace vantrel {

int AdaptiveGrid::columnsFitting(int width, int minimum, int gap)
{
    return std::max(1, (width + gap) / (minimum + gap));
}

AdaptiveGrid::AdaptiveGrid(std::vector<QWidget*> cells, int minimumColumn, int gap, int expectedWidth,
                           int maximumColumns, QWidget* parent)
    : QWidget(parent), cells_(std::move(cells)), minimumColumn_(minimumColumn), gap_(gap),
      maximumColumns_(maximumColumns), columns_(columnsAt(expectedWidth))
{
    for (QWidget* cell : cells_)
        cell->setParent(this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int AdaptiveGrid::columnsAt(int width) const
{
    const int columns = columnsFitting(width, minimumColumn_, gap_);
    return maximumColumns_ > 0 ? std::min(columns, maximumColumns_) : columns;
}

int AdaptiveGrid::cellHeight(const QWidget* cell, int width)
{
    return cell->hasHeightForWidth() ? cell->heightForWidth(width) : cell->sizeHint().height();
}

std::vector<AdaptiveGrid::Row> AdaptiveGrid::rows(int width) const
{
    const int columns = columnsAt(width);
    const int cellWidth = std::max(0, (width - gap_ * (columns - 1)) / columns);
    const auto step = static_cast<std::size_t>(columns);
    std::vector<Row> result;
    for (std::size_t first = 0; first < cells_.size(); first += step) {
        Row row{first, std::min(cells_.size(), first + step), 0};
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
    const int width = columns_ * (minimumColumn_ + gap_) - gap_;
    return {width, heightForWidth(width)};
}

QSize AdaptiveGrid::minimumSizeHint() const
{
    // The height the layout around works with comes from heightForWidth; the least of it, every cell
    // in as few rows as the grid allows, keeps a minimum taken at the narrowest width from growing the page.
    const int widest = static_cast<int>(std::max<std::size_t>(cells_.size(), 1)) * (minimumColumn_ + gap_);
    return {minimumColumn_, heightForWidth(widest)};
}

bool AdaptiveGrid::event(QEvent* event)
{
    // A cell whose hints changed asks its parent, the grid, for a layout: the grid's own hints change
    // with it, and its cells take their new heights even where the grid keeps its size.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        arrange();
        return true;
    }
    return QWidget::event(event);
}

void AdaptiveGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void AdaptiveGrid::arrange()
{
    const int columns = columnsAt(width());
    if (columns != columns_) {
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
            const int cellWidth = edge(column + 1) - gap_ - left;
            const int height = std::min(row.height, cellHeight(cells_[i], cellWidth));
            // Top-aligned, so that the labels and figures of a row line up when one cell is lower.
            cells_[i]->setGeometry(left, top, cellWidth, height);
        }
        top += row.height + gap_;
    }
}

} // namespace vantrel
