#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace vantrel {

// Fans blocking work out over a list with a fixed bound on how much runs at once.
namespace ConcurrentFetch {

// Called with (done, total) after each completed item, on the thread that called map.
using Progress = std::function<void(int done, int total)>;

namespace detail {

// What a lane hands back to the coordinating thread: the item it ran and, if it failed, why.
struct Completion {
    std::size_t lane;
    std::size_t index;
    std::exception_ptr error;
};

// The threads of one map, one per item in flight. Each lane runs the items the coordinating
// thread hands it, one after another; however the map ends, the lanes are asked to stop and
// joined, so that no child outlives the call.
class Lanes {
public:
    using Run = std::function<void(std::size_t index, std::stop_token stop)>;

    Lanes(std::size_t count, Run run);
    Lanes(const Lanes&) = delete;
    Lanes& operator=(const Lanes&) = delete;
    ~Lanes();

    std::stop_source& stop() { return stop_; }

    // Starts the threads; each waits for its first item.
    void open();
    void assign(std::size_t lane, std::size_t index);
    // Waits for the next item to finish, whichever lane ran it.
    Completion next();
    // Requests stop, lets every lane finish its current item, and joins them.
    void close();

private:
    void serve(std::size_t lane);

    Run run_;
    std::stop_source stop_;
    std::mutex mutex_;
    std::vector<std::optional<std::size_t>> assigned_;
    std::vector<std::condition_variable> wake_;
    std::condition_variable completed_;
    std::deque<Completion> completions_;
    bool closing_ = false;
    std::vector<std::jthread> threads_;
};

} // namespace detail

// Maps the items through `operation` (called as operation(item, stopToken), possibly on several
// threads at once) with at most `concurrency` items in flight, each on a thread of its own, so that
// an item may itself fan out without waiting for a free thread. Returns the results in item order. Blocks the calling thread until every child has ended: call
// it from a worker thread, never from the main thread. Progress, when given, is called from the
// calling thread once per completed item with done counts 1, 2, ..., n; the next item starts after
// it returns. The first failure asks the running children to stop (their stop token), waits for
// them, starts no further item and rethrows that failure unchanged. A stop requested on `stop`
// reaches every child, including those started afterwards; the map itself never checks it.
// A concurrency of 0 runs nothing and returns an empty list; a negative one is invalid_argument.
template <class Item, class Operation>
auto map(const std::vector<Item>& items, int concurrency, const Progress& progress, Operation&& operation,
         std::stop_token stop = {}) -> std::vector<std::invoke_result_t<Operation&, const Item&, std::stop_token>>
{
    using Result = std::invoke_result_t<Operation&, const Item&, std::stop_token>;
    if (concurrency < 0)
        throw std::invalid_argument("ConcurrentFetch::map needs a concurrency of zero or more");
    const std::size_t total = items.size();
    if (concurrency == 0 || total == 0)
        return {};

    std::vector<std::optional<Result>> slots(total);
    const std::size_t laneCount = std::min(total, static_cast<std::size_t>(concurrency));
    detail::Lanes lanes(
        laneCount,
        [&](std::size_t index, std::stop_token childStop) {
            slots[index].emplace(operation(items[index], std::move(childStop)));
        });
    const std::stop_callback linked(stop, [&lanes] { lanes.stop().request_stop(); });
    lanes.open();

    std::size_t next = 0;
    for (std::size_t lane = 0; lane < laneCount; ++lane)
        lanes.assign(lane, next++);
    std::size_t inFlight = laneCount;
    int done = 0;
    while (inFlight > 0) {
        const detail::Completion completion = lanes.next();
        --inFlight;
        if (completion.error) {
            lanes.close();
            std::rethrow_exception(completion.error);
        }
        ++done;
        if (progress)
            progress(done, static_cast<int>(total));
        if (next < total) {
            lanes.assign(completion.lane, next++);
            ++inFlight;
        }
    }
    lanes.close();

    std::vector<Result> results;
    results.reserve(total);
    for (std::optional<Result>& slot : slots)
        results.push_back(std::move(*slot));
    return results;
}

} // namespace ConcurrentFetch

} // namespace vantrel
