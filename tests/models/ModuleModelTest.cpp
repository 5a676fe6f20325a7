/*
 * Checks how ModuleModel runs a load: the fetch goes to a worker thread, while progress,
 * publication and failure come back as closures posted to the main executor. Nothing posted runs
 * until a test calls settle(), so the state between load() and settle() can be checked without
 * racing the worker. Counts given to settle() are totals since the executor was made; in these
 * tests a progress call adds one post and a load's ending adds one more. Gates hold a fetch at a
 * chosen point, so that a test can cancel, supersede or destroy the model while its worker is
 * still busy.
 */
#include "models/ModuleModel.h"

#include "data/TolvaError.h"
#include "support/ManualExecutor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace vantrel {
namespace {

// A main executor the test drains, counting the closures the workers posted that have run.
class CountingExecutor : public MainExecutor {
public:
    void post(std::function<void()> task) override
    {
        // The count rises after the task, so settle() cannot return before the effects of the
        // closure it waits for are complete.
        queue_.post([this, task = std::move(task)] {
            task();
            ++ran_;
        });
    }

    // Runs posted closures until `posts` of them have run in all.
    bool settle(int posts)
    {
        return queue_.runUntil([&] { return ran_ >= posts; });
    }

private:
    int ran_ = 0; // main thread only
    testing::ManualExecutor queue_;
};

// Holds a worker until the test opens it. pass() gives up with Cancelled when the load is cancelled
// first, as a market-data request does; passRegardless() waits for the opening whatever happens.
class Gate {
public:
    void open()
    {
        {
            // Setting the flag under the mutex keeps a waiter that has just found the gate closed
            // from missing the opening. The inner scope releases the mutex first, so a woken
            // waiter need not block on it again.
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }

    void pass(const std::stop_token& stop)
    {
        std::unique_lock lock(mutex_);
        // wait() returns the predicate's last value: false means that stop was requested while the
        // gate was still closed. A gate already open lets even a cancelled load through.
        if (!opened_.wait(lock, stop, [this] { return open_; }))
            throw Cancelled{};
    }

    void passRegardless()
    {
        std::unique_lock lock(mutex_);
        opened_.wait(lock, [this] { return open_; });
    }

private:
    std::mutex mutex_;
    // The _any variant is needed because std::condition_variable has no wait that takes a
    // stop_token.
    std::condition_variable_any opened_;
    bool open_ = false;
};

using Fetch = std::function<std::string(const LoadContext&)>;

class ProbeModel : public ModuleModel {
public:
    using ModuleModel::ModuleModel;

    void load(Fetch fetch)
    {
        run(
            std::move(fetch),
            [this](std::string value) {
                // Recorded inside the publish closure, so it names the thread that delivers the
                // value, not the one that fetched it.
                publishThread = std::this_thread::get_id();
                assign(published, std::move(value));
            });
    }

    void loadSecondary(Fetch fetch, std::function<void(std::string)> publish,
                       std::function<void(std::exception_ptr)> fail)
    {
        // Unlike run(), launch() is given its own failure handler here, and the task it returns is
        // kept so that a test can cancel this one load.
        secondary = launch(std::move(fetch), std::move(publish), std::move(fail));
    }

    std::optional<std::string> published;
    std::thread::id publishThread;
    std::shared_ptr<LoadTask> secondary;
};

// Compared as a whole, so a test that expects one change also proves that the other two values
// stayed as they were.
struct Status {
    bool isLoading;
    std::optional<std::string> errorText;
    std::optional<std::string> progressText;
    bool operator==(const Status&) const = default;
};

// Lets GoogleTest print a readable mismatch; an absent text shows as "-".
std::ostream& operator<<(std::ostream& out, const Status& status)
{
    return out << "{loading " << status.isLoading << ", error " << status.errorText.value_or("-") << ", progress "
               << status.progressText.value_or("-") << "}";
}

class ModuleModelTest : public ::testing::Test {
protected:
    Status status() const { return {model->isLoading(), model->errorText(), model->progressText()}; }

