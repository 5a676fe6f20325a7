/*
 * Tests the industry matrix screen from the outside: a test fills the cache or scripts a fake
 * provider, shows the view, then checks the widgets against the model's report. Work is queued on
 * a hand-driven executor, so results reach the view only when a test runs it, and states such as
 * "loading" or "not yet read" can be caught in between. Cache contents must be written and
 * provider answers scripted before the show or click that uses them. The model belongs to the app
 * fixture and is shared by the view and the test, so a selection or report can be followed on both
 * sides.
 */
#include "screens/industry/IndustryMatrixView.h"

#include "data/ShanghaiDate.h"
#include "data/TolvaError.h"
#include "models/AppViewModel.h"
#include "models/IndustryMatrixModel.h"
#include "models/SettingsStore.h"
#include "research/MarketResearchStore.h"
#include "screens/industry/EvidenceBody.h"
#include "screens/industry/HeatBandGrid.h"
#include "screens/industry/IndustryRowView.h"
#include "support-qt/AppFixtures.h"
#include "support-qt/ContextMenus.h"
#include "support-qt/PageScroll.h"
#include "support-qt/QtTestHelpers.h"
#include "support/FakeDataProvider.h"
#include "support/ManualExecutor.h"
#include "support/TemporaryDirectory.h"
#include "ui/charts/BubbleChart.h"
#include "ui/charts/HeatCell.h"
#include "ui/controls/Chip.h"
#include "ui/controls/KPITile.h"
#include "ui/controls/RoundedPanel.h"
#include "ui/controls/SectionCard.h"
#include "ui/controls/SmallButton.h"
#include "ui/controls/Spinner.h"
#include "ui/page/CardChip.h"
#include "ui/page/ModuleStatusBar.h"
#include "ui/page/ProvenanceCard.h"
#include "ui/page/ReportBar.h"
#include "ui/text/FittedText.h"
#include "ui/text/LineLimitedText.h"
#include "ui/text/ThemedLabel.h"
#include "ui/text/ValueTexts.h"

#include <QApplication>
#include <QGridLayout>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace vantrel {
namespace {

using namespace std::chrono;

// Bars are spaced by this step with no gap for weekends, so the 90 bars of a series cover 90
// calendar days in a row.
constexpr std::int64_t dayMs = 86'400'000;
// 2025-01-02 00:00 in Shanghai.
constexpr std::int64_t firstDayMs = 1'735'747'200'000;

// `count` daily bars whose closes drift by `drift` a day with a small wobble, turnover rising with `pulse`.
std::vector<PriceBar> bars(int count, double drift, double pulse = 1.0)
{
    std::vector<PriceBar> result;
    double close = 100;
    for (int i = 0; i < count; ++i) {
        // The sine term keeps the daily returns from all being equal. At i = 0 it is zero, so the
        // first close is exactly 100 * (1 + drift), for example 100.4 with a drift of 0.004.
        close *= 1 + drift + 0.004 * std::sin(i * 1.3);
        PriceBar bar;
        bar.date_ms = firstDayMs + i * dayMs;
        bar.close_price = close;
        // Only the last five bars are scaled by the pulse; the earlier ones keep 1e9. A pulse of
        // 0.6 therefore ends the series at 6e8 a day, below its own past, and 1.8 ends it at
        // 1.8e9.
        bar.turnover = 1e9 * (i >= count - 5 ? pulse : 1.0);
        result.push_back(bar);
    }
    return result;
}

// Industries 881101.TI … with drifts spread from strong to weak, the benchmark flat.
std::vector<SectorSeries> industries(int count)
{
    std::vector<SectorSeries> result;
    for (int i = 0; i < count; ++i) {
        // Drift falls in even steps from +0.004 to -0.004: with 25 industries the first gets
        // 0.004, number 12 gets 0 and number 24 gets -0.004. The max keeps a count of 1 from
        // dividing zero by zero, which would make every close NaN.
        const double drift = 0.004 - 0.008 * i / std::max(1, count - 1);
        // Starting the suffix at 10 keeps the codes at six digits for up to 90 industries; the
        // first is 881110.TI. The pulse grows while the drift falls, from 0.6 for the first
        // industry to 1.8 for the 25th, so turnover does not simply repeat the strength order.
        result.push_back(
            {"8811" + std::to_string(10 + i) + ".TI", "行业" + std::to_string(i + 1), bars(90, drift, 0.6 + 0.05 * i)});
    }
    return result;
}

// As long as the industry series and starting on the same day, so each industry bar has a
// benchmark bar of the same date.
std::vector<SectorSeries> benchmark()
{
    return {{"000300.SH", "沪深300", bars(90, 0.0005)}};
}

// Common ground for the tests: the app, its fake provider and the executor come from the
// ProvidedApp base, and the helpers below fill the cache, script the provider and find widgets.
// GoogleTest builds a new fixture for each test, so scripts and selections held by it do not carry
// over.
class IndustryMatrixViewTest : public ::testing::Test, protected testing::ProvidedApp {
protected:
    IndustryMatrixViewTest() { model.setDescribe(describeErrorPlainly); }

