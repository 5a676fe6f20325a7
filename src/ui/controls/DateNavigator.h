#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace vantrel {

struct L10nStrings;
class SmallButton;
class ThemedLabel;

// The day stepper of the module headers: previous day, the day on show, next day and, where the screen
// offers one, a today button. It holds no date logic: it shows the screen's text and calls its actions.
class DateNavigator : public QWidget {
    Q_OBJECT
public:
    struct Texts {
        QString previousDay; // tooltip
        QString nextDay; // tooltip
        QString today; // title of the today button
    };

    static Texts texts(const L10nStrings& l10n);

    // Without `onToday` there is no today button.
    DateNavigator(QString date, Texts texts, std::function<void()> onPrevious, std::function<void()> onNext,
                  std::function<void()> onToday = {}, QWidget* parent = nullptr);

    void setDate(const QString& date);
    void retranslate(const Texts& texts);

    SmallButton* previousButton() const { return previous_; }
    SmallButton* nextButton() const { return next_; }
    SmallButton* todayButton() const { return today_; } // null without onToday
    ThemedLabel* dateLabel() const { return date_; }

private:
    SmallButton* previous_;
    ThemedLabel* date_;
    SmallButton* next_;
    SmallButton* today_ = nullptr;
};

} // namespace vantrel
