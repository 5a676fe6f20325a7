/*
 * Tests ConcurrentFetch::map for its bound, result order, progress calls, failure, cancellation
 * and nesting. Most tests give it a Script as its operation, which blocks an item until the test
 * thread settles it, so the test and not the timing picks the order of completions. Fetch runs the
 * map on a worker thread, which leaves the test thread free to drive the script. A Script must be
 * declared before its Fetch, because the worker uses it by reference until it is joined.
 */
#include "data/ConcurrentFetch.h"

#include "data/Cancelled.h"
#include "data/TolvaError.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <latch>
#include <map>
#include <mutex>
#include <numeric>
#include <thread>
#include <utility>
#include <vector>

namespace vantrel {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// Items whose operation blocks until the test lets it succeed or fail, or until it is asked to
// stop; it records what started, what ended, what was cancelled and the progress calls.
class Script {
public:
    // Records the start, then sleeps until the item has an outcome or stop is requested. The
    // result is ten times the item, so a result list shows which item filled which position.
    int run(int item, std::stop_token stop)
    {
        std::unique_lock lock(mutex_);
        started_.push_back(item);
        maxInFlight_ = std::max(maxInFlight_, ++inFlight_);
        changed_.notify_all();
        // This overload returns the predicate's last value, so false means that the stop came
        // while no outcome was set. An outcome that is already there wins over a stop, and an item
        // settled before it starts does not block.
        const bool released = changed_.wait(lock, stop, [&] { return outcomes_.contains(item); });
        --inFlight_;
        // The end is recorded before either throw below and under the same lock, so cancelled and
        // failed items count as ended too.
        ended_.push_back(item);
        changed_.notify_all();
        if (!released) {
            cancelled_.push_back(item);
            throw Cancelled{};
        }
        // The status carries the item, so a test can tell whose failure came out: item 2 gives
        // 502.
        if (!outcomes_.at(item))
            throw TolvaError::http(500 + item);
        return item * 10;
    }

    void progress(int done, int total)
    {
        std::lock_guard lock(mutex_);
        progress_.emplace_back(done, total);
        // Taken under the same lock as the starts, this shows how many items had begun when the
        // progress call came.
        startedAtProgress_.push_back(started_.size());
    }

    void succeed(int item) { settle(item, true); }
    void fail(int item) { settle(item, false); }

    // Waits (for a generous while, only so that a fault fails instead of hanging) until `count`
    // items have started.
    bool waitStarted(std::size_t count)
    {
        std::unique_lock lock(mutex_);
        // wait_for returns the predicate's final value, so a timeout gives false and fails the
        // caller's ASSERT_TRUE.
        return changed_.wait_for(lock, std::chrono::seconds(30), [&] { return started_.size() >= count; });
    }
    bool waitEnded(int item)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(30),
                                 [&] { return std::find(ended_.begin(), ended_.end(), item) != ended_.end(); });
    }

    std::vector<int> started() const { return locked(started_); }
    std::vector<int> ended() const { return locked(ended_); }
    std::vector<int> cancelled() const { return locked(cancelled_); }
    std::vector<std::pair<int, int>> progressCalls() const { return locked(progress_); }
    std::vector<std::size_t> startedAtProgress() const { return locked(startedAtProgress_); }
    int maxInFlight() const { return locked(maxInFlight_); }

private:
    // Outcomes stay in the map, so settling may come before or after the item starts. All waiters
    // are woken, because blocked items and the test's own waits share one condition variable and a
    // single wake could reach the wrong one.
    void settle(int item, bool success)
    {
        std::lock_guard lock(mutex_);
        outcomes_[item] = success;
        changed_.notify_all();
    }
    // Returns a copy made while the mutex is held. The parameter is a reference so that the member
    // is first read after the lock is taken, not when the getter makes the call.
    template <class T>
    T locked(const T& value) const
    {
        std::lock_guard lock(mutex_);
        return value;
    }

    mutable std::mutex mutex_;
    // The plain condition_variable has no wait that takes a stop token, which run needs.
    std::condition_variable_any changed_;
    std::map<int, bool> outcomes_;
    std::vector<int> started_, ended_, cancelled_;
    std::vector<std::pair<int, int>> progress_;
    std::vector<std::size_t> startedAtProgress_;
    int inFlight_ = 0;
    int maxInFlight_ = 0;
};

