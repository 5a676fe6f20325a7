#pragma once

#include <functional>

namespace vantrel {

// Runs closures on the thread that owns models and views. The GUI posts to the Qt event loop;
// tests use a manual executor that they drain themselves. post() may be called from any thread.
class MainExecutor {
public:
    virtual ~MainExecutor() = default;
    virtual void post(std::function<void()> task) = 0;
};

} // namespace vantrel
