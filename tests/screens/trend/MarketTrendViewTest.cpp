/*
 * Drives the market trend screen against a temporary cache, a scripted data provider and an
 * executor that the tests run by hand, then compares what the widgets show. A test seeds the
 * store, builds a view on the app's one model and shows it; showing starts a cache read on a
 * worker, and its report reaches the cards once the executor has been run. Provider answers, holds
 * and failures are set before the click that needs them. Cards may be rebuilt when the model
 * publishes or the language changes, so widgets are looked up again after such a step.
 */
#include "screens/trend/MarketTrendView.h"

#include "app/ScreenRegistry.h"
#include "data/TolvaError.h"
#include "models/AppViewModel.h"
#include "models/MarketTrendModel.h"
#include "models/SettingsStore.h"
#include "research/MarketResearchStore.h"
#include "research/ResearchFixtures.h"
#include "screens/trend/DataPackDownloadCard.h"
#include "screens/trend/StockResearchCard.h"
#include "screens/trend/TrendFixtures.h"
#include "support-qt/AppFixtures.h"
#include "support-qt/ContextMenus.h"
#include "support-qt/PageScroll.h"
#include "support-qt/QtTestHelpers.h"
#include "support/FakeDataProvider.h"
#include "support/ManualExecutor.h"
#include "support/TemporaryDirectory.h"
#include "ui/charts/HeatCell.h"
#include "ui/charts/LineCharts.h"
#include "ui/controls/KPITile.h"
#include "ui/controls/NoticeBanner.h"
#include "ui/controls/SectionCard.h"
#include "ui/controls/SegmentedControl.h"
#include "ui/controls/SmallButton.h"
#include "ui/input/TextClipboard.h"
#include "ui/layout/AdaptiveGrid.h"
#include "ui/page/CardChip.h"
#include "ui/page/ModuleHeader.h"
#include "ui/page/ModuleStatusBar.h"
#include "ui/page/ReportBar.h"
#include "ui/text/FittedText.h"
#include "ui/text/LineLimitedText.h"
#include "ui/text/ThemedLabel.h"

#include <QApplication>

#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <filesystem>

#include <gtest/gtest.h>

#include <fstream>

namespace vantrel {
namespace {

using testing::quote;
using testing::seriesOf;

// Searches the grid at every depth and keeps the order in which Qt walks the children, which the
// callers rely on when they compare by index. The grid must exist: a null pointer from a failed
// lookup is dereferenced here.
QStringList tileValues(QWidget* grid)
{
    QStringList values;
    for (auto* tile : grid->findChildren<KPITile*>())
        values << tile->valueText()->text();
    return values;
}

// Direct children only, so a card nested inside another card would not add its title to the row's
// list.
QStringList cardTitles(QWidget* parent)
{
    QStringList titles;
    for (auto* card : parent->findChildren<SectionCard*>(Qt::FindDirectChildrenOnly))
        titles << card->titleText()->text();
    return titles;
}

// Fixture for the screen over a provided app. The model belongs to the app and not to a view, so
// two views built in one test share one report, and a view declared in a test body is gone before
// the app it refers to.
class MarketTrendViewTest : public ::testing::Test, protected testing::ProvidedApp {
protected:
    MarketTrendModel& model() { return app.marketTrend(); }
    MarketResearchStore& store() { return *app.researchStore(); }

