/*
 * Drives the limit-up screen against scripted provider answers and reads the results back from the
 * widgets it builds. The fixture fills the script first; a test may replace an answer, then
 * creates the view, whose first show starts the load through the model. The tests turn the shared
 * executor by hand to let answers arrive, so they can look at the screen before, during and after
 * a load. Waiting on the model's state has to come after the action that starts the work.
 */
#include "screens/limitup/LimitUpPulseView.h"

#include "data/ShanghaiDate.h"
#include "data/TradingCalendar.h"
#include "models/AppViewModel.h"
#include "models/LimitUpPulseModel.h"
#include "models/SettingsStore.h"
#include "support-qt/AppFixtures.h"
#include "support-qt/ContextMenus.h"
#include "support-qt/QtTestHelpers.h"
#include "support/FakeDataProvider.h"
#include "support/ManualExecutor.h"
#include "support/TemporaryDirectory.h"
#include "ui/charts/BarCharts.h"
#include "ui/controls/CollapsibleList.h"
#include "ui/controls/DateNavigator.h"
#include "ui/controls/KPITile.h"
#include "ui/controls/PaintedCells.h"
#include "ui/controls/SectionCard.h"
#include "ui/controls/SmallButton.h"
#include "ui/input/TextClipboard.h"
#include "ui/page/ModuleStatusBar.h"
#include "ui/page/ReportBar.h"
#include "ui/text/FittedText.h"
#include "ui/text/ThemedLabel.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

namespace vantrel {
namespace {

// Builds one pool entry with every field these tests display filled in. A test that needs a
// missing time or reason resets it afterwards.
LimitUpItem limitUp(std::string name, std::int64_t boards, std::string time, double seal)
{
    LimitUpItem item;
    // The code is derived before the name is moved from two lines down; in the other order it
    // would be built from a moved-from string. "甲" gives "甲.SZ", which the copy test expects.
    item.thscode = name + ".SZ";
    item.name = std::move(name);
    item.continue_day_cnt = boards;
    // 3 boards read "3连板", while 1 reads "首板" with no number.
    item.continue_day_text = boards > 1 ? std::to_string(boards) + "连板" : "首板";
    item.limit_up_time = std::move(time);
    item.limit_up_reason = "AI+算力";
    item.seal_money = seal;
    return item;
}

// The inherited app supplies the provider and executor. Bases are constructed before members, so
// the calendar and model initialisers below can already use them; the constructor body then fills
// the script before any view asks for data.
class LimitUpPulseViewTest : public ::testing::Test, protected testing::ProvidedApp {
protected:
    LimitUpPulseViewTest()
    {
        auto& script = provider->script;
        // These numbers carry through the tests: three sealed against one broken gives 3 / (3 + 1)
        // = 75%, the highest entry has 3 boards, two entries are first boards and one has several.
        script.limitUpPool.answer(
            {limitUp("甲", 3, "09:25:00", 2e8), limitUp("乙", 1, "10:12:00", 5e7), limitUp("丙", 1, "14:30:00", 1e7)});
        LimitBreakItem broken;
        broken.thscode = "丁.SZ";
        broken.name = "丁";
        broken.price_change_ratio_pct = 5.5;
        script.limitBreakPool.answer({broken});
        // Answered but empty, which is different from failed: the report is still built, with a
        // count of 0 in the card title.
        script.limitDownPool.answer({});
        script.limitUpLadder.answer({});
        script.tradingDays.answer({});
        // A fixed clock keeps the expected date labels independent of the day the tests run.
        model.setClock(clock);
    }

    // 10:00 in Shanghai on Wednesday 2024-05-08.
    static std::chrono::system_clock::time_point clock()
    {
        using namespace std::chrono;
        // sys_days is midnight UTC, so two hours later is 02:00 UTC, or 10:00 at UTC+8.
        return sys_days(year{2024} / May / 8) + hours(2);
    }

    // Turns the executor until the model is idle. Start the load first: with none under way the
    // condition already holds. A failed ASSERT here leaves only this helper, and the calling test
    // goes on.
    void settle()
    {
        ASSERT_TRUE(executor->runUntil([this] { return !model.isLoading(); }));
    }

