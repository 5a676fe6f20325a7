/*
 * Tests the scripted data provider that other tests use in place of a real one. A method's script
 * decides whether a call answers, throws or waits at a gate, and the provider records the calls
 * and their arguments. Answers must be scripted before the call that needs them.
 */
#include "support/FakeDataProvider.h"

#include "data/TolvaError.h"

#include <gtest/gtest.h>

#include <thread>

namespace vantrel::testing {
namespace {

TEST(FakeDataProvider, AnswersRecordsAndFailsAsScripted)
{
    FakeDataProvider provider;
    // Calls go through the interface, as in the code that receives a provider.
    const AShareDataProvider& data = provider;
    // A method without a script gives an empty answer instead of failing.
    EXPECT_TRUE(data.limitUpPool(std::nullopt, {}).empty());

    provider.script.hotStocks.answerWith([](HotListPeriod period) {
        // The period comes back as the code, which shows that the argument reached the handler.
        return std::vector<HotStockItem>{{.thscode = std::string(rawValue(period)), .name = "x", .rank = 1}};
    });
    EXPECT_EQ(data.hotStocks(HotListPeriod::hour, {})[0].thscode, "hour");
    provider.script.dragonTiger.fail(TolvaError::http(503));
    EXPECT_THROW(data.dragonTiger(DragonTigerBoard::hotMoney, "2024-01-05", {}), TolvaError);
    provider.script.dragonTiger.answer(DragonTigerData{.trade_date = "2024-01-05"});
    EXPECT_EQ(data.dragonTiger(DragonTigerBoard::all, std::nullopt, {}).trade_date, "2024-01-05");

    using DragonCall = std::tuple<DragonTigerBoard, std::optional<std::string>>;
    // The call that threw is recorded with its arguments too, and a later answer replaces the
    // scripted failure.
    EXPECT_EQ(
        provider.script.dragonTiger.calls(),
        (std::vector<DragonCall>{{DragonTigerBoard::hotMoney, "2024-01-05"}, {DragonTigerBoard::all, std::nullopt}}));
    EXPECT_EQ(provider.callLog(), (std::vector<std::string>{"limitUpPool", "hotStocks", "dragonTiger", "dragonTiger"}));

    std::stop_source stopped;
    stopped.request_stop();
    // A stop requested beforehand cancels the call even though no gate is held.
    EXPECT_THROW(data.tradingDays(stopped.get_token()), Cancelled);
}

TEST(FakeDataProvider, GateHoldsAnswersUntilReleasedOrCancelled)
{
    FakeDataProvider provider;
    provider.script.limitUpLadder.answer(LadderData{.timestamp = 7});
    provider.script.limitUpLadder.hold();

    std::optional<LadderData> answered;
    std::jthread released([&](std::stop_token stop) { answered = provider.limitUpLadder(stop); });
    bool cancelled = false;
    std::jthread abandoned([&](std::stop_token stop) {
        try {
            provider.limitUpLadder(stop);
        } catch (const Cancelled&) {
            cancelled = true;
        }
    });
    // Both calls must be at the gate before the stop, so that it interrupts a wait and not a call
    // yet to come.
    ASSERT_TRUE(provider.script.limitUpLadder.waitForCalls(2));
    abandoned.request_stop();
    abandoned.join();
    EXPECT_TRUE(cancelled);
    // Cancelling one waiting call must not let the other through.
    EXPECT_FALSE(answered);
    provider.script.limitUpLadder.release();
    released.join();
    ASSERT_TRUE(answered);
    EXPECT_EQ(answered->timestamp, 7);
}

} // namespace
} // namespace vantrel::testing