    // Two indices and, unless told otherwise, three industries in the cache; with a snapshot, the day's breadth.
    void seedCache(bool withSnapshot = true, bool withSectors = true)
    {
        // Each series is given by length, first close and step. The first index therefore ends at
        // 3000 + 79 * 5 = 3395, the figure its tile is expected to show, while the second falls by
        // 10 a day from 10000.
        store().saveSeries({seriesOf("000001.SH", "上证指数", testing::linearCloses(80, 3000, 5)),
                            seriesOf("399001.SZ", "深证成指", testing::linearCloses(80, 10000, -10))},
                           "indices");
        // Two industries rise and one falls, so the strongest and weakest cards have something to
        // rank. They go under the tag of the scope selected at the start; the concept scope stays
        // uncached, which the scope tests depend on.
        if (withSectors)
            store().saveSeries({seriesOf("881101.TI", "种植业", testing::linearCloses(30, 100, 1)),
                                seriesOf("881102.TI", "渔业", testing::linearCloses(30, 100, -1)),
                                seriesOf("881103.TI", "林业", testing::linearCloses(30, 100, 0.2))},
                               "industry");
        if (withSnapshot) {
            // One stock up 9.98 percent, one down 3.5 and one unchanged, each with its turnover
            // last. The breadth tiles, the three movers lists and the order within them follow
            // from these figures, so a change here moves the expected values in several tests.
            const std::vector<PriceSnapshotItem> snapshot{quote("600000.SH", 10, 9.98, 5.234e9),
                                                          quote("300750.SZ", 20, -3.5, 12'345'678),
                                                          quote("688001.SH", 30, 0, 9'999)};
            store().saveSnapshot("2024-05-17", snapshot);
            // The history holds what refreshes computed: a record no computation gives is not read back.
            store().appendBreadth(MarketBreadth::compute("2024-05-16", snapshot));
            // The second day is what brings the history chart up: one recorded day alone draws
            // none. Both days are computed from the same quotes and differ in their date alone.
            store().appendBreadth(MarketBreadth::compute("2024-05-17", snapshot));
        }
    }

    // The shown widgets of the page below the header, top to bottom.
    std::vector<QWidget*> pageOrder(MarketTrendView& view) const
    {
        // The page layout is reached through the header's parent, so the header must stay a direct
        // item of that layout for the order to be read.
        QLayout* page = view.header()->parentWidget()->layout();
        std::vector<QWidget*> order;
        // Spacers and nested layouts have no widget and are passed over. isHidden asks whether the
        // widget itself was hidden, so the answer does not depend on its parents being on screen.
        for (int index = page->indexOf(view.header()) + 1; index < page->count(); ++index)
            if (QWidget* widget = page->itemAt(index)->widget(); widget && !widget->isHidden())
                order.push_back(widget);
        return order;
    }

    // Runs the main thread until the cache read under way has published.
    void readCache()
    {
        // A fatal assertion in a helper leaves the helper and not the test that called it. A read
        // that never ends is recorded as a failure here and the test then goes on with whatever
        // the view shows.
        ASSERT_TRUE(executor->runUntil([this] { return !model().isReadingCache(); }));
    }

    // Showing comes first because it is what starts the read; with nothing under way, readCache
    // would return at once and the view would have no report block.
    void showAndRead(MarketTrendView& view)
    {
        view.show();
        readCache();
    }

    // Looks below the report block the view holds at the time of the call, so the cache must have
    // been read first. A result is good until the block or card is rebuilt; ask again after a
    // reload or a language switch.
    template <class T = QWidget>
    T* part(MarketTrendView& view, const char* name) const
    {
        return testing::shownChild<T>(view.reportBlock(), QString::fromLatin1(name));
    }
};

TEST_F(MarketTrendViewTest, AnEmptyCacheShowsTheHintWithoutAnyRequest)
{
    MarketTrendView view(app, model());
    view.show();
    EXPECT_EQ(view.reportBlock(), nullptr) << "no hint before the cache has been read";
    readCache();
    EXPECT_FALSE(model().report());
    ASSERT_NE(view.reportBlock(), nullptr);
    EXPECT_EQ(view.reportBlock()->objectName(), QStringLiteral("cacheHint"));
    EXPECT_TRUE(view.reportBlock()->findChild<ThemedLabel*>()->text().startsWith(QStringLiteral("还没有本地数据")));
    EXPECT_FALSE(view.reportBar()->isVisibleTo(&view));
    // The provider logs the calls made to it, so an empty log shows that opening the screen with
    // nothing cached does not reach for the network by itself.
    EXPECT_TRUE(provider->script.log.entries().empty());
    EXPECT_EQ(pageOrder(view), (std::vector<QWidget*>{view.reportBlock(), view.stockResearchCard(), view.dumpCard()}));

    setLanguage(AppLanguage::en);
    EXPECT_TRUE(view.reportBlock()->findChild<ThemedLabel*>()->text().startsWith(QStringLiteral("No local data yet.")));
}

TEST_F(MarketTrendViewTest, TheCachedReportShowsEveryCard)
{
    seedCache();
    MarketTrendView view(app, model());
    showAndRead(view);
    ASSERT_TRUE(model().report());
    ASSERT_NE(view.reportBlock(), nullptr);
    EXPECT_TRUE(provider->script.log.entries().empty()) << "the cache alone";

    const QStringList regime = tileValues(part(view, "regimeRow"));
    ASSERT_EQ(regime.size(), 4);
    EXPECT_EQ(regime[1], QStringLiteral("2 / 3"));
    EXPECT_EQ(regime[2], QStringLiteral("1 / 3"));
    // The fourth tile comes from the snapshot: one stock rose and one fell, the unchanged one
    // counting for neither. Without a snapshot the row has three tiles.
    EXPECT_EQ(regime[3], QStringLiteral("1 / 1"));

    auto* indices = part<SectionCard>(view, "indicesCard");
    EXPECT_EQ(indices->titleText()->text(), QStringLiteral("主要指数"));
    const auto tiles = indices->findChildren<QWidget*>(QStringLiteral("indexTile"));
    ASSERT_EQ(tiles.size(), 2);
    QStringList firstTile;
    for (auto* text : tiles[0]->findChildren<ThemedLabel*>())
        firstTile << text->text();
    EXPECT_EQ(firstTile, (QStringList{"上证指数", "3395", "20 日", "60 日", "多头排列"}));

    auto* breadth = part<SectionCard>(view, "breadthCard");
    EXPECT_EQ(breadth->titleText()->text(), QStringLiteral("市场宽度 · 2024-05-17"));
    // One up, one down, one unchanged. The middle of -3.5, 0 and 9.98 is 0, where an average would
    // give 2.16. The turnovers add up to 5,246,355,677, which is 52.46 in units of a hundred
    // million.
    EXPECT_EQ(tileValues(breadth->findChild<QWidget*>(QStringLiteral("breadthTiles"))),
              (QStringList{"1", "1", "1", "+0%", "52.46亿", "100%"}));
    // The codes start with 600, 300 and 688, which belong to three different boards, so each
    // quoted stock gets a board row of its own.
    EXPECT_EQ(breadth->findChildren<QWidget*>(QStringLiteral("boardRow")).size(), 3);
    EXPECT_NE(breadth->findChild<LineSeries*>(QStringLiteral("breadthHistory")), nullptr);
    auto* movers = part(view, "moversRow");
    EXPECT_EQ(cardTitles(movers), (QStringList{"涨幅前列", "跌幅前列", "成交额前列"}));
    // Three lists of the same three stocks: with so few quotes none is left out of any list, not
    // even the falling one from the list of gains.
    EXPECT_EQ(movers->findChildren<QWidget*>(QStringLiteral("moverRow")).size(), 9);

    auto* sectors = part(view, "sectorRow");
    EXPECT_EQ(cardTitles(sectors), (QStringList{"最强板块", "最弱板块"}));
    // Both cards list all three sectors, 2 * 3 lines, since there are too few for the strongest
    // and the weakest to be disjoint.
    EXPECT_EQ(sectors->findChildren<QWidget*>(QStringLiteral("sectorLine")).size(), 6);
    auto* rotation = part<SectionCard>(view, "rotationCard");
    EXPECT_EQ(rotation->titleText()->text(), QStringLiteral("板块轮动热力图 · 近 10 日"));
    EXPECT_EQ(rotation->findChildren<HeatCell*>().size(), 30) << "three sectors under ten days";

    EXPECT_EQ(pageOrder(view),
              (std::vector<QWidget*>{view.reportBlock(), view.reportBar(), view.stockResearchCard(), view.dumpCard()}));
    testing::RecordingClipboard clipboard;
    view.reportBar()->setClipboard(&clipboard);
    EXPECT_TRUE(view.reportBar()->isVisibleTo(&view));
    view.reportBar()->copyButton()->click();
    EXPECT_EQ(clipboard.text(), QString::fromStdString(model().report()->promptText()));
}

// The research card's field just above the page's lower edge, a code typed into it and Return pressed.
class StockResearchRevealTest : public MarketTrendViewTest {
protected:
    // The view member already exists when this body runs, built over a still empty cache. Seeding
    // here is early enough because the read starts with showing. The size is set before that too,
    // so the page is laid out at the height the scroll positions are worked out for.
    StockResearchRevealTest()
    {
        provider->script.tradingDays.answer({});
        provider->script.historical.answer(testing::researchBars(130));
        provider->script.searchTickers.answer({{.thscode = "600519.SH", .name = "贵州茅台"}});
        seedCache();
        view.resize(1240, 664);
        showAndRead(view);
        // Laying out one widget can post further layout requests for its parents, so a single pass
        // may leave the page height unfinished. Field positions are measured after these turns.
        for (int turn = 0; turn < 4; ++turn)
            QApplication::processEvents();
    }

    void researchFromTheFoldLine()
    {
        QScrollArea* page = testing::pageOf(view);
        QLineEdit* field = view.stockResearchCard()->symbolField();
        const int fieldTop = field->mapTo(page->widget(), QPoint(0, 0)).y();
        // Puts the viewport's lower edge 8 pixels below the field. With the field at 1500, 30
        // high, and a viewport of 600, the page scrolls to 1500 + 30 + 8 - 600 = 938 and ends at
        // 1538. The results, which come below the field, then open out of sight.
        page->verticalScrollBar()->setValue(fieldTop + field->height() + 8 - page->viewport()->height());
        ASSERT_TRUE(testing::topShows(view, *field));
        QTest::keyClicks(field, QStringLiteral("600519"));
        QTest::keyClick(field, Qt::Key_Return);
        // Still loading even when the provider has answered, because the result is published on
        // the main thread and the executor has not been run since Return.
        ASSERT_TRUE(model().isLoadingStock());
    }

    void settleResearch()
    {
        ASSERT_TRUE(executor->runUntil([this] { return !model().isLoadingStock(); }));
    }

    MarketTrendView view{app, model()};
};

TEST_F(StockResearchRevealTest, TheResultsArrivingOutOfViewAreShownByTheChip)
{
    researchFromTheFoldLine();
    // Taken after the research has started and before its results arrive, so any movement found
    // later was caused by the results opening.
    const int before = testing::pagePosition(view);
    settleResearch();
    QWidget* results = view.stockResearchCard()->resultsBlock();
    ASSERT_TRUE(results->isVisible());
    // The position is compared once the page has come to rest; during a scroll animation an
    // unchanged value would prove nothing.
    ASSERT_TRUE(testing::pageAtRest(view));
    EXPECT_EQ(testing::pagePosition(view), before) << "the page stays";
    EXPECT_FALSE(testing::topShows(view, *results));
    auto* chip = view.findChild<CardChip*>();
    ASSERT_NE(chip, nullptr);
    ASSERT_TRUE(chip->isVisible());
    QTest::mouseClick(chip, Qt::LeftButton);
    EXPECT_TRUE(testing::topShows(view, *results)) << "the chip brings them into view";
    EXPECT_FALSE(chip->isVisible());
}

TEST_F(StockResearchRevealTest, APageScrolledWhileTheResearchRanStaysWhereTheUserLeftIt)
{
    // The hold keeps the research running until the wheel has been turned. Without it the test
    // could not tell a scroll during the research from one after it.
    provider->script.historical.hold();
    researchFromTheFoldLine();
    QWidget* viewport = testing::pageOf(view)->viewport();
    const QPoint at = viewport->rect().center();
    // An angle of 120 is one notch of a common wheel, and a positive one scrolls towards the top.
    // It is sent to the viewport because that is the widget a scroll area takes its wheel events
    // from.
    QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
    // The position after the notch is the one to keep: the arriving results may neither bring the
    // page back to the field nor move on to themselves.
    const int scrolled = testing::pagePosition(view);
    provider->script.historical.release();
    settleResearch();
    ASSERT_TRUE(view.stockResearchCard()->resultsBlock()->isVisible());
    ASSERT_TRUE(testing::pageAtRest(view));
    EXPECT_EQ(testing::pagePosition(view), scrolled);
}

TEST_F(StockResearchRevealTest, AMoverCodeClickedFillsTheResearchFieldAndCopiesOnARightClick)
{
    const auto movers = testing::shownChildren<QWidget>(view.reportBlock(), QStringLiteral("moverRow"));
    ASSERT_FALSE(movers.empty());
    QWidget* mover = movers.front();
    const QString code = mover->findChild<FittedText*>()->text();
    // The first row of the first list is the largest gain, 9.98 percent in the seeded snapshot.
    // The row's first fitted text is its code.
    ASSERT_EQ(code, QStringLiteral("600000.SH"));
    QScrollArea* page = testing::pageOf(view);
    // The mover just above the page's lower edge, the research card below it out of sight.
    page->verticalScrollBar()->setValue(mover->mapTo(page->widget(), QPoint(0, 0)).y() + mover->height() + 4 -
                                        page->viewport()->height());
    ASSERT_TRUE(testing::topShows(view, *mover));
    ASSERT_FALSE(testing::topShows(view, *view.stockResearchCard()));

    const int before = testing::pagePosition(view);
    QTest::mouseClick(mover, Qt::LeftButton);
    // The click goes through to the model as well as the field, so the research button would act
    // on this code without any further typing.
    EXPECT_EQ(view.stockResearchCard()->symbolField()->text(), code);
    EXPECT_EQ(model().stockSymbol(), "600000.SH");
    ASSERT_TRUE(testing::pageAtRest(view));
    EXPECT_EQ(testing::pagePosition(view), before) << "the page stays";
    auto* chip = view.findChild<CardChip*>();
    ASSERT_NE(chip, nullptr);
    ASSERT_TRUE(chip->isVisible()) << "a chip points to the field it went into";
    QTest::mouseClick(chip, Qt::LeftButton);
    EXPECT_TRUE(testing::topShows(view, *view.stockResearchCard()));
    EXPECT_FALSE(model().isLoadingStock()) << "the research waits for the button";

    QMenu* menu = testing::rightClick(*mover);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(testing::entries(*menu), (QStringList{"复制代码", "[复制名称]"})) << "the snapshot names no stock";
    ASSERT_TRUE(testing::choose(*menu, QStringLiteral("复制代码")));
    EXPECT_EQ(testing::clipboardText(), code);
}

TEST_F(MarketTrendViewTest, AReportWithoutBreadthOrHistoryLeavesThoseOut)
{
    // No snapshot and no breadth history: the breadth block is left out as a whole and the regime
    // row loses its fourth tile, while the sector cards, which need the series alone, stay.
    seedCache(false);
    MarketTrendView view(app, model());
    showAndRead(view);
    ASSERT_TRUE(model().report());
    EXPECT_EQ(part(view, "breadthBlock"), nullptr);
    EXPECT_EQ(tileValues(part(view, "regimeRow")).size(), 3);
    EXPECT_NE(part(view, "sectorRow"), nullptr);
    EXPECT_NE(part(view, "rotationCard"), nullptr);

    // The snapshot is saved without a history record, so the breadth card has figures for its day
    // but no two days to draw a line between. The store does not tell the model of the change,
    // hence the explicit load.
    store().saveSnapshot("2024-05-17", {quote("600000.SH", 10, 1)});
    model().loadFromCache();
    readCache();
    ASSERT_NE(part(view, "breadthCard"), nullptr);
    EXPECT_EQ(part(view, "breadthHistory"), nullptr) << "no history chart for fewer than two days";
}

TEST_F(MarketTrendViewTest, LanguageSwitchChangesTheCaptionsNotTheStoredTexts)
{
    seedCache();
    MarketTrendView view(app, model());
    showAndRead(view);
    // Kept for its address alone. The language switch replaces the tile, so this pointer must not
    // be followed afterwards.
    QWidget* shownTile = part(view, "indexTile");
    setLanguage(AppLanguage::en);
    executor->drain(); // the cards come round one a turn
    EXPECT_EQ(part<SectionCard>(view, "indicesCard")->titleText()->text(), QStringLiteral("Major indices"));
    QStringList tileTexts;
    for (auto* text : part(view, "indexTile")->findChildren<ThemedLabel*>())
        tileTexts << text->text();
    EXPECT_EQ(tileTexts, (QStringList{"上证指数", "3395", "20d", "60d", "Bullish alignment"}));
    EXPECT_NE(part(view, "indexTile"), shownTile);
    EXPECT_EQ(part<SectionCard>(view, "rotationCard")->titleText()->text(),
              QStringLiteral("Sector rotation heatmap · last 10 days"));
    EXPECT_EQ(part<SectionCard>(view, "breadthCard")->titleText()->text(),
              QStringLiteral("Market breadth · 2024-05-17"));
    EXPECT_EQ(cardTitles(part(view, "sectorRow")), (QStringList{"Strongest sectors", "Weakest sectors"}));
    const auto regime = part(view, "regimeRow")->findChildren<KPITile*>();
    EXPECT_EQ(regime[0]->labelText()->text(), QStringLiteral("Market regime"));
    // The regime is text held in the report, so it is compared with the model's own string; the
    // caption above it is the view's and is translated.
    EXPECT_EQ(regime[0]->valueText()->text(), QString::fromStdString(model().report()->regime())) << "stays Chinese";
    EXPECT_EQ(view.refreshButton()->text(), QStringLiteral("Incremental refresh"));
    EXPECT_EQ(view.rebuildButton()->text(), QStringLiteral("Full rebuild"));
    EXPECT_EQ(view.scopePicker()->segment(1)->text(), QStringLiteral("Concepts"));
    EXPECT_EQ(view.cancelButton()->text(), QStringLiteral("Cancel"));
}

TEST_F(MarketTrendViewTest, RefreshButtonsAndCancelFollowTheLoadingFlag)
{
    seedCache();
    MarketTrendView view(app, model());
    showAndRead(view);
    QWidget* shownBlock = view.reportBlock();
    EXPECT_FALSE(view.cancelButton()->isVisibleTo(&view));
    EXPECT_TRUE(view.refreshButton()->isEnabled());

    // Holding the first request keeps the refresh in its running state for as long as the checks
    // need; an answered request could finish the refresh as soon as the executor ran.
    provider->script.fullMarketSnapshot.hold();
    view.refreshButton()->click();
    EXPECT_TRUE(model().isLoading());
    EXPECT_FALSE(view.refreshButton()->isEnabled());
    EXPECT_FALSE(view.rebuildButton()->isEnabled());
    EXPECT_TRUE(view.cancelButton()->isVisibleTo(&view));
    EXPECT_TRUE(view.scopePicker()->isEnabled());
    EXPECT_TRUE(view.statusBar()->loadingRow()->isVisibleTo(&view));
    EXPECT_EQ(view.reportBlock(), shownBlock) << "the held report stays while the refresh runs";
    // The worker must have reached the provider before the cancellation, so that a request really
    // is under way when the button is pressed.
    ASSERT_TRUE(provider->script.fullMarketSnapshot.waitForCalls(1));

    view.cancelButton()->click();
    // Cancelling frees the buttons at once, although the held request has not come back yet.
    EXPECT_FALSE(model().isLoading());
    EXPECT_FALSE(view.cancelButton()->isVisibleTo(&view));
    EXPECT_TRUE(view.refreshButton()->isEnabled());
    EXPECT_TRUE(view.rebuildButton()->isEnabled());
    EXPECT_FALSE(view.statusBar()->loadingRow()->isVisibleTo(&view));
    provider->script.fullMarketSnapshot.release();
    // The loading flag is already false, so the end of the cancelled run is awaited by its
    // progress text. The banner is checked after that, when a late failure would have had its
    // chance to show.
    ASSERT_TRUE(executor->runUntil([this] { return !model().progressText(); }));
    EXPECT_FALSE(view.statusBar()->errorBanner()->isVisibleTo(&view)) << "a cancellation shows no error";
    EXPECT_EQ(view.reportBlock(), shownBlock);
}

TEST_F(MarketTrendViewTest, AFailedFirstRefreshShowsTheErrorAndTheHintAgain)
{
    // Held and failing at once: the call waits until release and then ends with the error, which
    // leaves time to check the page during the first load.
    provider->script.fullMarketSnapshot.hold();
    provider->script.fullMarketSnapshot.fail(TolvaError::http(503));
    MarketTrendView view(app, model());
    view.show();
    view.rebuildButton()->click();
    EXPECT_EQ(view.reportBlock(), nullptr) << "neither cards nor hint while the first load runs";
    EXPECT_EQ(pageOrder(view), (std::vector<QWidget*>{view.stockResearchCard(), view.dumpCard()}));
    EXPECT_TRUE(view.reportBar()->isHidden());
    provider->script.fullMarketSnapshot.release();
    // The cache read that showing the screen started runs on a worker: the hint waits for it too.
    ASSERT_TRUE(executor->runUntil([this] { return !model().isLoading() && !model().isReadingCache(); }));
    ASSERT_NE(view.reportBlock(), nullptr);
    EXPECT_EQ(view.reportBlock()->objectName(), QStringLiteral("cacheHint"));
    EXPECT_TRUE(view.statusBar()->errorBanner()->isVisibleTo(&view));
    EXPECT_FALSE(view.statusBar()->errorLabel()->text().isEmpty());
}

TEST_F(MarketTrendViewTest, AHistoryMovedAsideByARefreshIsToldUntilClosed)
{
    seedCache();
    // The same text is the expected path in the notice, so it is built once from the store's own
    // directory.
    const std::string history = (store().directory() / "breadth-history.json").string();
    // Opening the stream empties the seeded file, and the text stops in the middle of a record, so
    // it cannot be parsed. The temporary stream closes at the end of the statement, which puts the
    // text on disk before the refresh reads it.
    std::ofstream(history) << R"([{"date": "2024-05-17", "total":)";
    // The refresh needs a snapshot with stocks in it; an empty one fails before a new history
    // could start.
    provider->script.fullMarketSnapshot.answer({quote("600000.SH", 10, 1.5, 1e9), quote("300750.SZ", 20, -0.5, 2e9)});
    MarketTrendView view(app, model());
    view.resize(1100, 900);
    view.show();
    EXPECT_TRUE(view.historyNotice()->isHidden());

    view.refreshButton()->click();
    ASSERT_TRUE(executor->runUntil([this] { return !model().isLoading(); }));
    ASSERT_TRUE(view.historyNotice()->isVisibleTo(&view));
    EXPECT_EQ(view.historyNotice()->label()->text().toStdString(),
              "宽度历史无法读取,已移到 " + history + ".bad;新的历史从这次刷新开始");
    testing::inEveryLook(app, [&](const QString& look) {
        QApplication::processEvents(); // the layouts the last change asked for
        testing::saveScreenshot(view, QStringLiteral("trend-history-set-aside-") + look);
    });
    // The run through the looks leaves the app in English, so this text also shows that a notice
    // already on screen follows the language.
    EXPECT_EQ(view.historyNotice()->label()->text().toStdString(),
              "The breadth history could not be read; it was moved to " + history +
                  ".bad and a new history starts with this refresh");
    EXPECT_EQ(view.historyNotice()->dismissButton()->text(), QStringLiteral("Got it"));

    view.historyNotice()->dismissButton()->click();
    EXPECT_TRUE(view.historyNotice()->isHidden());
    // Dismissing clears the model's note as well as hiding the banner, so the notice has nothing
    // left to come back from.
    EXPECT_EQ(model().historySetAside(), std::nullopt);
}

TEST_F(MarketTrendViewTest, AnEmptySnapshotFailsTheRefreshWithItsOwnLine)
{
    seedCache();
    MarketTrendView view(app, model());
    view.resize(1100, 900);
    view.show();
    view.refreshButton()->click(); // the fake service answers an empty full-market snapshot
    // The failed refresh and the cache read of the first show, in whichever order they end.
    ASSERT_TRUE(executor->runUntil([this] { return !model().isLoading() && !model().isReadingCache(); }));
    ASSERT_TRUE(view.statusBar()->errorBanner()->isVisibleTo(&view));
    EXPECT_EQ(view.statusBar()->errorLabel()->text(),
              QStringLiteral("全市场快照为空(0 只股票),本次刷新没有写入缓存,稍后再试"));
    // Both are checked before the next line reads through them: a report without a snapshot has no
    // breadth.
    ASSERT_TRUE(model().report() && model().report()->breadth);
    EXPECT_EQ(model().report()->breadth->date, "2024-05-17") << "the cached report stays";
    testing::inEveryLook(app, [&](const QString& look) {
        QApplication::processEvents(); // the layouts the last change asked for
        testing::saveScreenshot(view, QStringLiteral("trend-empty-snapshot-") + look);
    });
}

TEST_F(MarketTrendViewTest, PickingAScopeReloadsItFromTheCache)
{
    seedCache();
    MarketTrendView view(app, model());
    showAndRead(view);
    EXPECT_EQ(view.scopePicker()->currentIndex(), 0);
    // A sector added behind the model's back shows only after a reload.
    store().saveSeries({seriesOf("881104.TI", "畜牧业", testing::linearCloses(30, 100, 2))}, "industry");

    view.scopePicker()->segment(0)->click();
    EXPECT_FALSE(model().isReadingCache()) << "the selected scope again: no reload";

    QWidget* shownIndices = part(view, "indicesCard");
    QWidget* shownBreadth = part(view, "breadthBlock");
    QWidget* shownSectors = part(view, "sectorRow");
    view.scopePicker()->segment(1)->click();
    // The choice is written to the settings and the model at once, while the report follows when
    // its read has been published. Until then the model's scope and the report's scope differ.
    EXPECT_EQ(app.settings().sectorTag, "cn_concept");
    EXPECT_EQ(model().sectorTag(), "cn_concept");
    EXPECT_EQ(view.scopePicker()->currentIndex(), 1);
    EXPECT_EQ(model().report()->sectorTag, "industry") << "the shown scope's cards stay until the new scope is read";
    readCache();
    ASSERT_TRUE(model().report());
    EXPECT_TRUE(model().report()->sectors.empty()) << "a scope never refreshed: indices and breadth only";
    EXPECT_NE(part(view, "breadthCard"), nullptr);
    EXPECT_EQ(part(view, "sectorRow"), nullptr) << "the hint stands in for the empty sector cards";
    EXPECT_NE(part(view, "cacheHint"), nullptr);
    // Addresses stand for identity here: a card whose data did not change keeps its widget across
    // the reload, so it neither flickers nor loses its state.
    EXPECT_EQ(part(view, "indicesCard"), shownIndices) << "the same indices: kept, not built again";
    EXPECT_EQ(part(view, "breadthBlock"), shownBreadth);
    EXPECT_TRUE(shownBreadth->isVisibleTo(&view));
    EXPECT_NE(part(view, "sectorRow"), shownSectors);

    app.setSectorTag("industry"); // as the settings window does
    EXPECT_EQ(view.scopePicker()->currentIndex(), 0);
    readCache();
    // One and not four: saving a series list replaces everything stored under its tag, so the late
    // addition took the place of the three seeded industries.
    EXPECT_EQ(model().report()->sectors.size(), 1U);
    EXPECT_TRUE(provider->script.log.entries().empty());

    // Another day's snapshot in the cache: the breadth is built again with its figures.
    store().saveSnapshot("2024-05-20", {quote("600000.SH", 10, 1), quote("300750.SZ", 20, 2)});
    model().loadFromCache();
    readCache();
    EXPECT_NE(part(view, "breadthBlock"), shownBreadth);
    EXPECT_EQ(part<SectionCard>(view, "breadthCard")->titleText()->text(), QStringLiteral("市场宽度 · 2024-05-20"));
    EXPECT_EQ(part(view, "indicesCard"), shownIndices);
}

// Only the industry series are cached: the concept scope says why its sectors are missing, as the first
// run says it, in the interface language, instead of empty sector cards and a heat map of dates alone.
TEST_F(MarketTrendViewTest, AScopeNotCachedYetShowsTheHintWhereItsSectorsStand)
{
    // The seed covers the industry scope and leaves the concept one bare, while indices and
    // breadth are shared by both.
    seedCache();
    MarketTrendView view(app, model());
    showAndRead(view);
    EXPECT_EQ(part(view, "cacheHint"), nullptr);
    view.scopePicker()->segment(1)->click();
    readCache();
    ASSERT_TRUE(executor->runUntil([&] { return part(view, "cacheHint") != nullptr; }));
    // Finds the label anew at each call, since the language switch may replace the hint block
    // between two uses.
    const auto hintText = [&] { return part(view, "cacheHint")->findChild<ThemedLabel*>()->text(); };
    EXPECT_EQ(hintText(), QString::fromStdString(L10nStrings::zh().cacheEmptyHint));
    EXPECT_TRUE(hintText().contains(QStringLiteral("增量刷新")));
    EXPECT_EQ(part(view, "sectorRow"), nullptr);
    EXPECT_EQ(part(view, "rotationCard"), nullptr);
    EXPECT_NE(part(view, "indicesCard"), nullptr) << "the indices are cached all the same";

    setLanguage(AppLanguage::en);
    ASSERT_TRUE(executor->runUntil([&] { return part(view, "cacheHint") != nullptr; }));
    EXPECT_TRUE(hintText().contains(QStringLiteral("\"Incremental refresh\"")));

    view.scopePicker()->segment(0)->click();
    readCache();
    ASSERT_TRUE(executor->runUntil([&] { return part(view, "rotationCard") != nullptr; }));
    EXPECT_EQ(part(view, "cacheHint"), nullptr);
    EXPECT_NE(part(view, "sectorRow"), nullptr);
}

TEST_F(MarketTrendViewTest, ShowingTheScreenAgainReadsNothing)
{
    seedCache();
    MarketTrendView view(app, model());
    showAndRead(view);
    const auto shown = model().report();
    // Saving empty lists clears both tags, so a second read would give a report without sectors
    // and indices. The equal report below is therefore proof that the store was not asked again.
    store().saveSeries({}, "industry");
    store().saveSeries({}, "indices");
    view.hide();
    view.show();
    EXPECT_FALSE(model().isReadingCache());
    EXPECT_EQ(model().report(), shown);

    MarketTrendView again(app, model()); // the module shown anew: the model keeps its report
    again.show();
    EXPECT_FALSE(model().isReadingCache());
    EXPECT_EQ(model().report(), shown);
    EXPECT_NE(again.reportBlock()->findChild<QWidget*>(QStringLiteral("regimeRow")), nullptr);
}

} // namespace
} // namespace vantrel

namespace vantrel {
namespace {

TEST_F(MarketTrendViewTest, TheColumnIsAtMost1200WideAndCentred)
{
    seedCache();
    MarketTrendView view(app, model());
    showAndRead(view);
    QWidget* column = view.header()->parentWidget();
    // A column width of 0 marks the row whose view is narrower than the limit; there the column is
    // compared with the area around it instead of a fixed number.
    const struct {
        int viewWidth;
        int columnWidth;
    } rows[] = {{1700, 1200}, {1000, 0}};
    for (const auto& row : rows) {
        view.resize(row.viewWidth, 1200);
        QApplication::processEvents();
        const QWidget* area = column->parentWidget();
        if (row.columnWidth) {
            EXPECT_EQ(column->width(), row.columnWidth);
            // Both centres are in the area's coordinates. Integer division can put them one pixel
            // apart when one of the widths is odd and the other even.
            EXPECT_NEAR(column->geometry().center().x(), area->rect().center().x(), 1);
        } else {
            EXPECT_EQ(column->width(), area->width()) << "a narrower area is filled";
        }
        // The block gives up 48 pixels of the column to the page's side margins, so a full column
        // of 1200 leaves it 1152.
        EXPECT_EQ(view.reportBlock()->width(), column->width() - 48);
    }
}

} // namespace
} // namespace vantrel

namespace vantrel {
namespace {

TEST_F(MarketTrendViewTest, TheShellBuildsThisScreenForTheModule)
{
    const ViewFactory factory = screenFactory(AgentModule::marketTrend);
    ASSERT_TRUE(factory);
    // The screen has no parent to delete it; the pointer owns it and lets it go before the
    // fixture's app is destroyed.
    std::unique_ptr<QWidget> screen(factory(app));
    EXPECT_NE(dynamic_cast<MarketTrendView*>(screen.get()), nullptr);
}

TEST_F(MarketTrendViewTest, AScopeThatCannotBeSavedIsToldOnTheScreen)
{
    MarketTrendView view(app, model());
    view.show();
    const auto file = temporary.path() / "settings.json";
    std::filesystem::remove(file);
    // A file cannot be written over a directory, so saving fails whatever rights the test runs
    // with.
    std::filesystem::create_directory(file); // a folder in the file's place
    view.scopePicker()->segment(1)->click();
    auto* line = view.findChild<ThemedLabel*>(QStringLiteral("settingsSaveFailure"));
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->isHidden());
    EXPECT_NE(line->text().indexOf(QStringLiteral("同名位置是一个文件夹")), -1) << line->text().toStdString();
    // The failed save does not undo the choice: the settings in memory hold the new scope although
    // the disk does not.
    EXPECT_EQ(app.settings().sectorTag, "cn_concept") << "in force until the program quits";

    // The directory is still empty, so a plain remove is enough. The other segment is picked next
    // because choosing the selected one again changes nothing, and a change is needed to save once
    // more; its success takes the line away.
    std::filesystem::remove(file);
    view.scopePicker()->segment(0)->click();
    EXPECT_TRUE(line->isHidden());
}

} // namespace
} // namespace vantrel
