#include "ui/controls/CalendarPopup.h"

#include "models/AppViewModel.h"
#include "ui/ModelLink.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QSignalBlocker>
#include <QTextCharFormat>

#include <algorithm>

namespace vantrel::CalendarPopup {
namespace {

QLocale localeOf(AppLanguage language)
{
    return language == AppLanguage::en ? QLocale(QLocale::English, QLocale::UnitedStates)
                                       : QLocale(QLocale::Chinese, QLocale::China);
}

// Moves the pop-up, placed by Qt under the field within the screen, to lie inside the field's window:
// drawn back from the window's trailing edge, and above the field when there is no room below.
class InsideWindow : public QObject {
public:
    InsideWindow(QDateEdit* field, QWidget* popup) : QObject(popup), field_(field), popup_(popup)
    {
        popup->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == popup_ && event->type() == QEvent::Show)
            popup_->move(placed());
        return false;
    }

private:
    QPoint placed() const
    {
        const QWidget* window = field_->window();
        const QRect inside(window->mapToGlobal(QPoint(0, 0)), window->size());
        const QRect fieldRect(field_->mapToGlobal(QPoint(0, 0)), field_->size());
        const QSize size = popup_->size();
        QPoint at = popup_->pos();
        at.setX(std::max(inside.left(), std::min(at.x(), inside.right() + 1 - size.width())));
        if (at.y() + size.height() > inside.bottom() + 1)
            at.setY(fieldRect.top() - size.height());
        at.setY(std::max(inside.top(), std::min(at.y(), inside.bottom() + 1 - size.height())));
        return at;
    }

    QDateEdit* field_;
    QWidget* popup_;
};

// Alt+Down and F4 open the calendar, as they open a combo box's list and the date fields of other
// desktop programs; the field itself would take Alt+Down for a step back.
class OpenKeys : public QObject {
public:
    explicit OpenKeys(QDateEdit* field) : QObject(field), field_(field) { field->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != field_ || event->type() != QEvent::KeyPress || !opens(*static_cast<QKeyEvent*>(event)))
            return false;
        open();
        return true;
    }

private:
    static bool opens(const QKeyEvent& key)
    {
        const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
        return (key.key() == Qt::Key_F4 && modifiers == Qt::NoModifier) ||
            (key.key() == Qt::Key_Down && modifiers == Qt::AltModifier);
    }

    void open() const
    {
        QCalendarWidget* calendar = field_->calendarWidget();
        if (!calendar || field_->isReadOnly())
            return;
        {
            // The field's day and range as they stand now, without the calendar picking a day.
            const QSignalBlocker blocker(calendar);
            calendar->setDateRange(field_->minimumDate(), field_->maximumDate());
            calendar->setSelectedDate(field_->date());
        }
        QWidget* popup = calendar->window();
        popup->move(field_->mapToGlobal(QPoint(0, field_->height())));
        popup->show();
        calendar->setFocus(Qt::PopupFocusReason);
    }

    QDateEdit* field_;
};

} // namespace

void follow(QDateEdit* field, AppViewModel& viewModel)
{
    QCalendarWidget* calendar = field->calendarWidget();
    // An empty format leaves the day in the palette's text colour, light or dark.
    for (const Qt::DayOfWeek day : {Qt::Saturday, Qt::Sunday})
        calendar->setWeekdayTextFormat(day, QTextCharFormat());
    new InsideWindow(field, calendar->window());
    new OpenKeys(field);
    followLanguage(calendar, viewModel, [calendar, &viewModel](const L10nStrings&) {
        calendar->setLocale(localeOf(viewModel.settings().language));
    });
}

} // namespace vantrel::CalendarPopup
