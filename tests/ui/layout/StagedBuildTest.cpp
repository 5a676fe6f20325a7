/*
 * Runs staged builds on an executor that is moved on by hand, so a later turn comes round when the
 * test says so. Steps record their names, which shows what ran and in which order. The first step
 * runs inside start and the rest follow one per turn, unless a new start, a stop or the owner's
 * end cancels them.
 */
#include "ui/layout/StagedBuild.h"

#include "support/ManualExecutor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vantrel {
namespace {

struct Staged : ::testing::Test {
    std::shared_ptr<testing::ManualExecutor> executor = std::make_shared<testing::ManualExecutor>();
    std::vector<std::string> ran;

    std::function<void()> step(std::string name)
    {
        // The name is copied, because the step runs after this call has returned.
        return [this, name] { ran.push_back(name); };
    }
};

TEST_F(Staged, RunsTheFirstStepAtOnceAndEachNextOneOnALaterTurn)
{
    StagedBuild build(executor);
    build.start({step("a"), step("b"), step("c")});
    EXPECT_EQ(ran, (std::vector<std::string>{"a"}));
    EXPECT_TRUE(build.pending());
    EXPECT_EQ(executor->pending(), 1U) << "one turn waits at a time";
    ASSERT_TRUE(executor->runNext());
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
    executor->drain();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FALSE(build.pending());
    EXPECT_EQ(executor->pending(), 0U) << "nothing left queued once the last step ran";
}

TEST_F(Staged, OnlyTheLatestStartRuns)
{
    StagedBuild build(executor);
    build.start({step("old 1"), step("old 2"), step("old 3")});
    // "old 1" has already run inside the first start, so this one can cancel just the two steps
    // after it.
    build.start({step("new 1"), step("new 2")});
    executor->drain();
    EXPECT_EQ(ran, (std::vector<std::string>{"old 1", "new 1", "new 2"}));

    ran.clear();
    // The second step restarts the build from within its own turn: "from a" runs at once, and the
    // third step is dropped.
    build.start({step("a"), [&] { build.start({step("from a")}); }, step("after the restart")});
    executor->drain();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "from a"})) << "a step that starts again ends its own start";

    ran.clear();
    build.start({step("a"), step("b")});
    build.stop();
    executor->drain();
    EXPECT_EQ(ran, (std::vector<std::string>{"a"}));
    EXPECT_FALSE(build.pending());
}

TEST_F(Staged, StepsStillQueuedWhenTheOwnerGoesNeverRun)
{
    auto build = std::make_unique<StagedBuild>(executor);
    build->start({step("a"), step("b")});
    build.reset();
    // The queued turn outlives its owner, so it must not touch the deleted build when it runs.
    EXPECT_EQ(executor->drain(), 1) << "the queued turn comes round and finds nothing to do";
    EXPECT_EQ(ran, (std::vector<std::string>{"a"}));
}

} // namespace
} // namespace vantrel
