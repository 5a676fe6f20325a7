/*
 * Keeps at most one block widget in a page and fills it through a queue of steps. placeBefore has
 * to come first, since column, add and put all use the page it stores. The block is made on first
 * need by column or supplied by put, and drop takes it away again.
 */
#include "ui/page/ReportBlock.h"

#include "ui/layout/ColumnPart.h"
#include "ui/page/ScreenPage.h"
#include "ui/page/ScreenWidgets.h"

#include <QVBoxLayout>

#include <utility>

namespace vantrel {

ReportBlock::ReportBlock(std::shared_ptr<MainExecutor> executor, QString name)
    : name_(std::move(name)), steps_(std::move(executor))
{}

void ReportBlock::placeBefore(QVBoxLayout* page, QWidget* following)
{
    page_ = page;
    following_ = following;
}

// The cast relies on the block having a vertical box layout, so a block given to put needs one if
// column or add is used afterwards.
QVBoxLayout* ReportBlock::column()
{
    if (!block_)
        block_ = ColumnParts::insertColumn(page_, page_->indexOf(following_), ScreenWidgets::pageSpacing, name_);
    return static_cast<QVBoxLayout*>(block_->layout());
}

QWidget* ReportBlock::newColumn() const
{
    return ColumnParts::column(ScreenWidgets::pageSpacing, name_);
}

void ReportBlock::add(QWidget* card)
{
    QVBoxLayout* cards = column();
    cards->addWidget(card);
    ColumnParts::showInColumn(cards, card); // at once, not when the layout's queued show comes round
}

void ReportBlock::put(QWidget* block)
{
    if (block_)
        ColumnParts::retire(page_, block_);
    block_ = block;
    // The position is looked up after the old block is retired, so it fits the page as it now
    // stands.
    page_->insertWidget(page_->indexOf(following_), block);
    ColumnParts::showInColumn(page_, block); // at once, not when the layout's queued show comes round
}

void ReportBlock::build(std::deque<std::function<void()>> steps, ScreenWidgets::Change change)
{
    // Each step is wrapped to settle the page, and the last is wrapped again to report the end.
    // Steps A and B thus run as A, settle, then B, settle, tellBuilt. An empty queue reports
    // nothing.
    for (std::function<void()>& step : steps)
        step = [this, change, step = std::move(step)] {
            step();
            settle(change);
        };
    if (!steps.empty())
        steps.back() = [this, last = std::move(steps.back())] {
            last();
            tellBuilt();
        };
    steps_.start(std::move(steps));
}

void ReportBlock::tellBuilt() const
{
    for (QWidget* up = page_ ? page_->parentWidget() : nullptr; up; up = up->parentWidget())
        if (auto* screen = qobject_cast<ScreenPage*>(up)) {
            emit screen->blockBuilt();
            return;
        }
}

void ReportBlock::settle(ScreenWidgets::Change change)
{
    if (block_)
        ScreenWidgets::settlePage(block_, change);
}

void ReportBlock::drop()
{
    // Stopped first, so that no waiting step can put cards back after the block has gone.
    steps_.stop();
    if (block_)
        ColumnParts::retire(page_, block_);
    block_ = nullptr;
}

} // namespace vantrel
