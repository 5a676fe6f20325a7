/*
 * Drives the topology screen end to end over a scripted data provider: a test shows the view, runs
 * the executor until the model has finished loading, then reads the widgets and the calls that
 * reached the provider. One load makes two board requests, listed stocks and hot-money groups, so
 * the call counts below rise in steps of two. The small fixture boards are chosen so that the
 * totals, node counts and flow counts in the assertions can be worked out by hand. Clicks go in
 * through the real canvas and buttons, and their effect is checked on both the model and the view.
 * Each view is a local of its test, so it is destroyed before the fixture's model that it refers
 * to.
 */
#include "screens/topology/DragonTigerTopologyView.h"

#include "data/ShanghaiDate.h"
#include "data/TradingCalendar.h"
#include "models/AppViewModel.h"
#include "models/DragonTigerTopologyModel.h"
#include "models/SettingsStore.h"
#include "support-qt/AppFixtures.h"
#include "support-qt/ContextMenus.h"
#include "support/FakeDataProvider.h"
#include "support/ManualExecutor.h"
#include "support/TemporaryDirectory.h"
#include "ui/charts/BarCharts.h"
#include "ui/charts/TopologyCanvas.h"
#include "ui/controls/CollapsibleList.h"
#include "ui/controls/DateNavigator.h"
#include "ui/controls/KPITile.h"
#include "ui/controls/PlainButton.h"
#include "ui/controls/SectionCard.h"
#include "ui/controls/SmallButton.h"
#include "ui/page/ModuleStatusBar.h"
#include "ui/page/ReportBar.h"
#include "ui/style/Glyphs.h"
#include "ui/text/FittedText.h"
#include "ui/text/LineLimitedText.h"
#include "ui/text/ThemedLabel.h"

#include <QApplication>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

namespace vantrel {
namespace dragon_tiger_topology_view_test {

// Buy and sell values are derived from the net so that buy minus sell gives it back: a net of
// -3.5e7 gives a buy of 1e7 and a sell of 4.5e7. Without institutions the field stays empty, which
// is different from a flow of zero.
DragonTigerStock listed(std::string code, std::string name, double net, std::optional<double> institutions,
                        std::vector<std::string> concepts)
{
    DragonTigerStock row;
    row.thscode = std::move(code);
    row.name = std::move(name);
    row.net_value = net;
    row.buy_value = std::max(net, 0.0) + 1e7;
    row.sell_value = std::max(-net, 0.0) + 1e7;
    row.org_net_value = institutions;
    std::vector<DragonTigerConcept> list;
    for (auto& concept_ : concepts)
        list.push_back({std::move(concept_)});
    // The list is assigned even when no concepts were passed, so such a row holds an empty list
    // and not a missing one.
    row.concept_list = std::move(list);
    return row;
}

DragonTigerStock traded(std::string code, std::string name, double net)
{
    DragonTigerStock row = listed(std::move(code), std::move(name), net, std::nullopt, {});
    row.hot_money_item_net_value = net;
    return row;
}

// Three listed stocks, two of them in two shared concepts, with institution seats and one hot-money group.
DragonTigerData allBoard(std::optional<std::string> day)
{
    DragonTigerData board;
    board.trade_date = std::move(day);
    // The 5e7 here and the -2e7 of the next stock make up the whole institution seat: 5e7 - 2e7 =
    // 3e7, shown as 3000万.
    DragonTigerStock moutai = listed("600519.SH", "贵州茅台", 1.5e8, 5e7, {"白酒", "消费"});
    moutai.change = 0.0523;
    moutai.limit_reason = "日涨幅偏离值达7%";
    DragonTigerStock wuliangye = listed("000858.SZ", "五粮液", -3.5e7, -2e7, {"白酒", "消费"});
    wuliangye.change = -0.031;
    // The third stock covers the gaps: it has no institution amount, so no flow from that seat,
    // and its concept belongs to no other stock, so the graph counts two concepts and not three.
    // Its net of 2e4 is too small to change the rounded inflow of 1.5亿.
    board.stock_items = {moutai, wuliangye, listed("300750.SZ", "宁德时代", 2e4, std::nullopt, {"锂电池"})};
    return board;
}

// Both stocks traded here are also on the "all" board under the same codes, so they add two flows
// to existing nodes and the graph stays at three stocks.
DragonTigerData hotMoneyBoard()
{
    DragonTigerData board;
    board.hot_money_items = {
        HotMoneyGroup{"章盟主", 3e7, {traded("600519.SH", "贵州茅台", 3e7), traded("300750.SZ", "宁德时代", -1e6)}}};
    return board;
}

// One hot-money group trading `count` stocks, a flow each.
DragonTigerData wideHotMoneyBoard(int count)
{
    DragonTigerData board;
    HotMoneyGroup group{"炒股养家", std::nullopt, {}};
    // The codes run from 600000.SH upwards and with a count of 50 end at 600049.SH, so none meets
    // a code of the "all" board and each adds a stock node. The amounts grow by 1e5 a step, which
    // keeps the flows distinct.
    for (int i = 0; i < count; ++i)
        group.rows.push_back(traded(std::to_string(600000 + i) + ".SH", "股票" + std::to_string(i), (i + 1) * 1e5));
    board.hot_money_items = {group};
    return board;
}

// The day must be a valid date, as the parsed optional is dereferenced unchecked. The timestamp is
// the start of that day in Shanghai, not in UTC.
TradingDay tradingDay(const std::string& day)
{
    return {ShanghaiDate::startOfDayMs(*ShanghaiDate::date(day)), day};
}

// The search goes through all descendants, so the caller passes a single row to get that row's
// texts and not those of a whole card.
QStringList texts(QWidget* parent)
{
    QStringList result;
    for (auto* text : parent->findChildren<FittedText*>())
        result << text->text();
    return result;
}

// The provider, the executor and the application model come from the second base class, which is
// constructed before the members here, so the initialisers of the calendar and the model may use
// them.
class DragonTigerTopologyViewTest : public ::testing::Test, protected testing::ProvidedApp {
protected:
    DragonTigerTopologyViewTest()
    {
        // The answers are scripted before a test builds its view, since showing the view already
        // sends requests. The calendar starts out empty; tests that step between days script their
        // own trading days first.
        answerDay("2024-05-08");
        provider->script.tradingDays.answer({});
        model.setClock(clock);
    }

