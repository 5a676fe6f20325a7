/*
 * Follows a connection test from its outcome to what the data tab shows of it. The table test
 * turns outcomes straight into text in both languages; the fixture's tests script the provider's
 * answer for the trading days, press the button and run the executor until the tab's state no
 * longer says it is testing. The answer must be scripted before the press. A test that looks at
 * the running state holds the answer first and releases it before waiting for the end.
 */
#include "SettingsFixture.h"

#include "data/TolvaError.h"
#include "models/L10nStrings.h"
#include "settings/ConnectionTest.h"
#include "settings/DataSettingsView.h"
#include "ui/controls/SmallButton.h"
#include "ui/text/ThemedLabel.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

namespace vantrel::testing {
namespace {

class ConnectionTestTest : public SettingsTest {
protected:
    DataSettingsView& tab() { return *view().dataTab(); }

    void startTest() { QTest::mouseClick(tab().testButton(), Qt::LeftButton); }
    // Runs posted work until the test is over. Callers assert the result, because the result line
    // and the button still show the running state before that.
    bool finish()
    {
        return executor->runUntil([&] { return !tab().state().isTesting; });
    }
};

TEST(ConnectionTestText, NamesTheOutcomeInTheTablesLanguage)
{
    struct Case {
        ConnectionTest::Outcome outcome;
        std::string chinese, english;
    };
    // An outcome is either a count of days or a captured exception, so the error is wrapped as if
    // it had been thrown.
    const auto failure = [](TolvaError error) {
        return ConnectionTest::Outcome(std::make_exception_ptr(std::move(error)));
    };
    // Zero days is an answer without an error, yet it reads as not usable. An empty API message
    // leaves the text ending after its colon, as for 5002. The last two rows pass Chinese detail
    // text, and the English wording must come from the fault or cause instead of repeating it.
    const Case cases[] = {
        {std::size_t{8123}, "✓ 连接正常:交易日历 8123 天", "✓ Connected: 8123 trading days in calendar"},
        {std::size_t{1}, "✓ 连接正常:交易日历 1 天", "✓ Connected: 1 trading days in calendar"},
        {std::size_t{0}, "连接异常:数据服务返回的交易日历为空(0 天)",
         "Connection not usable: the data service returned an empty trading calendar (0 days)"},
        {failure(TolvaError::missingKey()), "缺少同花顺数据 API Key,请在 设置 › 数据源 填写",
         "Missing Tonghuashun data API key — add one under Settings › Data Source"},
        {failure(TolvaError::api(2001, "bad key")), "同花顺数据 API Key 无效或已过期(2001),请在 设置 › 数据源 更新",
         "The Tonghuashun data API key is invalid or expired (2001) — update it under Settings › Data Source"},
        {failure(TolvaError::api(4001, "slow down")), "数据接口频率超限(4001),稍后再试",
         "Data API rate limit hit (4001) — try again shortly"},
        {failure(TolvaError::api(5002, "")), "数据接口错误 5002:", "Data API error 5002: "},
        {failure(TolvaError::http(503)), "数据服务返回 HTTP 503", "Data service returned HTTP 503"},
        {failure(TolvaError::decoding("data 为空", JsonFault::noData)), "数据解析失败:data 为空",
         "Failed to parse data: the answer holds no data"},
        {failure(
             TolvaError::network(NetworkFailure{.cause = NetworkFailure::Cause::invalidAddress, .text = "无效地址"})),
         "网络请求失败:无效地址", "Network request failed: the address is not valid"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ConnectionTest::resultText(c.outcome, L10nStrings::zh()), c.chinese);
        EXPECT_EQ(ConnectionTest::resultText(c.outcome, L10nStrings::en()), c.english);
    }
}

TEST_F(ConnectionTestTest, CountsTheDaysAsReceived)
{
    // Three entries with two distinct dates, out of order: the line must say 3, so nothing is
    // merged or sorted away before counting.
    provider->script.tradingDays.answer({{2, "2024-06-14"}, {1, "2024-06-13"}, {2, "2024-06-14"}});
    startTest();
    ASSERT_TRUE(finish());
    EXPECT_EQ(tab().testResultLine()->text(), "✓ 连接正常:交易日历 3 天");
    EXPECT_EQ(tab().testResultLine()->color(), Tint(ThemeColor::success));
    EXPECT_TRUE(tab().testButton()->isEnabled());
    EXPECT_EQ(provider->script.tradingDays.calls().size(), 1U);
}

TEST_F(ConnectionTestTest, AFailureIsShownInTheDangerColour)
{
    provider->script.tradingDays.fail(TolvaError::api(2003, "no access"));
    startTest();
    ASSERT_TRUE(finish());
    EXPECT_EQ(tab().testResultLine()->text(), "当前 API Key 无权访问该数据(2003),请联系 tolva 管理员开通");
    EXPECT_EQ(tab().testResultLine()->color(), Tint(ThemeColor::danger));
    EXPECT_TRUE(tab().testResultLine()->wordWrap());
}

TEST_F(ConnectionTestTest, WhileRunningTheButtonIsDisabledAndNoResultShows)
{
    // The first run leaves a failure on the line, so that the second run has an old result to
    // replace.
    provider->script.tradingDays.fail(TolvaError::http(500));
    startTest();
    ASSERT_TRUE(finish());
    provider->script.tradingDays.answer({{1, "2024-06-13"}});
    // Keeps the answer back, so the tab stays in its running state for the checks that follow.
    provider->script.tradingDays.hold();
    startTest();
    EXPECT_FALSE(tab().testButton()->isEnabled());
    EXPECT_EQ(tab().testButton()->text(), "测试连接");
    EXPECT_EQ(tab().testResultLine()->text(), "正在测试连接…") << "the old result is gone, the running test shown";
    EXPECT_EQ(tab().testResultLine()->color(), Tint(ThemeColor::muted));

    // Saving a key meanwhile clears nothing that is not there; the running test still reports.
    QTest::keyClicks(tab().keyField(), "tv-new");
    QTest::mouseClick(tab().saveButton(), Qt::LeftButton);
    // Switched before the answer is released: the result must come out in the language in force
    // when it is shown, not when the test began.
    setLanguage(AppLanguage::en);
    provider->script.tradingDays.release();
    ASSERT_TRUE(finish());
    EXPECT_EQ(tab().testResultLine()->text(), "✓ Connected: 1 trading days in calendar");
    EXPECT_TRUE(tab().testButton()->isEnabled());
}

// Space on the focused button: it keeps the focus while the test runs, so that a second Space does not
// reach the control after it (clearing the cache asks its question).
TEST_F(ConnectionTestTest, TheButtonPressedByKeyKeepsTheFocusWhileTheTestRuns)
{
    // Keyboard focus needs an active window; without one the application has no focus widget to
    // send the keys to.
    view().show();
    view().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view()));
    provider->script.tradingDays.answer({{1, "2024-06-13"}});
    provider->script.tradingDays.hold();
    tab().testButton()->setFocus(Qt::TabFocusReason);
    // The keys go to whatever has the focus, not to the button by name, so the second Space would
    // expose a focus that had moved on.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_TRUE(tab().state().isTesting);
    EXPECT_EQ(QApplication::focusWidget(), tab().testButton());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no question opened";
    provider->script.tradingDays.release();
    ASSERT_TRUE(finish());
    EXPECT_EQ(QApplication::focusWidget(), tab().testButton());
    EXPECT_TRUE(tab().testButton()->isEnabled());
}

