#pragma once

class QWidget;

namespace vantrel {

// Makes a closed pop-up choice, date field or spin field let the wheel pass to the page under it: a
// page scrolled back up with the wheel must not change a saved choice on its way. The control still
// changes when opened, typed into or stepped with the arrow keys while it has the keyboard focus; the
// wheel no longer gives it that focus.
void passWheelToPage(QWidget* control);

} // namespace vantrel
