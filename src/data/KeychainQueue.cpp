/*
 * Callers add a Job to the shared State under its mutex, or join a read already there. The worker
 * thread takes jobs from the front and runs the backend with the mutex released, while the watcher
 * thread answers those whose deadline has passed. Both go through State::answer, where the first
 * answer counts and a later one is dropped. Blocked readers wake through `changed`; callbacks are
 * gathered under the lock and run after it is released. Both threads own the State jointly with
 * the queue, so it outlives the queue while a backend call is still out.
 */
#include "data/KeychainQueue.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <variant>
#include <vector>

namespace vantrel {
namespace {

using Clock = std::chrono::steady_clock;
using Answer = std::variant<SecretRead, std::int32_t>;
using Callbacks = std::vector<std::function<void()>>;

// Call this without holding the State mutex: a callback may ask the queue again, and the mutex is
// not recursive.
void runAll(Callbacks& callbacks)
{
    for (auto& callback : callbacks)
        callback();
    // The threads reuse one vector for each round, so what has run must go or it would run twice.
    callbacks.clear();
}

} // namespace

KeychainBackend KeychainBackend::system()
{
    return {
        .read = [](const std::string& account, std::stop_token stop) { return KeychainStore::read(account, stop); },
        .store = [](const std::string& secret, const std::string& account,
                    std::stop_token stop) { return KeychainStore::setSecret(secret, account, stop); },
        .remove = [](const std::string& account,
                     std::stop_token stop) { return KeychainStore::deleteSecret(account, stop); },
    };
}

struct KeychainQueue::Job {
    enum class Kind { read, store, remove };
    Kind kind;
    std::string account;
    std::string secret;
    Clock::time_point deadline;
    std::vector<std::function<void(const Answer&)>> done; // waiters that never give up
    int waiting = 0; // callers blocked in read()
    std::optional<Answer> answer;

    // What a call of this kind answers when it fails or is stopped.
    static Answer failure(Kind kind)
    {
        // The alternative must match the kind, since the callers unpack it with std::get, which
        // throws on the other one.
        return kind == Kind::read ? Answer(SecretRead::unreadable()) : Answer(KeychainStore::notAvailable);
    }
    Answer failure() const { return failure(kind); }
    // A store or remove is never forsaken: it changes the keychain, so it runs whether or not its
    // asker still cares.
    bool forsaken() const { return kind == Kind::read && waiting == 0 && done.empty(); }
};

struct KeychainQueue::State {
    KeychainBackend backend;
    std::chrono::milliseconds bound;
    std::chrono::milliseconds quiet;
    std::map<std::string, Clock::time_point> unreadableUntil; // by account
    std::mutex mutex;
    std::condition_variable_any changed;
    std::deque<std::shared_ptr<Job>> queued;
    std::shared_ptr<Job> running;
    std::stop_source runningStop;
    bool closed = false;

    // Gives the job its answer unless it has one; what its waiters are to hear goes into `callbacks`,
    // to be run once the lock is let go.
    void answer(Job& job, Answer answer, Callbacks& callbacks)
    {
        // The watcher may have answered an overdue job already; the worker's late result then ends
        // here and leaves the quiet period as it is.
        if (job.answer)
            return;
        job.answer = std::move(answer);
        // A read that nobody waits for any more was stopped for that: it tells nothing of the keychain.
        if (job.kind != Job::Kind::read)
            unreadableUntil.erase(job.account);
        else if (std::get<SecretRead>(*job.answer).outcome != SecretRead::Outcome::unreadable)
            unreadableUntil.erase(job.account);
        else if (!job.forsaken())
            unreadableUntil[job.account] = Clock::now() + quiet;
        // Each callback carries its own copy of the answer, so it needs neither the job nor the
        // lock when it runs.
        for (auto& done : job.done)
            callbacks.push_back([done = std::move(done), answer = *job.answer] { done(answer); });
        // Cleared only now, because forsaken() above looks at `done`: emptied earlier, an
        // asynchronous read would seem forsaken and its failure would start no quiet period.
        job.done.clear();
        changed.notify_all();
    }

