#pragma once

class QWidget;

namespace vantrel {

// Whether the layout keeps the widget's place while it is hidden, so that what stands after it does
// not move when it comes and goes: a control shown only at times, a line that is sometimes empty.
void keepPlaceWhenHidden(QWidget* widget, bool kept = true);

} // namespace vantrel
