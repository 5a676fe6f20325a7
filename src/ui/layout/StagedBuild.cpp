#include "ui/layout/StagedBuild.h"

#include "data/MainExecutor.h"

#include <utility>

namespace vantrel {

StagedBuild::StagedBuild(std::shared_ptr<MainExecutor> executor) : executor_(std::move(executor)) {}

void StagedBuild::start(std::deque<std::function<void()>> steps)
{
    run_ = std::make_shared<Run>(Run{std::move(steps)});
    advance(run_);
}

void StagedBuild::stop()
{
    run_.reset();
}

bool StagedBuild::pending() const
{
    return run_ && !run_->steps.empty();
}

void StagedBuild::advance(std::shared_ptr<Run> run) // a copy: a step may start the build again
{
    if (run != run_ || run->steps.empty())
        return;
    const std::function<void()> step = std::move(run->steps.front());
    run->steps.pop_front();
    step();
    if (run != run_ || run->steps.empty())
        return; // started again or stopped by the step itself, or done
    // Only the build holds its run: once the owner is gone, or a later start replaced it, the
    // waiting closure finds nothing and does nothing.
    executor_->postLater([this, weak = std::weak_ptr<Run>(run)] {
        if (std::shared_ptr<Run> current = weak.lock())
            advance(std::move(current));
    });
}

} // namespace vantrel