    // The read of `account` a new read can share: the last job of that account when it is an
    // unanswered read not being stopped.
    std::shared_ptr<Job> sharedRead(const std::string& account) const
    {
        // Searched from the back, so the newest job of the account decides. With read, store
        // queued for one account, a further read meets the store first and gets a job of its own,
        // which sees the stored value.
        for (auto it = queued.rbegin(); it != queued.rend(); ++it)
            if ((*it)->account == account)
                return (*it)->kind == Job::Kind::read && !(*it)->answer ? *it : nullptr;
        // The running job is older than everything queued, so it counts only when no queued job
        // concerns the account.
        if (running && running->account == account && running->kind == Job::Kind::read && !running->answer &&
            !runningStop.stop_requested())
            return running;
        return nullptr;
    }

    // Queues a job, due `bound` after the jobs ahead of it are.
    std::shared_ptr<Job> enqueue(Job::Kind kind, std::string account, std::string secret)
    {
        // Deadlines build on each other. With a bound of 4 s, a job asked for at 0 s on an idle
        // queue is due at 4 s; one asked for at 1 s behind it starts from 4 s and is due at 8 s.
        Clock::time_point start = Clock::now();
        for (const auto& ahead : queued)
            start = std::max(start, ahead->deadline);
        if (running)
            start = std::max(start, running->deadline);
        auto job = std::make_shared<Job>(Job{kind, std::move(account), std::move(secret), start + bound, {}, 0, {}});
        queued.push_back(job);
        changed.notify_all();
        return job;
    }

    Answer run(const Job& job, std::stop_token stop) const
    {
        // An exception from the backend becomes an ordinary failure; leaving the thread function,
        // it would end the process.
        try {
            switch (job.kind) {
            case Job::Kind::read:
                return backend.read(job.account, stop);
            case Job::Kind::store:
                return backend.store(job.secret, job.account, stop);
            case Job::Kind::remove:
                return backend.remove(job.account, stop);
            }
        } catch (...) {}
        return job.failure();
    }

    // One call at a time, in order; answered and forsaken jobs are passed over.
    static void work(const std::shared_ptr<State>& state)
    {
        std::unique_lock lock(state->mutex);
        Callbacks callbacks;
        for (;;) {
            state->changed.wait(lock, [&] { return state->closed || !state->queued.empty(); });
            if (state->closed)
                return;
            // Holds its own reference, since popping may release the queue's last one.
            const auto job = state->queued.front();
            state->queued.pop_front();
            // Jobs the watcher has answered stay queued until they are passed over here, so a
            // store that timed out while waiting is never carried out afterwards.
            if (job->answer || job->forsaken())
                continue;
            state->running = job;
            // A stop request cannot be taken back, so each call needs a fresh source.
            state->runningStop = std::stop_source();
            const std::stop_token stop = state->runningStop.get_token();
            lock.unlock();
            Answer answer = state->run(*job, stop);
            lock.lock();
            // From here on neither the watcher nor a new read can take this job for one still
            // running.
            state->running.reset();
            state->answer(*job, std::move(answer), callbacks);
            lock.unlock();
            runAll(callbacks);
            lock.lock();
        }
    }

    // Answers every job past its deadline as failed, stopping the call of the one that runs.
    static void watch(const std::shared_ptr<State>& state)
    {
        std::unique_lock lock(state->mutex);
        Callbacks callbacks;
        while (!state->closed) {
            std::optional<Clock::time_point> next;
            // Finds the earliest deadline among unanswered jobs. Answered ones are left out, or
            // the watcher would spin on a deadline already past.
            const auto consider = [&](const std::shared_ptr<Job>& job) {
                if (job && !job->answer && (!next || job->deadline < *next))
                    next = job->deadline;
            };
            consider(state->running);
            for (const auto& job : state->queued)
                consider(job);
            if (!next) {
                state->changed.wait(lock);
                continue;
            }
            if (Clock::now() < *next) {
                // Any change also ends this wait, and the loop then works out the earliest
                // deadline anew.
                state->changed.wait_until(lock, *next);
                continue;
            }
            const auto now = Clock::now();
            if (state->running && !state->running->answer && state->running->deadline <= now) {
                // Stop callbacks run inside this call, with the mutex held, so a backend's
                // callback must not enter the queue. The job stays in `running` until its call
                // returns, which keeps the next one from starting.
                state->runningStop.request_stop();
                state->answer(*state->running, state->running->failure(), callbacks);
            }
            for (const auto& job : state->queued)
                if (!job->answer && job->deadline <= now)
                    state->answer(*job, job->failure(), callbacks);
            lock.unlock();
            runAll(callbacks);
            lock.lock();
        }
    }

