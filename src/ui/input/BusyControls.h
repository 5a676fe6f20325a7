#pragma once

#include <QObject>
#include <QPointer>

#include <vector>

class QAbstractButton;
class QWidget;

namespace vantrel {

// Turns `control` off or back on. A control turned off while it has the keyboard focus keeps it, as
// the one the user pressed, instead of handing it on to the next control in the window (which may
// stand far down the page, or start something of its own at the next Space); it takes keys again once
// it is back on.
void setEnabledKeepingFocus(QWidget& control, bool enabled);
// Whether `control` is being turned off by setEnabledKeepingFocus: the page it stands on then leaves
// the focus where it is.
bool keepsFocusWhileTurnedOff(const QWidget& control);

// The buttons that start a screen's work and the cancel that stands for them while it runs. While busy
// the starters are off and the cancel shows; a starter that has the keyboard focus hands it to the
// cancel, which gives it back when the work ends (pressed or not), so that the focus never moves on by
// itself. Without a cancel the pressed starter keeps the focus while it is off.
class BusyControls : public QObject {
public:
    BusyControls(std::vector<QAbstractButton*> starters, QAbstractButton* cancel, QObject* owner);

    void setBusy(bool busy);

private:
    // Shows the cancel, lending it the focus of a starter that has it.
    void showCancel();
    // Gives the lent focus back to its starter and hides the cancel.
    void hideCancel();

    std::vector<QPointer<QAbstractButton>> starters_;
    QPointer<QAbstractButton> cancel_;
    // The starter whose focus the cancel holds while the work runs.
    QPointer<QAbstractButton> lender_;
};

} // namespace vantrel