    // Finds a card by its object name. The result is null both when there is no report block and
    // when the block lacks that card, and the turn-by-turn test uses this to see what has been
    // built so far.
    SectionCard* card(LimitUpPulseView& view, const char* name) const
    {
        return view.reportBlock() ? view.reportBlock()->findChild<SectionCard*>(QString::fromLatin1(name)) : nullptr;
    }

    // Declared before the model because members are initialised in declaration order and the model
    // takes the calendar.
    std::shared_ptr<TradingCalendar> calendar = std::make_shared<TradingCalendar>(provider, executor);
    LimitUpPulseModel model{{provider, calendar, executor}};
};

// Follows one view from construction through its first load to a second show, and checks that
// creating it alone builds no report.
TEST_F(LimitUpPulseViewTest, FirstShowLoadsTheLatestDayAndShowsEveryCard)
{
    LimitUpPulseView view(app, model);
    EXPECT_EQ(view.reportBlock(), nullptr);
    // isVisibleTo asks whether the bar would show once the view does. Plain isVisible is false for
    // every child of an unshown window and would prove nothing here.
    EXPECT_FALSE(view.reportBar()->isVisibleTo(&view));
    view.show();
    EXPECT_TRUE(model.isLoading());
    EXPECT_EQ(view.navigator()->dateLabel()->text(), QStringLiteral("2024-05-08"));
    EXPECT_EQ(view.reloadButton()->toolTip(), QStringLiteral("刷新"));
    settle();
    // One show sends one request for the pool, not one for each card that uses it.
    EXPECT_EQ(provider->script.limitUpPool.calls().size(), 1U);

    ASSERT_NE(view.reportBlock(), nullptr);
    EXPECT_TRUE(view.reportBar()->isVisibleTo(&view));
    // The labels are gathered into a list and searched, so the checks don't depend on their order
    // in the row.
    QStringList scoreTexts;
    for (auto* label :
         view.reportBlock()->findChild<QWidget*>(QStringLiteral("scoreRow"))->findChildren<ThemedLabel*>())
        scoreTexts << label->text();
    EXPECT_TRUE(scoreTexts.contains(QStringLiteral("情绪分")));
    EXPECT_TRUE(scoreTexts.contains(QStringLiteral("3板"))) << scoreTexts.join(u' ').toStdString();
    EXPECT_TRUE(scoreTexts.contains(QStringLiteral("75%"))) << "three sealed, one broken";

    const auto tiles = view.reportBlock()->findChild<QWidget*>(QStringLiteral("kpiGrid"))->findChildren<KPITile*>();
    ASSERT_EQ(tiles.size(), 5);
    // 乙 and 丙 are the two first boards; 甲, with 3 boards, is the single entry in the next tile.
    EXPECT_EQ(tiles[0]->valueText()->text(), QStringLiteral("2"));
    EXPECT_EQ(tiles[1]->valueText()->text(), QStringLiteral("1"));

    EXPECT_EQ(card(view, "limitUpPool")->titleText()->text(), QStringLiteral("涨停池 · 3"));
    EXPECT_EQ(card(view, "limitBreakPool")->titleText()->text(), QStringLiteral("炸板池 · 1"));
    EXPECT_EQ(card(view, "limitDownPool")->titleText()->text(), QStringLiteral("跌停池 · 0"));
    ASSERT_NE(card(view, "ladderCard"), nullptr);
    // The ladder was answered empty, so its card exists but the matrix inside stays hidden.
    EXPECT_FALSE(card(view, "ladderCard")->findChild<QWidget*>(QStringLiteral("ladderMatrix"))->isVisibleTo(&view));

    view.hide();
    view.show();
    EXPECT_FALSE(model.isLoading()) << "a held report is shown again without a request";
}

// The report is built in pieces over several executor turns. This test pins both the order of the
// pieces and that no two of them arrive in the same turn.
TEST_F(LimitUpPulseViewTest, TheFirstReportsPartsComeATurnEachAfterTheScore)
{
    LimitUpPulseView view(app, model);
    view.show();
    // Stepping stops as soon as the block exists, which leaves the later parts still unbuilt for
    // the checks below.
    ASSERT_TRUE(executor->stepUntil([&] { return view.reportBlock() != nullptr; }));
    EXPECT_NE(view.reportBlock()->findChild<QWidget*>(QStringLiteral("kpiGrid")), nullptr)
        << "the tiles with the report";
    EXPECT_EQ(view.reportBlock()->findChild<VerticalBars*>(), nullptr);
    // Each part in a later turn than the one before it, in the order of the page.
    const std::vector<std::function<bool()>> parts{
        [&] { return view.reportBlock()->findChild<VerticalBars*>() != nullptr; },
        [&] { return card(view, "ladderCard") != nullptr; },
        [&] { return card(view, "themeCard") != nullptr && card(view, "leadersCard") != nullptr; },
        [&] { return card(view, "limitUpPool") != nullptr; },
    };
    // Before each step the awaited part and all those after it must be absent. Once part 0 has
    // appeared, for example, the next round finds parts 1 to 3 still missing, so two parts built
    // in one turn would fail.
    for (std::size_t part = 0; part < parts.size(); ++part) {
        for (std::size_t later = part; later < parts.size(); ++later)
            EXPECT_FALSE(parts[later]()) << "part " << later << " before part " << part << "'s turn";
        ASSERT_TRUE(executor->stepUntil(parts[part])) << "part " << part;
    }
    // The last card's presence doesn't by itself mean that building has ended, so this waits for
    // the view to say so before reading the title.
    ASSERT_TRUE(executor->stepUntil([&] { return !view.isBuildingBlock(); }));
    EXPECT_EQ(card(view, "limitUpPool")->titleText()->text(), QStringLiteral("涨停池 · 3"));
}

// One failing pool is enough to withhold the whole report, even though the other requests are
// answered.
TEST_F(LimitUpPulseViewTest, FailedPoolsShowTheErrorAndReloadRecovers)
{
    provider->script.limitBreakPool.fail(std::runtime_error("HTTP 500"));
    LimitUpPulseView view(app, model);
    view.show();
    settle();
    EXPECT_EQ(view.reportBlock(), nullptr);
    EXPECT_TRUE(view.statusBar()->errorBanner()->isVisibleTo(&view));
    EXPECT_TRUE(view.statusBar()->errorLabel()->text().contains(QStringLiteral("HTTP 500")));

    // Replaces the failure with an empty answer, so the recovered card must count 0 instead of the
    // fixture's 1.
    provider->script.limitBreakPool.answer({});
    QTest::mouseClick(view.reloadButton(), Qt::LeftButton);
    settle();
    ASSERT_NE(view.reportBlock(), nullptr);
    EXPECT_FALSE(view.statusBar()->errorBanner()->isVisibleTo(&view));
    EXPECT_EQ(card(view, "limitBreakPool")->titleText()->text(), QStringLiteral("炸板池 · 0"));
}

// Covers the today button, then a language switch on a report that is already on screen.
TEST_F(LimitUpPulseViewTest, TodayAndLanguageSwitch)
{
    LimitUpPulseView view(app, model);
    // The view takes a clock of its own besides the model's; both get the same instant so that
    // they agree on today.
    view.setClock(clock);
    view.show();
    settle();
    view.navigator()->todayButton()->click();
    EXPECT_EQ(model.date(), std::optional<std::string>("2024-05-08"));
    settle();

    QApplication::processEvents(); // the screen laid out in Chinese
    setLanguage(AppLanguage::en);
    // The longer English texts have their room at once, before any turn of the event loop.
    for (auto* label :
         view.reportBlock()->findChild<QWidget*>(QStringLiteral("scoreRow"))->findChildren<ThemedLabel*>())
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
    // No load or executor turn follows the switch: the cards on screen must take their new texts
    // in place.
    EXPECT_EQ(card(view, "limitUpPool")->titleText()->text(), QStringLiteral("Limit-up pool · 3"));
    EXPECT_EQ(card(view, "themeCard")->titleText()->text(), QStringLiteral("Theme clusters"));
    EXPECT_EQ(view.reloadButton()->toolTip(), QStringLiteral("Reload"));
}

} // namespace
} // namespace vantrel

