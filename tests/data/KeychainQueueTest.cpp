/*
 * Tests the queue that stands between the program and a keychain that may be slow, locked or
 * stuck, and the key lookup built on it. A fake keychain records its calls and holds them at a
 * gate, so a test can shut the gate, pile up requests, wait until a call has arrived and then open
 * it. Answers are checked against the recorded calls, which shows what was shared, cancelled or
 * never asked. Long bounds keep the time limit out of a test; the short one brings it about.
 */
#include "data/KeychainQueue.h"
#include "data/TolvaKeyStore.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace vantrel {
namespace {

using namespace std::chrono_literals;

// A keychain that answers from memory and can be made to hang: while the gate is shut its calls wait,
// either until they are asked to stop (a keychain whose calls can be cancelled) or, when
// `ignoresStop` is set, until the gate opens (one that even cancelling does not bring back). The
// queue's calls keep it alive: a call may still be under way when the test ends.
class SlowKeychain : public std::enable_shared_from_this<SlowKeychain> {
public:
    // Needs an object already owned by a shared_ptr, as shared_from_this() throws otherwise. Each
    // function goes through enter() and reports failure when the call was asked to stop, success
    // or the prepared answer when it was not.
    KeychainBackend backend()
    {
        return {
            .read =
                [self = shared_from_this()](const std::string& account, std::stop_token stop) {
                    // The answer is fetched after enter() has returned and released the mutex, so
                    // one set while the call was held still counts, and answer() can take the lock
                    // itself.
                    return self->enter("read " + account, stop) ? SecretRead::unreadable() : self->answer();
                },
            .store =
                [self = shared_from_this()](const std::string& secret, const std::string& account,
                                            std::stop_token stop) {
                    return self->enter("store " + account + " " + secret, stop) ? KeychainStore::notAvailable
                                                                                : KeychainStore::success;
                },
            .remove =
                [self = shared_from_this()](const std::string& account, std::stop_token stop) {
                    return self->enter("remove " + account, stop) ? KeychainStore::notAvailable
                                                                  : KeychainStore::success;
                },
        };
    }

