#pragma once

class QScrollArea;
class QWidget;

namespace vantrel::testing {

// The page of a module screen: its scroll area.
QScrollArea* pageOf(const QWidget& screen);

// The page's scroll position.
int pagePosition(const QWidget& screen);

// Whether the top edge of `widget` lies in the part of the page on show.
bool topShows(const QWidget& screen, const QWidget& widget);

// Runs the event loop until the page no longer scrolls by itself (what a click set off has ended);
// false when it still does after a few seconds.
bool pageAtRest(const QWidget& screen);

} // namespace vantrel::testing