TEST_F(ConnectionTestTest, ClosingTheWindowStopsTheTestAndAnotherTabDoesNot)
{
    view().show();
    view().tabs()->setCurrentWidget(&tab());
    provider->script.tradingDays.answer({{1, "2024-06-13"}});
    provider->script.tradingDays.hold();
    startTest();
    // Makes sure the request has reached the provider, so that closing meets a request under way.
    ASSERT_TRUE(provider->script.tradingDays.waitForCalls(1));

    view().tabs()->setCurrentIndex(0);
    EXPECT_TRUE(tab().state().isTesting) << "the general tab shown, the test runs on";
    view().tabs()->setCurrentWidget(&tab());

    view().close();
    // Checked without running the executor in between: closing itself ends the testing state.
    EXPECT_FALSE(tab().state().isTesting);
    EXPECT_TRUE(tab().testButton()->isEnabled());
    // The request ends on its stop, and what it posts shows nothing.
    ASSERT_TRUE(executor->awaitPost(std::chrono::steady_clock::now() + std::chrono::seconds(30)));
    executor->drain();
    // Drained once closed and once shown again, so a late result would have had both chances to
    // appear.
    view().show();
    executor->drain();
    EXPECT_TRUE(tab().testResultLine()->isHidden());
}

TEST_F(ConnectionTestTest, AnUnsavedDraftPlaysNoPart)
{
    keys->key = "tv-saved";
    provider->script.tradingDays.answer({});
    QTest::keyClicks(tab().keyField(), "tv-typed");
    // The stored key and the draft differ on purpose: the run must neither store the draft nor
    // empty the field.
    startTest();
    ASSERT_TRUE(finish());
    EXPECT_EQ(keys->key, "tv-saved");
    EXPECT_EQ(tab().keyField()->text(), "tv-typed");
    EXPECT_EQ(tab().state().keyStatus, KeyStatus::custom);
}

} // namespace
} // namespace vantrel::testing
