/*
 * Exercises the single-stock research card through its field and button, with the provider
 * scripted and the executor run by hand. Typed text goes to the model, the model checks it and
 * asks the provider on a worker, and the card shows progress, error, name and results from what
 * the model publishes. Results appear after the executor has run, which settle sees to. The tests
 * also pin down what outlasts a failure or a language switch and what is built anew.
 */
#include "screens/trend/StockResearchCard.h"

#include "data/TolvaError.h"
#include "models/AppViewModel.h"
#include "models/MarketTrendModel.h"
#include "models/SettingsStore.h"
#include "screens/trend/TrendFixtures.h"
#include "support-qt/AppFixtures.h"
#include "support-qt/QtTestHelpers.h"
#include "support/FakeDataProvider.h"
#include "support/ManualExecutor.h"
#include "support/TemporaryDirectory.h"
#include "ui/charts/LineCharts.h"
#include "ui/controls/Chip.h"
#include "ui/controls/KPITile.h"
#include "ui/controls/SmallButton.h"
#include "ui/controls/Spinner.h"
#include "ui/layout/AdaptiveGrid.h"
#include "ui/page/ReportBar.h"
#include "ui/text/FittedText.h"
#include "ui/text/LineLimitedText.h"
#include "ui/text/ThemedLabel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace vantrel {
namespace {

// Fixture in which a research succeeds unless a test says otherwise: 130 bars, a name for the
// stock and an empty list of trading days. A test may replace an answer at any time before the
// research that uses it.
class StockResearchCardTest : public ::testing::Test, protected testing::ProvidedApp {
protected:
    StockResearchCardTest()
    {
        provider->script.tradingDays.answer({});
        provider->script.historical.answer(testing::researchBars(130));
        provider->script.searchTickers.answer({{.thscode = "600519.SH", .name = "贵州茅台"}});
    }

    MarketTrendModel& model() { return app.marketTrend(); }

    // Returns at once when nothing is loading, so a refused code passes through here too. What the
    // research gave has to be checked by the caller.
    void settle()
    {
        ASSERT_TRUE(executor->runUntil([this] { return !model().isLoadingStock(); }));
    }

    // Works the card as a user would. The code must not be blank, since the button is then
    // disabled and swallows the click. Clearing first matters for a second research, whose code
    // would otherwise be appended to the first.
    void research(StockResearchCard& card, const QString& code)
    {
        card.symbolField()->clear();
        QTest::keyClicks(card.symbolField(), code);
        QTest::mouseClick(card.researchButton(), Qt::LeftButton);
        settle();
    }

