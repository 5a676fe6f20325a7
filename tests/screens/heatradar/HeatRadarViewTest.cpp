/*
 * Drives the view with scripted answers and an executor the test runs, so that states between two
 * steps can be looked at. A test changes the script first, then shows the view or clicks, and
 * waits with settle() or settleTrend() before it reads the cards. Answers can be held back to
 * catch a load in progress and released later. The helpers read cards through their object names
 * and rows in the order they appear on screen. Widget pointers are compared before and after a
 * change where a rebuild would be wrong.
 */
#include "screens/heatradar/HeatRadarView.h"

#include "models/AppViewModel.h"
#include "models/HeatRadarModel.h"
#include "models/SettingsStore.h"
#include "screens/heatradar/HeatRadarPointRow.h"
#include "support-qt/AppFixtures.h"
#include "support-qt/PageScroll.h"
#include "support-qt/QtTestHelpers.h"
#include "support/FakeDataProvider.h"
#include "support/ManualExecutor.h"
#include "support/TemporaryDirectory.h"
#include "ui/charts/BarCharts.h"
#include "ui/charts/LineCharts.h"
#include "ui/charts/RadarCanvas.h"
#include "ui/controls/Chip.h"
#include "ui/controls/CollapsibleList.h"
#include "ui/controls/PlainButton.h"
#include "ui/controls/SectionCard.h"
#include "ui/controls/SegmentedControl.h"
#include "ui/controls/SmallButton.h"
#include "ui/page/CardChip.h"
#include "ui/page/ModuleStatusBar.h"
#include "ui/page/ProvenanceCard.h"
#include "ui/page/ReportBar.h"
#include "ui/text/FittedText.h"
#include "ui/text/LineLimitedText.h"
#include "ui/text/ThemedLabel.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

namespace vantrel {
namespace {

// One entry of a ranked list. The heat is text, as the data type carries it, so that number
// formatting is exercised too; without a change the stock counts as neither rising nor falling.
HotStockItem listed(std::string code, std::string name, std::int64_t rank,
                    std::optional<std::int64_t> change = std::nullopt, std::string heat = "100")
{
    return {.thscode = std::move(code),
            .name = std::move(name),
            .rank = rank,
            .heat = std::move(heat),
            .rank_change = change};
}

// The arguments stand in another order than the struct's fields, which the designated initialisers
// sort out.
AnomalyItem anomaly(std::string code, std::string name, std::string tag, std::vector<std::string> keywords,
                    std::string analysis = "放量突破")
{
    return {.stock_name = std::move(name),
            .analysis_content = std::move(analysis),
            .keyword_list = std::move(keywords),
            .thscode = std::move(code),
            .tag_name = std::move(tag)};
}

// Takes the row's part as a member pointer, so one helper reads ranks, names or heats. The part
// must exist in each row given: the result is used without a null check, so it does not suit
// changeText(), which may be null.
QStringList texts(const std::vector<HeatRadarPointRow*>& rows, FittedText* (HeatRadarPointRow::*part)() const)
{
    QStringList result;
    for (HeatRadarPointRow* row : rows)
        result << (row->*part)()->text();
    return result;
}

// Gives each test a fresh application and model with a default script; a test overrides the
// answers it cares about before the view is shown, since showing it starts the load.
class HeatRadarViewTest : public ::testing::Test, protected testing::ProvidedApp {
protected:
    HeatRadarViewTest()
    {
        auto& script = provider->script;
        // The answer depends on the period asked for, so a test can tell from the rows which
        // report is on screen.
        script.hotStocks.answerWith([](HotListPeriod period) {
            if (period == HotListPeriod::hour)
                return std::vector{listed("600009.SH", "时榜", 1)};
            // The ranks come as 3, 1, 2, so a list that merely kept the served order would fail.
            // The changes cover a climb, a fall and zero.
            return std::vector{listed("600001.SH", "甲", 3, 5, "12345.678"), listed("600002.SH", "乙", 1, -3),
                               listed("600003.SH", "丙", 2, 0)};
        });
        // 600001.SH is on both lists and so counts as resonance; 600004.SH is on the surge list
        // alone.
        script.skyrocketList.answer({listed("600001.SH", "甲", 1, 2), listed("600004.SH", "丁", 2, 9)});
        script.anomalies.answer({anomaly("600001.SH", "甲", "涨停", {"算力", "AI"}, "\n\n算力订单落地\n其他"),
                                 anomaly("600004.SH", "丁", "跌停", {"a", "b", "c", "d", "e", "f"})});
        // 00:30 on 2 January 2025 in Shanghai, while the date in UTC is still the 1st: a date
        // taken in the wrong zone would show.
        model.setClock([] {
            using namespace std::chrono;
            return system_clock::time_point(sys_days(year{2025} / January / 1) + hours(16) + minutes(30));
        });
    }

    // Waits for the model alone, so some cards may still be to come. An assertion in a helper
    // leaves only the helper: the calling test goes on after a failure here.
    void settle()
    {
        ASSERT_TRUE(executor->runUntil([this] { return !model.isLoading(); }));
    }
    // The history has its own loading state, apart from the report's.
    void settleTrend()
    {
        ASSERT_TRUE(executor->runUntil([this] { return !model.isLoadingTrend(); }));
    }

    // The view shown at a desktop size, its first load done.
    void showLoaded(HeatRadarView& view)
    {
        // Sized before it is shown, so the first layout is already made at that width.
        view.resize(1180, 1600);
        view.show();
        settle();
        // Applies the layouts the new cards asked for, so that positions and widths can be read.
        QApplication::processEvents();
    }

