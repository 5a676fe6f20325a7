#include "ui/AdaptiveGrid.h"

#include <QGridLayout>
#include <QResizeEvent>

#include <algorithm>

namespace vantrel {

int AdaptiveGrid::columnsFor(int width, int minimum, int spacing)
{
    return std::max(1, (width + spacing) / (minimum + spacing));
}

AdaptiveGrid::AdaptiveGrid(std::vector<QWidget*> cells, int expectedWidth, QWidget* parent)
    : QWidget(parent), cells_(std::move(cells)), grid_(new QGridLayout(this))
{
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setSpacing(gap);
    for (QWidget* cell : cells_)
        cell->setParent(this);
    arrange(columnsFor(expectedWidth));
}

void AdaptiveGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange(columnsFor(width()));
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
