#pragma once

#include "data/MainExecutor.h"

#include <memory>

class QObject;

namespace vantrel {

// The main executor of the GUI: every closure runs on the Qt event loop of the main thread, in the
// order posted. post() may be called from any thread, also after the event loop has ended: once
// `context` is destroyed, closures still queued are dropped unrun, and later posts drop theirs at once.
class QtMainExecutor : public MainExecutor {
public:
    // Construct on the main thread; `context` is a main-thread object that outlives the event loop
    // (the application object by default).
    explicit QtMainExecutor(QObject* context = nullptr);
    ~QtMainExecutor() override;

    void post(std::function<void()> task) override;
    void postLater(std::function<void()> task) override;

private:
    void postAt(std::function<void()> task, int priority);

    struct Target;
    class Receiver;
    std::shared_ptr<Target> target_;
};

} // namespace vantrel