    // Takes the getter as a member pointer, so one helper reads both labels and values although
    // the two getters need not return the same text class.
    template <class Text>
    static QStringList texts(const QList<KPITile*>& tiles, Text* (KPITile::*part)() const)
    {
        QStringList result;
        for (KPITile* tile : tiles)
            result << (tile->*part)()->text();
        return result;
    }
};

TEST_F(StockResearchCardTest, AFreshStartShowsOnlyTheInputRow)
{
    StockResearchCard card(app, model());
    card.show();
    EXPECT_EQ(card.titleText()->text(), QStringLiteral("个股趋势研究"));
    EXPECT_EQ(card.subtitleText()->text(), QString::fromStdString(L10nStrings::zh().stockResearchHint));
    EXPECT_EQ(card.symbolField()->placeholderText(), QStringLiteral("如 600519、000001、300750"));
    EXPECT_EQ(card.researchButton()->text(), QStringLiteral("研究"));
    EXPECT_FALSE(card.researchButton()->isEnabled());
    // The casts give the list one element type, which the compiler cannot deduce from different
    // widget classes. The card has been shown by now, so a false isVisible speaks for the part
    // itself and not for an unshown parent.
    for (QWidget* hidden : {static_cast<QWidget*>(card.progressIndicator()), static_cast<QWidget*>(card.nameText()),
                            static_cast<QWidget*>(card.errorText()), card.resultsBlock()})
        EXPECT_FALSE(hidden->isVisible()) << hidden->metaObject()->className();
    EXPECT_EQ(card.symbolField()->width(), 180);

    setLanguage(AppLanguage::en);
    EXPECT_EQ(card.symbolField()->placeholderText(), QStringLiteral("e.g. 600519, 000001, 300750"));
    EXPECT_EQ(card.researchButton()->text(), QStringLiteral("Research"));
    EXPECT_EQ(card.titleText()->text(), QStringLiteral("Single-stock trend research"));
}

TEST_F(StockResearchCardTest, TheFieldWritesTheModelAndBlankCodesStartNothing)
{
    StockResearchCard card(app, model());
    card.show();
    QTest::keyClicks(card.symbolField(), QStringLiteral("   "));
    // The model receives the text as typed, spaces included; trimming belongs to the start of a
    // research. The disabled button and the ignored Return show that blanks count as no code.
    EXPECT_EQ(model().stockSymbol(), "   ");
    EXPECT_FALSE(card.researchButton()->isEnabled());
    QTest::keyClick(card.symbolField(), Qt::Key_Return);
    EXPECT_FALSE(model().isLoadingStock());
    EXPECT_EQ(provider->script.historical.callCount(), 0U);

    card.symbolField()->clear();
    QTest::keyClicks(card.symbolField(), QStringLiteral(" 600519 "));
    EXPECT_TRUE(card.researchButton()->isEnabled());
    QTest::keyClick(card.symbolField(), Qt::Key_Return);
    settle();
    ASSERT_EQ(provider->script.historical.callCount(), 1U);
    // The surrounding spaces are dropped and the exchange suffix is added on the way to the
    // provider, so " 600519 " is requested as 600519.SH.
    EXPECT_EQ(std::get<0>(provider->script.historical.calls()[0]), "600519.SH");
    EXPECT_EQ(card.symbolField()->text(), QStringLiteral(" 600519 ")) << "the field keeps what was typed";

    // The other direction of the binding: a code set on the model, as a click on a mover does,
    // replaces the text in the field.
    model().setStockSymbol("000001");
    EXPECT_EQ(card.symbolField()->text(), QStringLiteral("000001"));
}

TEST_F(StockResearchCardTest, ATextWithoutACodeIsRefusedBeforeAnyRequest)
{
    StockResearchCard card(app, model());
    card.show();
    QTest::keyClicks(card.symbolField(), QStringLiteral(" abc "));
    QTest::keyClick(card.symbolField(), Qt::Key_Return);
    EXPECT_FALSE(model().isLoadingStock());
    EXPECT_TRUE(card.errorText()->isVisible());
    EXPECT_EQ(card.errorText()->text(), QStringLiteral("数据接口错误 3001:没有匹配的 A 股:abc"));
    EXPECT_EQ(card.errorText()->color(), Tint(ThemeColor::danger));
    // The two counts are added so that one check covers both requests: the text is refused before
    // a name search as well as before the bars.
    EXPECT_EQ(provider->script.historical.callCount() + provider->script.searchTickers.callCount(), 0U);

    setLanguage(AppLanguage::en);
    card.symbolField()->clear();
    // One key event carries the whole name as its text, the way composed input has no key of its
    // own; the line edit inserts the text and does not look at the key code.
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("贵州茅台"));
    QApplication::sendEvent(card.symbolField(), &typed);
    card.researchButton()->click();
    // The frame of the message follows the language in force when the research was refused, while
    // the reason inside it stays Chinese.
    EXPECT_EQ(card.errorText()->text(), QStringLiteral("Data API error 3001: 没有匹配的 A 股:贵州茅台"));
    EXPECT_EQ(provider->script.historical.callCount() + provider->script.searchTickers.callCount(), 0U);

    research(card, QStringLiteral("sh600519"));
    EXPECT_FALSE(card.errorText()->isVisible()) << "a text holding a code is researched";
    EXPECT_EQ(provider->script.historical.callCount(), 1U);
}