    static SectionCard* card(const HeatRadarView& view, const char* name)
    {
        // Null before there is a report, and also while the card named has not been built yet.
        return view.reportBlock() ? view.reportBlock()->findChild<SectionCard*>(QString::fromLatin1(name)) : nullptr;
    }

    // The rows a user would see in a card, from top to bottom. The card must exist, as it is used
    // without a check.
    static std::vector<HeatRadarPointRow*> rows(const HeatRadarView& view, const char* cardName)
    {
        std::vector<HeatRadarPointRow*> result;
        // Folded rows are still children of the card, so the hidden ones are left out.
        for (auto* row : card(view, cardName)->findChildren<HeatRadarPointRow*>())
            if (row->isVisibleTo(card(view, cardName)))
                result.push_back(row);
        // Child order need not be the order on screen, so the rows are sorted by height. Window
        // coordinates are used because rows may have different parents, whose own coordinates
        // could not be compared.
        std::stable_sort(result.begin(), result.end(), [](QWidget* a, QWidget* b) {
            return a->mapTo(a->window(), QPoint()).y() < b->mapTo(b->window(), QPoint()).y();
        });
        return result;
    }

    // Visibility is judged relative to the card, so a label counts even when the card itself is
    // not shown on a screen.
    static QStringList visibleTexts(SectionCard* card)
    {
        QStringList result;
        for (auto* label : card->findChildren<ThemedLabel*>())
            if (label->isVisibleTo(card))
                result << label->text();
        return result;
    }

    // Goes through a mouse event, as a user's choice does, instead of setting the index in code.
    static void clickSegment(SegmentedControl* control, int index)
    {
        QTest::mouseClick(control->segment(index), Qt::LeftButton);
    }

    static QStringList segments(SegmentedControl* control)
    {
        QStringList result;
        for (int index = 0; index < control->count(); ++index)
            result << control->segment(index)->text();
        return result;
    }

