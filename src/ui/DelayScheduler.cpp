/*
 * Supplies the scheduler that runs on real time, each call starting its own independent
 * `QTimer::singleShot`.
 */
#include "ui/DelayScheduler.h"

#include <QTimer>

namespace vantrel {

DelayScheduler timerScheduler()
{
    return [](QObject* context, std::chrono::milliseconds delay, std::function<void()> action) {
        QTimer::singleShot(delay, context, std::move(action));
    };
}

} // namespace vantrel