    // Puts industries and benchmark into the research store under their separate tags, past the
    // provider, so that the provider's call log stays empty. Call it before the view is shown,
    // because showing starts the cache read.
    void writeCache(int count = 25)
    {
        app.researchStore()->saveSeries(industries(count), std::string(MarketResearchStore::industryTag));
        app.researchStore()->saveSeries(benchmark(), std::string(MarketResearchStore::indicesTag));
    }

    // Scripts a whole refresh: the catalogue lists the industries, and the price history is looked
    // up by code. The benchmark is added to the history only, as it is not an industry of the
    // catalogue.
    void scriptRefresh(int count = 25)
    {
        std::vector<IndexCatalogItem> catalog;
        std::map<std::string, std::vector<PriceBar>> series;
        for (const SectorSeries& industry : industries(count)) {
            catalog.push_back({industry.thscode, industry.name});
            series[industry.thscode] = industry.bars;
        }
        series["000300.SH"] = benchmark().front().bars;
        provider->script.indexCatalog.answer(catalog);
        provider->script.indexHistorical.answerWith(
            [series](const std::string& code, const AShareDataProvider::Instant&, const AShareDataProvider::Instant&) {
                const auto found = series.find(code);
                return found == series.end() ? bars(90, 0.001) : found->second;
            });
    }

    // Scripts what a selected industry needs: two constituents, a quote for each, and a quote for
    // the index itself. One stock rises 3.5% and the other falls 1%, with unequal turnover, so the
    // evidence tiles have figures that can be worked out by hand.
    void scriptEvidence()
    {
        TickerSearchItem a{"600001.SH", "600001", "甲", {}, {}, {}};
        TickerSearchItem b{"600002.SH", "600002", "乙", {}, {}, {}};
        provider->script.indexConstituents.answer({a, b});
        PriceSnapshotItem quoteA;
        quoteA.thscode = "600001.SH";
        quoteA.last_price = 10;
        quoteA.price_change_ratio_pct = 3.5;
        quoteA.turnover = 2e8;
        PriceSnapshotItem quoteB;
        quoteB.thscode = "600002.SH";
        quoteB.last_price = 20;
        quoteB.price_change_ratio_pct = -1.0;
        quoteB.turnover = 5e7;
        provider->script.snapshot.answer({quoteA, quoteB});
        PriceSnapshotItem index;
        index.thscode = "881110.TI";
        index.price_change_ratio_pct = 1.2;
        provider->script.indexSnapshot.answer({index});
    }

    // Runs the executor until neither a refresh nor an evidence load is under way; the two have
    // separate flags, so both are asked. The assertion ends only this helper when it fails, and
    // the calling test carries on.
    void settle()
    {
        ASSERT_TRUE(executor->runUntil([this] { return !model.isLoading() && !model.isLoadingEvidence(); }));
    }

    // Shown, and the cache read that showing starts has published.
    void showAndRead(IndustryMatrixView& view)
    {
        view.show();
        ASSERT_TRUE(executor->runUntil([this] { return !model.isReadingCache(); }));
    }

    // Finds a named card inside the report block, so it needs a published report: before that,
    // reportBlock() is null.
    static SectionCard* card(IndustryMatrixView& view, const char* name)
    {
        return testing::shownChild<SectionCard>(view.reportBlock(), QString::fromLatin1(name));
    }

    // The list cards are recognised by having no object name, unlike "bubbleCard" and
    // "heatBandCard". Giving a list a name would drop it from this result, and the tests that
    // index lists[0] to lists[3] would fail.
    static std::vector<SectionCard*> listCards(IndustryMatrixView& view)
    {
        std::vector<SectionCard*> cards;
        for (auto* card : testing::shownChildren<SectionCard>(view.reportBlock()))
            if (card->objectName().isEmpty())
                cards.push_back(card);
        return cards;
    }

    // One industry can stand in several lists, so this returns each line that carries the code, in
    // the order of industryRows().
    static std::vector<IndustryRowView*> linesOf(IndustryMatrixView& view, const std::string& code)
    {
        std::vector<IndustryRowView*> lines;
        for (auto* line : view.industryRows())
            if (line->code() == code)
                lines.push_back(line);
        return lines;
    }

