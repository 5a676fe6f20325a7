/*
 * Works out the order in which a reader meets the controls of a scope from where they stand on
 * screen, and moves the focus by it. controls() builds that list afresh at each call, from
 * childrenInLines by way of collect; moveFocus steps through it and wraps round, moveFocusToward
 * picks the nearest control in an arrow's direction, and controlAt searches it for the control
 * that matches a Place. Both moves scroll the newly focused control into view.
 */
#include "ui/input/ReadingOrder.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

namespace vantrel::ReadingOrder {
namespace {

// A scroll area holds the focus only while no control inside it does: it is no control of its own.
bool takesTab(const QWidget& widget)
{
    // A widget with a focus proxy is left out because the proxy is what takes the focus; isVisible
    // also fails when an ancestor is hidden.
    return (widget.focusPolicy() & Qt::TabFocus) && !widget.focusProxy() && widget.isEnabled() && widget.isVisible() &&
        !qobject_cast<const QScrollArea*>(&widget);
}

// The shown children of `parent` in lines: a child whose top lies above the bottom of the line so far
// joins it; each line runs from left to right.
std::vector<QWidget*> childrenInLines(const QWidget& parent)
{
    std::vector<QWidget*> children;
    for (QObject* object : parent.children())
        if (object->isWidgetType()) {
            auto* child = static_cast<QWidget*>(object);
            if (!child->isHidden() && !child->isWindow())
                children.push_back(child);
        }
    std::stable_sort(children.begin(), children.end(),
                     [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
    // Lines chain through their lowest bottom: with children at y 0 to 39, 10 to 69 and 50 to 69,
    // the third joins the line through the second although it lies below the first. A child at y
    // 69 would start a new line.
    for (std::size_t start = 0; start < children.size();) {
        int bottom = children[start]->geometry().bottom();
        std::size_t end = start + 1;
        for (; end < children.size() && children[end]->y() < bottom; ++end)
            bottom = std::max(bottom, children[end]->geometry().bottom());
        std::stable_sort(children.begin() + static_cast<std::ptrdiff_t>(start),
                         children.begin() + static_cast<std::ptrdiff_t>(end),
                         [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
        start = end;
    }
    return children;
}

// Walks depth first, a parent before its children. `extra` is listed even if it takes no Tab; a
// FloatingStop is set aside with its contents unsearched, for controls() to place.
void collect(const QWidget& parent, const QWidget* extra, std::vector<QWidget*>& found, std::vector<QWidget*>& floating)
{
    for (QWidget* child : childrenInLines(parent)) {
        if (dynamic_cast<const FloatingStop*>(child)) {
            floating.push_back(child);
            continue;
        }
        if (child == extra || takesTab(*child))
            found.push_back(child);
        collect(*child, extra, found, floating);
    }
}

// How far `to` lies from `from` in the direction of the arrow `key`: the gap between them that way,
// then how far off the line of travel it stands; none when it does not lie that way.
std::optional<std::pair<int, int>> distanceToward(const QRect& from, const QRect& to, int key)
{
    if (key != Qt::Key_Down && key != Qt::Key_Up && key != Qt::Key_Right && key != Qt::Key_Left)
        return std::nullopt;
    const bool vertical = key == Qt::Key_Down || key == Qt::Key_Up;
    const bool forward = key == Qt::Key_Down || key == Qt::Key_Right;
    // QRect's bottom and right are the last pixels inside, so adjoining controls have a gap of 1
    // and overlapping ones 0 or less. Going down from a control at y 0 to 19 to one at y 40 gives
    // 21; with centres 30 apart across, the result is (21, 30).
    const int gap = vertical ? (forward ? to.top() - from.bottom() : from.top() - to.bottom())
                             : (forward ? to.left() - from.right() : from.left() - to.right());
    if (gap <= 0)
        return std::nullopt;
    const QPoint off = to.center() - from.center();
    return std::pair(gap, std::abs(vertical ? off.x() : off.y()));
}

} // namespace

void bringIntoView(QWidget& control)
{
    // From the innermost area outwards, so that each outer area scrolls to where the inner one has
    // left the control.
    for (QWidget* up = control.parentWidget(); up; up = up->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(up))
            showIn(*area, control);
}

void showIn(QScrollArea& area, QWidget& control)
{
    if (control.width() <= area.viewport()->width() || !area.widget() || !area.widget()->isAncestorOf(&control)) {
        area.ensureWidgetVisible(&control);
        return;
    }
    constexpr int margin = 50; // as much as Qt keeps round a control it brings into view
    const QRect inContent(control.mapTo(area.widget(), QPoint(0, 0)), control.size());
    // The middle of what already shows, asked for with no margin across, leaves the horizontal
    // position alone for a control too wide to fit.
    const int shownAcross = area.horizontalScrollBar()->value() + area.viewport()->width() / 2;
    // A control 100 high in a viewport of 600 gets 50 + 50 = 100 round its centre, so all of it
    // shows with 50 to spare. The cap at half the viewport centres one too tall to fit.
    area.ensureVisible(shownAcross, inContent.center().y(), 0,
                       std::min(inContent.height() / 2 + margin, area.viewport()->height() / 2));
}

std::vector<QWidget*> controls(const QWidget& scope, const QWidget* extra)
{
    std::vector<QWidget*> found;
    std::vector<QWidget*> floating;
    collect(scope, extra, found, floating);
    for (QWidget* stop : floating) {
        if (stop != extra && !takesTab(*stop))
            continue;
        // A stop whose followed control is not in the list is dropped. Of two that follow the same
        // control, the later one found comes first.
        const auto followed = std::find(found.begin(), found.end(), dynamic_cast<FloatingStop*>(stop)->follows());
        if (followed != found.end())
            found.insert(followed + 1, stop);
    }
    return found;
}

bool moveFocus(const QWidget& scope, bool next)
{
    QWidget* focused = QApplication::focusWidget();
    const QWidget* from = focused && scope.isAncestorOf(focused) ? focused : nullptr;
    // Passing `from` as extra keeps its place in the order even if it has been disabled meanwhile,
    // so the walk goes on from there.
    const std::vector<QWidget*> order = controls(scope, from);
    const auto count = static_cast<std::ptrdiff_t>(order.size());
    // From a control no longer shown, or from outside, the walk starts at the first (or last) control.
    const auto found = std::find(order.begin(), order.end(), from);
    const std::ptrdiff_t at = from && found != order.end() ? found - order.begin() : (next ? -1 : count);
    for (std::ptrdiff_t step = 1; step <= count; ++step) {
        // The added count keeps the index from going negative: of 3, back from 0 gives -1, then 2.
        // From outside, -1 steps to 0 and 3 steps back to 2. An empty order never enters the loop,
        // so nothing is divided by zero.
        const std::ptrdiff_t index = ((next ? at + step : at - step) % count + count) % count;
        QWidget* candidate = order[static_cast<std::size_t>(index)];
        if (candidate != from && takesTab(*candidate)) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            bringIntoView(*candidate);
            return true;
        }
    }
    return false;
}

bool moveFocusToward(const QWidget& scope, int key)
{
    QWidget* focused = QApplication::focusWidget();
    if (!focused || !scope.isAncestorOf(focused))
        return false;
    const auto placeIn = [&scope](const QWidget& control) {
        return QRect(control.mapTo(&scope, QPoint(0, 0)), control.size());
    };
    const QRect from = placeIn(*focused);
    QWidget* nearest = nullptr;
    std::pair<int, int> nearestDistance;
    for (QWidget* candidate : controls(scope)) {
        const auto distance = distanceToward(from, placeIn(*candidate), key);
        // Pairs compare the gap first and the sideways offset only on a tie, so a closer control
        // wins over a better aligned one; full ties go to the earlier in reading order.
        if (candidate != focused && distance && (!nearest || *distance < nearestDistance)) {
            nearest = candidate;
            nearestDistance = *distance;
        }
    }
    if (!nearest)
        return false;
    // The Tab reason counts as a keyboard one for FocusMark, whichever arrow was pressed.
    nearest->setFocus(Qt::TabFocusReason);
    bringIntoView(*nearest);
    return true;
}

// Describes the control by value, without a pointer to it, so the description outlives the
// control. `control` must lie inside `scope` for the mapping to hold.
Place placeOf(const QWidget& control, const QWidget& scope)
{
    return {control.metaObject()->className(), control.objectName(), control.accessibleName(),
            control.mapTo(&scope, QPoint(0, 0))};
}

QWidget* controlAt(const QWidget& scope, const Place& place)
{
    QWidget* nearest = nullptr;
    int nearestDistance = 0;
    for (QWidget* candidate : controls(scope)) {
        if (candidate->metaObject()->className() != place.kind || candidate->objectName() != place.objectName ||
            candidate->accessibleName() != place.accessibleName)
            continue;
        // Among controls alike in kind and names the closest wins: for a place at (10, 100), one
        // at (10, 120) is 20 away and beats one at (10, 60), 40 away. With no match the result is
        // null.
        const int distance = (candidate->mapTo(&scope, QPoint(0, 0)) - place.at).manhattanLength();
        if (!nearest || distance < nearestDistance) {
            nearest = candidate;
            nearestDistance = distance;
        }
    }
    return nearest;
}

} // namespace vantrel::ReadingOrder