    void ask(Job::Kind kind, const std::string& account, std::string secret, std::function<void(const Answer&)> done)
    {
        std::unique_lock lock(mutex);
        if (closed) {
            lock.unlock();
            // A closed queue answers on the calling thread, with the lock already released.
            done(Job::failure(kind));
            return;
        }
        // Only reads are shared; each store or remove becomes its own job, even when it repeats
        // the one before.
        auto job = kind == Job::Kind::read ? sharedRead(account) : nullptr;
        if (!job)
            job = enqueue(kind, account, std::move(secret));
        // The lock has been held since enqueue(), so the worker cannot see the job before its
        // callback is attached and drop it as forsaken.
        job->done.push_back(std::move(done));
    }
};

KeychainQueue::KeychainQueue(KeychainBackend backend, std::chrono::milliseconds bound, std::chrono::milliseconds quiet)
    : state_(std::make_shared<State>())
{
    // Set before the threads start, which is why no lock is taken.
    state_->backend = std::move(backend);
    state_->bound = bound;
    state_->quiet = quiet;
    std::thread([state = state_] { State::work(state); }).detach();
    std::thread([state = state_] { State::watch(state); }).detach();
}

KeychainQueue::~KeychainQueue()
{
    std::unique_lock lock(state_->mutex);
    state_->closed = true;
    // Asks a call in progress to end, but does not wait for it; whatever it returns later meets a
    // job already answered.
    state_->runningStop.request_stop();
    Callbacks callbacks;
    if (state_->running)
        state_->answer(*state_->running, state_->running->failure(), callbacks);
    for (const auto& job : state_->queued)
        state_->answer(*job, job->failure(), callbacks);
    state_->queued.clear();
    // Wakes both threads even when there was no job to answer, so that they see `closed` and end.
    state_->changed.notify_all();
    lock.unlock();
    // The remaining callbacks run on the thread that destroys the queue.
    runAll(callbacks);
}

const std::shared_ptr<KeychainQueue>& KeychainQueue::system()
{
    // Never destroyed: the end of the process waits for no keychain call.
    static const auto* const queue =
        new std::shared_ptr<KeychainQueue>(std::make_shared<KeychainQueue>(KeychainBackend::system()));
    return *queue;
}

SecretRead KeychainQueue::read(const std::string& account, std::stop_token stop)
{
    std::unique_lock lock(state_->mutex);
    if (state_->closed)
        return SecretRead::unreadable();
    // Checked before sharing, so a waiting read inside the quiet period does not even join a read
    // under way. With 30 s of quiet after a failure at 0 s, reads fail at once until 30 s, unless
    // an answered store or remove, or a successful read, erases the entry first.
    if (const auto quiet = state_->unreadableUntil.find(account);
        quiet != state_->unreadableUntil.end() && Clock::now() < quiet->second)
        return SecretRead::unreadable();
    auto job = state_->sharedRead(account);
    if (!job)
        job = state_->enqueue(Job::Kind::read, account, {});
    // Counted before the wait releases the lock; at zero the worker would take the read for
    // forsaken.
    ++job->waiting;
    state_->changed.wait(lock, stop, [&] { return job->answer.has_value(); });
    --job->waiting;
    // An answer that is there wins, even if the stop was requested too.
    if (job->answer)
        return std::get<SecretRead>(*job->answer);
    // With two callers on one read, the first to give up leaves `waiting` at 1 and the call goes
    // on; only the last one stops it. A read still queued needs no stop, as the worker drops it.
    if (job->forsaken() && job == state_->running)
        state_->runningStop.request_stop();
    state_->changed.notify_all();
    return SecretRead::unreadable();
}

void KeychainQueue::requestRead(const std::string& account, std::function<void(SecretRead)> done)
{
    state_->ask(
        Job::Kind::read, account, {},
        [done = std::move(done)](const Answer& answer) { done(std::get<SecretRead>(answer)); });
}

void KeychainQueue::requestStore(const std::string& secret, const std::string& account,
                                 std::function<void(std::int32_t)> done)
{
    state_->ask(
        Job::Kind::store, account, secret,
        [done = std::move(done)](const Answer& answer) { done(std::get<std::int32_t>(answer)); });
}

void KeychainQueue::requestRemove(const std::string& account, std::function<void(std::int32_t)> done)
{
    state_->ask(
        Job::Kind::remove, account, {},
        [done = std::move(done)](const Answer& answer) { done(std::get<std::int32_t>(answer)); });
}

} // namespace vantrel