    // A reference into the app, which is a member of the base and so exists by now. It is bound
    // before the constructor body runs, which is why setDescribe can be called there although the
    // member is declared last.
    IndustryMatrixModel& model = app.industryMatrix();
};

TEST_F(IndustryMatrixViewTest, WithoutCacheShowsOnlyTheHintAndFetchesNothing)
{
    IndustryMatrixView view(app, model);
    view.show();
    // show() has queued the cache read but the executor has not run yet, so the view cannot know
    // whether a report is coming. A hint at this point would flash up even for users who have a
    // cache.
    EXPECT_FALSE(view.emptyHint()->isVisibleTo(&view)) << "no hint before the cache has been read";
    ASSERT_TRUE(executor->runUntil([this] { return !model.isReadingCache(); }));
    EXPECT_EQ(view.reportBlock(), nullptr);
    EXPECT_TRUE(view.emptyHint()->isVisibleTo(&view));
    EXPECT_EQ(view.emptyHintText()->text(), QString::fromStdString(L10nStrings::zh().industryCacheEmptyHint));
    EXPECT_EQ(view.emptyHint()->fill(), Tint(ThemeColor::surface));
    EXPECT_EQ(view.emptyHintText()->color(), Tint(ThemeColor::muted));
    // isVisibleTo asks whether a widget would show with the view, so the answer does not hang on
    // the state of the window itself.
    for (QWidget* hidden : std::initializer_list<QWidget*>{view.evidenceCard(), view.reportBar(), view.provenanceCard(),
                                                           view.statusBar()->loadingRow(), view.cancelButton()})
        EXPECT_FALSE(hidden->isVisibleTo(&view)) << hidden->metaObject()->className();
    EXPECT_TRUE(view.refreshButton()->isEnabled());
    EXPECT_EQ(view.refreshButton()->text(), QStringLiteral("增量刷新"));
    EXPECT_EQ(view.rebuildButton()->text(), QStringLiteral("全量重建"));
    EXPECT_TRUE(provider->callLog().empty());

    // The view is already on screen, so these checks show that its texts are replaced in place and
    // not just chosen when it is built.
    setLanguage(AppLanguage::en);
    EXPECT_TRUE(view.emptyHintText()->text().startsWith(
        QStringLiteral("No industry index cache yet. Click \"Incremental refresh\" to pull")))
        << view.emptyHintText()->text().toStdString();
    EXPECT_EQ(view.refreshButton()->text(), QStringLiteral("Incremental refresh"));
    EXPECT_EQ(view.cancelButton()->text(), QStringLiteral("Cancel"));
}

TEST_F(IndustryMatrixViewTest, FirstShowReadsTheCacheOnceAndShowsEveryCard)
{
    writeCache(25);
    IndustryMatrixView view(app, model);
    showAndRead(view);
    ASSERT_TRUE(model.report());
    ASSERT_NE(view.reportBlock(), nullptr);
    EXPECT_FALSE(view.emptyHint()->isVisibleTo(&view));
    EXPECT_TRUE(provider->callLog().empty()) << "showing the screen never reaches the network";

    // The tiles are checked by position, so their order in the row is part of what is tested: the
    // benchmark comes first and the data date last.
    const auto tiles = view.reportBlock()->findChild<QWidget*>(QStringLiteral("kpiRow"))->findChildren<KPITile*>();
    ASSERT_EQ(tiles.size(), 6);
    EXPECT_EQ(tiles[0]->valueText()->text(), QStringLiteral("沪深300"));
    EXPECT_EQ(tiles[0]->labelText()->text(), QStringLiteral("基准"));
    EXPECT_EQ(tiles[1]->valueText()->text(), QStringLiteral("%1 / 25").arg(model.report()->breadth.positive20));
    EXPECT_EQ(tiles[5]->valueText()->text(), QString::fromStdString(model.report()->dataDate));
    EXPECT_FALSE(tiles[5]->captionText()->isVisibleTo(tiles[5])) << "a report from the cache: no refresh day";

    EXPECT_EQ(card(view, "bubbleCard")->titleText()->text(), QStringLiteral("行业强度作战矩阵"));
    EXPECT_EQ(view.bubbleChart()->height(), 380);
    EXPECT_EQ(view.bubbleChart()->items().size(), 25U);
    const auto lists = listCards(view);
    ASSERT_EQ(lists.size(), 4U);
    EXPECT_EQ(lists[0]->titleText()->text(), QStringLiteral("最强行业"));
    EXPECT_EQ(lists[1]->titleText()->text(), QStringLiteral("名次上升"));
    EXPECT_EQ(lists[2]->titleText()->text(), QStringLiteral("最弱行业"));
    EXPECT_EQ(lists[3]->titleText()->text(), QStringLiteral("名次下降"));
    // With 25 industries both lists reach their limits, 12 for the strongest and 10 for the
    // weakest. The weakest list runs from the bottom up, so its first line is the last row of the
    // report.
    EXPECT_EQ(lists[0]->findChildren<IndustryRowView*>().size(), 12);
    EXPECT_EQ(lists[2]->findChildren<IndustryRowView*>().size(), 10);
    EXPECT_EQ(lists[2]->findChildren<IndustryRowView*>().front()->code(), model.report()->rows.back().thscode);
    EXPECT_EQ(card(view, "heatBandCard")->titleText()->text(), QStringLiteral("近 20 日热力带"));

    EXPECT_TRUE(view.evidenceCard()->isVisibleTo(&view));
    EXPECT_EQ(view.evidenceCard()->titleText()->text(), QStringLiteral("行业—个股联动证据"));
    EXPECT_EQ(view.evidenceCard()->subtitleText()->text(), QStringLiteral("点击气泡或行业行,拉取当前成分与实时快照"));
    // Before a selection the content is a plain label. The tests tell the states of this card
    // apart by widget type: a label for no data or an error, a Spinner while loading, an
    // EvidenceBody once loaded.
    auto* noData = qobject_cast<ThemedLabel*>(view.evidenceContent());
    ASSERT_NE(noData, nullptr);
    EXPECT_EQ(noData->text(), QStringLiteral("暂无数据"));
    EXPECT_EQ(noData->color(), Tint(ThemeColor::muted));

    EXPECT_TRUE(view.reportBar()->copyButton()->isEnabled());
    EXPECT_EQ(view.provenanceCard()->endpointTexts().size(), 4U);
    const QString generated = QString::fromStdString(ShanghaiDate::dayFormatter().format(model.report()->generatedAt));
    EXPECT_EQ(qobject_cast<ThemedLabel*>(view.provenanceCard()->row(0).value)->text(),
              QString::fromStdString(model.report()->dataDate) + QStringLiteral(" · 生成于 ") + generated);

    // Back on the screen later with a report held: the cache is not read again.
    const auto shown = *model.report();
    // The stored data now differs from the report on screen, three industries instead of 25. A
    // second read would give another report, so the equality below would catch it. "shown" is a
    // copy, so the model's report is not compared with itself.
    app.researchStore()->saveSeries(industries(3), std::string(MarketResearchStore::industryTag));
    view.hide();
    view.show();
    EXPECT_FALSE(model.isReadingCache());
    EXPECT_EQ(model.report(), shown);
}

TEST_F(IndustryMatrixViewTest, RefreshButtonsFollowTheLoadAndCancelBringsTheHintBack)
{
    // Holding the history answers freezes the refresh halfway, which keeps the buttons and the
    // caption in their loading state for as long as the test needs.
    provider->script.indexHistorical.hold();
    IndustryMatrixView view(app, model);
    showAndRead(view);
    QTest::mouseClick(view.refreshButton(), Qt::LeftButton);
    EXPECT_TRUE(model.isLoading());
    EXPECT_FALSE(view.refreshButton()->isEnabled());
    EXPECT_FALSE(view.rebuildButton()->isEnabled());
    EXPECT_TRUE(view.cancelButton()->isVisibleTo(&view));
    EXPECT_FALSE(view.emptyHint()->isVisibleTo(&view)) << "no report while loading: nothing below the status";
    EXPECT_EQ(view.reportBlock(), nullptr);
    EXPECT_EQ(view.statusBar()->loadingCaption()->text(), QStringLiteral("指数 K 线…"));

    QTest::mouseClick(view.cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(view.refreshButton()->isEnabled());
    EXPECT_TRUE(view.rebuildButton()->isEnabled());
    EXPECT_FALSE(view.cancelButton()->isVisibleTo(&view));
    EXPECT_TRUE(view.emptyHint()->isVisibleTo(&view));
    // The held answers are let go only after the cancel, so they arrive late, for a refresh that
    // nobody waits for.
    provider->script.indexHistorical.release();
    // The condition is never true, so this simply runs the executor for 50 ms to let late answers
    // do their work. The return value is of no interest, since running out of time is the expected
    // end.
    executor->runUntil([] { return false; }, milliseconds(50));
    EXPECT_FALSE(model.errorText()) << "a cancelled refresh leaves no error";
}

TEST_F(IndustryMatrixViewTest, RefreshPublishesTheReportAndAFailureKeepsIt)
{
    scriptRefresh(15);
    IndustryMatrixView view(app, model);
    showAndRead(view);
    // The cache is empty here, so the report block checked below can only come from this refresh.
    QTest::mouseClick(view.rebuildButton(), Qt::LeftButton);
    settle();
    ASSERT_NE(view.reportBlock(), nullptr) << model.errorText().value_or("");
    const auto tiles = view.reportBlock()->findChild<QWidget*>(QStringLiteral("kpiRow"))->findChildren<KPITile*>();
    ASSERT_EQ(tiles.size(), 6);
    // The expected day is taken from the model's own update time and not from the clock, so the
    // test also holds when midnight passes during the run.
    const QString today = QString::fromStdString(ShanghaiDate::dayFormatter().format(*model.lastUpdated()));
    EXPECT_EQ(tiles[5]->captionText()->text(), QStringLiteral("更新于 ") + today);
    EXPECT_TRUE(tiles[5]->captionText()->isVisibleTo(tiles[5]));
    EXPECT_EQ(view.bubbleChart()->items().size(), 15U);

    // Only the catalogue fails now, and the other answers stay scripted. The second refresh must
    // end in an error without clearing the report that the first one published.
    provider->script.indexCatalog.fail(TolvaError::http(503));
    view.refreshButton()->click();
    settle();
    EXPECT_TRUE(view.statusBar()->errorBanner()->isVisibleTo(&view));
    ASSERT_NE(view.reportBlock(), nullptr) << "the report from before stays under the error";
    EXPECT_TRUE(view.refreshButton()->isEnabled());
}

TEST_F(IndustryMatrixViewTest, ClickingALineSelectsItEverywhereAndClickingItAgainClears)
{
    writeCache(15); // 15 rows: the strongest and weakest lists overlap
    scriptEvidence();
    // Held so that the spinner can be seen after the click; without this the evidence could arrive
    // before it is checked.
    provider->script.indexConstituents.hold();
    IndustryMatrixView view(app, model);
    view.resize(1240, 1800);
    showAndRead(view);
    QApplication::processEvents(); // laid out, so that the lines have their widths
    // With 15 rows the 12 strongest are rows 0 to 11 and the 10 weakest are rows 5 to 14. Row 6
    // lies in the overlap, so its code has two lines.
    const std::string code = model.report()->rows[6].thscode;
    const auto lines = linesOf(view, code);
    ASSERT_EQ(lines.size(), 2U) << "among the strongest and the weakest";

    // A click on the empty right end of the line counts as well.
    QTest::mouseClick(lines[0], Qt::LeftButton, {}, QPoint(lines[0]->width() - 4, lines[0]->height() / 2));
    EXPECT_EQ(model.selectedCode(), code);
    // Both lines must be marked although only the first was clicked: the selection is held by code
    // in the model, not by the line.
    for (auto* line : lines) {
        EXPECT_TRUE(line->isSelected());
        EXPECT_EQ(line->nameText()->color(), Tint(ThemeColor::accentStrong));
    }
    EXPECT_TRUE(view.bubbleChart()->labeled().contains(QString::fromStdString(code)));
    // Counts the accented labels, so that a second label wrongly marked in the heat band fails the
    // test as surely as none at all.
    int highlighted = 0;
    for (auto* label : card(view, "heatBandCard")->findChildren<FittedText*>())
        highlighted += label->color() == Tint(ThemeColor::accentStrong);
    EXPECT_EQ(highlighted, 1);

    ASSERT_NE(qobject_cast<Spinner*>(view.evidenceContent()), nullptr);
    EXPECT_EQ(view.evidenceCard()->titleText()->text(), QStringLiteral("行业—个股联动证据"));
    EXPECT_TRUE(view.refreshButton()->isEnabled()) << "the evidence load has its own busy flag";
    EXPECT_FALSE(view.cancelButton()->isVisibleTo(&view));
    provider->script.indexConstituents.release();
    settle();
    auto* body = qobject_cast<EvidenceBody*>(view.evidenceContent());
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(view.evidenceCard()->titleText()->text(),
              QStringLiteral("行业—个股联动证据 · ") + QString::fromStdString(model.report()->rows[6].name));
    ASSERT_EQ(body->tiles().size(), 6U);
    // Worked out from scriptEvidence: two constituents, one up and one down, and (3.5 - 1.0) / 2 =
    // 1.25. Weighting by turnover would give 2.6 instead, so the third tile also pins that the
    // stocks count equally. The fourth tile is the index's own quote.
    EXPECT_EQ(body->tiles()[0]->valueText()->text(), QStringLiteral("2"));
    EXPECT_EQ(body->tiles()[1]->valueText()->text(), QStringLiteral("1 / 1"));
    EXPECT_EQ(body->tiles()[2]->valueText()->text(), QStringLiteral("+1.25%"));
    EXPECT_EQ(body->tiles()[3]->valueText()->text(), QStringLiteral("+1.2%"));
    EXPECT_EQ(body->caveat()->color(), Tint(ThemeColor::accentStrong));

    // The second click goes to the other line of the same industry, which shows that clearing also
    // works by code. The line pointers from before are still used, so selecting must not rebuild
    // the lists.
    lines[1]->click();
    EXPECT_EQ(model.selectedCode(), std::nullopt);
    for (auto* line : lines)
        EXPECT_EQ(line->nameText()->color(), Tint(ThemeColor::text));
    EXPECT_EQ(qobject_cast<ThemedLabel*>(view.evidenceContent())->text(), QStringLiteral("暂无数据"));
    EXPECT_EQ(view.evidenceCard()->titleText()->text(), QStringLiteral("行业—个股联动证据"));
}

// An industry has a name to copy and no stock code; a right-click selects nothing.
TEST_F(IndustryMatrixViewTest, ARightClickOnAnIndustryLineCopiesItsName)
{
    writeCache(15);
    IndustryMatrixView view(app, model);
    view.resize(1240, 1800);
    showAndRead(view);
    QApplication::processEvents();
    const auto& row = model.report()->rows[6];
    // The row is the same overlapping one as in the click test, so either of its lines would do;
    // the first is taken.
    QMenu* menu = testing::rightClick(*linesOf(view, row.thscode).front());
    ASSERT_NE(menu, nullptr);
    // The whole list of entries is compared, so an extra entry, such as one for copying a code,
    // would fail here.
    EXPECT_EQ(testing::entries(*menu), (QStringList{"复制名称"}));
    ASSERT_TRUE(testing::choose(*menu, QStringLiteral("复制名称")));
    EXPECT_EQ(testing::clipboardText(), QString::fromStdString(row.name));
    EXPECT_EQ(model.selectedCode(), std::nullopt);
}

TEST_F(IndustryMatrixViewTest, ABubbleClickAlwaysSelectsAndAMissClears)
{
    writeCache(8);
    scriptEvidence();
    IndustryMatrixView view(app, model);
    view.resize(1240, 1800);
    showAndRead(view);
    QApplication::processEvents();
    BubbleChart* chart = view.bubbleChart();
    const auto& item = chart->items().front();
    // The position is optional, so it is checked before use. It is in the chart's own coordinates
    // and depends on its size, which is why the events are processed first.
    const auto centre = chart->position(item);
    ASSERT_TRUE(centre);

    QTest::mouseClick(chart, Qt::LeftButton, {}, centre->toPoint());
    EXPECT_EQ(model.selectedCode(), item.id.toStdString());
    // The first evidence load must finish before the second click; only then does a call count of
    // 2 mean that the same bubble was loaded twice, and not that a running load was replaced.
    settle();
    // Here a bubble differs from a line: clicking a selected line clears the selection, while
    // clicking a selected bubble keeps it and loads again.
    QTest::mouseClick(chart, Qt::LeftButton, {}, centre->toPoint());
    EXPECT_EQ(model.selectedCode(), item.id.toStdString()) << "the selected bubble stays selected";
    settle();
    EXPECT_EQ(provider->script.indexConstituents.callCount(), 2U) << "and its evidence is loaded anew";

    // The chart's top left corner holds no bubble, so this is a click that misses.
    QTest::mouseClick(chart, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(model.selectedCode(), std::nullopt);
}

TEST_F(IndustryMatrixViewTest, TheEvidenceAClickAsksForIsPointedToByTheChipUnlessItShowsAlready)
{
    writeCache(25);
    scriptEvidence();
    IndustryMatrixView view(app, model);
    // The window is low on purpose: the chart has to be in reach of a click while the evidence
    // card is still below the visible part of the page.
    view.resize(1240, 664);
    showAndRead(view);
    // The report's cards are built over several turns of the executor. Until the last ones are
    // there the page is shorter, and both the scroll position and the place of the evidence card
    // would still change.
    ASSERT_TRUE(testing::waitUntil([&] { return card(view, "heatBandCard") && listCards(view).size() == 4; }));
    QApplication::processEvents();
    ASSERT_FALSE(testing::topShows(view, *view.evidenceCard())) << "the card starts below the fold";

    BubbleChart* chart = view.bubbleChart();
    const auto centre = chart->position(chart->items().front());
    ASSERT_TRUE(centre);
    QScrollBar* bar = testing::pageOf(view)->verticalScrollBar();
    const int before = bar->value();
    QTest::mouseClick(chart, Qt::LeftButton, {}, centre->toPoint());
    // Waits for any scrolling to come to an end, as comparing the bar at once would miss a scroll
    // that has only just begun.
    ASSERT_TRUE(testing::pageAtRest(view));
    EXPECT_EQ(bar->value(), before) << "the page stays";
    auto* chip = view.findChild<CardChip*>();
    ASSERT_NE(chip, nullptr);
    ASSERT_TRUE(testing::waitUntil([&] { return chip->isVisible(); }));
    QTest::mouseClick(chip, Qt::LeftButton);
    EXPECT_TRUE(testing::topShows(view, *view.evidenceCard()));
    // Ends the first evidence load before the page's end is measured below, so that the card's
    // content is not swapped while positions are compared.
    settle();

    // At the page's end a line of the lowest lists and the card show together: the page stays.
    bar->setValue(bar->maximum());
    ASSERT_TRUE(testing::topShows(view, *view.evidenceCard()));
    // The last line in the order of industryRows() is near enough to the evidence card for both to
    // be in view at the bottom. The next assertion checks this, since the rest of the test depends
    // on it.
    IndustryRowView* low = view.industryRows().back();
    ASSERT_TRUE(testing::topShows(view, *low));
    QTest::mouseClick(low, Qt::LeftButton);
    ASSERT_TRUE(testing::pageAtRest(view));
    EXPECT_EQ(model.selectedCode(), low->code());
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_FALSE(chip->isVisible()) << "nothing to point to";
    settle();
}

TEST_F(IndustryMatrixViewTest, AFailedEvidenceLoadShowsItsErrorUnderThePlainTitle)
{
    writeCache(5);
    provider->script.indexConstituents.fail(TolvaError::http(500));
    IndustryMatrixView view(app, model);
    showAndRead(view);
    // click() goes straight to the line, so unlike the mouse tests this one needs no size or
    // finished layout.
    view.industryRows().front()->click();
    settle();
    auto* error = qobject_cast<ThemedLabel*>(view.evidenceContent());
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->text(), QString::fromStdString(*model.evidenceError()));
    EXPECT_EQ(error->color(), Tint(ThemeColor::danger));
    // The title gains the industry's name only when evidence has been loaded, so after a failure
    // it has no suffix.
    EXPECT_EQ(view.evidenceCard()->titleText()->text(), QStringLiteral("行业—个股联动证据"));
}

TEST_F(IndustryMatrixViewTest, HeatBandHasOneLinePerBandRowAndOneCellPerDay)
{
    // 25 industries are enough for the 12 strongest and 8 weakest to be different rows, which
    // gives the full 20 lines.
    writeCache(25);
    IndustryMatrixView view(app, model);
    view.resize(1240, 800); // wide enough for the days in one block
    showAndRead(view);
    auto* band = card(view, "heatBandCard")->findChild<QWidget*>(QStringLiteral("heatBand"));
    auto* grid = static_cast<QGridLayout*>(band->layout());
    const auto& report = *model.report();
    ASSERT_EQ(report.recentDates.size(), 20U);
    // The extra row holds the dates and the extra column the names, so the cells start at row 1,
    // column 1.
    EXPECT_EQ(grid->rowCount(), 1 + 20);
    EXPECT_EQ(grid->columnCount(), 1 + 20);
    EXPECT_EQ(band->findChildren<HeatCell*>().size(), 20 * 20);
    const auto* firstDate = qobject_cast<FittedText*>(grid->itemAtPosition(0, 1)->widget());
    // The header keeps the last five characters of the date, which for a date written
    // year-month-day are the month and day.
    EXPECT_EQ(firstDate->text(), QString::fromStdString(report.recentDates.front()).right(5));
    const auto* lastLabel = qobject_cast<FittedText*>(grid->itemAtPosition(20, 0)->widget());
    EXPECT_EQ(lastLabel->text(), QString::fromStdString(report.rows.back().name)) << "the weakest comes last";
    // Row 1, column 20 is the strongest industry on the newest day. Checking this corner pins both
    // directions at once: strength runs downwards and time runs to the right.
    const auto* cell = qobject_cast<HeatCell*>(grid->itemAtPosition(1, 20)->widget());
    ASSERT_NE(cell, nullptr);
    EXPECT_DOUBLE_EQ(cell->value(), report.rows.front().recentReturns.back());
}

TEST_F(IndustryMatrixViewTest, HeatBandCellsShowTheirWholeTextsAtEveryWidth)
{
    writeCache(25);
    IndustryMatrixView view(app, model);
    showAndRead(view);
    auto* band =
        qobject_cast<HeatBandGrid*>(card(view, "heatBandCard")->findChild<QWidget*>(QStringLiteral("heatBand")));
    ASSERT_NE(band, nullptr);
    // Counts only labels that show, so one that is hidden at the current width does not add to the
    // number of blocks.
    const auto labelsNaming = [&](const std::string& name) {
        int shown = 0;
        for (auto* label : band->findChildren<FittedText*>())
            shown += label->isVisibleTo(band) && label->text() == QString::fromStdString(name);
        return shown;
    };
    // The width shrinks in steps and then returns to 1240, so joining the blocks again is tested
    // as well as splitting them.
    for (const int width : {1240, 900, 620, 1240}) {
        view.resize(width, 800);
        // One resize can lead to further layout events, for instance when the number of blocks
        // changes the band's height. A few passes let these follow-ups run before widths are
        // measured.
        for (int pass = 0; pass < 4; ++pass)
            QApplication::processEvents();
        for (auto* cell : band->findChildren<HeatCell*>())
            EXPECT_GE(cell->width(), HeatCell::widthFor(*cell->text())) << width << ": " << cell->text()->toStdString();
        // Every block names the lines again, and only the band's blocks do.
        const std::string& firstName = model.report()->rows.front().name;
        EXPECT_EQ(labelsNaming(firstName), band->blocks()) << width;
    }
    EXPECT_EQ(band->blocks(), 1) << "the widest page keeps one block";
    view.resize(620, 800);
    for (int pass = 0; pass < 4; ++pass)
        QApplication::processEvents();
    // Selects through the model with no click, so the marking must come from the view following
    // the model.
    model.select(model.report()->rows.front().thscode);
    int highlighted = 0;
    for (auto* label : band->findChildren<FittedText*>())
        highlighted += label->isVisibleTo(band) && label->color() == Tint(ThemeColor::accentStrong);
    EXPECT_GT(band->blocks(), 1);
    EXPECT_EQ(highlighted, band->blocks()) << "the selected industry's label in every block";
}

TEST_F(IndustryMatrixViewTest, LanguageSwitchRelabelsEveryCard)
{
    writeCache(25);
    scriptEvidence();
    IndustryMatrixView view(app, model);
    showAndRead(view);
    // Evidence is loaded before the switch so that its body, its title with the industry's name
    // and the selection all exist and have to come through the change.
    view.industryRows().front()->click();
    settle();
    setLanguage(AppLanguage::en);
    executor->drain(); // the cards come round one a turn
    EXPECT_EQ(card(view, "bubbleCard")->titleText()->text(), QStringLiteral("Industry Strength Matrix"));
    EXPECT_EQ(card(view, "heatBandCard")->subtitleText()->text(),
              QStringLiteral("Daily returns of the 12 strongest and 8 weakest industries"));
    EXPECT_EQ(listCards(view)[3]->titleText()->text(), QStringLiteral("Rank fallers"));
    // Only the prefix is compared, as the figure behind it depends on the generated prices; "RS 5d
    // " is six characters long.
    EXPECT_EQ(view.industryRows().front()->toolTip().left(6), QStringLiteral("RS 5d "));
    EXPECT_TRUE(
        view.evidenceCard()->titleText()->text().startsWith(QStringLiteral("Industry–stock linkage evidence · ")));
    auto* body = qobject_cast<EvidenceBody*>(view.evidenceContent());
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->tiles()[0]->labelText()->text(), QStringLiteral("Constituents"));
    EXPECT_TRUE(view.industryRows().front()->isSelected()) << "the selection survives the switch";
    EXPECT_EQ(qobject_cast<ThemedLabel*>(view.provenanceCard()->row(3).value)->text(),
              QString::fromStdString(L10nStrings::en().industryMatrixMethod));
    EXPECT_TRUE(view.bubbleChart()->items().front().detail.startsWith(QStringLiteral("RS 5d ")));
}

TEST_F(IndustryMatrixViewTest, TheHeatBandOutlivesARebuildThatLeavesItsCellsAloneAndGoesWithANewReport)
{
    writeCache(25);
    IndustryMatrixView view(app, model);
    showAndRead(view);
    SectionCard* band = card(view, "heatBandCard");
    // Widget pointers are kept from before the switch. Finding the same addresses afterwards shows
    // that the band was carried over and not built again with equal content.
    const QWidget* firstCell = band->findChild<HeatCell*>();

    setLanguage(AppLanguage::en);
    executor->drain(); // the cards come round one a turn
    ASSERT_EQ(card(view, "heatBandCard"), band) << "the language changes no cell of the band";
    EXPECT_EQ(band->findChild<HeatCell*>(), firstCell);
    EXPECT_EQ(band->titleText()->text(), QStringLiteral("20-day heat band"));
    EXPECT_TRUE(firstCell->isVisibleTo(&view)) << "the kept band shows in the new block";
    // The band was built before this selection and then moved, so its labels have to be still
    // connected to the model to change colour.
    view.industryRows().front()->click();
    const auto labels = band->findChildren<FittedText*>();
    const bool marked = std::any_of(labels.begin(), labels.end(), [&](const FittedText* label) {
        return label->color() == Tint(ThemeColor::accentStrong);
    });
    EXPECT_TRUE(marked) << "the kept band still marks the selection";

    scriptRefresh(15);
    view.rebuildButton()->click();
    settle();
    ASSERT_NE(card(view, "heatBandCard"), nullptr) << model.errorText().value_or("");
    EXPECT_NE(card(view, "heatBandCard"), band) << "a report of other industries builds its own band";
    // With only 15 industries the strongest and weakest overlap, and each one still gets a single
    // line: 15 * 20 = 300 cells, not 400.
    EXPECT_EQ(card(view, "heatBandCard")->findChildren<HeatCell*>().size(), 15U * 20U);
}

TEST_F(IndustryMatrixViewTest, ALineShowsItsRankScoreStrengthAndMove)
{
    // The line is built straight from a row, without a view or model, so each figure below can be
    // set by hand. Fields left unset have no value and are shown as a dash.
    IndustryStrengthReport::Row row;
    row.thscode = "881101.TI";
    row.name = "一个名字很长很长很长很长很长的行业";
    // Rank 1 is the best, so going from 5 to 2 is a rise of 5 - 2 = 3 places, shown as "↑3".
    row.rank = 2;
    row.previousRank = 5;
    row.score = 72;
    // Strengths are stored as fractions: 0.0325 is shown as +3.25%, in the colour for a rise.
    row.rs20 = 0.0325;
    IndustryRowView line(row, false, L10nStrings::en());
    EXPECT_EQ(line.rankText()->text(), QStringLiteral("#2"));
    EXPECT_EQ(line.scoreChip()->fill(), Tint(ThemeColor::up, 0.15));
    EXPECT_EQ(line.strengthText()->text(), QStringLiteral("+3.25%"));
    EXPECT_EQ(line.strengthText()->color(), Tint(ThemeColor::up));
    EXPECT_EQ(line.pulseText()->text(), QStringLiteral("—"));
    ASSERT_NE(line.shiftText(), nullptr);
    EXPECT_EQ(line.shiftText()->text(), QStringLiteral("↑3"));
    // The name keeps its width of 96 however long it is, so the columns after it line up from one
    // line to the next.
    EXPECT_EQ(line.nameText()->width(), 96);
    EXPECT_EQ(line.toolTip(), QStringLiteral("RS 5d — · RS 60d —"));

    // Equal ranks give no move, and then there is no shift label at all, so callers must expect
    // null. A missing strength takes the normal text colour, neither up nor down.
    row.previousRank = 2;
    row.rs20.reset();
    IndustryRowView still(row, true, L10nStrings::zh());
    EXPECT_EQ(still.shiftText(), nullptr);
    EXPECT_EQ(still.strengthText()->text(), QStringLiteral("—"));
    EXPECT_EQ(still.strengthText()->color(), Tint(ThemeColor::text));
    EXPECT_EQ(still.nameText()->color(), Tint(ThemeColor::accentStrong));
}

} // namespace
} // namespace vantrel
