#pragma once

class QDateEdit;

namespace vantrel {

class AppViewModel;

// The calendar a date field opens, made to read like the window it opens from: its month and day names
// in the interface language (not the system's), every day in the screen's text colour (the calendar's
// red weekends would read as rising here), the pop-up kept inside the field's window and opened by
// Alt+Down or F4 as well as by the field's arrow.
namespace CalendarPopup {

void follow(QDateEdit* field, AppViewModel& viewModel);

} // namespace CalendarPopup
} // namespace vantrel