    // The application's own model, shared with the view under test, so a change made through
    // either is seen by both.
    HeatRadarModel& model = app.heatRadar();
};

TEST_F(HeatRadarViewTest, FirstShowLoadsOnceAndShowsEveryCard)
{
    HeatRadarView view(app, model);
    // Building the view loads nothing: until it is shown there is only the header.
    EXPECT_EQ(view.reportBlock(), nullptr);
    EXPECT_FALSE(view.reportBar()->isVisibleTo(&view));
    EXPECT_FALSE(view.provenanceCard()->isVisibleTo(&view));
    EXPECT_EQ(segments(view.periodPicker()), (QStringList{"日榜", "小时榜"}));
    EXPECT_EQ(view.periodPicker()->currentIndex(), 0);
    EXPECT_EQ(view.reloadButton()->toolTip(), QStringLiteral("刷新"));

    view.show();
    // Read straight after show(), with the executor not yet run: the load begins within the call.
    EXPECT_TRUE(model.isLoading());
    EXPECT_TRUE(view.statusBar()->loadingRow()->isVisibleTo(&view));
    EXPECT_EQ(view.reportBlock(), nullptr);
    settle();
    // Comparing the whole list of calls checks both that there was one and that it asked for the
    // daily list.
    EXPECT_EQ(provider->script.hotStocks.calls(), (std::vector{std::tuple{HotListPeriod::day}}));

    ASSERT_NE(view.reportBlock(), nullptr);
    EXPECT_EQ(card(view, "radarCard")->titleText()->text(), QStringLiteral("市场热度与飙升雷达"));
    EXPECT_TRUE(card(view, "radarCard")->subtitleText()->text().startsWith(QStringLiteral("雷达:沿螺旋")));
    EXPECT_EQ(view.radar()->height(), 440);
    EXPECT_EQ(card(view, "resonanceCard")->titleText()->text(), QStringLiteral("热度共振"));
    EXPECT_EQ(card(view, "resonanceCard")->subtitleText()->text(), QStringLiteral("同时出现在热股榜与飙升榜"));
    EXPECT_EQ(card(view, "climbersCard")->titleText()->text(), QStringLiteral("排名飙升"));
    // The title carries the number of days of the chosen window, 30 at first.
    EXPECT_EQ(view.trendCard()->titleText()->text(), QStringLiteral("近 30 日 · 热榜排名走势"));
    EXPECT_EQ(card(view, "hotCard")->titleText()->text(), QStringLiteral("热股榜"));
    EXPECT_EQ(card(view, "surgeCard")->titleText()->text(), QStringLiteral("飙升榜"));
    EXPECT_EQ(card(view, "tagCard")->titleText()->text(), QStringLiteral("异动标签"));
    EXPECT_EQ(card(view, "keywordCard")->titleText()->text(), QStringLiteral("异动关键词热度"));
    EXPECT_EQ(card(view, "anomaliesCard")->titleText()->text(), QStringLiteral("个股异动原因 · 2"));
    EXPECT_TRUE(view.reportBar()->isVisibleTo(&view));
    EXPECT_TRUE(view.provenanceCard()->isVisibleTo(&view));
    // The first row of the provenance holds the data time, which is the model's clock read in
    // Shanghai time.
    EXPECT_EQ(qobject_cast<ThemedLabel*>(view.provenanceCard()->row(0).value)->text(),
              QStringLiteral("日榜 · 生成于 2025-01-02 00:30"));
    ASSERT_EQ(view.provenanceCard()->endpointTexts().size(), 4U);
    EXPECT_EQ(view.provenanceCard()->endpointTexts()[3]->text(),
              QStringLiteral("GET /api/a-share/special-data/anomaly-analysis-list"));

    // Stands in for the system clipboard, so the copied text can be read back without touching the
    // real one.
    testing::FakeClipboard clipboard;
    view.reportBar()->setClipboard(&clipboard);
    view.reportBar()->copyButton()->click();
    EXPECT_EQ(clipboard.text(), QString::fromStdString(model.report()->promptText()));

    // A second show event, as when the user leaves the module and returns.
    view.hide();
    view.show();
    EXPECT_FALSE(model.isLoading()) << "a held report is shown again without a request";
    EXPECT_EQ(provider->script.hotStocks.callCount(), 1U);
}

// The provenance, under the report bar, comes in the last turn of a report's cards: never the facts
// of the report before beside the cards of a new one.
TEST_F(HeatRadarViewTest, TheProvenanceComesWithTheLastOfAReportsCards)
{
    HeatRadarView view(app, model);
    view.show();
    // Looks the label up on each call, so it reads what the row holds at that moment.
    const auto dataTime = [&view] { return qobject_cast<ThemedLabel*>(view.provenanceCard()->row(0).value)->text(); };
    // The first pass covers a first load and the second a replacement, where the former report's
    // facts are at hand and could wrongly stay visible.
    for (const int period : {0, 1}) {
        if (period == 1)
            clickSegment(view.periodPicker(), 1);
        // Stops at the first step where the load is over but cards are still being built; waiting
        // until all is done would pass over that moment.
        ASSERT_TRUE(executor->stepUntil([&] { return view.reportBlock() != nullptr && !model.isLoading(); }));
        EXPECT_FALSE(view.provenanceCard()->isVisibleTo(&view)) << "period " << period;
        // From here on only the remaining turns of the build are run, and the provenance must
        // appear by their end.
        ASSERT_TRUE(executor->stepUntil([&] { return !view.isBuildingBlock(); }));
        EXPECT_TRUE(view.provenanceCard()->isVisibleTo(&view));
        EXPECT_TRUE(dataTime().startsWith(period == 0 ? QStringLiteral("日榜 · ") : QStringLiteral("小时榜 · ")))
            << dataTime().toStdString();
    }
}

TEST_F(HeatRadarViewTest, ShowingWhileTheFirstLoadRunsStartsNoSecond)
{
    // Held back before the view is shown, so the request stays open while the view is hidden and
    // shown again.
    provider->script.hotStocks.hold();
    HeatRadarView view(app, model);
    view.show();
    // Makes sure the request has really reached the provider; otherwise the second show might come
    // before the first load had asked for anything.
    ASSERT_TRUE(provider->script.hotStocks.waitForCalls(1));
    view.hide();
    view.show();
    provider->script.hotStocks.release();
    settle();
    EXPECT_EQ(provider->script.hotStocks.callCount(), 1U);
    EXPECT_NE(view.reportBlock(), nullptr);
}

TEST_F(HeatRadarViewTest, PeriodChangeReplacesTheRunningLoadAndKeepsTheShownReportUntilTheNewOne)
{
    HeatRadarView view(app, model);
    showLoaded(view);
    // Selected in the daily report, to see later what becomes of the choice in a report without
    // that stock.
    model.select(std::string("600001.SH"));
    // The reload stays open as the second call, so the period change below meets a running load.
    provider->script.hotStocks.hold();
    view.reloadButton()->click();
    ASSERT_TRUE(provider->script.hotStocks.waitForCalls(2));

    // With no surge stocks the hourly report holds just the one stock its hot list answers with.
    provider->script.skyrocketList.answer({});
    clickSegment(view.periodPicker(), 1);
    EXPECT_EQ(model.period(), HotListPeriod::hour);
    EXPECT_EQ(view.periodPicker()->currentIndex(), 1) << "the picker shows the new period at once";
    ASSERT_TRUE(provider->script.hotStocks.waitForCalls(3));
    EXPECT_EQ(std::get<0>(provider->script.hotStocks.calls().back()), HotListPeriod::hour);
    // Kept across the replacement and read again at the end: the label is expected to be the same
    // one with a new text.
    const auto* dataTime = qobject_cast<ThemedLabel*>(view.provenanceCard()->row(0).value);
    EXPECT_TRUE(dataTime->text().startsWith(QStringLiteral("日榜 · "))) << "the daily report stays on screen";
    EXPECT_EQ(rows(view, "hotCard").size(), 3U);

    clickSegment(view.periodPicker(), 1); // the period already chosen: nothing new starts
    // Lets both waiting calls go, the replaced daily one as well as the hourly one; the daily
    // result must not end up on screen.
    provider->script.hotStocks.release();
    settle();
    // The first load, the reload and the period change make three; the repeated click added none.
    EXPECT_EQ(provider->script.hotStocks.callCount(), 3U);
    EXPECT_EQ(model.errorText(), std::nullopt) << "a replaced load is no failure";
    EXPECT_TRUE(dataTime->text().startsWith(QStringLiteral("小时榜 · ")));
    // The rows are looked up anew, as the new report brings its own.
    EXPECT_EQ(texts(rows(view, "hotCard"), &HeatRadarPointRow::nameText), (QStringList{"时榜"}));
    EXPECT_EQ(model.selectedCode(), std::optional<std::string>("600001.SH")) << "the selection outlives the load";
    // The name comes from the report's points, so a selected code that is not among them leaves
    // the subtitle hidden.
    EXPECT_EQ(view.trendCard()->subtitleText()->isVisibleTo(view.trendCard()), false)
        << "the selected stock is not in the hourly report";
}

TEST_F(HeatRadarViewTest, FailedReloadKeepsTheReportUnderTheError)
{
    HeatRadarView view(app, model);
    showLoaded(view);
    QWidget* const block = view.reportBlock();
    // The surge list is required, so its failure fails the whole load although the other two
    // answers arrive.
    provider->script.skyrocketList.fail(std::runtime_error("HTTP 502"));
    view.reloadButton()->click();
    settle();
    EXPECT_TRUE(view.statusBar()->errorBanner()->isVisibleTo(&view));
    EXPECT_TRUE(view.statusBar()->errorLabel()->text().contains(QStringLiteral("HTTP 502")));
    EXPECT_EQ(view.reportBlock(), block) << "the same report: nothing was rebuilt";
    EXPECT_TRUE(view.provenanceCard()->isVisibleTo(&view));
}

TEST_F(HeatRadarViewTest, FailedFirstLoadShowsOnlyTheHeaderAndTheError)
{
    // With no report held from before, there is nothing to keep on screen under the error.
    provider->script.hotStocks.fail(std::runtime_error("HTTP 500"));
    HeatRadarView view(app, model);
    view.show();
    settle();
    EXPECT_EQ(view.reportBlock(), nullptr);
    EXPECT_TRUE(view.statusBar()->errorBanner()->isVisibleTo(&view));
    EXPECT_FALSE(view.reportBar()->isVisibleTo(&view));
    EXPECT_FALSE(view.provenanceCard()->isVisibleTo(&view));
}

TEST_F(HeatRadarViewTest, RankedListsAndTheirRows)
{
    HeatRadarView view(app, model);
    showLoaded(view);
    // In rank order, 乙 at 1, 丙 at 2 and 甲 at 3; the indexes below count in this order, not in the
    // served one.
    const auto hot = rows(view, "hotCard");
    EXPECT_EQ(texts(hot, &HeatRadarPointRow::rankText), (QStringList{"#1", "#2", "#3"}));
    EXPECT_EQ(texts(hot, &HeatRadarPointRow::nameText), (QStringList{"乙", "丙", "甲"}));
    EXPECT_EQ(texts(hot, &HeatRadarPointRow::heatText), (QStringList{"100", "100", "12345.68"}));
    // A fixed width for the rank lets the names start at the same place in each row.
    EXPECT_EQ(hot[0]->rankText()->width(), 30);
    // 乙 fell by three, 丙 did not move and 甲 climbed five, so the three rows cover each form of the
    // change.
    ASSERT_NE(hot[0]->changeText(), nullptr);
    EXPECT_EQ(hot[0]->changeText()->text(), QStringLiteral("↓3"));
    EXPECT_EQ(hot[0]->changeText()->color(), Tint(ThemeColor::down));
    EXPECT_EQ(hot[1]->changeText(), nullptr) << "no change element for 0";
    EXPECT_EQ(hot[2]->changeText()->text(), QStringLiteral("↑5"));
    EXPECT_EQ(hot[2]->changeText()->color(), Tint(ThemeColor::up));
    // The tag comes from the anomaly list and is matched to the row by the stock's code. 乙 is not
    // in that list and so has no chip.
    ASSERT_NE(hot[2]->tagChip(), nullptr);
    EXPECT_EQ(hot[2]->tagChip()->label()->text(), QStringLiteral("涨停"));
    EXPECT_EQ(hot[2]->tagChip()->fill(), Tint(ThemeColor::accentSoft));
    EXPECT_EQ(hot[0]->tagChip(), nullptr);
    EXPECT_EQ(hot[0]->height(), hot[2]->height()) << "a line with a tag is as tall as one without";
    // In a row 300 wide with a heat text of 50, the text must start beyond 249, that is, end
    // within a pixel of the row's edge.
    EXPECT_GT(hot[0]->heatText()->x(), hot[0]->width() - hot[0]->heatText()->width() - 1)
        << "heat at the trailing edge";

    const auto surge = rows(view, "surgeCard");
    EXPECT_EQ(texts(surge, &HeatRadarPointRow::rankText), (QStringList{"#1", "#2"}));
    // 甲 is #1 here and #3 in the hot list: each card shows the rank of its own list.
    EXPECT_EQ(texts(surge, &HeatRadarPointRow::nameText), (QStringList{"甲", "丁"}));
}

TEST_F(HeatRadarViewTest, ALongNameGivesWayInTheNarrowSideColumn)
{
    // Put on both lists, so that it lands in the resonance card, and given a change, a tag and a
    // long heat so that the row is as full as it can be.
    const auto longName = listed("600001.SH", "超长名字的股份有限公司集团控股", 1, 37, "123456.78");
    provider->script.hotStocks.answer({longName});
    provider->script.skyrocketList.answer({longName});
    HeatRadarView view(app, model);
    showLoaded(view);
    const auto resonance = rows(view, "resonanceCard");
    ASSERT_EQ(resonance.size(), 1U);
    HeatRadarPointRow* row = resonance[0];
    // A text is whole when what fits its present width equals all of it.
    const auto whole = [](FittedText* text) { return text->shownText(text->width()) == text->text(); };
    // The name alone is shortened; the figures and the tag keep their full width, since a cut
    // number would mislead.
    EXPECT_FALSE(whole(row->nameText()));
    EXPECT_TRUE(whole(row->changeText()));
    EXPECT_TRUE(whole(row->tagChip()->label()));
    EXPECT_TRUE(whole(row->heatText()));
}

TEST_F(HeatRadarViewTest, LongListsFoldAtFifteenAndEmptyListsSayNoData)
{
    // One more than the fold allows, the smallest list that needs a toggle.
    std::vector<HotStockItem> sixteen;
    for (int i = 1; i <= 16; ++i)
        sixteen.push_back(listed("6000" + std::to_string(10 + i) + ".SH", "股" + std::to_string(i), i));
    provider->script.hotStocks.answer(sixteen);
    provider->script.skyrocketList.answer({});
    HeatRadarView view(app, model);
    showLoaded(view);

    auto* hotList = card(view, "hotCard")->findChild<CollapsibleListView*>();
    // The toggle's count is that of all rows, not of the hidden one.
    EXPECT_EQ(hotList->shownRows().size(), 15U);
    EXPECT_EQ(hotList->toggle()->text(), QStringLiteral("展开全部 (16)"));
    hotList->toggle()->click();
    EXPECT_EQ(hotList->shownRows().size(), 16U);
    EXPECT_EQ(hotList->toggle()->text(), QStringLiteral("收起"));

    auto* surgeList = card(view, "surgeCard")->findChild<CollapsibleListView*>();
    EXPECT_TRUE(surgeList->noDataLabel()->isVisibleTo(surgeList));
    EXPECT_EQ(surgeList->noDataLabel()->text(), QStringLiteral("暂无数据"));
    // With nothing to unfold, the toggle is hidden along with the rows.
    EXPECT_FALSE(surgeList->toggle()->isVisibleTo(surgeList));

    // A new report keeps the unfolded list unfolded.
    provider->script.hotStocks.answer(std::vector(sixteen.rbegin(), sixteen.rend()));
    // The reversed answer makes the report differ from the one shown.
    view.reloadButton()->click();
    settle();
    // Looked up again through the card, since the list from before may have gone with the old
    // report.
    EXPECT_TRUE(card(view, "hotCard")->findChild<CollapsibleListView*>()->isExpanded());
}

TEST_F(HeatRadarViewTest, SideCardsCutAtEightAndShowTheirEmptyStates)
{
    // The same ten stocks on both lists, none with a rank change: all count as resonance and none
    // as a climber.
    std::vector<HotStockItem> hot, surge;
    for (int i = 1; i <= 10; ++i) {
        const std::string code = "6001" + std::to_string(10 + i) + ".SH";
        hot.push_back(listed(code, "共" + std::to_string(i), i));
        surge.push_back(listed(code, "共" + std::to_string(i), i));
    }
    provider->script.hotStocks.answer(hot);
    provider->script.skyrocketList.answer(surge);
    HeatRadarView view(app, model);
    showLoaded(view);
    // Ten qualify and eight are shown; there is no toggle to reach the rest as in the long lists.
    EXPECT_EQ(rows(view, "resonanceCard").size(), 8U);
    EXPECT_EQ(texts(rows(view, "resonanceCard"), &HeatRadarPointRow::rankText).front(), QStringLiteral("#1"));
    EXPECT_TRUE(rows(view, "climbersCard").empty());
    // An empty climbers card has no line for missing data, unlike the resonance card further down.
    EXPECT_EQ(visibleTexts(card(view, "climbersCard")), (QStringList{"排名飙升"})) << "the title only";

    // Now each stock is on one list only, which empties the resonance card, and both have climbed,
    // which fills the other.
    provider->script.hotStocks.answer({listed("a", "甲", 1, 4)});
    provider->script.skyrocketList.answer({listed("b", "乙", 6, 7)});
    view.reloadButton()->click();
    settle();
    EXPECT_TRUE(rows(view, "resonanceCard").empty());
    EXPECT_EQ(visibleTexts(card(view, "resonanceCard")),
              (QStringList{"热度共振", "同时出现在热股榜与飙升榜", "暂无数据"}));
    const auto climbers = rows(view, "climbersCard");
    // Ordered by the size of the climb and not by rank: 乙 rose seven places and comes before 甲,
    // who rose four but ranks first.
    EXPECT_EQ(texts(climbers, &HeatRadarPointRow::nameText), (QStringList{"乙", "甲"}));
    EXPECT_EQ(texts(climbers, &HeatRadarPointRow::rankText), (QStringList{"#6", "#1"}))
        << "a surge-only climber shows its surge rank";
}

TEST_F(HeatRadarViewTest, SelectingFromRowsAndRadarMarksTheStockEverywhere)
{
    // The best rank lies in the middle and the worst at the end, so latest and best differ and the
    // line has to turn.
    provider->script.hotRankTrend.answer({{.thscode = "600001.SH", .date = "2024-12-30", .rank = 5},
                                          {.thscode = "600001.SH", .date = "2024-12-31", .rank = 3},
                                          {.thscode = "600001.SH", .date = "2025-01-01", .rank = 12}});
    // Keeps the history from arriving, so the loading state can be checked after the click.
    provider->script.hotRankTrend.hold();
    HeatRadarView view(app, model);
    showLoaded(view);
    EXPECT_NE(view.trendNoData(), nullptr);
    EXPECT_FALSE(view.trendCard()->subtitleText()->isVisibleTo(view.trendCard()));

    // Index 2 is the third hot rank, the stock the scripted history belongs to.
    HeatRadarPointRow* hotRow = rows(view, "hotCard")[2];
    ASSERT_EQ(hotRow->thscode(), QStringLiteral("600001.SH"));
    QTest::mouseClick(hotRow, Qt::LeftButton, {}, QPoint(hotRow->width() / 2, hotRow->height() / 2));
    // The selection is in the model as soon as the click returns; the checks up to the release run
    // nothing on the executor.
    EXPECT_EQ(model.selectedCode(), std::optional<std::string>("600001.SH"));
    EXPECT_EQ(hotRow->nameText()->color(), Tint(ThemeColor::accentStrong));
    EXPECT_EQ(rows(view, "surgeCard")[0]->nameText()->color(), Tint(ThemeColor::accentStrong)) << "the same stock";
    EXPECT_EQ(rows(view, "hotCard")[0]->nameText()->color(), Tint(ThemeColor::text));
    EXPECT_EQ(view.radar()->selected(), std::optional<QString>(QStringLiteral("600001.SH")));
    EXPECT_EQ(view.trendCard()->subtitleText()->text(), QStringLiteral("甲"));
    // The chart's area holds one of three things at a time: the no-data line, the loading line or
    // the chart. The accessors of those not shown give null.
    EXPECT_NE(view.trendLoading(), nullptr);
    EXPECT_EQ(view.trendChart(), nullptr);

    provider->script.hotRankTrend.release();
    settleTrend();
    ASSERT_NE(view.trendChart(), nullptr);
    EXPECT_EQ(view.trendChart()->points().size(), 3U);
    EXPECT_EQ(view.trendChart()->height(), 130);
    // The latest rank is 12, and the best is 3, reached on 31 December.
    EXPECT_EQ(view.trendSummary()->text(), QStringLiteral("排名 #12 · 排名变化 2024-12-31 #3"));
    const LineChartLayout layout = view.trendChart()->currentLayout();
    // Widget coordinates grow downward, so a smaller y is higher: rank 3 stands above rank 12.
    EXPECT_LT(layout.positions[1].y(), layout.positions[2].y()) << "the better rank is drawn higher";
    const ValueAxisLabels& axis = view.trendChart()->valueAxisLabels();
    // The axis may put a tick below 1 to leave room around the line.
    for (std::size_t i = 0; i < axis.values.size(); ++i) {
        const QString& label = axis.texts[static_cast<qsizetype>(i)];
        // No stock holds a rank below the first: such a tick goes without a label.
        EXPECT_EQ(label.isEmpty(), axis.values[i] < 1) << axis.values[i];
        EXPECT_TRUE(label.isEmpty() || label.startsWith(QLatin1Char('#'))) << label.toStdString();
    }

    // The stock's dot on the radar: a tap on the selected one clears the selection.
    const auto placed = view.radar()->placed();
    // Finds the stock's index among the placed points, which is also its index among the dots.
    const auto found = std::find_if(placed.begin(), placed.end(), [](const RadarPlacedPoint& p) {
        return p.point.thscode == QStringLiteral("600001.SH");
    });
    ASSERT_NE(found, placed.end());
    const QPointF dot = view.radar()->dots()[static_cast<std::size_t>(found - placed.begin())].centre;
    // The click is aimed at the drawn dot, so it tests the radar's own hit test and not just the
    // signal behind it.
    QTest::mouseClick(view.radar(), Qt::LeftButton, {}, dot.toPoint());
    EXPECT_EQ(model.selectedCode(), std::nullopt);
    EXPECT_EQ(view.radar()->selected(), std::nullopt);
    // The row pointer from before is used on purpose: a selection recolours the rows and does not
    // build them again.
    EXPECT_EQ(hotRow->nameText()->color(), Tint(ThemeColor::text));
    EXPECT_NE(view.trendNoData(), nullptr);
    EXPECT_FALSE(view.trendCard()->subtitleText()->isVisibleTo(view.trendCard()));

    // The same point again, with nothing selected now: the tap selects the stock once more.
    QTest::mouseClick(view.radar(), Qt::LeftButton, {}, dot.toPoint());
    EXPECT_EQ(model.selectedCode(), std::optional<std::string>("600001.SH"));
    auto* selectedRow = rows(view, "hotCard")[2];
    // Two pixels from the right edge, clear of the name: the row takes clicks over its whole
    // width.
    QTest::mouseClick(selectedRow, Qt::LeftButton, {}, QPoint(selectedRow->width() - 2, selectedRow->height() / 2));
    EXPECT_EQ(model.selectedCode(), std::nullopt) << "a click on the spacer's side of the selected row clears it";
}

TEST_F(HeatRadarViewTest, ARowClickedLeavesThePageAndItsChipBringsTheRankHistoryIntoView)
{
    HeatRadarView view(app, model);
    // Far lower than the page is long, so the list and the trend card can't both be at the top of
    // the view.
    view.resize(1180, 664);
    view.show();
    settle();
    // settle() waits for the model only, while the cards arrive in turns; the page has its final
    // length once the last one is there.
    ASSERT_TRUE(testing::waitUntil([&] { return card(view, "anomaliesCard") != nullptr; }));
    QApplication::processEvents();
    HeatRadarPointRow* hotRow = rows(view, "hotCard")[2];
    QScrollBar* bar = testing::pageOf(view)->verticalScrollBar();
    // Scrolls until the row is ten pixels below the top of the view. Mapping to the page's content
    // widget gives the value the scroll bar needs.
    bar->setValue(hotRow->mapTo(testing::pageOf(view)->widget(), QPoint(0, 0)).y() - 10);
    // The starting point is asserted, as the later check on the trend card would mean nothing if
    // it were in view already.
    ASSERT_TRUE(testing::topShows(view, *hotRow));
    ASSERT_FALSE(testing::topShows(view, *view.trendCard()));

    const int before = bar->value();
    QTest::mouseClick(hotRow, Qt::LeftButton);
    ASSERT_EQ(model.selectedCode(), std::optional<std::string>("600001.SH"));
    // A scroll may still be under way after the click, so the position is compared only once the
    // page has come to rest.
    ASSERT_TRUE(testing::pageAtRest(view));
    EXPECT_EQ(bar->value(), before) << "the page stays";
    // The selection itself doesn't move the page; this chip offers the way to the history and is
    // visible once a stock is chosen.
    auto* chip = view.findChild<CardChip*>();
    ASSERT_NE(chip, nullptr);
    ASSERT_TRUE(chip->isVisible());
    QTest::mouseClick(chip, Qt::LeftButton);
    EXPECT_TRUE(testing::topShows(view, *view.trendCard()));
    // Lets the history load that the selection began come to its end before the view goes.
    settleTrend();
}

TEST_F(HeatRadarViewTest, TrendWindowPickerReloadsTheSelectedHistory)
{
    HeatRadarView view(app, model);
    showLoaded(view);
    EXPECT_EQ(segments(view.trendPicker()), (QStringList{"近 7 日", "近 14 日", "近 30 日"}));
    EXPECT_EQ(view.trendPicker()->currentIndex(), 2);

    // The window already chosen: this must not count as a change.
    clickSegment(view.trendPicker(), 2);
    EXPECT_EQ(provider->script.hotRankTrend.callCount(), 0U);
    // The window is remembered without a request, and the title follows at once.
    clickSegment(view.trendPicker(), 0);
    EXPECT_EQ(model.trendDays(), 7);
    EXPECT_EQ(view.trendCard()->titleText()->text(), QStringLiteral("近 7 日 · 热榜排名走势"));
    EXPECT_EQ(provider->script.hotRankTrend.callCount(), 0U) << "nothing selected, nothing to load";

    // The first request, and it must use the seven days picked before there was a selection.
    model.select(std::string("600002.SH"));
    settleTrend();
    // With a stock selected, the same kind of click does start a load, the second call.
    clickSegment(view.trendPicker(), 1);
    EXPECT_EQ(view.trendPicker()->currentIndex(), 1);
    EXPECT_NE(view.trendLoading(), nullptr);
    settleTrend();
    const auto calls = provider->script.hotRankTrend.calls();
    ASSERT_EQ(calls.size(), 2U);
    // The second value of a call is the start date. It is counted back from the Shanghai date: 2
    // January less 7 days is 26 December, and less 14 it is 19 December.
    EXPECT_EQ(std::get<1>(calls[0]), "2024-12-26") << "seven days before 2025-01-02 in Shanghai";
    EXPECT_EQ(std::get<1>(calls[1]), "2024-12-19");
    EXPECT_NE(view.trendNoData(), nullptr) << "an empty history";
}

TEST_F(HeatRadarViewTest, AnomalyChartsAndReasons)
{
    std::vector<AnomalyItem> nine;
    // The even indexes, five of them, are tagged 涨停 and the odd four 放量; one of those is emptied
    // below, which leaves counts of five, three and one.
    for (int i = 0; i < 9; ++i)
        nine.push_back(anomaly("60020" + std::to_string(i) + ".SH", "异" + std::to_string(i), i % 2 ? "放量" : "涨停",
                               {}, "原因" + std::to_string(i)));
    // Two more than a row has room for. The row shows four of them, while the keyword chart
    // further down counts all six.
    nine[0].keyword_list = {"k1", "k2", "k3", "k4", "k5", "k6"};
    nine[1].tag_name = "";
    provider->script.anomalies.answer(nine);
    HeatRadarView view(app, model);
    showLoaded(view);

    EXPECT_EQ(card(view, "anomaliesCard")->titleText()->text(), QStringLiteral("个股异动原因 · 9"));
    auto* list = card(view, "anomaliesCard")->findChild<CollapsibleListView*>();
    const auto shown = list->shownRows();
    // This list folds at eight rows, not at fifteen like the ranked ones.
    ASSERT_EQ(shown.size(), 8U);
    EXPECT_EQ(list->toggle()->text(), QStringLiteral("展开全部 (9)"));

    // The tag's chip comes first among the children and the keywords follow in their order.
    const auto chips = shown[0]->findChildren<Chip*>();
    QStringList chipTexts;
    for (Chip* chip : chips)
        chipTexts << chip->label()->text();
    EXPECT_EQ(chipTexts, (QStringList{"涨停", "k1", "k2", "k3", "k4"}));
    EXPECT_EQ(chips[0]->fill(), Tint(ThemeColor::up, 0.15));
    EXPECT_EQ(chips[0]->label()->color(), Tint(ThemeColor::up));
    EXPECT_EQ(chips[1]->fill(), Tint(ThemeColor::surface2));
    EXPECT_EQ(chips[1]->label()->color(), Tint(ThemeColor::muted));
    // This stock has no keywords, so the one chip found is the tag's.
    const auto emptyTag = shown[1]->findChildren<Chip*>();
    ASSERT_EQ(emptyTag.size(), 1U) << "an empty tag still has its chip";
    EXPECT_EQ(emptyTag[0]->fill(), Tint(ThemeColor::accentSoft));
    EXPECT_EQ(shown[2]->findChild<LineLimitedText*>()->text(), QStringLiteral("原因2"));

    list->toggle()->click();
    EXPECT_EQ(list->shownRows().size(), 9U);
    EXPECT_EQ(list->toggle()->text(), QStringLiteral("收起"));

    auto* tags = card(view, "tagCard")->findChild<VerticalBars*>();
    ASSERT_EQ(tags->items().size(), 3U) << "涨停, 放量 and the empty tag";
    // The tag with the most stocks comes first.
    EXPECT_EQ(tags->items()[0].label, QStringLiteral("涨停"));
    EXPECT_EQ(tags->barColor(0), Tint(ThemeColor::up));
    EXPECT_EQ(tags->height(), 120);
    EXPECT_EQ(card(view, "keywordCard")->findChild<HorizontalBars*>()->items().size(), 6U);
}

TEST_F(HeatRadarViewTest, EmptyListsAndAFailedAnomalyListStillShowEveryCard)
{
    // Empty answers are still answers: they give a report with no points, not an error.
    provider->script.hotStocks.answer({});
    provider->script.skyrocketList.answer({});
    // The optional list fails while the required ones succeed, so a report is built without
    // anomalies.
    provider->script.anomalies.fail(std::runtime_error("HTTP 500"));
    HeatRadarView view(app, model);
    showLoaded(view);
    EXPECT_EQ(model.errorText(), std::nullopt) << "the anomaly list is optional";
    ASSERT_NE(view.reportBlock(), nullptr);

    EXPECT_TRUE(view.radar()->placed().empty());
    // The canvas keeps its height without points, so the page does not jump when stocks arrive.
    EXPECT_EQ(view.radar()->height(), 440);
    EXPECT_EQ(visibleTexts(card(view, "radarCard")).size(), 2) << "title and hint";
    EXPECT_EQ(visibleTexts(card(view, "resonanceCard")).back(), QStringLiteral("暂无数据"));
    EXPECT_EQ(visibleTexts(card(view, "climbersCard")), (QStringList{"排名飙升"}));
    EXPECT_NE(view.trendNoData(), nullptr);
    for (const char* name : {"hotCard", "surgeCard", "anomaliesCard"}) {
        auto* list = card(view, name)->findChild<CollapsibleListView*>();
        EXPECT_TRUE(list->noDataLabel()->isVisibleTo(list)) << name;
        EXPECT_FALSE(list->toggle()->isVisibleTo(list)) << name;
    }
    // The vertical chart has a fixed height, while the horizontal one grows with its bars and
    // shrinks to its smallest when there are none.
    EXPECT_EQ(card(view, "tagCard")->findChild<VerticalBars*>()->height(), 120);
    EXPECT_EQ(card(view, "keywordCard")->findChild<HorizontalBars*>()->height(), 10);
    EXPECT_EQ(card(view, "anomaliesCard")->titleText()->text(), QStringLiteral("个股异动原因 · 0"));
}

TEST_F(HeatRadarViewTest, EnglishTexts)
{
    HeatRadarView view(app, model);
    showLoaded(view);
    // Held from before the switch, so that the comparison below shows whether the widgets survived
    // it.
    const QWidget* block = view.reportBlock();
    const auto hotRows = rows(view, "hotCard");
    // Switched while the report is on screen; no load follows and none is waited for.
    setLanguage(AppLanguage::en);
    EXPECT_EQ(view.reportBlock(), block) << "the cards are retitled, not built again";
    EXPECT_EQ(rows(view, "hotCard"), hotRows);
    EXPECT_EQ(segments(view.periodPicker()), (QStringList{"Daily", "Hourly"}));
    EXPECT_EQ(view.reloadButton()->toolTip(), QStringLiteral("Reload"));
    EXPECT_EQ(qobject_cast<ThemedLabel*>(view.provenanceCard()->row(0).value)->text(),
              QStringLiteral("Daily · Generated 2025-01-02 00:30"));
    EXPECT_EQ(card(view, "radarCard")->titleText()->text(), QStringLiteral("Heat & Surge Radar"));
    EXPECT_EQ(view.trendCard()->titleText()->text(), QStringLiteral("Last 30 days · Hot-list rank history"));
    EXPECT_EQ(segments(view.trendPicker()), (QStringList{"Last 7 days", "Last 14 days", "Last 30 days"}));
    EXPECT_EQ(card(view, "anomaliesCard")->titleText()->text(), QStringLiteral("Anomaly reasons · 2"));
    EXPECT_EQ(card(view, "tagCard")->titleText()->text(), QStringLiteral("Anomaly tags"));
    EXPECT_EQ(card(view, "surgeCard")->titleText()->text(), QStringLiteral("Surge list"));
}

// The texts a language switch retitles in place are the ones a build in that language shows,
// both ways: the fold toggle and an empty card's no-data line included.
TEST_F(HeatRadarViewTest, ALanguageSwitchRetitlesWhatTheCardsSayBothWays)
{
    // Sixteen stocks bring out the fold toggle. The one surge stock is not among them and none has
    // a change, so the resonance card shows its no-data line and the climbers card just its title.
    std::vector<HotStockItem> hot;
    for (int rank = 1; rank <= 16; ++rank)
        hot.push_back(listed("6002" + std::to_string(10 + rank) + ".SH", "热" + std::to_string(rank), rank));
    provider->script.hotStocks.answer(hot);
    provider->script.skyrocketList.answer({listed("600999.SH", "飙", 1)});
    HeatRadarView view(app, model);
    showLoaded(view);
    // Gathers three kinds of text: one with a number in it, a whole card with its empty line, and
    // a title that stands alone.
    const auto shown = [](const HeatRadarView& shownView) {
        auto* hotList = card(shownView, "hotCard")->findChild<CollapsibleListView*>();
        return QStringList{hotList->toggle()->text(), visibleTexts(card(shownView, "resonanceCard")).join(u'|'),
                           card(shownView, "climbersCard")->titleText()->text()};
    };
    const QStringList chinese = shown(view);
    EXPECT_EQ(chinese, (QStringList{"展开全部 (16)", "热度共振|同时出现在热股榜与飙升榜|暂无数据", "排名飙升"}));

    setLanguage(AppLanguage::en);
    const QStringList english = shown(view);
    EXPECT_EQ(english[0], QStringLiteral("Show all (16)"));
    EXPECT_TRUE(english[1].endsWith(QStringLiteral("|No data"))) << english[1].toStdString();
    EXPECT_NE(english[2], chinese[2]);
    setLanguage(AppLanguage::zh);
    // Back in Chinese each text must equal the first build's, so nothing of the English may
    // linger.
    EXPECT_EQ(shown(view), chinese);
    setLanguage(AppLanguage::en);
    // Built while English is in force, on the same model, which still holds the report: its cards
    // are made in that language from the start and serve as the measure for the retitled ones.
    HeatRadarView builtInEnglish(app, model);
    showLoaded(builtInEnglish);
    EXPECT_EQ(shown(builtInEnglish), english);
}

} // namespace
} // namespace vantrel