    // Both boards of the day asked for, the "all" board carrying `tradeDay` (the day asked, else `fallback`).
    void answerDay(const std::string& fallback)
    {
        // The fallback is captured by value because the answer runs long after this method has
        // returned. With no date asked for, the board carries the fallback day, which stands for
        // the latest day of the service.
        provider->script.dragonTiger.answerWith(
            [fallback](DragonTigerBoard board, const std::optional<std::string>& date) {
                return board == DragonTigerBoard::all ? allBoard(date.value_or(fallback)) : hotMoneyBoard();
            });
    }

    // 10:00 in Shanghai on Wednesday 2024-05-08.
    static std::chrono::system_clock::time_point clock()
    {
        using namespace std::chrono;
        // The time point counts in UTC and Shanghai is eight hours ahead, so two hours after
        // midnight UTC is 10:00 there, on the same calendar day.
        return sys_days(year{2024} / May / 8) + hours(2);
    }

    // Runs the executor until the model reports no load. A failed assertion here ends this helper
    // and not the calling test, so the test's own checks still run afterwards.
    void settle()
    {
        ASSERT_TRUE(executor->runUntil([this] { return !model.isLoading(); }));
    }

    // Gives null both before the first graph exists and while a card of that name has not been
    // built yet, which lets the tests ask for a card in either state.
    SectionCard* card(DragonTigerTopologyView& view, const char* name) const
    {
        return view.graphBlock() ? view.graphBlock()->findChild<SectionCard*>(QString::fromLatin1(name)) : nullptr;
    }

    // Clicks the canvas on the node with that id.
    void clickNode(DragonTigerTopologyView& view, const QString& id)
    {
        for (const auto& shown : view.canvas()->shownNodes()) {
            if (shown.node->id == id) {
                // The click may change what the canvas shows, so the loop is left at once and the
                // node reference is not used again.
                QTest::mouseClick(view.canvas(), Qt::LeftButton, {}, shown.row.dotCentre.toPoint());
                return;
            }
        }
        ADD_FAILURE() << "no node " << id.toStdString() << " on the canvas";
    }

    std::size_t boardCalls() const { return provider->script.dragonTiger.callCount(); }
    // Needs at least one recorded call, as the last element of an empty list may not be read. An
    // empty result means that the request left the day open, not that nothing was asked.
    std::optional<std::string> lastDate() const { return std::get<1>(provider->script.dragonTiger.calls().back()); }

