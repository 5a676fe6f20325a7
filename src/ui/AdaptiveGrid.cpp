#include "ui/AdaptiveGrid.h"

#include <QGridLayout>
#include <QResizeEvent>

#include <algorithm>

namespace vantrel {

int adaptiveColumns(int width, int minimum, int gap)
{
    return std::max(1, (width + gap) / (minimum + gap));
}

AdaptiveGrid::AdaptiveGrid(std::vector<QWidget*> cells, int minimumColumn, int gap, int expectedWidth, QWidget* parent)
    : QWidget(parent), cells_(std::move(cells)), minimumColumn_(minimumColumn), gap_(gap), grid_(new QGridLayout(this))
{
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setSpacing(gap_);
    for (QWidget* cell : cells_)
        cell->setParent(this);
    arrange(adaptiveColumns(expectedWidth, minimumColumn_, gap_));
}

void AdaptiveGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange(adaptiveColumns(width(), minimumColumn_, gap_));
}

void AdaptiveGrid::arrange(int columns)
{
    if (columns == columns_)
        return;
    for (QWidget* cell : cells_)
        grid_->removeWidget(cell);
    for (int column = 0; column < std::max(columns, columns_); ++column)
        grid_->setColumnStretch(column, column < columns ? 1 : 0);
    columns_ = columns;
    for (std::size_t i = 0; i < cells_.size(); ++i)
        grid_->addWidget(cells_[i], static_cast<int>(i) / columns, static_cast<int>(i) % columns);
}

} // namespace vantrel