namespace vantrel {
namespace {

TEST_F(LimitUpPulseViewTest, CopiesTheReportText)
{
    // Declared before the view so that it is destroyed after it; the report bar keeps being
    // pointed at this clipboard until then.
    testing::RecordingClipboard clipboard;
    LimitUpPulseView view(app, model);
    view.reportBar()->setClipboard(&clipboard);
    view.show();
    settle();
    ASSERT_TRUE(model.report());
    view.reportBar()->copyButton()->click();
    EXPECT_EQ(clipboard.text(), QString::fromStdString(model.report()->promptText()));
    // Without this, two empty texts would satisfy the comparison above.
    EXPECT_FALSE(clipboard.text().isEmpty());
}

} // namespace
} // namespace vantrel

namespace vantrel {
namespace {

// Pairs the day's text with the start of that day in milliseconds. The text must be a valid date,
// because the parsed result is dereferenced unchecked.
TradingDay tradingDay(const std::string& day)
{
    return {ShanghaiDate::startOfDayMs(*ShanghaiDate::date(day)), day};
}

TEST_F(LimitUpPulseViewTest, StepsOverTradingDays)
{
    // Replaces the fixture's empty calendar, so stepping has days to move between and a last day
    // to stop at.
    provider->script.tradingDays.answer({tradingDay("2024-05-06"), tradingDay("2024-05-07"), tradingDay("2024-05-08")});
    LimitUpPulseView view(app, model);
    view.show();
    settle();

    view.navigator()->previousButton()->click();
    // Waits for the date itself, as the step is completed through the executor. Waiting for the
    // model to be idle straight after the click could succeed before the new load had begun.
    ASSERT_TRUE(executor->runUntil([this] { return model.date().has_value(); }));
    EXPECT_EQ(view.navigator()->dateLabel()->text(), QStringLiteral("2024-05-07"));
    settle();

    view.navigator()->nextButton()->click();
    ASSERT_TRUE(executor->runUntil([this] { return model.date() == std::optional<std::string>("2024-05-08"); }));
    settle();
    view.navigator()->nextButton()->click(); // past the calendar's last day: nothing changes
    // The condition is never true, so this runs the executor for the full 50 ms and gives an
    // unwanted step time to show itself.
    executor->runUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(view.navigator()->dateLabel()->text(), QStringLiteral("2024-05-08"));
}

} // namespace
} // namespace vantrel

