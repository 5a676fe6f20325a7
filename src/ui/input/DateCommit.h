#pragma once

#include "ui/DelayScheduler.h"

#include <QDate>
#include <QObject>

#include <chrono>
#include <cstdint>
#include <functional>

class QDateEdit;

namespace vantrel {

// Tells a date field's day once the user has settled on it rather than at every change: an arrow steps
// the day, typing changes it digit by digit, and a screen that works its page out anew for each day
// would do so at every step. The day is told on Enter, when the field loses the focus, when a day is
// picked in its calendar, or once the field has stood still for `pause`; a day the field was given
// by the program (with its signals blocked) is no change of the user's.
class DateCommit : public QObject {
public:
    static constexpr std::chrono::milliseconds pause{500};

    DateCommit(QDateEdit* field, std::function<void(QDate)> settled);

    void setScheduler(DelayScheduler scheduler) { scheduler_ = std::move(scheduler); }

private:
    void changed();
    void commit();

    QDateEdit* field_;
    std::function<void(QDate)> settled_;
    DelayScheduler scheduler_;
    bool pending_ = false;
    std::uint64_t change_ = 0; // counts the changes, so that a pause ends only after the last
};

} // namespace vantrel
