#pragma once

#include "data/Cancelled.h"
#include "models/ModuleModel.h"

#include <future>
#include <memory>
#include <type_traits>
#include <utility>

namespace vantrel {

// Runs `step` on the main thread while the load is still live and hands its result (or failure)
// back to the worker that waits here. A load cancelled or superseded before the step's turn never
// runs it: the worker gets Cancelled. So a cache write done this way never happens after the load
// was cancelled, since the cancellation comes from the main thread as well. Worker threads only.
template <class Step>
auto runOnMainThread(const LoadContext& load, Step step) -> std::invoke_result_t<Step&>
{
    using Result = std::invoke_result_t<Step&>;
    auto promise = std::make_shared<std::promise<Result>>();
    auto future = promise->get_future();
    load.onMain([promise, step = std::move(step)]() mutable {
        try {
            if constexpr (std::is_void_v<Result>) {
                step();
                promise->set_value();
            } else {
                promise->set_value(step());
            }
        } catch (...) {
            promise->set_exception(std::current_exception());
        }
    });
    try {
        return future.get();
    } catch (const std::future_error&) {
        // The step was dropped unrun with its promise: the load is over.
        throw Cancelled{};
    }
}

} // namespace vantrel