TEST_F(StockResearchCardTest, ARunningResearchDisablesTheButtonAndShowsTheIndicator)
{
    StockResearchCard card(app, model());
    card.show();
    provider->script.historical.hold();
    QTest::keyClicks(card.symbolField(), QStringLiteral("600519"));
    QTest::mouseClick(card.researchButton(), Qt::LeftButton);
    EXPECT_TRUE(model().isLoadingStock());
    EXPECT_FALSE(card.researchButton()->isEnabled());
    EXPECT_TRUE(card.progressIndicator()->isVisible());
    // The button is disabled by now, but the field still takes Return, so the running research has
    // to be guarded separately. The count after settling would be 2 if this had started another.
    QTest::keyClick(card.symbolField(), Qt::Key_Return);
    // Waits for the worker to arrive at the held call, so the release lets go of a request that is
    // really waiting.
    ASSERT_TRUE(provider->script.historical.waitForCalls(1));
    provider->script.historical.release();
    settle();
    EXPECT_EQ(provider->script.historical.callCount(), 1U) << "Return during a research starts nothing";
    EXPECT_FALSE(card.progressIndicator()->isVisible());
    EXPECT_TRUE(card.researchButton()->isEnabled());
    EXPECT_TRUE(card.nameText()->isVisible());
    EXPECT_EQ(card.nameText()->text(), QStringLiteral("贵州茅台"));
}

TEST_F(StockResearchCardTest, AResearchShowsFiguresCloseLineFactorsAndReport)
{
    StockResearchCard card(app, model());
    card.resize(720, 900);
    card.show();
    research(card, QStringLiteral("600519"));
    ASSERT_TRUE(card.resultsBlock()->isVisible());
    ASSERT_TRUE(model().stockRisk() && model().stockBacktest() && model().stockForecast() && model().stockFactors());

    const auto tiles = card.kpiGrid()->findChildren<KPITile*>();
    EXPECT_EQ(texts(tiles, &KPITile::labelText),
              (QStringList{"现价", "趋势分", "20 日", "60 日", "均线结构", "年化波动率 · 近\u00A060\u00A0日",
                           "最大回撤 · 近\u00A060\u00A0日", "单日 VaR 95%", "夏普比率", "历史回测 MA5/20", "胜率",
                           "次日方向"}));
    // With tiles of at least 130 and gaps of 10, four columns need 4 * 130 + 3 * 10 = 550 pixels,
    // which the card's 720 leaves room for.
    EXPECT_EQ(card.kpiGrid()->columns(), AdaptiveGrid::columnsFitting(card.kpiGrid()->width(), 130, 10));
    EXPECT_GE(card.kpiGrid()->columns(), 4) << "tiles of at least 130 points side by side";

    const auto& points = card.closeLine()->points();
    // The line holds the last 120 closes. Of 130 bars the first ten fall away, so it begins with
    // the eleventh, dated 2024-01-11, and ends with the newest close.
    ASSERT_EQ(points.size(), 120U);
    EXPECT_EQ(points.front().x, QStringLiteral("2024-01-11"));
    EXPECT_EQ(points.back().y, *model().stockBars().back().close_price);

    ASSERT_NE(card.factorRow(), nullptr);
    const auto chips = card.factorRow()->findChildren<Chip*>();
    ASSERT_EQ(chips.size(), 5);
    // A chip reads as the factor's name, " IC " and a figure; cutting at the separator leaves the
    // name, which must be the first in the model's ranking. That leading chip is the one with the
    // accent fill.
    EXPECT_EQ(chips[0]->label()->text().section(QStringLiteral(" IC "), 0, 0),
              QString::fromStdString(model().stockFactors()->rankings[0].name));
    EXPECT_EQ(chips[0]->fill(), Tint(ThemeColor::accentSoft));

    testing::FakeClipboard clipboard;
    card.reportBar()->setClipboard(&clipboard);
    card.reportBar()->copyButton()->click();
    EXPECT_EQ(clipboard.text(), QString::fromStdString(*model().stockPromptText()));
    EXPECT_TRUE(clipboard.text().startsWith(QStringLiteral("【个股趋势研究 · 600519.SH(贵州茅台)")));
}