// One map over the items run on a worker thread, as its callers run it, while the test drives
// the script from its own thread.
class Fetch {
public:
    Fetch(Script& script, std::vector<int> items, int concurrency, std::stop_token stop = {})
        : items_(std::move(items)), runner_([this, &script, concurrency, stop] {
              try {
                  results_ = ConcurrentFetch::map(
                      items_, concurrency, [&script](int done, int total) { script.progress(done, total); },
                      [&script](int item, std::stop_token childStop) { return script.run(item, childStop); }, stop);
              } catch (...) {
                  // An exception that left the thread function would end the program, so it is
                  // kept here for results() or error().
                  error_ = std::current_exception();
              }
          })
    {}

    std::vector<int> results()
    {
        // Joining first makes the worker's writes visible here without a lock. A thread can be
        // joined once, so a test calls either results() or error() on a Fetch, and calls it once.
        runner_.join();
        if (error_)
            std::rethrow_exception(error_);
        return results_;
    }

    // The failure the map ended with, once it has ended.
    std::exception_ptr error()
    {
        runner_.join();
        return error_;
    }

private:
    std::vector<int> items_;
    std::vector<int> results_;
    std::exception_ptr error_;
    // Declared last so that the thread starts after the members it writes exist, and is joined
    // before they are destroyed.
    std::jthread runner_;
};

std::vector<int> firstItems(int n)
{
    std::vector<int> items(static_cast<std::size_t>(n));
    std::iota(items.begin(), items.end(), 0);
    return items;
}

// Gives -1 for a TolvaError of another kind and -2 for any other exception; neither can equal the
// 500 + item that a Script throws.
std::int64_t httpStatusOf(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const TolvaError& failure) {
        return failure.as<TolvaError::Http>() ? failure.as<TolvaError::Http>()->status : -1;
    } catch (...) {
        return -2;
    }
}

TEST(ConcurrentFetch, RunsNothingForNoItemsOrNoConcurrency)
{
    // Operation and progress share one counter, so a single zero at the end rules out calls to
    // both.
    int calls = 0;
    const auto operation = [&calls](int item, std::stop_token) { return ++calls + item; };
    const auto progress = [&calls](int, int) { ++calls; };
    EXPECT_THAT(ConcurrentFetch::map(std::vector<int>{}, 3, progress, operation), IsEmpty());
    EXPECT_THAT(ConcurrentFetch::map(firstItems(5), 0, progress, operation), IsEmpty());
    EXPECT_EQ(calls, 0);
    // A bound of zero gives an empty result, but a negative one is an error of the caller.
    EXPECT_THROW(ConcurrentFetch::map(firstItems(5), -1, progress, operation), std::invalid_argument);
}

TEST(ConcurrentFetch, KeepsAtMostTheBoundInFlightAndReportsProgressInOrder)
{
    Script script;
    Fetch fetch(script, firstItems(5), 3);
    ASSERT_TRUE(script.waitStarted(3));
    // Nothing has completed, so nothing beyond the first three can have started.
    EXPECT_THAT(script.started(), UnorderedElementsAre(0, 1, 2));

    // Item 2 frees one place, so the count of starts goes from three to four. Waiting for that
    // start before settling item 0 fixes which item takes which place.
    script.succeed(2);
    ASSERT_TRUE(script.waitStarted(4));
    EXPECT_EQ(script.started().back(), 3);
    script.succeed(0);
    ASSERT_TRUE(script.waitStarted(5));
    EXPECT_EQ(script.started().back(), 4);
    for (const int item : {4, 3, 1})
        script.succeed(item);

    // Results follow the order of the items, although item 2 completed first.
    EXPECT_THAT(fetch.results(), ElementsAre(0, 10, 20, 30, 40));
    EXPECT_THAT(script.progressCalls(),
                ElementsAre(std::pair(1, 5), std::pair(2, 5), std::pair(3, 5), std::pair(4, 5), std::pair(5, 5)));
    // Each new item started only after the progress call of the completion that freed its place.
    EXPECT_THAT(script.startedAtProgress(), ElementsAre(3, 4, 5, 5, 5));
    // The recorded peak shows that the bound was reached as well as kept.
    EXPECT_EQ(script.maxInFlight(), 3);
}

