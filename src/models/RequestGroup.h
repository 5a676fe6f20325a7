#pragma once

#include <functional>
#include <future>
#include <stop_token>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace vantrel {

// The requests of one load that run side by side, each on a thread of its own, bound to the load:
// a stop of the load reaches every request. The caller awaits the futures in the order that decides
// which failure counts; a request that fails early stops nothing by itself, so a request awaited
// before it still ends with its own outcome. However the group is left (everything awaited, or a
// failure thrown out of the caller's scope), the requests still running are asked to stop and
// awaited before the group goes. Used on worker threads only.
class RequestGroup {
public:
    explicit RequestGroup(const std::stop_token& load) : link_(load, RequestStop{&stop_}) {}
    RequestGroup(const RequestGroup&) = delete;
    RequestGroup& operator=(const RequestGroup&) = delete;

    ~RequestGroup()
    {
        stop_.request_stop();
        threads_.clear(); // joins
    }

    // Starts `request(stopToken)` now; its result or failure comes through the future.
    template <class Request>
    auto start(Request request) -> std::future<std::invoke_result_t<Request&, std::stop_token>>
    {
        using Result = std::invoke_result_t<Request&, std::stop_token>;
        std::packaged_task<Result(std::stop_token)> task(std::move(request));
        auto future = task.get_future();
        threads_.emplace_back([task = std::move(task), stop = stop_.get_token()]() mutable { task(stop); });
        return future;
    }

private:
    struct RequestStop {
        std::stop_source* source;
        void operator()() const { source->request_stop(); }
    };

    std::stop_source stop_;
    std::stop_callback<RequestStop> link_;
    std::vector<std::jthread> threads_;
};

} // namespace vantrel
