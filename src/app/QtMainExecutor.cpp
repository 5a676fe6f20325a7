#include "app/QtMainExecutor.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <mutex>

namespace vantrel {
namespace {

const QEvent::Type closureEventType = static_cast<QEvent::Type>(QEvent::registerEventType());

// Long enough that the loop sleeps in its wait, short enough to be lost in a frame.
constexpr std::chrono::milliseconds laterPause{1};

class ClosureEvent : public QEvent {
public:
    explicit ClosureEvent(std::function<void()> task) : QEvent(closureEventType), task(std::move(task)) {}
    std::function<void()> task;
};

void runGuarded(const std::function<void()>& task)
{
    try {
        task();
    } catch (...) {
        // Qt cannot unwind through its event loop; a closure's failure ends with the closure.
    }
}

} // namespace

// The receiver's address, shared by the executor and the receiver under a mutex. The receiver clears
// it as it dies, so a post either reaches a living receiver, whose death then discards the queued
// event, or finds none and drops its closure.
struct QtMainExecutor::Target {
    std::mutex mutex;
    QObject* receiver = nullptr;
};

// Runs the posted closures; a child of the context, so it dies on the main thread with it.
class QtMainExecutor::Receiver : public QObject {
public:
    Receiver(std::shared_ptr<Target> target, QObject* parent) : QObject(parent), target_(std::move(target))
    {
        const std::lock_guard lock(target_->mutex);
        target_->receiver = this;
    }

    ~Receiver() override
    {
        const std::lock_guard lock(target_->mutex);
        target_->receiver = nullptr;
    }

    bool event(QEvent* event) override
    {
        if (event->type() != closureEventType)
            return QObject::event(event);
        runGuarded(static_cast<ClosureEvent*>(event)->task);
        return true;
    }

private:
    std::shared_ptr<Target> target_;
};

QtMainExecutor::QtMainExecutor(QObject* context) : target_(std::make_shared<Target>())
{
    new Receiver(target_, context ? context : QCoreApplication::instance());
}

QtMainExecutor::~QtMainExecutor() = default;

void QtMainExecutor::post(std::function<void()> task)
{
    postAt(std::move(task), Qt::NormalEventPriority);
}

// Qt queues a widget's repaint at low priority as soon as something needs painting, so a closure
// queued at that priority afterwards waits behind the repaint. From there it waits for a timer: the
// loop goes on to wait once for input before the closure runs, instead of running it in the same
// busy stretch as the step and the paint before it.
void QtMainExecutor::postLater(std::function<void()> task)
{
    postAt(
        [target = target_, task = std::move(task)]() mutable {
            // On the main thread, inside the receiver's own event: the receiver is alive.
            QTimer::singleShot(
                laterPause, Qt::PreciseTimer, target->receiver, [task = std::move(task)] { runGuarded(task); });
        },
        Qt::LowEventPriority);
}

void QtMainExecutor::postAt(std::function<void()> task, int priority)
{
    const std::lock_guard lock(target_->mutex);
    if (target_->receiver)
        QCoreApplication::postEvent(target_->receiver, new ClosureEvent(std::move(task)), priority);
}

} // namespace vantrel
