/*
 * Runs indexed jobs on one thread per lane: assign() hands a lane an index, serve() runs it there,
 * and next() gives the caller the completions in the order they finished. One mutex guards the
 * assignments, the completion queue and the closing flag.
 */
#include "data/ConcurrentFetch.h"

namespace vantrel::ConcurrentFetch::detail {

Lanes::Lanes(std::size_t count, Run run) : run_(std::move(run)), assigned_(count), wake_(count) {}

Lanes::~Lanes()
{
    close();
}

void Lanes::open()
{
    threads_.reserve(assigned_.size());
    for (std::size_t lane = 0; lane < assigned_.size(); ++lane)
        threads_.emplace_back([this, lane] { serve(lane); });
}

// A lane holds one waiting index; a second one given before the lane takes the first would replace
// it.
void Lanes::assign(std::size_t lane, std::size_t index)
{
    {
        std::lock_guard lock(mutex_);
        assigned_[lane] = index;
    }
    wake_[lane].notify_one();
}

// Blocks until a completion arrives, so call it only while one is queued or still due.
Completion Lanes::next()
{
    std::unique_lock lock(mutex_);
    completed_.wait(lock, [this] { return !completions_.empty(); });
    Completion completion = std::move(completions_.front());
    completions_.pop_front();
    return completion;
}

void Lanes::close()
{
    stop_.request_stop();
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so that a lane about to wait cannot miss it.
        closing_ = true;
    }
    for (std::condition_variable& wake : wake_)
        wake.notify_one();
    for (std::jthread& thread : threads_)
        if (thread.joinable())
            thread.join();
}

void Lanes::serve(std::size_t lane)
{
    for (;;) {
        std::size_t index = 0;
        {
            std::unique_lock lock(mutex_);
            wake_[lane].wait(lock, [&] { return assigned_[lane].has_value() || closing_; });
            // An index assigned before closing is still run, with stop already requested; the lane
            // ends only when it has none.
            if (!assigned_[lane])
                return;
            index = *assigned_[lane];
            assigned_[lane].reset();
        }
        std::exception_ptr error;
        try {
            run_(index, stop_.get_token());
        } catch (...) {
            // An exception leaving the thread would end the program, so it travels in the
            // completion.
            error = std::current_exception();
        }
        {
            std::lock_guard lock(mutex_);
            completions_.push_back({lane, index, error});
        }
        completed_.notify_one();
    }
}

} // namespace vantrel::ConcurrentFetch::detail
