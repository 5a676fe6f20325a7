#pragma once

#include <chrono>
#include <functional>

class QObject;

namespace vantrel {

// Runs `action` on the main thread once `delay` has passed, unless `context` is destroyed first.
// Views take one so that tests can run their timing on a fake clock.
using DelayScheduler =
    std::function<void(QObject* context, std::chrono::milliseconds delay, std::function<void()> action)>;

// The event loop's single-shot timers.
DelayScheduler timerScheduler();

} // namespace vantrel
