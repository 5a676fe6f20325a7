/*
 * Lays out labelled lines of per-date cells, folded into as many stacked blocks as bandBlocks
 * gives for the width. The constructor places them for an expected width and each resize asks
 * again, but place() rebuilds the grid only when the block count changes. The date, cell and label
 * widgets outlive a rebuild; just the layout around them is replaced.
 */
#include "screens/industry/HeatBandGrid.h"

#include "screens/industry/IndustryMatrixPresentation.h"

#include <QGridLayout>
#include <QResizeEvent>

namespace vantrel {

namespace P = IndustryMatrixPresentation;

namespace {

constexpr int blockGap = 8;

} // namespace

// Members are initialised in the order the class declares them, so copies_, sized from lines_,
// needs lines_ declared before it.
HeatBandGrid::HeatBandGrid(std::vector<QWidget*> dates, std::vector<Line> lines, int labelWidth, int spacing,
                           int cellWidth, LabelCopy copy, int expectedWidth)
    : dates_(std::move(dates)), lines_(std::move(lines)), copies_(lines_.size()), labelWidth_(labelWidth),
      spacing_(spacing), cellWidth_(cellWidth), copy_(std::move(copy))
{
    place(P::bandBlocks(expectedWidth, labelWidth_, spacing_, dates_.size(), cellWidth_));
}

void HeatBandGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place(P::bandBlocks(event->size().width(), labelWidth_, spacing_, dates_.size(), cellWidth_));
}

// Needs at least one block, since the number of dates is divided by it.
void HeatBandGrid::place(int blocks)
{
    if (blocks == blocks_)
        return;
    blocks_ = blocks;
    // A new grid: one that shrinks keeps the rows and columns it once had.
    delete layout();
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(spacing_);
    grid->setColumnMinimumWidth(0, labelWidth_);
    const std::size_t days = dates_.size();
    // Rounded up so that no date is left over: 10 dates in 3 blocks give (10 + 2) / 3 = 4 columns,
    // holding 4, 4 and 2 dates.
    const std::size_t columns = (days + static_cast<std::size_t>(blocks) - 1) / static_cast<std::size_t>(blocks);
    for (std::size_t column = 0; column < columns; ++column)
        grid->setColumnStretch(static_cast<int>(column) + 1, 1);
    // A block: its dates, its lines, and below it, before the next, a gap.
    const int blockRows = static_cast<int>(lines_.size()) + 2;
    for (int block = 0; block < blocks; ++block) {
        const std::size_t first = static_cast<std::size_t>(block) * columns;
        // With 5 lines a block spans 7 rows: block 0 has its dates in row 0, its lines in rows 1
        // to 5 and the gap in row 6, and block 1 starts at row 7.
        const int top = block * blockRows;
        if (block > 0)
            grid->addItem(new QSpacerItem(0, blockGap, QSizePolicy::Fixed, QSizePolicy::Fixed), top - 1, 0);
        for (std::size_t day = first; day < std::min(first + columns, days); ++day)
            grid->addWidget(dates_[day], top, static_cast<int>(day - first) + 1);
        for (std::size_t line = 0; line < lines_.size(); ++line) {
            QWidget* label = lines_[line].label;
            if (block > 0) {
                // A widget can stand in one place only, so the line's own label serves block 0 and
                // copy k serves block k + 1. Copies are made when first needed and kept for later
                // rebuilds.
                auto& copies = copies_[line];
                while (copies.size() < static_cast<std::size_t>(block))
                    copies.push_back(copy_(line));
                label = copies[static_cast<std::size_t>(block) - 1];
            }
            const int row = top + 1 + static_cast<int>(line);
            grid->addWidget(label, row, 0);
            const auto& cells = lines_[line].cells;
            // A line with fewer cells than dates leaves the rest of its row empty.
            for (std::size_t day = first; day < std::min(first + columns, cells.size()); ++day)
                grid->addWidget(cells[day], row, static_cast<int>(day - first) + 1);
        }
    }
    // Labels of blocks no longer shown wait hidden.
    for (auto& copies : copies_)
        for (std::size_t k = 0; k < copies.size(); ++k)
            copies[k]->setVisible(static_cast<int>(k) + 1 < blocks);
    updateGeometry();
}

} // namespace vantrel