TEST(ConcurrentFetch, StartsEveryItemAtOnceUnderALargerBound)
{
    Script script;
    Fetch fetch(script, firstItems(3), 8);
    ASSERT_TRUE(script.waitStarted(3));
    for (const int item : {2, 1, 0})
        script.succeed(item);
    EXPECT_THAT(fetch.results(), ElementsAre(0, 10, 20));

    Script single;
    Fetch one(single, firstItems(1), 3);
    // The outcome may be set before the worker has started the item; run finds it on its first
    // check.
    single.succeed(0);
    EXPECT_THAT(one.results(), ElementsAre(0));
    EXPECT_THAT(single.progressCalls(), ElementsAre(std::pair(1, 1)));
}

TEST(ConcurrentFetch, FirstFailureStopsTheRestAndIsThrownAfterTheyEnd)
{
    // In the second row items 0 and 1 succeed, so startedCount goes 3, 4, 5 and items 2, 3 and 4
    // are running when 2 fails; 3 and 4 are then cancelled. In the first row items 3 and 4 never
    // start.
    const struct {
        const char* name;
        std::vector<int> succeedFirst;
        int failing;
        std::vector<int> cancelled;
        std::vector<std::pair<int, int>> progress;
    } rows[] = {
        {"the first item fails at once", {}, 0, {1, 2}, {}},
        {"two complete, then the third fails", {0, 1}, 2, {3, 4}, {{1, 5}, {2, 5}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Script script;
        Fetch fetch(script, firstItems(5), 3);
        std::size_t startedCount = 3;
        for (const int item : row.succeedFirst) {
            ASSERT_TRUE(script.waitStarted(startedCount));
            script.succeed(item);
            ASSERT_TRUE(script.waitEnded(item));
            ++startedCount;
        }
        // Waiting for the last replacement to start means that three items are running when the
        // failure comes, so the list of cancelled items is fixed.
        ASSERT_TRUE(script.waitStarted(startedCount));
        script.fail(row.failing);

        EXPECT_EQ(httpStatusOf(fetch.error()), 500 + row.failing);
        EXPECT_THAT(script.cancelled(), ::testing::UnorderedElementsAreArray(row.cancelled));
        EXPECT_EQ(script.started().size(), startedCount) << "no item starts after the failure";
        EXPECT_EQ(script.ended().size(), startedCount) << "every started item ended before the throw";
        // Neither the failed item nor the cancelled ones add a progress call.
        EXPECT_EQ(script.progressCalls(), row.progress);
    }
}

TEST(ConcurrentFetch, TheCallersStopReachesEveryChild)
{
    Script script;
    std::stop_source caller;
    Fetch fetch(script, firstItems(5), 3, caller.get_token());
    ASSERT_TRUE(script.waitStarted(3));
    // No item has been settled, so the stop is the one thing that can end the three waits.
    caller.request_stop();
    EXPECT_THROW(std::rethrow_exception(fetch.error()), Cancelled);
    EXPECT_THAT(script.cancelled(), UnorderedElementsAre(0, 1, 2));

    // Operations that finish regardless of the stop still give the whole result, and children
    // started after the stop see it too.
    std::atomic<int> sawStop = 0;
    const auto finishes = [&sawStop](int item, std::stop_token stop) {
        sawStop += stop.stop_requested() ? 1 : 0;
        return item;
    };
    EXPECT_THAT(ConcurrentFetch::map(firstItems(4), 2, {}, finishes, caller.get_token()), ElementsAre(0, 1, 2, 3));
    EXPECT_EQ(sawStop, 4);
}

TEST(ConcurrentFetch, NestedFanOutDoesNotDeadlock)
{
    // Every inner item waits until all nine inner items run at once, beside their three outer
    // items: this only finishes when nobody waits for a free thread.
    std::latch allRunning(9);
    const auto inner = [&allRunning](int item, std::stop_token) {
        allRunning.arrive_and_wait();
        return item;
    };
    const auto outer = [&inner](int item, std::stop_token stop) {
        const auto parts = ConcurrentFetch::map(firstItems(3), 3, {}, inner, stop);
        // The inner items 0, 1 and 2 add up to 3, so the outer items 0, 1 and 2 give 3, 103 and
        // 203.
        return item * 100 + std::accumulate(parts.begin(), parts.end(), 0);
    };
    EXPECT_THAT(ConcurrentFetch::map(firstItems(3), 3, {}, outer), ElementsAre(3, 103, 203));
}

} // namespace
} // namespace vantrel