namespace vantrel {
namespace {

// The texts of each row the pool card shows, cell by cell.
std::vector<QStringList> rowTexts(SectionCard* card)
{
    // The card must hold a collapsible list whose rows are PaintedCells, since both lookups are
    // used directly. Only rows currently shown are read.
    std::vector<QStringList> rows;
    for (QWidget* row : card->findChild<CollapsibleListView*>()->shownRows()) {
        QStringList cells;
        for (const PaintedCells::ShownCell& cell : qobject_cast<PaintedCells*>(row)->shownCells())
            cells << cell.text;
        rows.push_back(cells);
    }
    return rows;
}

// Moving to another day must reuse the existing widgets, and nothing of the earlier day may remain
// in them.
TEST_F(LimitUpPulseViewTest, AnotherDayRefillsTheCardsInPlace)
{
    const std::int64_t sixth = ShanghaiDate::startOfDayMs(*ShanghaiDate::date("2024-05-06"));
    // The helper always sets a time and a reason, so both are reset to give a row with two empty
    // cells.
    LimitUpItem quiet = limitUp("戊", 2, "", 3e7);
    quiet.limit_up_time.reset();
    quiet.limit_up_reason.reset();
    // The answer depends on the day requested: the start of 6 May in milliseconds gets the single
    // quiet row, any other request, including one without a day, gets two rows.
    provider->script.limitUpPool.answerWith([sixth, quiet](const std::optional<std::int64_t>& day) {
        if (day == sixth)
            return std::vector<LimitUpItem>{quiet};
        return std::vector<LimitUpItem>{limitUp("甲", 3, "09:25:00", 2e8), limitUp("乙", 1, "10:12:00", 5e7)};
    });
    LimitUpPulseView view(app, model);
    view.show();
    settle();
    // Only the address is kept, to compare after the second load: a rebuilt block would be a
    // different widget.
    const QWidget* block = view.reportBlock();
    ASSERT_EQ(rowTexts(card(view, "limitUpPool")).size(), 2U);

    model.load("2024-05-06");
    settle();
    EXPECT_EQ(view.reportBlock(), block) << "the cards are kept";
    EXPECT_EQ(card(view, "limitUpPool")->titleText()->text(), QStringLiteral("涨停池 · 1"));
    const auto rows = rowTexts(card(view, "limitUpPool"));
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0], (QStringList{"戊", "2连板", "", "3000万", ""})) << "the cells of the day before are cleared";
    const auto tiles = view.reportBlock()->findChild<QWidget*>(QStringLiteral("kpiGrid"))->findChildren<KPITile*>();
    ASSERT_EQ(tiles.size(), 5);
    // 戊 has 2 boards, so the first-board count falls from 1 to 0 while the count beside it stays
    // at 1.
    EXPECT_EQ(tiles[0]->valueText()->text(), QStringLiteral("0")) << "no first board that day";
    EXPECT_EQ(tiles[1]->valueText()->text(), QStringLiteral("1"));
}

} // namespace
} // namespace vantrel

