#pragma once

class QWidget;

namespace vantrel {

// Whether the layout keeps the widget's place while it is hidden, so that what stands after it does
// not move when it comes and goes: a control shown only at times, a line that is sometimes empty.
void keepPlaceWhenHidden(QWidget* widget, bool kept = true);

// A line of text that is shown only at times (feedback on what was just done, a date learned later)
// keeps at least one line of its font in the layout while it is hidden or empty.
void keepLinePlace(QWidget* line);

} // namespace vantrel