    // Must stay above the model, whose initialiser copies this pointer. The two null services
    // suffice because the tests supply their own fetch closures.
    std::shared_ptr<CountingExecutor> executor = std::make_shared<CountingExecutor>();
    std::unique_ptr<ProbeModel> model = std::make_unique<ProbeModel>(ModuleModel::Services{nullptr, nullptr, executor});
};

TEST_F(ModuleModelTest, SuccessfulLoadFetchesOnAWorkerAndPublishesOnTheMainThread)
{
    std::thread::id fetchThread;
    model->load([&fetchThread](const LoadContext&) {
        fetchThread = std::this_thread::get_id();
        return std::string("first");
    });
    // Holds however fast the worker is, since the closure that ends the load waits in the queue
    // until settle().
    EXPECT_TRUE(model->isLoading());
    ASSERT_TRUE(executor->settle(1));
    EXPECT_EQ(status(), (Status{false, std::nullopt, std::nullopt}));
    EXPECT_EQ(model->published, "first");
    EXPECT_NE(fetchThread, std::this_thread::get_id());
    EXPECT_EQ(model->publishThread, std::this_thread::get_id());

    // A load after the previous one ended is a first load again.
    model->load([](const LoadContext&) { return std::string("again"); });
    EXPECT_EQ(status(), (Status{true, std::nullopt, std::nullopt}));
    // The total, not the number of new posts: one ending from each of the two loads.
    ASSERT_TRUE(executor->settle(2));
    EXPECT_EQ(model->published, "again");
    EXPECT_EQ(status(), (Status{false, std::nullopt, std::nullopt}));
}

TEST_F(ModuleModelTest, FailureBecomesTheInstalledDescribersTextAndKeepsWhatWasPublished)
{
    model->load([](const LoadContext&) { return std::string("kept"); });
    ASSERT_TRUE(executor->settle(1));
    std::thread::id describeThread;
    model->setDescribe([&](const std::exception_ptr& error) {
        describeThread = std::this_thread::get_id();
        return "described: " + describeErrorPlainly(error);
    });

    model->load([](const LoadContext& load) -> std::string {
        load.progress("1/2");
        throw TolvaError::http(503);
    });
    // One post from the first load, then the progress and the failure of the second: 1 + 2 = 3.
    ASSERT_TRUE(executor->settle(3));
    EXPECT_EQ(status(), (Status{false, "described: 数据服务返回 HTTP 503", std::nullopt}));
    EXPECT_EQ(describeThread, std::this_thread::get_id());
    EXPECT_EQ(model->published, "kept");
}

TEST_F(ModuleModelTest, FailureInPublishIsTheLoadsFailure)
{
    model->setDescribe(describeErrorPlainly);
    struct Throwing : ProbeModel {
        using ProbeModel::ProbeModel;
        void loadThrowingPublish()
        {
            // The fetch returns nothing, so the publish closure takes no argument. It throws
            // inside the posted closure, and the failure must be recorded there too: settle(1)
            // waits for no second post.
            run([](const LoadContext&) {}, [] { throw std::runtime_error("analysis failed"); });
        }
    } throwing(ModuleModel::Services{nullptr, nullptr, executor});
    throwing.loadThrowingPublish();
    ASSERT_TRUE(executor->settle(1));
    EXPECT_EQ(throwing.errorText(), "analysis failed");
    EXPECT_FALSE(throwing.isLoading());
}

TEST_F(ModuleModelTest, ObserversAreToldAfterEveryAssignment)
{
    std::vector<Status> seen;
    // Takes a snapshot at each notification, so the order of the assignments inside the model
    // becomes visible, not just the final state.
    const auto subscription = model->observe([&] { seen.push_back(status()); });
    model->load([](const LoadContext& load) -> std::string {
        load.progress("1/2");
        throw std::runtime_error("boom");
    });
    ASSERT_TRUE(executor->settle(2));
    const std::vector<Status> expected = {
        {false, std::nullopt, std::nullopt}, // error text cleared
        {true, std::nullopt, std::nullopt}, // loading
        {true, std::nullopt, "1/2"}, // progress from the worker, on the main thread
        {true, "boom", "1/2"}, // the failure
        {false, "boom", "1/2"}, // loading over
        {false, "boom", std::nullopt}, // progress cleared
    };
    EXPECT_EQ(seen, expected);
}

// Each row supersedes a first load that ends in its own way while the second is still running.
TEST_F(ModuleModelTest, OnlyTheCurrentLoadEndsALoad)
{
    const struct {
        const char* name;
        std::function<std::string(Gate&, const LoadContext&)> first;
    } rows[] = {
        {"cancelled request",
         [](Gate& gate, const LoadContext& load) {
             gate.pass(load.stop());
             return std::string("A");
         }},
        {"finishes anyway",
         [](Gate& gate, const LoadContext&) {
             gate.passRegardless();
             return std::string("A");
         }},
        {"fails anyway",
         [](Gate& gate, const LoadContext&) -> std::string {
             gate.passRegardless();
             throw TolvaError::network("offline");
         }},
        {"late progress",
         [](Gate& gate, const LoadContext& load) {
             gate.passRegardless();
             load.progress("A late");
             return std::string("A");
         }},
    };
    // Carried across the rows because the executor's count never restarts: the rows wait for 2
    // then 3, 5 then 6, 8 then 9, and 12 then 13.
    int posts = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Drops the "B" of the previous row, which would otherwise hide whether the superseded
        // load published.
        model->published.reset();
        const auto first = std::make_shared<Gate>();
        const auto second = std::make_shared<Gate>();
        // The gates are shared with the closures because a worker may still hold one when the test
        // moves on; the row can be captured by reference since the table outlives the loop.
        model->load([first, &row](const LoadContext& load) { return row.first(*first, load); });
        model->load([second](const LoadContext& load) {
            load.progress("B 1/2");
            second->pass(load.stop());
            return std::string("B");
        });
        // The second load may already have posted "B 1/2", but it stays invisible until the queue
        // is drained.
        EXPECT_EQ(status(), (Status{true, std::nullopt, std::nullopt}));

        first->open();
        // The first load's ending and the second's progress make two posts; a late progress call
        // adds a third, posted although the model must ignore it. Their order may vary, so the
        // wait is for the sum. Comparing with a std::string compares the text, not the pointers.
        posts += row.name == std::string("late progress") ? 3 : 2;
        ASSERT_TRUE(executor->settle(posts));
        // The first load's ending has run by now; had it been taken for the current one, it would
        // have cleared the loading flag or the progress.
        EXPECT_EQ(status(), (Status{true, std::nullopt, "B 1/2"}));
        EXPECT_FALSE(model->published);

        second->open();
        ASSERT_TRUE(executor->settle(++posts));
        EXPECT_EQ(status(), (Status{false, std::nullopt, std::nullopt}));
        EXPECT_EQ(model->published, "B");
    }
}

TEST_F(ModuleModelTest, CancelStopsTheLoadAtOnceAndItsEndingOnlyClearsTheProgress)
{
    const auto gate = std::make_shared<Gate>();
    model->load([gate](const LoadContext& load) {
        load.progress("1/3");
        gate->passRegardless();
        return std::string("too late");
    });
    ASSERT_TRUE(executor->settle(1));
    model->cancel();
    // No closure has run since cancel(), so the flag fell synchronously, while the progress text
    // stays until the worker's ending arrives.
    EXPECT_EQ(status(), (Status{false, std::nullopt, "1/3"}));

    gate->open();
    ASSERT_TRUE(executor->settle(2));
    EXPECT_EQ(status(), (Status{false, std::nullopt, std::nullopt}));
    EXPECT_FALSE(model->published);
}

TEST_F(ModuleModelTest, CancelWithoutALoadOnlyClearsTheLoadingFlag)
{
    int notifications = 0;
    const auto subscription = model->observe([&] { ++notifications; });
    model->cancel();
    EXPECT_EQ(status(), (Status{false, std::nullopt, std::nullopt}));
    // One notification even though the flag was already false.
    EXPECT_EQ(notifications, 1);
}

TEST_F(ModuleModelTest, AModelDestroyedWhileItsTaskRunsReceivesNothing)
{
    const auto gate = std::make_shared<Gate>();
    const auto fetchEnded = std::make_shared<std::atomic<bool>>(false);
    model->load([gate, fetchEnded](const LoadContext& load) {
        gate->passRegardless();
        load.progress("after release");
        *fetchEnded = true;
        return std::string("orphan");
    });
    // The worker is still held at the gate, so a destructor that waited for it would hang here;
    // the gate opens only afterwards.
    model.reset();
    gate->open();
    // Both closures, progress and ending, still reach the executor and must run without touching
    // the destroyed model.
    EXPECT_TRUE(executor->settle(2));
    EXPECT_TRUE(*fetchEnded);
}

TEST_F(ModuleModelTest, SecondaryLoadsDeliverOrFailWithoutTouchingTheMainStatus)
{
    std::vector<std::string> outcomes;
    const auto publish = [&](std::string value) { outcomes.push_back("published " + value); };
    const auto fail = [&](const std::exception_ptr& error) {
        // Tells a cancellation from a real failure, as both arrive through the same handler.
        outcomes.push_back(isCancellation(error) ? "cancelled" : "failed " + describeErrorPlainly(error));
    };

    model->loadSecondary([](const LoadContext&) { return std::string("evidence"); }, publish, fail);
    ASSERT_TRUE(executor->settle(1));
    model->loadSecondary([](const LoadContext&) -> std::string { throw std::runtime_error("no members"); }, publish,
                         fail);
    ASSERT_TRUE(executor->settle(2));

    const auto gate = std::make_shared<Gate>();
    model->loadSecondary(
        [gate](const LoadContext&) {
            gate->passRegardless();
            return std::string("stale");
        },
        publish, fail);
    // Cancelled before the gate opens, so the fetch surely returns its value too late: "stale"
    // must be dropped and the failure handler called with a cancellation instead.
    model->secondary->cancel();
    gate->open();
    ASSERT_TRUE(executor->settle(3));

    EXPECT_EQ(outcomes, (std::vector<std::string>{"published evidence", "failed no members", "cancelled"}));
    EXPECT_EQ(status(), (Status{false, std::nullopt, std::nullopt}));
}

} // namespace
} // namespace vantrel