namespace vantrel {
namespace {

// Uses real mouse and key events on a shown window, and reads the clipboard after each choice.
TEST_F(LimitUpPulseViewTest, ARightClickOnAStockRowCopiesItsCodeOrNameAndCtrlCItsCode)
{
    LimitUpPulseView view(app, model);
    view.resize(1240, 1600);
    view.show();
    view.activateWindow();
    // Qt delivers focus and shortcuts to the active window, so the Ctrl+C presses below need this
    // wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    settle();
    QApplication::processEvents();
    // Rows are looked up afresh on each call, so no row pointer is carried across a language
    // switch.
    const auto rowsOf = [&](const char* name) {
        return card(view, name)->findChild<CollapsibleListView*>()->shownRows();
    };
    ASSERT_EQ(rowsOf("leadersCard").size(), 3u);
    ASSERT_EQ(rowsOf("limitBreakPool").size(), 1u);
    // Each case names a card, a zero-based row and the entry to choose. Row 1 of the limit-up pool
    // is 乙, so choosing the name copies "乙" and not "乙.SZ".
    const struct {
        AppLanguage language;
        const char* card;
        std::size_t row;
        QStringList entries;
        QString chosen;
        QString copied;
    } cases[] = {
        {AppLanguage::zh, "leadersCard", 0, {"复制代码", "复制名称"}, "复制代码", "甲.SZ"},
        {AppLanguage::zh, "limitUpPool", 1, {"复制代码", "复制名称"}, "复制名称", "乙"},
        {AppLanguage::en, "limitBreakPool", 0, {"Copy code", "Copy name"}, "Copy code", "丁.SZ"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.card);
        setLanguage(row.language);
        // Lets the layout settle after the language switch before the click is aimed at a row.
        QApplication::processEvents();
        QWidget* line = rowsOf(row.card)[row.row];
        QMenu* menu = testing::rightClick(*line);
        ASSERT_NE(menu, nullptr) << "a menu opens";
        EXPECT_EQ(testing::entries(*menu), row.entries);
        ASSERT_TRUE(testing::choose(*menu, row.chosen));
        EXPECT_EQ(testing::clipboardText(), row.copied);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the menu closes";
    }

    QWidget* leader = rowsOf("leadersCard")[2];
    QTest::mouseClick(leader, Qt::LeftButton);
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(testing::clipboardText(), "丙.SZ") << "Ctrl+C copies the code of the row clicked last";

    // A press outside the stock rows drops the remembered row. The marker text is then put on the
    // clipboard, so a stray copy would overwrite it and be noticed.
    QTest::mouseClick(view.reportBar(), Qt::LeftButton);
    QApplication::clipboard()->setText(QStringLiteral("mine"));
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(testing::clipboardText(), "mine") << "after a press beside every stock there is none to copy";
}

} // namespace
} // namespace vantrel
