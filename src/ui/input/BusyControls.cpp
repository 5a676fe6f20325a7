/*
 * Switches a screen's starters off and on around its work and passes the keyboard focus between
 * them and the cancel. setBusy orders its steps so that the focus goes to a control able to take
 * it, while controlTurningOff tells keepsFocusWhileTurnedOff whose setEnabled call is running.
 */
#include "ui/input/BusyControls.h"

#include <QAbstractButton>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace vantrel {
namespace {

const QWidget* controlTurningOff = nullptr;

} // namespace

void setEnabledKeepingFocus(QWidget& control, bool enabled)
{
    // The previous value is put back afterwards, so a nested call for another control does not
    // lose the outer one.
    const QWidget* outer = std::exchange(controlTurningOff, &control);
    control.setEnabled(enabled);
    controlTurningOff = outer;
}

bool keepsFocusWhileTurnedOff(const QWidget& control)
{
    return controlTurningOff == &control;
}

BusyControls::BusyControls(std::vector<QAbstractButton*> starters, QAbstractButton* cancel, QObject* owner)
    : QObject(owner), starters_(starters.begin(), starters.end()), cancel_(cancel)
{}

void BusyControls::setBusy(bool busy)
{
    if (busy && cancel_)
        showCancel();
    for (const QPointer<QAbstractButton>& starter : starters_)
        if (starter)
            setEnabledKeepingFocus(*starter, !busy);
    // Only after the starters are back on, since a disabled widget cannot take the focus back.
    if (!busy && cancel_)
        hideCancel();
}

void BusyControls::showCancel()
{
    cancel_->setVisible(true);
    const auto focused = std::find_if(starters_.begin(), starters_.end(), [](const QPointer<QAbstractButton>& starter) {
        return starter && starter->hasFocus();
    });
    if (focused == starters_.end())
        return;
    lender_ = *focused;
    cancel_->setFocus(Qt::OtherFocusReason);
}

void BusyControls::hideCancel()
{
    // Unless the user has taken the focus on from the cancel meanwhile.
    if (lender_ && cancel_->hasFocus())
        lender_->setFocus(Qt::OtherFocusReason);
    lender_.clear();
    cancel_->setVisible(false);
}

} // namespace vantrel
