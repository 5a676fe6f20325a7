/*
 * Lays out two items side by side or stacked, whichever the width allows. The constructor hands
 * both widgets to the base layout, which passes them back through addItem into items_, the first
 * at index 0. heightForWidth and setGeometry both ask fitsOneLine which arrangement applies;
 * trailingHint then sizes the second item beside the first, and wrappedTrailing sizes it below.
 * The size and geometry methods work only while exactly two items are held: otherwise sizes come
 * back empty and nothing is placed.
 */
#include "ui/layout/WrappingRow.h"

#include <QWidget>

#include <algorithm>

namespace vantrel {

WrappingRow::WrappingRow(QWidget* owner, QWidget* leading, QWidget* trailing, int spacing, Qt::Alignment vertical,
                         Wrapped wrapped)
    : QLayout(owner), vertical_(vertical), wrapped_(wrapped)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(spacing);
    // The order matters: leading() and trailing() read indexes 0 and 1.
    addWidget(leading);
    addWidget(trailing);
}

WrappingRow::~WrappingRow() = default;

void WrappingRow::addItem(QLayoutItem* item)
{
    // The layout owns the item from here on, until takeAt releases it.
    items_.emplace_back(item);
}

int WrappingRow::count() const
{
    return static_cast<int>(items_.size());
}

QLayoutItem* WrappingRow::itemAt(int index) const
{
    // Qt walks a layout by index until it gets null, so an index out of range must not fail.
    return index >= 0 && index < count() ? items_[static_cast<std::size_t>(index)].get() : nullptr;
}

QLayoutItem* WrappingRow::takeAt(int index)
{
    if (index < 0 || index >= count())
        return nullptr;
    // Ownership passes to the caller; with one item left, complete() turns false and the row stops
    // arranging.
    QLayoutItem* item = items_[static_cast<std::size_t>(index)].release();
    items_.erase(items_.begin() + index);
    return item;
}

QSize WrappingRow::trailingHint() const
{
    // A hidden widget's item is normally empty; zero width also drops the spacing before it.
    if (trailing()->isEmpty())
        return {0, 0};
    const QSize hint = trailing()->sizeHint();
    return {wrapped_ == Wrapped::fullWidth ? trailing()->minimumSize().width() : hint.width(), hint.height()};
}

QSize WrappingRow::wrappedTrailing(int width) const
{
    const QSize hint = trailingHint();
    if (wrapped_ == Wrapped::atTrailingEdge || hint.width() == 0)
        return {std::min(hint.width(), width), hint.height()};
    return {width, trailing()->hasHeightForWidth() ? trailing()->heightForWidth(width) : hint.height()};
}

int WrappingRow::offset(int itemHeight, int lineHeight) const
{
    // Without the top flag an item is centred: 20 high on a line of 32 starts 6 down.
    return vertical_.testFlag(Qt::AlignTop) ? 0 : (lineHeight - itemHeight) / 2;
}

bool WrappingRow::fitsOneLine(int width) const
{
    const int trail = trailingHint().width();
    // With a least width of 200, spacing 8 and a second item of 92, 300 still fits and 299 wraps.
    return trail == 0 || leading()->minimumSize().width() + spacing() + trail <= width;
}

int WrappingRow::heightForWidth(int width) const
{
    if (!complete())
        return 0;
    const int lead = leading()->hasHeightForWidth() ? leading()->heightForWidth(width) : leading()->sizeHint().height();
    return fitsOneLine(width) ? std::max(lead, trailingHint().height())
                              : lead + spacing() + wrappedTrailing(width).height();
}

QSize WrappingRow::sizeHint() const
{
    if (!complete())
        return {};
    const QSize lead = leading()->sizeHint();
    const QSize trail = trailingHint();
    return {lead.width() + (trail.width() > 0 ? spacing() + trail.width() : 0),
            std::max(lead.height(), trail.height())};
}

QSize WrappingRow::minimumSize() const
{
    if (!complete())
        return {};
    // The height the layout around works with comes from heightForWidth; the least of it, both on one
    // line, keeps the height the two take stacked at the narrowest width from growing a page wide enough
    // to hold them side by side.
    const int lead = leading()->minimumSize().width();
    const int trail = trailing()->isEmpty() ? 0 : trailing()->minimumSize().width();
    const int trailBeside = trailingHint().width();
    // The width passed on is the narrowest at which both fit on one line.
    return {std::max(lead, trail), heightForWidth(lead + (trailBeside > 0 ? spacing() + trailBeside : 0))};
}

void WrappingRow::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    if (!complete())
        return;
    const QSize trail = trailingHint();
    const int trailWidth = std::min(trail.width(), rect.width());
    if (fitsOneLine(rect.width())) {
        const int leadWidth = rect.width() - (trailWidth > 0 ? trailWidth + spacing() : 0);
        const int lead =
            leading()->hasHeightForWidth() ? leading()->heightForWidth(leadWidth) : leading()->sizeHint().height();
        const int height = std::max(lead, trail.height());
        leading()->setGeometry(QRect(rect.left(), rect.top() + offset(lead, height), leadWidth, lead));
        // QRect::right() is left + width - 1, hence the 1 added: in a row 300 wide from 0, an item
        // of 92 starts at 208.
        trailing()->setGeometry(QRect(rect.right() + 1 - trailWidth, rect.top() + offset(trail.height(), height),
                                      trailWidth, trail.height()));
        return;
    }
    const int lead =
        leading()->hasHeightForWidth() ? leading()->heightForWidth(rect.width()) : leading()->sizeHint().height();
    leading()->setGeometry(QRect(rect.left(), rect.top(), rect.width(), lead));
    // An empty second item never gets here, since fitsOneLine accepts it at any width.
    const QSize below = wrappedTrailing(rect.width());
    trailing()->setGeometry(
        QRect(rect.right() + 1 - below.width(), rect.top() + lead + spacing(), below.width(), below.height()));
}

} // namespace vantrel
