#pragma once

#include <functional>
#include <utility>

namespace vantrel {

// Runs closures on the thread that owns models and views. The GUI posts to the Qt event loop;
// tests use a manual executor that they drain themselves. post() may be called from any thread.
class MainExecutor {
public:
    virtual ~MainExecutor() = default;
    virtual void post(std::function<void()> task) = 0;

    // Posts a closure that comes round only after everything already waiting on the main thread,
    // the window's pending layout and repaint among it, and after the loop has waited once for
    // input: work split over several closures this way lets the window show each part as it is done
    // and answer the user in between. Where nothing else waits, as post().
    virtual void postLater(std::function<void()> task) { post(std::move(task)); }
};

} // namespace vantrel
