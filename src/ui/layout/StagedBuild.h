#pragma once

#include <deque>
#include <functional>
#include <memory>

namespace vantrel {

class MainExecutor;

// A page put together over several turns of the main thread, one step a turn: the first step at
// once, each next one after what the step before left waiting (its layout and repaint), so that no
// one turn builds, lays out and paints a whole long page. Starting again drops the steps that are
// still waiting, and so does the end of the build's owner: a step only ever runs for the latest start.
class StagedBuild {
public:
    explicit StagedBuild(std::shared_ptr<MainExecutor> executor);
    StagedBuild(const StagedBuild&) = delete;
    StagedBuild& operator=(const StagedBuild&) = delete;

    void start(std::deque<std::function<void()>> steps);
    void stop();

    // Whether steps of the latest start are still waiting.
    bool pending() const;

private:
    struct Run {
        std::deque<std::function<void()>> steps;
    };

    void advance(std::shared_ptr<Run> run);

    std::shared_ptr<MainExecutor> executor_;
    std::shared_ptr<Run> run_;
};

} // namespace vantrel