    // Declared ahead of the model because members are initialised in this order and the model's
    // initialiser takes the calendar.
    std::shared_ptr<TradingCalendar> calendar = std::make_shared<TradingCalendar>(provider, executor);
    DragonTigerTopologyModel model{{provider, calendar, executor}};
};

TEST_F(DragonTigerTopologyViewTest, FirstShowLoadsOnceAndShowsOnlyTheChromeUntilTheGraphArrives)
{
    // Holding the answers back freezes the screen in its loading state, so the checks up to the
    // release see a load that cannot finish in between.
    provider->script.dragonTiger.hold();
    DragonTigerTopologyView view(app, model);
    EXPECT_EQ(boardCalls(), 0U) << "nothing loads before the screen is shown";
    view.show();
    ASSERT_TRUE(provider->script.dragonTiger.waitForCalls(2));
    EXPECT_EQ(lastDate(), std::nullopt) << "the first load leaves the day to the service";
    EXPECT_TRUE(model.isLoading());
    EXPECT_EQ(view.navigator()->dateLabel()->text(), QStringLiteral("—"));
    EXPECT_TRUE(view.statusBar()->loadingRow()->isVisibleTo(&view));
    EXPECT_EQ(view.statusBar()->loadingCaption()->text(), QStringLiteral("正在拉取数据…"));
    EXPECT_EQ(view.graphBlock(), nullptr);
    EXPECT_FALSE(view.reportBar()->isVisibleTo(&view));
    // Showing the screen again takes the same path as the first show, but with a load already
    // running the count must stay at the two requests of that load.
    view.hide();
    view.show();
    EXPECT_EQ(boardCalls(), 2U) << "a load already running is not started again";

    provider->script.dragonTiger.release();
    settle();
    ASSERT_NE(view.graphBlock(), nullptr);
    EXPECT_EQ(view.navigator()->dateLabel()->text(), QStringLiteral("2024-05-08"));
    EXPECT_FALSE(view.statusBar()->loadingRow()->isVisibleTo(&view));
    EXPECT_TRUE(view.reportBar()->isVisibleTo(&view));
    EXPECT_EQ(view.selectionCard(), nullptr);
    for (const char* name : {"canvasCard", "playersCard", "conceptsCard", "edgesCard"})
        EXPECT_NE(card(view, name), nullptr) << name;
    EXPECT_EQ(card(view, "canvasCard")->titleText()->text(), QStringLiteral("龙虎榜资金流拓扑图"));
    EXPECT_EQ(card(view, "canvasCard")->subtitleText()->text(), QStringLiteral("点击节点高亮关联资金流;再次点击取消"));
    // The long graph further down takes 24 a row plus 40. Three stock rows would come to 112 by
    // that sum, so a small graph is held at 420 instead.
    EXPECT_EQ(view.canvas()->height(), 420);
    EXPECT_EQ(view.canvas()->graph().nodes.size(), model.graph()->nodes.size());

    // Third case of showing the screen: a graph is held and no load is running, so neither a
    // request nor a loading state may follow.
    view.hide();
    view.show();
    EXPECT_FALSE(model.isLoading()) << "a held graph is shown again without a request";
    EXPECT_EQ(boardCalls(), 2U);
}

TEST_F(DragonTigerTopologyViewTest, SummaryTilesOfTheDay)
{
    DragonTigerTopologyView view(app, model);
    view.show();
    settle();
    const auto tiles = view.graphBlock()->findChild<QWidget*>(QStringLiteral("summaryRow"))->findChildren<KPITile*>();
    ASSERT_EQ(tiles.size(), 4);
    const struct {
        const char* label;
        const char* value;
        ThemeColor color;
    } expected[] = {
        {"净流入", "1.5亿", ThemeColor::up},
        {"净流出", "-3500万", ThemeColor::down},
        {"机构合计净买入", "3000万", ThemeColor::up},
        {"2 个席位 · 3 只股票 · 2 个概念", "2024-05-08", ThemeColor::text},
    };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(tiles[i]->labelText()->text(), QString::fromUtf8(expected[i].label)) << i;
        EXPECT_EQ(tiles[i]->valueText()->text(), QString::fromUtf8(expected[i].value)) << i;
        EXPECT_EQ(tiles[i]->valueText()->color(), Tint(expected[i].color)) << i;
        EXPECT_FALSE(tiles[i]->captionText()->isVisibleTo(tiles[i])) << i;
    }
}

TEST_F(DragonTigerTopologyViewTest, FailedFirstLoadShowsTheBannerAloneAndShowingAgainRetries)
{
    provider->script.dragonTiger.fail(std::runtime_error("HTTP 500"));
    DragonTigerTopologyView view(app, model);
    view.show();
    settle();
    EXPECT_EQ(view.graphBlock(), nullptr);
    EXPECT_FALSE(view.reportBar()->isVisibleTo(&view));
    EXPECT_TRUE(view.statusBar()->errorBanner()->isVisibleTo(&view));
    EXPECT_TRUE(view.statusBar()->errorLabel()->text().contains(QStringLiteral("HTTP 500")));

    // Replaces the scripted failure, so the next load can succeed. Unlike the case with a held
    // graph, showing the screen again must send requests here, because the failed load left
    // nothing to show.
    answerDay("2024-05-08");
    view.hide();
    view.show();
    settle();
    // Two requests of the failed load and two of the retry. A failure of one load does not lower
    // its count.
    EXPECT_EQ(boardCalls(), 4U);
    ASSERT_NE(view.graphBlock(), nullptr);
    EXPECT_FALSE(view.statusBar()->errorBanner()->isVisibleTo(&view));
}

TEST_F(DragonTigerTopologyViewTest, FailedReloadKeepsTheGraphBelowTheBanner)
{
    DragonTigerTopologyView view(app, model);
    view.show();
    settle();
    // Kept as an identity: if the failed reload had torn down and rebuilt the cards, the pointer
    // compared below would no longer be the view's block.
    const QWidget* block = view.graphBlock();
    const QString report = QString::fromStdString(model.graph()->promptText());

    provider->script.dragonTiger.fail(std::runtime_error("HTTP 502"));
    view.reloadButton()->click();
    settle();
    // The first load left the day open, but the graph it brought carries 2024-05-08, and the
    // reload names that day.
    EXPECT_EQ(lastDate(), std::optional<std::string>("2024-05-08")) << "reload asks for the day held";
    EXPECT_EQ(view.graphBlock(), block) << "the cards were not rebuilt";
    EXPECT_TRUE(view.reportBar()->isVisibleTo(&view));
    EXPECT_TRUE(view.statusBar()->errorLabel()->text().contains(QStringLiteral("HTTP 502")));
    EXPECT_FALSE(report.isEmpty());
}

TEST_F(DragonTigerTopologyViewTest, ReloadAndTodayDuringALoadReplaceIt)
{
    DragonTigerTopologyView view(app, model);
    view.show();
    settle();
    // With the answers held, the reload is still running when the today button is clicked, so the
    // second click has to replace a live load. The counts go from 2 to 4 to 6, as requests of the
    // replaced load stay counted.
    provider->script.dragonTiger.hold();
    view.reloadButton()->click();
    ASSERT_TRUE(provider->script.dragonTiger.waitForCalls(4));
    EXPECT_TRUE(view.reloadButton()->isEnabled()) << "reload stays enabled while loading";
    view.navigator()->todayButton()->click();
    ASSERT_TRUE(provider->script.dragonTiger.waitForCalls(6));
    EXPECT_EQ(lastDate(), std::nullopt) << "today asks for the latest day";
    provider->script.dragonTiger.release();
    settle();
    EXPECT_FALSE(view.statusBar()->errorBanner()->isVisibleTo(&view)) << "the cancelled load shows nothing";
    EXPECT_EQ(boardCalls(), 6U);
}

TEST_F(DragonTigerTopologyViewTest, TheFirstGraphsCardsUnderTheCanvasComeATurnEachAndALaterGraphAtOnce)
{
    DragonTigerTopologyView view(app, model);
    view.show();
    // Stepping stops as soon as the condition holds, which catches the state between two turns.
    // After settle() the remaining cards are already there, so that helper would run past it.
    ASSERT_TRUE(executor->stepUntil([&] { return view.graphBlock() != nullptr; }));
    EXPECT_NE(card(view, "canvasCard"), nullptr) << "the canvas with the graph";
    EXPECT_EQ(card(view, "edgesCard"), nullptr) << "the flows in a later turn";
    EXPECT_TRUE(view.isBuildingBlock());
    ASSERT_TRUE(executor->stepUntil([&] { return !view.isBuildingBlock(); }));
    for (const char* name : {"playersCard", "conceptsCard", "edgesCard"})
        EXPECT_NE(card(view, name), nullptr) << name;

    // The next graph takes the place of the cards on show in one turn: the page keeps its height.
    view.reloadButton()->click();
    // The check comes right at the end of the load: cards still being built one by one would show
    // here as a building block.
    ASSERT_TRUE(executor->stepUntil([&] { return !model.isLoading(); }));
    EXPECT_FALSE(view.isBuildingBlock());
    EXPECT_NE(card(view, "edgesCard"), nullptr);
}

TEST_F(DragonTigerTopologyViewTest, TappingNodesSelectsMovesAndClears)
{
    DragonTigerTopologyView view(app, model);
    // Sizing the view and processing the pending events gives the nodes their positions before the
    // first click is aimed at one.
    view.resize(1100, 1600);
    view.show();
    settle();
    QApplication::processEvents();

    clickNode(view, QStringLiteral("stock:600519.SH"));
    EXPECT_EQ(model.selectedNodeID(), std::optional<std::string>("stock:600519.SH"));
    ASSERT_NE(view.selectionCard(), nullptr);
    EXPECT_EQ(view.canvas()->selected(), std::optional<QString>(QStringLiteral("stock:600519.SH")));
    EXPECT_EQ(view.selectionCard()->titleText()->text(), QStringLiteral("贵州茅台"));
    EXPECT_EQ(view.selectionCard()->subtitleText()->text(), QStringLiteral("日涨幅偏离值达7%"));

    // Clicking another node moves the selection straight over, with no cleared state needed in
    // between. The clicks below then hit the same node again, which turns the selection off.
    clickNode(view, QStringLiteral("player:章盟主"));
    EXPECT_EQ(model.selectedNodeID(), std::optional<std::string>("player:章盟主"));
    ASSERT_NE(view.selectionCard(), nullptr);
    EXPECT_EQ(view.selectionCard()->titleText()->text(), QStringLiteral("章盟主"));
    EXPECT_FALSE(view.selectionCard()->subtitleText()->isVisibleTo(view.selectionCard())) << "a seat has no reason";

    clickNode(view, QStringLiteral("player:章盟主"));
    EXPECT_EQ(model.selectedNodeID(), std::nullopt);
    EXPECT_EQ(view.selectionCard(), nullptr);
    EXPECT_EQ(view.canvas()->selected(), std::nullopt);

    // The selection can also be set on the model without a click, and then with an id that has no
    // node. The view has to answer that with no card at all, not with an empty one.
    model.setSelectedNodeID("stock:000000.SZ");
    EXPECT_EQ(view.selectionCard(), nullptr) << "an id the graph does not hold";

    model.setSelectedNodeID("concept:白酒");
    ASSERT_NE(view.selectionCard(), nullptr);
    view.reloadButton()->click();
    settle();
    EXPECT_EQ(model.selectedNodeID(), std::nullopt);
    EXPECT_EQ(view.selectionCard(), nullptr) << "every load clears the selection";
}

TEST_F(DragonTigerTopologyViewTest, SelectionCardListsTheNodesFlows)
{
    DragonTigerTopologyView view(app, model);
    view.show();
    settle();
    model.setSelectedNodeID("stock:600519.SH");
    SectionCard* selection = view.selectionCard();
    ASSERT_NE(selection, nullptr);

    const auto tiles = selection->findChildren<KPITile*>();
    ASSERT_EQ(tiles.size(), 2);
    // The fixture's change is a fraction, 0.0523, shown with a sign as +5.23%. The net has no sign
    // when positive in this tile, while the amounts in the flow rows below do carry one.
    EXPECT_EQ(tiles[0]->labelText()->text(), QStringLiteral("净买入"));
    EXPECT_EQ(tiles[0]->valueText()->text(), QStringLiteral("1.5亿"));
    EXPECT_EQ(tiles[1]->labelText()->text(), QStringLiteral("涨跌幅"));
    EXPECT_EQ(tiles[1]->valueText()->text(), QStringLiteral("+5.23%"));
    EXPECT_EQ(tiles[1]->valueText()->color(), Tint(ThemeColor::up));

    const struct {
        const char* glyph;
        const char* name;
        const char* amount;
    } rows[] = {{"arrow.right", "白酒", "+1.5亿"},
                {"arrow.right", "消费", "+1.5亿"},
                {"arrow.left", "机构专用", "+5000万"},
                {"arrow.left", "章盟主", "+3000万"}};
    const auto glyphs = selection->findChildren<GlyphView*>();
    ASSERT_EQ(glyphs.size(), 4);
    for (int i = 0; i < 4; ++i) {
        // The glyph's parent is taken as the row, so the two texts are checked against the arrow
        // they stand beside.
        QWidget* row = glyphs[i]->parentWidget();
        EXPECT_EQ(glyphs[i]->name(), QString::fromLatin1(rows[i].glyph)) << i;
        EXPECT_EQ(texts(row), (QStringList{QString::fromUtf8(rows[i].name), QString::fromUtf8(rows[i].amount)})) << i;
    }

    model.setSelectedNodeID("player:机构专用");
    // The card is asked for again after the selection moved, since the earlier pointer need not be
    // the card now on show.
    ASSERT_NE(view.selectionCard(), nullptr);
    ASSERT_EQ(view.selectionCard()->findChildren<KPITile*>().size(), 1) << "a seat has no change";
    // The institution seat trades two of the three stocks, 5e7 in one and -2e7 in the other, so it
    // has two flow rows.
    EXPECT_EQ(view.selectionCard()->findChildren<GlyphView*>().size(), 2);
}

TEST_F(DragonTigerTopologyViewTest, BarsAndTheFlowList)
{
    DragonTigerTopologyView view(app, model);
    view.show();
    settle();
    const auto* seats = card(view, "playersCard")->findChild<HorizontalBars*>();
    ASSERT_NE(seats, nullptr);
    ASSERT_EQ(seats->items().size(), 2U);
    EXPECT_EQ(seats->items()[0].label, QStringLiteral("机构专用"));
    EXPECT_EQ(seats->valueText(0), QStringLiteral("3000万"));
    EXPECT_EQ(seats->barColor(0), Tint(ThemeColor::up));
    EXPECT_EQ(card(view, "playersCard")->titleText()->text(), QStringLiteral("席位(游资 / 机构)"));
    EXPECT_FALSE(card(view, "playersCard")->subtitleText()->isVisibleTo(&view));

    const auto* concepts = card(view, "conceptsCard")->findChild<HorizontalBars*>();
    ASSERT_EQ(concepts->items().size(), 2U);
    // Both concepts hold the same two stocks, so each adds up to 1.5e8 - 3.5e7 = 1.15e8.
    EXPECT_EQ(concepts->valueText(0), QStringLiteral("1.15亿"));

    CollapsibleListView* flows = view.edgeList();
    // Two stocks with two shared concepts each give 4 flows, the institutions trade 2 stocks and
    // the hot-money group 2, so 4 + 2 + 2 = 8. That is below the 10 rows a folded list shows, so
    // there is nothing to unfold and the toggle stays hidden.
    EXPECT_EQ(flows->itemCount(), 8);
    EXPECT_EQ(flows->shownRows().size(), 8U);
    EXPECT_FALSE(flows->toggle()->isVisibleTo(&view));
    QWidget* first = flows->shownRows().front();
    EXPECT_EQ(texts(first),
              (QStringList{QStringLiteral("贵州茅台"), QStringLiteral("白酒"), QStringLiteral("+1.5亿")}));
    EXPECT_EQ(first->findChild<GlyphView*>()->name(), QStringLiteral("arrow.right"));
    // The first two texts are the names at either end of the flow, both at the same fixed width so
    // that the columns line up from row to row. The third is the amount and is left out.
    for (auto* name : first->findChildren<FittedText*>().mid(0, 2))
        EXPECT_EQ(name->width(), 110);
}

TEST_F(DragonTigerTopologyViewTest, LongFlowListFoldsAndStaysUnfoldedOverReloadAndLanguage)
{
    provider->script.dragonTiger.answerWith([](DragonTigerBoard board, const std::optional<std::string>&) {
        return board == DragonTigerBoard::all ? allBoard("2024-05-08") : wideHotMoneyBoard(50);
    });
    DragonTigerTopologyView view(app, model);
    view.show();
    settle();
    // The graph has 4 concept flows, 2 institution flows and 50 hot-money flows, 56 in all. The
    // list is cut to 30 and the toggle names that 30, not the 56.
    EXPECT_EQ(view.edgeList()->itemCount(), 30);
    EXPECT_EQ(view.edgeList()->shownRows().size(), 10U);
    EXPECT_EQ(view.edgeList()->toggle()->text(), QStringLiteral("展开全部 (30)"));
    EXPECT_EQ(card(view, "playersCard")->findChild<HorizontalBars*>()->items().size(), 2U);
    EXPECT_EQ(view.canvas()->height(), 24 * 40 + 40) << "53 stocks, 40 drawn";

    view.edgeList()->toggle()->click();
    EXPECT_EQ(view.edgeList()->shownRows().size(), 30U);
    view.reloadButton()->click();
    settle();
    EXPECT_TRUE(view.edgeList()->isExpanded());
    // The toggle's text follows both the language and the fold state, so a list rebuilt in its
    // folded state would fail here.
    setLanguage(AppLanguage::en);
    EXPECT_TRUE(view.edgeList()->isExpanded());
    EXPECT_EQ(view.edgeList()->toggle()->text(), QStringLiteral("Show less"));
}

TEST_F(DragonTigerTopologyViewTest, LanguageSwitchRetitlesEverythingAndKeepsTheSelection)
{
    DragonTigerTopologyView view(app, model);
    view.show();
    settle();
    model.setSelectedNodeID("stock:000858.SZ");
    setLanguage(AppLanguage::en);
    EXPECT_EQ(card(view, "canvasCard")->titleText()->text(), QStringLiteral("Dragon-Tiger Flow Topology"));
    EXPECT_EQ(card(view, "canvasCard")->subtitleText()->text(),
              QStringLiteral("Click a node to highlight its flows; click again to clear"));
    EXPECT_EQ(card(view, "edgesCard")->titleText()->text(), QStringLiteral("Largest flows"));
    EXPECT_EQ(card(view, "playersCard")->titleText()->text(), QStringLiteral("Seats (hot money / institutions)"));
    EXPECT_EQ(card(view, "conceptsCard")->titleText()->text(), QStringLiteral("Concept aggregation"));
    EXPECT_EQ(view.reloadButton()->toolTip(), QStringLiteral("Reload"));
    EXPECT_EQ(view.navigator()->todayButton()->text(), QStringLiteral("Today"));
    // The tiles are looked up after the switch, so the test holds whether the view renames its
    // widgets or builds new ones.
    const auto tiles = view.graphBlock()->findChild<QWidget*>(QStringLiteral("summaryRow"))->findChildren<KPITile*>();
    EXPECT_EQ(tiles[3]->labelText()->text(), QStringLiteral("2 seats · 3 stocks · 2 concepts"));
    EXPECT_EQ(tiles[3]->valueText()->text(), QStringLiteral("2024-05-08"));

    ASSERT_NE(view.selectionCard(), nullptr);
    EXPECT_EQ(view.canvas()->selected(), std::optional<QString>(QStringLiteral("stock:000858.SZ")));
    const auto selected = view.selectionCard()->findChildren<KPITile*>();
    ASSERT_EQ(selected.size(), 2);
    EXPECT_EQ(selected[0]->labelText()->text(), QStringLiteral("Net buy"));
    // The change of -0.031 shows as -3.1%, without a padding zero. The first tile keeps the label
    // for a net buy even though this stock's net is negative.
    EXPECT_EQ(selected[1]->valueText()->text(), QStringLiteral("-3.1%"));
    EXPECT_EQ(selected[1]->valueText()->color(), Tint(ThemeColor::down));
}

TEST_F(DragonTigerTopologyViewTest, QuickStepsBackLandOneTradingDayBack)
{
    provider->script.tradingDays.answer({tradingDay("2024-05-06"), tradingDay("2024-05-07"), tradingDay("2024-05-08")});
    DragonTigerTopologyView view(app, model);
    view.show();
    settle();

    provider->script.dragonTiger.hold();
    // Both clicks arrive while 2024-05-08 is still the loaded day, so each steps from there to
    // 2024-05-07. A step counted from the day asked for would have ended on 2024-05-06.
    view.navigator()->previousButton()->click();
    view.navigator()->previousButton()->click();
    ASSERT_TRUE(executor->runUntil([this] { return boardCalls() >= 6; }));
    EXPECT_EQ(view.navigator()->dateLabel()->text(), QStringLiteral("2024-05-08"))
        << "the loaded day until the step loads";
    provider->script.dragonTiger.release();
    settle();
    EXPECT_EQ(view.navigator()->dateLabel()->text(), QStringLiteral("2024-05-07"));
    EXPECT_EQ(lastDate(), std::optional<std::string>("2024-05-07"));

    view.navigator()->nextButton()->click();
    // Waits for the date itself and not just for the end of a load, so the test cannot go on with
    // the old day still in place.
    ASSERT_TRUE(executor->runUntil([this] { return model.date() == std::optional<std::string>("2024-05-08"); }));
    settle();
    const std::size_t calls = boardCalls();
    view.navigator()->nextButton()->click(); // today is the calendar's last day: nothing happens
    // The condition never holds, so the executor simply runs for 50 milliseconds. That gives an
    // unwanted request the time to show up in the count compared next.
    executor->runUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(boardCalls(), calls);
    EXPECT_EQ(view.navigator()->dateLabel()->text(), QStringLiteral("2024-05-08"));
}

TEST_F(DragonTigerTopologyViewTest, EscOrAClickOnTheEmptyChartClearsTheSelection)
{
    DragonTigerTopologyView view(app, model);
    view.resize(1100, 1600);
    view.show();
    view.activateWindow();
    // Qt matches shortcuts only in the active window, so the Esc key is sent after the window has
    // become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    settle();
    QApplication::processEvents();

    clickNode(view, QStringLiteral("stock:600519.SH"));
    ASSERT_EQ(model.selectedNodeID(), std::optional<std::string>("stock:600519.SH"));
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_EQ(model.selectedNodeID(), std::nullopt);
    EXPECT_EQ(view.selectionCard(), nullptr);

    // A spot of the chart beside every node (its hover tells of none).
    TopologyCanvas& canvas = *view.canvas();
    std::optional<QPoint> empty;
    // Scans upwards from the bottom left in steps of 8, starting 4 inside the edge, and both loops
    // stop at the first free spot. Finding it from the hover text keeps the test free of fixed
    // coordinates that a layout change could put on a node.
    for (int y = canvas.height() - 4; y > 0 && !empty; y -= 8)
        for (int x = 4; x < canvas.width() && !empty; x += 8)
            if (!canvas.helpTextAt(QPointF(x, y)))
                empty = QPoint(x, y);
    // Must come before the clicks below, which dereference the spot.
    ASSERT_TRUE(empty);
    clickNode(view, QStringLiteral("player:章盟主"));
    ASSERT_EQ(model.selectedNodeID(), std::optional<std::string>("player:章盟主"));
    QTest::mouseClick(&canvas, Qt::LeftButton, {}, *empty);
    EXPECT_EQ(model.selectedNodeID(), std::nullopt);
    EXPECT_EQ(canvas.selected(), std::nullopt);
    QTest::mouseClick(&canvas, Qt::LeftButton, {}, *empty);
    EXPECT_EQ(model.selectedNodeID(), std::nullopt) << "with nothing selected it stays so";
}

TEST_F(DragonTigerTopologyViewTest, ARightClickOnAStockNodeCopiesItsCodeAndNameAndOnASeatItsName)
{
    DragonTigerTopologyView view(app, model);
    view.resize(1100, 1600);
    view.show();
    settle();
    QApplication::processEvents();
    // Like clickNode(), but it returns the spot instead of clicking it. After a miss it returns
    // the origin, so the test is marked as failed and still runs on.
    const auto centreOf = [&](const QString& id) {
        for (const auto& shown : view.canvas()->shownNodes())
            if (shown.node->id == id)
                return shown.row.dotCentre.toPoint();
        ADD_FAILURE() << "no node " << id.toStdString();
        return QPoint();
    };
    QMenu* menu = testing::rightClick(*view.canvas(), centreOf(QStringLiteral("stock:000858.SZ")));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(testing::entries(*menu), (QStringList{"复制代码", "复制名称"}));
    ASSERT_TRUE(testing::choose(*menu, QStringLiteral("复制代码")));
    EXPECT_EQ(testing::clipboardText(), QStringLiteral("000858.SZ"));
    // The menu is opened afresh for the second entry, because choosing an entry ends the first
    // one.
    menu = testing::rightClick(*view.canvas(), centreOf(QStringLiteral("stock:000858.SZ")));
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(testing::choose(*menu, QStringLiteral("复制名称")));
    EXPECT_EQ(testing::clipboardText(), QStringLiteral("五粮液"));

    // A seat has a name and no code.
    menu = testing::rightClick(*view.canvas(), centreOf(QStringLiteral("player:章盟主")));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(testing::entries(*menu), (QStringList{"复制名称"}));
    ASSERT_TRUE(testing::choose(*menu, QStringLiteral("复制名称")));
    EXPECT_EQ(testing::clipboardText(), QStringLiteral("章盟主"));
    EXPECT_EQ(model.selectedNodeID(), std::nullopt) << "a right-click selects nothing";
}

TEST_F(DragonTigerTopologyViewTest, TodayAfterAStepBackLandsOnTheLatestDay)
{
    provider->script.tradingDays.answer({tradingDay("2024-05-06"), tradingDay("2024-05-07"), tradingDay("2024-05-08")});
    DragonTigerTopologyView view(app, model);
    view.show();
    settle();
    QTest::mouseClick(view.navigator()->previousButton(), Qt::LeftButton);
    // A step back goes by the scripted calendar, so the executor is run until the model has taken
    // over the earlier day.
    ASSERT_TRUE(executor->runUntil([this] { return model.date() == std::optional<std::string>("2024-05-07"); }));
    settle();
    EXPECT_EQ(view.navigator()->dateLabel()->text(), QStringLiteral("2024-05-07"));

    QTest::mouseClick(view.navigator()->todayButton(), Qt::LeftButton);
    settle();
    // The request leaves the day open instead of repeating 2024-05-08, and the answer's own trade
    // date then sets the label.
    EXPECT_EQ(lastDate(), std::nullopt) << "the latest day the service has";
    EXPECT_EQ(view.navigator()->dateLabel()->text(), QStringLiteral("2024-05-08"));
    EXPECT_EQ(model.date(), std::optional<std::string>("2024-05-08"));
}

} // namespace dragon_tiger_topology_view_test
} // namespace vantrel
