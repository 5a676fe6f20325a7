/*
 * Checks that views follow the models they are bound to, updated in place and not rebuilt. A load
 * runs its fetch on a worker and reports through an executor that the test drives by hand, so the
 * states between start and failure can be looked at one by one. The application tests change the
 * language or the selected module through the model or a click and then read back what the views
 * hold. The last test walks the module table instead, checking its icons and texts.
 */
#include "models/AppViewModel.h"
#include "ui/ModelLink.h"
#include "ui/controls/CollapsibleList.h"
#include "ui/controls/DateNavigator.h"
#include "ui/controls/PlainButton.h"
#include "ui/controls/SmallButton.h"
#include "ui/page/ModuleHeader.h"
#include "ui/page/ModuleStatusBar.h"
#include "ui/page/ModuleTable.h"
#include "ui/page/ProvenanceCard.h"
#include "ui/page/ReportBar.h"
#include "ui/style/Glyphs.h"
#include "ui/text/ThemedLabel.h"

#include "data/TolvaError.h"
#include "support-qt/QtTestHelpers.h"
#include "support/FakeDataProvider.h"
#include "support/ManualExecutor.h"
#include "support/TemporaryDirectory.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace vantrel {
namespace {

using namespace std::chrono_literals;

// Holds the worker of a load until the test lets it go on.
class Gate {
public:
    void open()
    {
        {
            // Set under the lock, so a worker between testing the flag and going to sleep can't
            // miss it.
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }
    void pass(const std::stop_token& stop)
    {
        std::unique_lock lock(mutex_);
        // On a requested stop the wait returns the flag's value, so a cancelled load leaves by the
        // exception instead of waiting on. A gate once open stays open, and later passes go
        // straight through.
        if (!opened_.wait(lock, stop, [this] { return open_; }))
            throw Cancelled{};
    }

private:
    std::mutex mutex_;
    std::condition_variable_any opened_;
    bool open_ = false;
};

// Lets a test write the fetch of a load itself and run it through the model's own load cycle. The
// second callback is empty, as these tests look only at the state of the load.
class ProbeModel : public ModuleModel {
public:
    using ModuleModel::ModuleModel;
    void load(std::function<void(const LoadContext&)> fetch)
    {
        run(
            std::move(fetch), [] {});
    }
};

TEST(ModuleStatusBarBinding, FollowsTheModelsLoadCycleInPlace)
{
    const auto executor = std::make_shared<testing::ManualExecutor>();
    // Declared before the page, so the bar, the page's child, is gone before the model it follows.
    ProbeModel model({nullptr, nullptr, executor});
    QWidget page;
    auto* bar = new ModuleStatusBar(ModuleStatusBar::texts(L10nStrings::zh()), &page);
    bar->follow(model);
    // The page is never shown, so isVisible() would be false throughout; isHidden() tells the
    // row's own state.
    EXPECT_TRUE(bar->loadingRow()->isHidden());

    // The first gate holds the worker after its progress report, so that caption can be read
    // before the failure replaces it.
    Gate progressed, failing;
    model.load([&](const LoadContext& load) {
        load.progress("拉取板块日K 3/12");
        progressed.pass(load.stop());
        failing.pass(load.stop());
        throw TolvaError::http(503);
    });
    EXPECT_FALSE(bar->loadingRow()->isHidden());
    EXPECT_EQ(bar->loadingCaption()->text(), QStringLiteral("正在拉取数据…"));

    // Runs the executor until the worker's report has reached the model, since the worker gets
    // there in its own time.
    ASSERT_TRUE(executor->runUntil([&] { return model.progressText().has_value(); }));
    EXPECT_EQ(bar->loadingCaption()->text(), QStringLiteral("拉取板块日K 3/12"));
    const QWidget* row = bar->loadingRow();

    progressed.open();
    failing.open();
    ASSERT_TRUE(executor->runUntil([&] { return !model.isLoading(); }));
    EXPECT_TRUE(bar->loadingRow()->isHidden());
    EXPECT_FALSE(bar->errorBanner()->isHidden());
    EXPECT_EQ(bar->errorLabel()->text(), QString::fromStdString(*model.errorText()));
    EXPECT_EQ(bar->loadingRow(), row) << "updated, not rebuilt";
}

TEST(ModuleStatusBarBinding, ABarThatGoesFirstLeavesTheModelAlone)
{
    const auto executor = std::make_shared<testing::ManualExecutor>();
    ProbeModel model({nullptr, nullptr, executor});
    {
        // Destroyed at the end of this block, so the load and its cancellation below happen in a
        // model whose follower is gone.
        ModuleStatusBar bar({QStringLiteral("…"), QString(), QString()});
        bar.follow(model);
    }
    // The worker may still be unwinding after the test returns, so it owns its gate.
    const auto never = std::make_shared<Gate>();
    // The gate is never opened, so the worker can leave it only through the stop that comes with
    // cancelling.
    model.load([never](const LoadContext& load) { never->pass(load.stop()); });
    model.cancel();
    // The result is not checked: the test passes if nothing here touches the bar that is gone.
    executor->runUntil([&] { return !model.isLoading(); }, 1s);
    SUCCEED();
}

// Gives each test an application model of its own, with settings in a temporary folder, a fake
// data provider and an executor run by hand. The folder and the executor are declared before the
// model, since its initialisation uses both, and so they are also destroyed after it.
class AppBindingTest : public ::testing::Test {
protected:
    AppBindingTest()
        : app(SettingsStore(temporary.path()), std::make_shared<testing::FakeDataProvider>(), executor,
              {"api.vantrel.example", "tv_"})
    {}