// The tiles' volatility and drawdown are of the last 60 closes, the report's of the whole history:
// the tiles say so in both languages at every width the card may have, the window whole on a line,
// and the report keeps its own words.
TEST_F(StockResearchCardTest, TheSixtyDayTilesNameTheirWindowBesideTheWholeHistorysReport)
{
    const struct {
        AppLanguage language;
        QStringList labels; // of tiles 4 to 7
        QString window;
    } rows[] = {
        {AppLanguage::zh,
         {"60 日", "均线结构", "年化波动率 · 近\u00A060\u00A0日", "最大回撤 · 近\u00A060\u00A0日"},
         "近\u00A060\u00A0日"},
        {AppLanguage::en,
         {"60d", "MA structure", "Annualized volatility · 60\u00A0d", "Max drawdown · 60\u00A0d"},
         "60\u00A0d"},
    };
    StockResearchCard card(app, model());
    card.show();
    research(card, QStringLiteral("600519"));
    ASSERT_TRUE(model().stockMetrics() && model().stockRisk());
    for (const auto& row : rows) {
        setLanguage(row.language);
        // Sweeps the widths because the column count, and with it the room for a label, jumps as
        // the card grows; a label may fit at one width and be cut at the next.
        for (int width = 400; width <= 1000; width += 10) {
            SCOPED_TRACE(row.window.toStdString() + " at " + std::to_string(width));
            card.resize(width, 1000);
            QApplication::processEvents();
            // Fetched again on each pass, since the language switch replaces the tiles and a list
            // from before it would point to deleted widgets.
            const auto tiles = card.kpiGrid()->findChildren<KPITile*>();
            ASSERT_GE(tiles.size(), 7);
            // The table starts at the fourth tile, so index 3 reads labels[0] and index 6
            // labels[3].
            for (int i = 3; i < 7; ++i) {
                const LineLimitedText* label = tiles[i]->labelText();
                EXPECT_EQ(label->text(), row.labels[i - 3]);
                EXPECT_FALSE(label->isShortened()) << label->text().toStdString();
                // Of the four, the volatility and drawdown tiles name the window. Its no-break
                // spaces keep number and unit together, so a wrapped label must end with the whole
                // window on its last line.
                if (i >= 5)
                    EXPECT_TRUE(label->shownLines().last().endsWith(row.window))
                        << label->shownLines().join(u'|').toStdString();
            }
            if (width == 640 || width == 920) // the card in a window of 960 and of 1240
                testing::saveScreenshot(card,
                                        QStringLiteral("stock-research-tiles-%1-%2")
                                            .arg(row.language == AppLanguage::zh ? "zh" : "en")
                                            .arg(width));
        }
    }

    testing::FakeClipboard clipboard;
    card.reportBar()->setClipboard(&clipboard);
    card.reportBar()->copyButton()->click();
    EXPECT_TRUE(clipboard.text().contains(QStringLiteral("最大回撤 "))) << clipboard.text().toStdString();
    EXPECT_TRUE(clipboard.text().contains(QStringLiteral("年化波动率 ")));
    // The checks above would also pass for the tiles' wording, as "最大回撤 · " begins with "最大回撤 ".
    // This one tells them apart. The interface is in English by now and the report still speaks
    // Chinese.
    EXPECT_FALSE(clipboard.text().contains(QStringLiteral("最大回撤 · ")) ||
                 clipboard.text().contains(QStringLiteral("年化波动率 · ")))
        << "the report's figures are the history's";
}

TEST_F(StockResearchCardTest, AShortHistoryShowsOnlyTheTrendTilesAndNoFactorRow)
{
    provider->script.historical.answer(testing::researchBars(25));
    StockResearchCard card(app, model());
    card.show();
    research(card, QStringLiteral("600519"));
    ASSERT_TRUE(card.resultsBlock()->isVisible());
    // Seven of the twelve tiles that 130 bars give: 25 closes are too few for the risk, backtest
    // and forecast figures. The line has no minimum of 120 and draws all 25.
    EXPECT_EQ(card.kpiGrid()->findChildren<KPITile*>().size(), 7);
    EXPECT_EQ(card.factorRow(), nullptr);
    EXPECT_EQ(card.closeLine()->points().size(), 25U);
}

