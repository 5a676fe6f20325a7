/*
 * Joins two arrow buttons, a date label and an optional today button in one row. Clicks go
 * straight to the functions given at construction, and the date changes only when setDate() is
 * called. Titles and tooltips all come through retranslate(), which the constructor also uses for
 * the first language.
 */
#include "ui/controls/DateNavigator.h"

#include "models/L10nStrings.h"
#include "ui/UiText.h"
#include "ui/controls/SmallButton.h"
#include "ui/text/ThemedLabel.h"

#include <QHBoxLayout>

namespace vantrel {
namespace {

void callOnClick(SmallButton* button, std::function<void()> action)
{
    // The button is also the context object, so the connection and the stored action go when it
    // does. An empty function makes the click do nothing.
    QObject::connect(
        button, &QAbstractButton::clicked, button,
        [action = std::move(action)] {
            if (action)
                action();
        });
}

} // namespace

DateNavigator::DateNavigator(QString date, Texts texts, std::function<void()> onPrevious, std::function<void()> onNext,
                             std::function<void()> onToday, QWidget* parent)
    : QWidget(parent), previous_(new SmallButton(QStringLiteral("chevron.left"), this)),
      date_(new ThemedLabel(date, TextStyle::callout, ThemeColor::text, this)),
      next_(new SmallButton(QStringLiteral("chevron.right"), this))
{
    TextStyles::apply(date_, TextStyle::callout, Digits::tabular);
    date_->setAlignment(Qt::AlignCenter);
    // Dates narrower than 88 all take the same width, so the arrows stay put while stepping
    // through days.
    date_->setMinimumWidth(88);
    date_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(previous_, 0, Qt::AlignVCenter);
    row->addWidget(date_, 0, Qt::AlignVCenter);
    row->addWidget(next_, 0, Qt::AlignVCenter);
    callOnClick(previous_, std::move(onPrevious));
    callOnClick(next_, std::move(onNext));
    if (onToday) {
        today_ = new SmallButton(QString(), this);
        row->addWidget(today_, 0, Qt::AlignVCenter);
        callOnClick(today_, std::move(onToday));
    }
    // Comes after the today button is made, since that button was created without a title.
    retranslate(texts);
}

DateNavigator::Texts DateNavigator::texts(const L10nStrings& l10n)
{
    return {uiText(l10n.previousDay), uiText(l10n.nextDay), uiText(l10n.today)};
}

void DateNavigator::setDate(const QString& date)
{
    date_->setText(date);
}

void DateNavigator::retranslate(const Texts& texts)
{
    previous_->setToolTip(texts.previousDay);
    previous_->setAccessibleName(texts.previousDay);
    next_->setToolTip(texts.nextDay);
    next_->setAccessibleName(texts.nextDay);
    if (today_) {
        today_->setText(texts.today);
        today_->updateGeometry();
    }
}

} // namespace vantrel