    // Wakes nobody, since closing the gate cannot let a waiting call go on.
    void shut()
    {
        std::lock_guard lock(mutex_);
        open_ = false;
    }
    void open()
    {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    void answer(SecretRead read)
    {
        std::lock_guard lock(mutex_);
        answer_ = std::move(read);
    }
    SecretRead answer() const
    {
        std::lock_guard lock(mutex_);
        return answer_;
    }
    // Written without the lock, so set it before the queue can make its first call.
    bool ignoresStop = false;

    // Waits until `count` calls have come (held or not); false after a long while.
    bool awaitCalls(std::size_t count)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 30s, [&] { return calls_.size() >= count; });
    }
    // Waits until `count` calls have ended.
    bool awaitEnded(std::size_t count)
    {
        std::unique_lock lock(mutex_);
        // One entry is added per ended call, so the size of stopped_ is the number of ended calls.
        return changed_.wait_for(lock, 30s, [&] { return stopped_.size() >= count; });
    }
    std::vector<std::string> calls() const
    {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    // Per ended call: whether it was asked to stop.
    std::vector<bool> stopped() const
    {
        std::lock_guard lock(mutex_);
        return stopped_;
    }

private:
    // Records the call and waits at the gate; whether the call was asked to stop.
    bool enter(std::string call, const std::stop_token& stop)
    {
        std::unique_lock lock(mutex_);
        // Recorded before the wait, so awaitCalls() sees a call that is still held at the gate.
        calls_.push_back(std::move(call));
        changed_.notify_all();
        // Without the token the wait ends only when the gate opens; with it, a stop request ends
        // the wait as well, even with the gate shut.
        if (ignoresStop)
            changed_.wait(lock, [&] { return open_; });
        else
            changed_.wait(lock, stop, [&] { return open_; });
        // Asked after the wait in both modes: a call that ignored the stop still reports, once the
        // gate opens, that it had been cancelled.
        stopped_.push_back(stop.stop_requested());
        changed_.notify_all();
        return stopped_.back();
    }

    mutable std::mutex mutex_;
    // The _any variant is needed for the wait that takes a stop token.
    std::condition_variable_any changed_;
    bool open_ = true;
    SecretRead answer_ = SecretRead::found("user-key");
    std::vector<std::string> calls_;
    std::vector<bool> stopped_;
};

// Long enough for a prompt answer from memory, short enough to let a hanging call run into it.
constexpr auto shortBound = 200ms;

TEST(KeychainQueue, ConcurrentReadsShareOneCallAndOneAnswer)
{
    const auto keychain = std::make_shared<SlowKeychain>();
    keychain->shut();
    KeychainQueue queue(keychain->backend(), 30s);
    std::vector<std::future<SecretRead>> readers;
    // The readers use the queue by reference. Their futures are declared after it and so destroyed
    // first, and a future from std::async waits for its task.
    for (int i = 0; i < 4; ++i)
        readers.push_back(std::async(std::launch::async, [&] { return queue.read("tolva.apikey", {}); }));
    std::promise<SecretRead> asynchronous;
    // The first read must be under way and held before the next one is added; otherwise it might
    // be answered before the others could join it.
    ASSERT_TRUE(keychain->awaitCalls(1));
    queue.requestRead("tolva.apikey", [&](SecretRead read) { asynchronous.set_value(read); });
    std::this_thread::sleep_for(50ms); // let every reader ask before the answer comes
    keychain->open();

    for (auto& reader : readers)
        EXPECT_EQ(reader.get(), SecretRead::found("user-key"));
    EXPECT_EQ(asynchronous.get_future().get(), SecretRead::found("user-key"));
    EXPECT_EQ(keychain->calls(), std::vector<std::string>{"read tolva.apikey"})
        << "one read, so one unlock prompt at most";
}

TEST(KeychainQueue, RunsOneCallAtATimeInOrderAndNoReadTakesAnAnswerFromBeforeAChange)
{
    const auto keychain = std::make_shared<SlowKeychain>();
    keychain->shut();
    KeychainQueue queue(keychain->backend(), 30s);
    std::vector<std::string> answered;
    std::mutex mutex;
    // Answers arrive on another thread than the test's, so the list is guarded here and when it is
    // compared.
    const auto note = [&](std::string what) {
        std::lock_guard lock(mutex);
        answered.push_back(std::move(what));
    };
    queue.requestRead("a", [&](SecretRead) { note("read a"); });
    ASSERT_TRUE(keychain->awaitCalls(1));
    // The store splits the reads of "a": the one already running may return the old value, so a
    // read asked for after the store needs a call of its own. The later "read a shared" joins that
    // waiting read, past the read of "b", because no change to "a" lies between them.
    queue.requestStore(
        "new", "a", [&](std::int32_t status) { note("store " + std::to_string(status)); });
    queue.requestRead(
        "a", [&](SecretRead) { note("read a again"); });
    queue.requestRead(
        "b", [&](SecretRead) { note("read b"); });
    queue.requestRead(
        "a", [&](SecretRead) { note("read a shared"); });
    queue.requestRemove("a", [&](std::int32_t status) { note("remove " + std::to_string(status)); });
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(keychain->calls().size(), 1U) << "nothing starts beside a call under way";
    keychain->open();
    ASSERT_TRUE(keychain->awaitEnded(5));

    // Six requests make five calls. Both later reads of "a" are answered by the third call, which
    // is why "read a shared" comes before "read b" below.
    EXPECT_EQ(keychain->calls(), (std::vector<std::string>{"read a", "store a new", "read a", "read b", "remove a"}));
    // A call counts as ended before the queue has passed its result on, so the last answer gets a
    // moment to arrive.
    std::this_thread::sleep_for(50ms);
    std::lock_guard lock(mutex);
    EXPECT_EQ(answered,
              (std::vector<std::string>{"read a", "store 0", "read a again", "read a shared", "read b", "remove 0"}));
}

TEST(KeychainQueue, ACallThatDoesNotComeBackIsAnsweredAsFailedAtItsBound)
{
    for (const bool ignoresStop : {false, true}) {
        SCOPED_TRACE(ignoresStop ? "a keychain that ignores the stop" : "a keychain that stops when asked");
        const auto keychain = std::make_shared<SlowKeychain>();
        keychain->ignoresStop = ignoresStop;
        keychain->shut();
        // The third argument is how long an unreadable answer keeps later reads quiet. Zero turns
        // that off, so the last read of this test asks the keychain again.
        KeychainQueue queue(keychain->backend(), shortBound, 0ms);

        std::promise<std::int32_t> stored;
        queue.requestStore("k", "a", [&](std::int32_t status) { stored.set_value(status); });
        // The read waits behind the store. The store gets its 200 ms and is given up, then the
        // read gets its own, so this returns after about 400 ms, with the store answered already.
        EXPECT_EQ(queue.read("a", {}), SecretRead::unreadable()) << "due a bound after the store";
        EXPECT_EQ(stored.get_future().get(), KeychainStore::notAvailable);
        // A keychain that ignores the stop ends no call while the gate is shut, so waiting for
        // ended calls makes sense just for the other kind.
        if (!ignoresStop) {
            ASSERT_TRUE(keychain->awaitEnded(2));
            EXPECT_EQ(keychain->stopped(), (std::vector<bool>{true, true})) << "each hanging call was cancelled";
        }

        // Once the keychain answers again, so does the queue.
        keychain->open();
        EXPECT_EQ(queue.read("a", {}), SecretRead::found("user-key"));
    }
}

// After a read found the keychain locked, a run of requests does not ask (and prompt) again and
// again; the user's own look at the data tab does, and what it finds counts for the requests.
TEST(KeychainQueue, AfterAnUnreadableAnswerRequestsStayQuietUntilTheKeychainIsAskedAgain)
{
    const auto keychain = std::make_shared<SlowKeychain>();
    keychain->answer(SecretRead::unreadable());
    KeychainQueue queue(keychain->backend(), 30s, 30s);
    EXPECT_EQ(queue.read("a", {}), SecretRead::unreadable());
    // Falls within the 30 s of quiet after the first answer, so it is answered as unreadable
    // without a call.
    EXPECT_EQ(queue.read("a", {}), SecretRead::unreadable());
    EXPECT_EQ(keychain->calls().size(), 1U);

    keychain->answer(SecretRead::found("user-key"));
    EXPECT_EQ(queue.read("b", {}), SecretRead::found("user-key")) << "another account asks";
    std::promise<SecretRead> looked;
    // requestRead() asks the keychain even during the quiet time, and a found answer ends that
    // time for read().
    queue.requestRead("a", [&](SecretRead read) { looked.set_value(read); });
    EXPECT_EQ(looked.get_future().get(), SecretRead::found("user-key"));
    EXPECT_EQ(queue.read("a", {}), SecretRead::found("user-key"));
    // The first read of "a", the read of "b", the requested read and the last read each made a
    // call; the second read made none. A found answer is thus not kept: the last read asked anew.
    EXPECT_EQ(keychain->calls().size(), 4U);
}

TEST(KeychainQueue, AReaderThatStopsWaitingGetsNothingAndAReadNobodyWaitsForIsStopped)
{
    const auto keychain = std::make_shared<SlowKeychain>();
    keychain->shut();
    KeychainQueue queue(keychain->backend(), 30s);
    std::stop_source stop;
    auto reader = std::async(std::launch::async, [&] { return queue.read("a", stop.get_token()); });
    ASSERT_TRUE(keychain->awaitCalls(1));
    // The gate stays shut, so only the stop can end the wait. As this was the sole reader, the
    // call beneath it is cancelled too.
    stop.request_stop();
    EXPECT_EQ(reader.get(), SecretRead::unreadable());
    ASSERT_TRUE(keychain->awaitEnded(1));
    EXPECT_EQ(keychain->stopped(), std::vector<bool>{true});

    keychain->open();
    // Giving up also yields unreadable, but it starts no quiet time, so this read reaches the
    // keychain.
    EXPECT_EQ(queue.read("a", {}), SecretRead::found("user-key")) << "a read given up says nothing of the keychain";
}

TEST(KeychainQueue, GoingAwayWaitsForNoCallAndAnswersWhatIsAsked)
{
    const auto keychain = std::make_shared<SlowKeychain>();
    keychain->ignoresStop = true;
    keychain->shut();
    // Both promises live outside the queue's scope, because the queue answers open requests while
    // it is being destroyed.
    std::promise<SecretRead> running;
    std::promise<std::int32_t> queued;
    {
        KeychainQueue queue(keychain->backend(), 30s);
        queue.requestRead("a", [&](SecretRead read) { running.set_value(read); });
        ASSERT_TRUE(keychain->awaitCalls(1));
        // Stays behind the held read and never reaches the keychain, which is why a single call is
        // counted at the end.
        queue.requestRemove("a", [&](std::int32_t status) { queued.set_value(status); });
    }
    EXPECT_EQ(running.get_future().get(), SecretRead::unreadable());
    EXPECT_EQ(queued.get_future().get(), KeychainStore::notAvailable);
    keychain->open(); // the stuck call comes back to a queue that is gone
    ASSERT_TRUE(keychain->awaitEnded(1));
    EXPECT_EQ(keychain->calls().size(), 1U);
}

TEST(TolvaKeyStoreOverAQueue, TheUsersKeyWhenReadableElseTheDeploymentKey)
{
    // The stored key is passed on as it is, spaces included. In the hanging row the keychain does
    // hold a key, so getting "deploy-key" shows that the lookup stopped waiting at the bound.
    const struct {
        const char* name;
        SecretRead keychainGives;
        bool hangs;
        std::optional<std::string> defaultKey;
        std::optional<std::string> expected;
    } rows[] = {
        {"stored key", SecretRead::found(" user-key "), false, "deploy-key", " user-key "},
        {"no item", SecretRead::absent(), false, "deploy-key", "deploy-key"},
        {"locked or unreachable", SecretRead::unreadable(), false, "deploy-key", "deploy-key"},
        {"no answer within the bound", SecretRead::found("user-key"), true, "deploy-key", "deploy-key"},
        {"no item and no deployment key", SecretRead::absent(), false, std::nullopt, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto keychain = std::make_shared<SlowKeychain>();
        keychain->answer(row.keychainGives);
        if (row.hangs)
            keychain->shut();
        // A new keychain and queue for each row, so the quiet time after an unreadable answer
        // cannot reach the next row.
        const auto queue = std::make_shared<KeychainQueue>(keychain->backend(), shortBound);
        EXPECT_EQ(TolvaKeyStore::provider(row.defaultKey, queue)({}), row.expected);
    }

    const auto hanging = std::make_shared<SlowKeychain>();
    hanging->shut();
    KeychainQueue queue(hanging->backend(), 30s);
    std::stop_source stop;
    // The stop is requested before the lookup begins; with the gate shut as well, the user's key
    // cannot be read and the deployment key takes its place.
    stop.request_stop();
    EXPECT_EQ(TolvaKeyStore::key("deploy-key", stop.get_token(), queue), "deploy-key")
        << "a cancelled request waits for no key";
}

} // namespace
} // namespace vantrel