    void setLanguage(AppLanguage language)
    {
        // Works on a copy of the whole settings, so the other settings stay as they were.
        AppSettings settings = app.settings();
        settings.language = language;
        app.setSettings(settings);
    }

    testing::TemporaryDirectory temporary;
    std::shared_ptr<testing::ManualExecutor> executor = std::make_shared<testing::ManualExecutor>();
    AppViewModel app;
};

TEST_F(AppBindingTest, HeaderFollowsTheLanguageAndGoesBackToTheGrid)
{
    app.setSelectedModule(AgentModule::cashFlowAudit);
    QWidget page;
    auto* header = new ModuleHeader(app, AgentModule::cashFlowAudit, &page);
    EXPECT_EQ(header->icon()->name(), QStringLiteral("banknote"));
    EXPECT_EQ(header->title()->text(), QStringLiteral("现金流质量稽核台"));
    EXPECT_EQ(header->backButton()->toolTip(), QStringLiteral("返回模块列表"));

    setLanguage(AppLanguage::en);
    EXPECT_EQ(header->title()->text(), QStringLiteral("Cash-Flow Quality Audit"));
    EXPECT_EQ(header->backButton()->toolTip(), QStringLiteral("Back to modules"));

    QTest::mouseClick(header->backButton(), Qt::LeftButton);
    // Pending events run first, so the check holds whether the click clears the selection at once
    // or by a posted event.
    QApplication::processEvents();
    EXPECT_EQ(app.selectedModule(), std::nullopt);
}

TEST_F(AppBindingTest, ABackClickMayDiscardTheScreenThatHoldsTheHeader)
{
    app.setSelectedModule(AgentModule::heatRadar);
    auto* screen = new QWidget;
    auto* header = new ModuleHeader(app, AgentModule::heatRadar, screen);
    // The module host drops the screen as soon as the selection changes.
    followModel(screen, app, [this, &screen] {
        // The delete takes the header and its button along, so it must not happen while the button
        // is still handling its click. Resetting the pointer keeps a later call from deleting the
        // screen twice.
        if (!app.selectedModule() && screen) {
            delete screen;
            screen = nullptr;
        }
    });
    QTest::mouseClick(header->backButton(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(screen, nullptr);
}

TEST_F(AppBindingTest, LanguageSwitchRelabelsEveryViewAtOnceAndKeepsItsState)
{
    QWidget screen;
    testing::FakeClipboard clipboard;
    testing::FakeScheduler timers;
    auto* report = new ReportBar(ReportBar::texts(app.interfaceTexts()), &screen);
    report->setClipboard(&clipboard);
    report->setScheduler(timers.scheduler());
    report->setReport(QStringLiteral("【报告】"));
    auto* navigator = new DateNavigator(
        QStringLiteral("2024-05-10"), DateNavigator::texts(app.interfaceTexts()), [] {}, [] {}, [] {}, &screen);
    auto* list =
        new CollapsibleList<QString>([](const QString& s) { return s; }, [](const QString& s) { return new QLabel(s); },
                                     {}, 1, CollapsibleListView::texts(app.interfaceTexts()), &screen);
    // Two items against the 1 passed above, so the toggle has something to unfold.
    list->setItems({"a", "b"});
    auto* provenance = new ProvenanceCard(ProvenanceCard::texts(app.interfaceTexts()), &screen);
    auto* status = new ModuleStatusBar(ModuleStatusBar::texts(app.interfaceTexts()), &screen);
    status->setStatus({true, std::nullopt, std::nullopt});

    followLanguage(&screen, app, [=](const L10nStrings& l10n) {
        report->retranslate(ReportBar::texts(l10n));
        navigator->retranslate(DateNavigator::texts(l10n));
        list->retranslate(CollapsibleListView::texts(l10n));
        provenance->retranslate(ProvenanceCard::texts(l10n));
        status->retranslate(ModuleStatusBar::texts(l10n));
    });
    // Both views are moved out of their first state before the switch, to show that new texts
    // leave that state alone.
    QTest::mouseClick(report->copyButton(), Qt::LeftButton);
    QTest::mouseClick(list->toggle(), Qt::LeftButton);
    EXPECT_TRUE(
        static_cast<ThemedLabel*>(provenance->row(1).value)->text().contains(QStringLiteral("api.vantrel.example")));

    setLanguage(AppLanguage::en);
    EXPECT_EQ(report->copyButton()->text(), QStringLiteral("Copied")) << "still in the copied state";
    EXPECT_EQ(report->notice()->text(), QStringLiteral("For research only, not investment advice"));
    EXPECT_EQ(navigator->todayButton()->text(), QStringLiteral("Today"));
    EXPECT_EQ(navigator->previousButton()->toolTip(), QStringLiteral("Previous trading day"));
    EXPECT_EQ(list->toggle()->text(), QStringLiteral("Show less")) << "still unfolded";
    EXPECT_EQ(provenance->titleText()->text(), QStringLiteral("Data provenance"));
    EXPECT_EQ(status->loadingCaption()->text(), QStringLiteral("Fetching data…"));

    setLanguage(AppLanguage::zh);
    EXPECT_EQ(report->copyButton()->text(), QStringLiteral("已复制"));
    // The copied state ends by this fake timer, so it lasted through both switches however long
    // they took; then the button offers the copy again, in the language now set.
    timers.advance(1500ms);
    EXPECT_EQ(report->copyButton()->text(), QStringLiteral("复制报告"));
}

TEST_F(AppBindingTest, AScreenHiddenInItsWindowRedrawsOnceWhenItShowsAgain)
{
    QWidget window;
    auto* screen = new QWidget(&window);
    int redraws = 0;
    std::vector<AppLanguage> drawn;
    followScreen(screen, app, app, [&] {
        ++redraws;
        drawn.push_back(app.settings().language);
    });
    window.show();
    setLanguage(AppLanguage::en);
    // The application model stands for both models here, so a change of it counts twice.
    const int followed = redraws;
    // One drawing to start with, then two for the single language change, seen once through each
    // of the two models.
    EXPECT_EQ(followed, 3) << "a shown screen follows every change";

    screen->hide();
    // Three changes while hidden, each counting for both models, come down to one redraw on
    // showing.
    setLanguage(AppLanguage::zh);
    setLanguage(AppLanguage::en);
    app.setSelectedModule(AgentModule::heatRadar);
    EXPECT_EQ(redraws, followed) << "a hidden one does no work for them";
    screen->show();
    EXPECT_EQ(redraws, followed + 1) << "and catches up once, with what the models hold then";
    EXPECT_EQ(drawn.back(), AppLanguage::en);
    screen->hide();
    screen->show();
    EXPECT_EQ(redraws, followed + 1) << "nothing changed meanwhile";
}

TEST(ModuleTable, EveryModuleHasItsGlyphAndTexts)
{
    for (const AgentModule module : allAgentModules) {
        SCOPED_TRACE(std::string(rawValue(module)));
        EXPECT_TRUE(Glyphs::contains(moduleIcon(module)));
        EXPECT_FALSE(moduleName(module, L10nStrings::zh()).isEmpty());
        // The names must differ between the languages, so one left untranslated shows up here.
        EXPECT_NE(moduleName(module, L10nStrings::en()), moduleName(module, L10nStrings::zh()));
        EXPECT_FALSE(moduleSubtitle(module, L10nStrings::en()).isEmpty());
    }
    EXPECT_EQ(moduleName(AgentModule::marketTrend, L10nStrings::zh()), QStringLiteral("zoveveror"));
    EXPECT_EQ(moduleIcon(AgentModule::dragonTigerWatch), QStringLiteral("eye.trianglebadge.exclamationmark"));
}

} // namespace
} // namespace vantrel
