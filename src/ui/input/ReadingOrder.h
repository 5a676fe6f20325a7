#pragma once

#include <QByteArray>
#include <QPoint>
#include <QString>

#include <vector>

class QScrollArea;
class QWidget;

namespace vantrel::ReadingOrder {

// A control that floats over the page rather than standing in its lines (a chip at the foot of the
// view): Tab reaches it right after the control it follows, and not at all while that is not shown.
class FloatingStop {
public:
    virtual ~FloatingStop() = default;
    virtual const QWidget* follows() const = 0;
};

// The controls inside `scope` that Tab reaches, in reading order: at each level of the widget tree the
// children shown in lines from top to bottom, each line from left to right, and each child's own
// controls before those of the next child. So a header's controls come first, a row of cards from
// left to right, and a card's rows in their order; a floating stop right after the control it follows.
// `extra` is placed among them where it stands, whether or not it takes the focus.
std::vector<QWidget*> controls(const QWidget& scope, const QWidget* extra = nullptr);

// Moves the keyboard focus to the control after (or before) the focused one in the reading order of
// `scope`, round from the last to the first, and scrolls it into view; false when `scope` has no
// control.
bool moveFocus(const QWidget& scope, bool next);

// Moves the keyboard focus from the focused control to the nearest control of `scope` in the direction
// of the arrow `key` (Down: the nearest line below, the control there closest in column), and scrolls it
// into view; false when the key is no arrow or nothing lies that way.
bool moveFocusToward(const QWidget& scope, int key);

// Scrolls each scroll area around `control`, the innermost first, so that it shows the control.
void bringIntoView(QWidget& control);
// Scrolls `area` so that it shows `control`, which has taken the focus. A control wider than the area
// (a line of a wide table) moves it up or down only, never sideways: that would carry the columns on
// show away for good.
void showIn(QScrollArea& area, QWidget& control);

// Where a control stood in `scope` and what it was: a page that rebuilds a card around the focused
// control (a row pressed from the keyboard selects, and the card is made anew) gives the focus to the
// new control that stands for the same thing.
struct Place {
    QByteArray kind; // the control's class
    QString objectName;
    QString accessibleName;
    QPoint at; // its top left corner in the scope
};

Place placeOf(const QWidget& control, const QWidget& scope);
// The shown control of `scope` of the same kind and names as `place`, the nearest to where it stood;
// null when there is none.
QWidget* controlAt(const QWidget& scope, const Place& place);

} // namespace vantrel::ReadingOrder
