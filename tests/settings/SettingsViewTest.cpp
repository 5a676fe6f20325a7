/*
 * Checks the settings view as a whole: its tab labels, the window's fixed size, and that outside
 * changes leave the tabs' state alone. Most tests use the fixture's view, while the size test
 * opens a real SettingsWindow over the same kind of model.
 */
#include "SettingsFixture.h"

#include "app/SettingsWindow.h"
#include "settings/DataSettingsView.h"
#include "ui/controls/SmallButton.h"
#include "ui/text/ThemedLabel.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

namespace vantrel::testing {
namespace {

using SettingsViewTest = SettingsTest;

QStringList tabLabels(const SettingsView& view)
{
    return {view.tabs()->tabText(0), view.tabs()->tabText(1)};
}

TEST_F(SettingsViewTest, LabelsTheTabsInTheStoredLanguage)
{
    // Written before the first view() call, which loads the file.
    writeSettings({{"language", "en"}});
    EXPECT_EQ(tabLabels(view()), QStringList({"General", "Data Source"}));
    EXPECT_EQ(view().tabs()->currentIndex(), 0);
}

TEST_F(SettingsViewTest, RelabelsTheTabsInPlaceWhenTheLanguageChanges)
{
    EXPECT_EQ(tabLabels(view()), QStringList({"通用", "数据源"}));
    view().tabs()->setCurrentIndex(0);
    setLanguage(AppLanguage::en);
    EXPECT_EQ(tabLabels(view()), QStringList({"General", "Data Source"}));
    EXPECT_EQ(view().tabs()->currentIndex(), 0);
}

TEST_F(SettingsViewTest, TheWindowKeepsItsSizeOnEitherTab)
{
    SettingsWindow window(viewModel());
    ASSERT_NE(qobject_cast<SettingsView*>(window.content()), nullptr);
    window.show();
    auto* tabs = static_cast<SettingsView*>(window.content())->tabs();
    // Goes to the data tab, back, and there again, so a size change in either direction would
    // show. Events are processed before each comparison because Qt applies layout changes through
    // the event loop.
    for (const int tab : {1, 0, 1}) {
        tabs->setCurrentIndex(tab);
        QApplication::processEvents();
        EXPECT_EQ(window.size(), SettingsWindow::contentSize);
    }
}

TEST_F(SettingsViewTest, AModuleChosenInTheMainWindowLeavesTheDataTabAlone)
{
    view().tabs()->setCurrentIndex(1);
    DataSettingsView* data = view().dataTab();
    QTest::keyClicks(data->keyField(), "draft-key");
    // One scripted trading day is what the result line later reports as 1 天.
    provider->script.tradingDays.answer({{1, "2024-06-14"}});
    QTest::mouseClick(data->testButton(), Qt::LeftButton);
    ASSERT_TRUE(executor->runUntil([&] { return !data->state().isTesting; }));

    // By now the tab holds a typed draft and a finished test result. Neither is a stored setting,
    // so a tab rebuilt or reset on this model change would lose them.
    viewModel().setSelectedModule(AgentModule::heatRadar);

    EXPECT_EQ(view().tabs()->currentIndex(), 1);
    EXPECT_EQ(data->keyField()->text(), "draft-key");
    EXPECT_EQ(data->state().keyDraft, "draft-key");
    EXPECT_FALSE(data->testResultLine()->isHidden());
    EXPECT_EQ(data->testResultLine()->text(), "✓ 连接正常:交易日历 1 天");
}

} // namespace
} // namespace vantrel::testing
