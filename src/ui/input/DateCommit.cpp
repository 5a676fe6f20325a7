#include "ui/input/DateCommit.h"

#include <QCalendarWidget>
#include <QDateEdit>

namespace vantrel {

DateCommit::DateCommit(QDateEdit* field, std::function<void(QDate)> settled)
    : QObject(field), field_(field), settled_(std::move(settled)), scheduler_(timerScheduler())
{
    connect(field_, &QDateEdit::dateChanged, this, &DateCommit::changed);
    connect(field_, &QDateEdit::editingFinished, this, &DateCommit::commit);
    // Queued: the field takes the day picked from its calendar in a handler that may run after this one.
    if (QCalendarWidget* calendar = field_->calendarWidget())
        for (auto signal : {&QCalendarWidget::clicked, &QCalendarWidget::activated})
            connect(calendar, signal, this, &DateCommit::commit, Qt::QueuedConnection);
}

void DateCommit::changed()
{
    pending_ = true;
    const std::uint64_t change = ++change_;
    scheduler_(this, pause, [this, change] {
        if (change == change_)
            commit();
    });
}

void DateCommit::commit()
{
    if (!pending_ || !field_->date().isValid())
        return;
    pending_ = false;
    settled_(field_->date());
}

} // namespace vantrel
