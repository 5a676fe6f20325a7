/*
 * Tests how closures handed over from any thread are run by the main thread's event loop, and how
 * their life is tied to a context object. The test body is itself on the main thread, so nothing
 * runs until it turns the loop with waitUntil() or processEvents(). Beyond order and thread, the
 * tests cover a context that ends before or during posting, closures that throw, and postLater(),
 * which gives way to painting and to events already waiting.
 */
#include "app/QtMainExecutor.h"

#include "support-qt/QtTestHelpers.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace vantrel {
namespace {

TEST(QtMainExecutor, RunsEveryClosureOnTheMainThreadInTheOrderEachThreadPosted)
{
    QObject context;
    const auto executor = std::make_shared<QtMainExecutor>(&context);
    constexpr int threads = 4;
    constexpr int perThread = 200;
    std::map<int, std::vector<int>> seen; // main thread only
    // Atomic because a closure that ran on the wrong thread would raise it from there.
    std::atomic<int> offMain = 0;
    {
        // The workers are joined when this block ends, so all 800 closures are queued before the
        // first check.
        std::vector<std::jthread> workers;
        for (int worker = 0; worker < threads; ++worker) {
            workers.emplace_back([&, worker] {
                for (int index = 0; index < perThread; ++index)
                    executor->post([&, worker, index] {
                        if (QThread::currentThread() != QCoreApplication::instance()->thread())
                            ++offMain;
                        seen[worker].push_back(index);
                    });
            });
        }
    }
    EXPECT_TRUE(seen.empty()) << "nothing runs before the event loop does";
    ASSERT_TRUE(testing::waitUntil([&] {
        std::size_t total = 0;
        for (const auto& [worker, indices] : seen)
            total += indices.size();
        return total == threads * perThread;
    }));
    EXPECT_EQ(offMain, 0);
    // Order is promised for each thread alone; closures of different workers may be mixed in any
    // way.
    for (const auto& [worker, indices] : seen)
        for (int index = 0; index < perThread; ++index)
            ASSERT_EQ(indices[static_cast<std::size_t>(index)], index) << "worker " << worker;
}

TEST(QtMainExecutor, DropsWhatComesAfterItsContextIsGoneAndReleasesIt)
{
    auto context = std::make_unique<QObject>();
    const auto executor = std::make_shared<QtMainExecutor>(context.get());
    int ran = 0;
    // The captured pointer shows when the closure is destroyed: once the local copy is reset, the
    // closure is the only owner, and the weak pointer expires with it.
    auto queuedCapture = std::make_shared<int>(0);
    executor->post([&ran, queuedCapture] { ++ran; }); // queued, never run
    const std::weak_ptr<int> queued = queuedCapture;
    queuedCapture.reset();

    context.reset();
    EXPECT_TRUE(queued.expired()) << "the queued closure went with its context";

    auto lateCapture = std::make_shared<int>(0);
    const std::weak_ptr<int> late = lateCapture;
    // Posts from another thread after the context's end. The pointer is moved into the closure and
    // the thread joined, so an expired weak pointer means that post() let go of the closure.
    std::jthread([&] { executor->post([&ran, capture = std::move(lateCapture)] { ++ran; }); }).join();
    EXPECT_TRUE(late.expired());
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, 0);
}

TEST(QtMainExecutor, PostsRacingTheContextsEndEitherRunOrVanish)
{
    auto context = std::make_unique<QObject>();
    const auto executor = std::make_shared<QtMainExecutor>(context.get());
    std::atomic<bool> stop = false;
    std::atomic<int> posted = 0;
    // A plain int is enough, as both the closures and the test body use it on the main thread.
    int ran = 0;
    std::jthread worker([&] {
        while (!stop) {
            executor->post([&ran] { ++ran; });
            ++posted;
        }
    });
    // Makes sure that posts are arriving and running before the context is destroyed in their
    // midst.
    ASSERT_TRUE(testing::waitUntil([&] { return ran > 100; }));
    context.reset();
    const int ranAtEnd = ran;
    const int postedAtEnd = posted;
    // At least a hundred further posts must meet the missing context, while the waiting keeps the
    // loop turning and would run any that got through.
    ASSERT_TRUE(testing::waitUntil([&] { return posted > postedAtEnd + 100; }));
    stop = true;
    worker.join();
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, ranAtEnd) << "nothing runs once the context is gone";
}

TEST(QtMainExecutor, AFailingClosureEndsAloneAndTheNextOneRuns)
{
    QObject context;
    QtMainExecutor executor(&context);
    bool ranNext = false;
    bool ranNextLater = false;
    // Each of the two ways to post gets a closure that throws ahead of one that must still run.
    executor.post([] { throw std::runtime_error("fails"); });
    executor.post([&ranNext] { ranNext = true; });
    executor.postLater([] { throw std::runtime_error("fails later"); });
    executor.postLater([&ranNextLater] { ranNextLater = true; });
    EXPECT_TRUE(testing::waitUntil([&] { return ranNext && ranNextLater; }));
}

// Counts the paint events its widget receives.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget& widget) { widget.installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        // Returning false passes the event on, so the widget is still painted.
        return false;
    }
};

TEST(QtMainExecutor, ALaterClosureComesRoundOnlyAfterTheRepaintAskedForBeforeIt)
{
    QObject context;
    QtMainExecutor executor(&context);
    QWidget widget;
    widget.resize(60, 40);
    PaintCount count(widget);
    widget.show();
    // The first showing paints too; that has to be over before the count is set back to 0.
    ASSERT_TRUE(testing::waitUntil([&] { return count.paints > 0; }));
    count.paints = 0;

    widget.update();
    // An empty optional means the closure has not run, which differs from having run with 0 paints
    // seen.
    std::optional<int> paintsBeforeLater;
    std::optional<int> paintsBeforePosted;
    // Queued ahead of the ordinary closure on purpose: it must still come after it, and after the
    // repaint.
    executor.postLater([&] { paintsBeforeLater = count.paints; });
    executor.post([&] { paintsBeforePosted = count.paints; });
    ASSERT_TRUE(testing::waitUntil([&] { return paintsBeforeLater.has_value(); }));
    EXPECT_EQ(paintsBeforePosted, 0) << "a closure posted as usual runs first";
    EXPECT_EQ(paintsBeforeLater, 1);
}

// A staged build's steps must not run back to back in one busy stretch of the loop: the window's input
// and a frame get their turn between them.
TEST(QtMainExecutor, ALaterClosureWaitsUntilTheLoopHasWaitedOnce)
{
    QObject context;
    QtMainExecutor executor(&context);
    bool ran = false;
    executor.postLater([&ran] { ran = true; });
    // Delivers posted events without the loop ever going to sleep. The second call would catch a
    // closure that merely posts itself again once.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(ran) << "ran among the events already waiting";
    EXPECT_TRUE(testing::waitUntil([&] { return ran; }));
}

} // namespace
} // namespace vantrel
