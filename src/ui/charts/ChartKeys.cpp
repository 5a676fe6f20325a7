/*
 * Moves a reached item through a chart by key and keeps the page's scrolling, the read-out, the
 * accessible name and the focus marks in step with it. A key event enters at `handle`; an arrow is
 * resolved by `target` and carried out by `reach`, while Space and Enter press the item reached.
 * The state is one index into items the chart owns, so it is checked against the current count
 * through `current` before it is used.
 */
#include "ui/charts/ChartKeys.h"

#include "ui/charts/ChartHover.h"
#include "ui/input/AccessibleNames.h"
#include "ui/input/FocusMark.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QToolTip>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {
constexpr qreal markMargin = 3;
constexpr qreal leastMarkSide = 24;
// Room kept round the item reached when the page scrolls to it: its label, its tooltip below it and a
// little of what is near.
constexpr qreal viewMargin = 48;
} // namespace

ChartKeys::ChartKeys(QWidget& chart, Items items) : chart_(chart), items_(std::move(items))
{
    // Tab alone gives the chart the focus; a click leaves it where it was.
    chart_.setFocusPolicy(Qt::TabFocus);
    FocusMark::drawnByControl(&chart_);
    if (items_.selected)
        AccessibleNames::setSelected(chart_, false);
}

void ChartKeys::setTitle(const QString& title)
{
    // While an item is reached the accessible name is that item's text, so the new title is only
    // stored; `reset` brings it back.
    title_ = title;
    if (!current())
        chart_.setAccessibleName(title_);
}

void ChartKeys::reset()
{
    current_.reset();
    readOutShown_ = false;
    chart_.setAccessibleName(title_);
    tellSelected();
}

std::optional<int> ChartKeys::current() const
{
    // The index may outlast its item when the chart shrinks: with item 4 reached and four items
    // left, none is current. Code that reads `current_` directly does so after this check.
    if (current_ && *current_ < items_.count())
        return current_;
    return std::nullopt;
}

bool ChartKeys::handle(QEvent* event)
{
    // Losing the focus puts the read-out away, yet the event still counts as not handled, so the
    // chart goes on processing it.
    if (event->type() == QEvent::FocusOut)
        hideReadOut();
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Shift is not in this mask, so arrows pressed with it still step.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    switch (key->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down: {
        // At the end of the way the item reached shows again, its read-out too if Esc put it away.
        const auto next = target(key->key());
        if (const auto shown = next ? next : current())
            reach(*shown);
        // An arrow counts as taken even when the chart has no items.
        return true;
    }
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!current())
            return false;
        // What is pressed is what the user sees, even after the page was scrolled away from it.
        bringIntoView(items_.bounds(*current_));
        // The callback may change the selection or the items, so `tellSelected` afterwards asks
        // for both again.
        items_.press(*current_);
        tellSelected();
        return true;
    // Esc is taken only if it put something away; otherwise it stays free for whatever else
    // listens for it.
    case Qt::Key_Escape:
        return hideReadOut();
    default:
        return false;
    }
}

std::optional<int> ChartKeys::target(int arrow) const
{
    const int count = items_.count();
    if (count == 0)
        return std::nullopt;
    if (items_.arrow) {
        const auto next = items_.arrow(current(), arrow);
        // An index outside the items counts as no step, so `handle` shows the current item again.
        return next && *next >= 0 && *next < count ? next : std::nullopt;
    }
    const int by = arrow == Qt::Key_Left || arrow == Qt::Key_Up ? -1 : 1;
    // With nothing reached the step starts just outside the order. Of five items, Right goes from
    // -1 to 0 and Left from 5 to 4; a further Right on item 4 gives 5, clamped back to 4. The
    // clamp needs the early return above, as an empty chart would give it an upper bound of -1.
    const int from = current() ? *current_ : (by > 0 ? -1 : count);
    return std::clamp(from + by, 0, count - 1);
}

void ChartKeys::reach(int item)
{
    // `current_` is set first because `tellSelected` reads it. Scrolling comes before the
    // read-out, whose tooltip is placed in global coordinates and would otherwise appear where the
    // item used to be.
    current_ = item;
    chart_.setAccessibleName(items_.text(item));
    tellSelected();
    bringIntoView(items_.bounds(item));
    showReadOut(item);
    chart_.update();
}

void ChartKeys::showReadOut(int item)
{
    readOutShown_ = true;
    if (items_.readOut) {
        items_.readOut(item);
        return;
    }
    const QRectF bounds = items_.bounds(item);
    QToolTip::showText(chart_.mapToGlobal(QPointF(bounds.center().x(), bounds.bottom()).toPoint()),
                       itemToolTipMarkup(items_.text(item)), &chart_);
}

bool ChartKeys::hideReadOut()
{
    // A platform tooltip can vanish by itself, so its visibility is asked too; for the chart's own
    // card the flag alone decides.
    const bool shown = readOutShown_ && (items_.readOut || QToolTip::isVisible());
    readOutShown_ = false;
    if (!shown)
        return false;
    if (items_.readOut)
        items_.readOut(std::nullopt);
    else
        QToolTip::hideText();
    return true;
}

void ChartKeys::bringIntoView(const QRectF& bounds) const
{
    const QRectF kept = bounds.adjusted(-viewMargin, -viewMargin, viewMargin, viewMargin);
    // Walks outwards through every enclosing scroll area, so nested ones each bring the item into
    // their own view. An area whose scrolled widget does not contain the chart is skipped, since
    // `mapTo` needs an ancestor.
    for (QWidget* up = chart_.parentWidget(); up; up = up->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(up);
        if (!area || !area->widget() || !area->widget()->isAncestorOf(&chart_))
            continue;
        const QPoint centre = chart_.mapTo(area->widget(), kept.center().toPoint());
        // The margins are half the enlarged bounds: an item 20 wide becomes 116 with `viewMargin`
        // on both sides, so 58 is kept clear on either side of its centre.
        area->ensureVisible(centre.x(), centre.y(), static_cast<int>(std::ceil(kept.width() / 2)),
                            static_cast<int>(std::ceil(kept.height() / 2)));
    }
}

void ChartKeys::tellSelected()
{
    if (items_.selected)
        AccessibleNames::setSelected(chart_, current() && items_.selected(*current_));
}

void ChartKeys::paintMark(QPainter& painter) const
{
    if (!FocusMark::isMarked(&chart_))
        return;
    FocusMark::paint(painter, QRectF(chart_.rect()));
    if (const auto item = current()) {
        // Never so small that its corners round it into a circle, which a chart may draw for marks
        // of its own.
        QRectF ring = items_.bounds(*item).adjusted(-markMargin, -markMargin, markMargin, markMargin);
        const QPointF centre = ring.center();
        // Resizing keeps the top left corner, so the centre is saved and restored. An item 10 wide
        // gets a ring of 16, raised to 24 around the same centre.
        ring.setSize(ring.size().expandedTo(QSizeF(leastMarkSide, leastMarkSide)));
        ring.moveCenter(centre);
        FocusMark::paint(painter, ring);
    }
}

} // namespace vantrel