TEST_F(StockResearchCardTest, AFailedSecondResearchShowsTheErrorAboveTheFirstResults)
{
    StockResearchCard card(app, model());
    card.show();
    research(card, QStringLiteral("600519"));
    // The texts are copied out, so they can be compared after the second research whether or not
    // the tiles were rebuilt in between.
    const QStringList firstValues = texts(card.kpiGrid()->findChildren<KPITile*>(), &KPITile::valueText);

    provider->script.historical.fail(TolvaError::http(502));
    research(card, QStringLiteral("000001"));
    EXPECT_TRUE(card.errorText()->isVisible());
    EXPECT_EQ(card.errorText()->text(), QStringLiteral("数据服务返回 HTTP 502"));
    EXPECT_EQ(card.errorText()->color(), Tint(ThemeColor::danger));
    EXPECT_TRUE(card.resultsBlock()->isVisible());
    EXPECT_EQ(texts(card.kpiGrid()->findChildren<KPITile*>(), &KPITile::valueText), firstValues);

    setLanguage(AppLanguage::en);
    EXPECT_EQ(card.errorText()->text(), QStringLiteral("数据服务返回 HTTP 502"))
        << "written by the model, kept as written";

    provider->script.historical.answer(testing::researchBars(130));
    card.symbolField()->clear();
    QTest::keyClicks(card.symbolField(), QStringLiteral("600519"));
    // Held before the click, so the cleared error is seen while the research runs and cannot be
    // put down to its success. The release and settle afterwards let the worker finish before the
    // fixture goes.
    provider->script.historical.hold();
    card.researchButton()->click();
    EXPECT_FALSE(card.errorText()->isVisible()) << "a new research clears the error";
    provider->script.historical.release();
    settle();
}

TEST_F(StockResearchCardTest, NoBarsOrTooFewClosesShowNoResults)
{
    provider->script.historical.answer({});
    StockResearchCard card(app, model());
    card.show();
    research(card, QStringLiteral("600519"));
    EXPECT_TRUE(card.errorText()->isVisible());
    EXPECT_EQ(card.errorText()->text(), QString::fromStdString(L10nStrings::zh().tolvaNotReady));
    EXPECT_FALSE(card.resultsBlock()->isVisible());

    // A single close allows no change to be computed, so there are no results. It is not an error
    // either: the stock was found, and its name is shown.
    provider->script.historical.answer(testing::researchBars(1));
    research(card, QStringLiteral("600519"));
    EXPECT_FALSE(card.errorText()->isVisible());
    EXPECT_FALSE(card.resultsBlock()->isVisible());
    EXPECT_TRUE(card.nameText()->isVisible());
}

TEST_F(StockResearchCardTest, ALanguageSwitchRelabelsButKeepsTheFigures)
{
    StockResearchCard card(app, model());
    card.show();
    research(card, QStringLiteral("600519"));
    const QStringList values = texts(card.kpiGrid()->findChildren<KPITile*>(), &KPITile::valueText);
    // A copy, as auto drops the reference; the line it came from is deleted by the language switch
    // below.
    const auto points = card.closeLine()->points();
    // A QPointer turns null when its object is deleted, which makes a rebuild visible without
    // touching the old grid.
    const QPointer<AdaptiveGrid> grid = card.kpiGrid();
    model().setStockSymbol("000001");
    EXPECT_FALSE(grid.isNull()) << "a publish that leaves the research alone rebuilds nothing";

    setLanguage(AppLanguage::en);
    EXPECT_TRUE(grid.isNull());
    const auto tiles = card.kpiGrid()->findChildren<KPITile*>();
    EXPECT_EQ(tiles[0]->labelText()->text(), QStringLiteral("Price"));
    EXPECT_EQ(tiles[11]->labelText()->text(), QStringLiteral("Next-day direction"));
    QStringList englishValues = texts(tiles, &KPITile::valueText);
    // Tiles 4 and 11, the moving-average structure and the next-day direction, are left out of the
    // comparison because they are worded and not figures. mid(0, 4) covers tiles 0 to 3 and mid(5,
    // 6) tiles 5 to 10.
    EXPECT_EQ(englishValues.mid(0, 4), values.mid(0, 4));
    EXPECT_EQ(englishValues.mid(5, 6), values.mid(5, 6));
    EXPECT_EQ(card.closeLine()->points(), points);
    EXPECT_EQ(card.factorRow()->findChild<ThemedLabel*>()->text(), QStringLiteral("Factor Mining"));
    EXPECT_EQ(card.reportBar()->copyButton()->text(), QStringLiteral("Copy report"));
}

} // namespace
} // namespace vantrel
