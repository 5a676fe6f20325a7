// The result line of the connection test shows in a place kept for it: 清空缓存 below stays where the
// pointer may be on its way to it, before, during and after a test, whatever its outcome.

#include "SettingsFixture.h"

#include "app/SettingsWindow.h"
#include "data/TolvaError.h"
#include "settings/DataSettingsView.h"
#include "ui/controls/SmallButton.h"
#include "ui/text/ThemedLabel.h"

#include <QApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace vantrel::testing {
namespace {

// How far down the window the widget stands (its left edge does not move).
int topInWindow(const QWidget& widget)
{
    return widget.mapTo(widget.window(), QPoint(0, 0)).y();
}

void settleLayouts()
{
    for (int pass = 0; pass < 4; ++pass)
        QApplication::processEvents();
}

TEST_F(SettingsTest, ClearCacheStaysInPlaceWhileTheConnectionTestShowsItsResult)
{
    const struct Row {
        const char* outcome;
        std::function<void(FakeDataProvider&)> answer;
    } rows[] = {
        {"success",
         [](FakeDataProvider& p) {
             p.script.tradingDays.answer({{1, "2024-06-13"}, {2, "2024-06-14"}});
         }},
        {"failure", [](FakeDataProvider& p) { p.script.tradingDays.fail(TolvaError::http(401)); }},
    };
    SettingsWindow window(viewModel());
    window.show();
    auto* content = static_cast<SettingsView*>(window.content());
    QTabBar* tabs = content->tabs()->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    DataSettingsView& tab = *content->dataTab();
    settleLayouts();
    ASSERT_TRUE(tab.clearCacheButton()->isVisible());
    const int before = topInWindow(*tab.clearCacheButton());

    for (const Row& row : rows) {
        row.answer(*provider);
        QTest::mouseClick(tab.testButton(), Qt::LeftButton);
        settleLayouts();
        EXPECT_FALSE(tab.testResultLine()->isHidden()) << row.outcome << ": the line tells the test runs";
        EXPECT_EQ(topInWindow(*tab.clearCacheButton()), before) << row.outcome << ", while the test runs";
        ASSERT_TRUE(executor->runUntil([&] { return !tab.state().isTesting; }));
        settleLayouts();
        EXPECT_FALSE(tab.testResultLine()->text().isEmpty()) << row.outcome;
        EXPECT_EQ(topInWindow(*tab.clearCacheButton()), before) << row.outcome << ", with its result";
    }
}

} // namespace
} // namespace vantrel::testing
