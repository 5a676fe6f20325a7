/*
 * Drives the real view and its model against a scripted provider and checks what a user would see:
 * cards, lines, colours, selections and the number of requests made. The fixture scripts five
 * trading days and two boards per day; showing the view starts a load, settle() waits for it, and
 * the helpers then look cards and lines up by name. A manual executor runs the queued work, so a
 * test can stop between two turns or hold the provider's answers in the middle of a load.
 * Selections and the report live in the model, which outlasts a view, while cards are rebuilt on
 * many changes and must be looked up again after a click.
 */
#include "screens/watch/DragonTigerWatchView.h"

#include "data/ShanghaiDate.h"
#include "data/TolvaError.h"
#include "models/AppViewModel.h"
#include "models/DragonTigerWatchModel.h"
#include "models/SettingsStore.h"
#include "support-qt/AppFixtures.h"
#include "support-qt/ContextMenus.h"
#include "support-qt/PageScroll.h"
#include "support-qt/QtTestHelpers.h"
#include "support/FakeDataProvider.h"
#include "support/ManualExecutor.h"
#include "support/TemporaryDirectory.h"
#include "ui/controls/Chip.h"
#include "ui/controls/ChipRow.h"
#include "ui/controls/CollapsibleList.h"
#include "ui/controls/KPITile.h"
#include "ui/controls/PlainButton.h"
#include "ui/controls/RowButton.h"
#include "ui/controls/SectionCard.h"
#include "ui/controls/SmallButton.h"
#include "ui/controls/TitledPicker.h"
#include "ui/layout/AdaptiveGrid.h"
#include "ui/page/CardChip.h"
#include "ui/page/ModuleStatusBar.h"
#include "ui/page/ReportBar.h"
#include "ui/text/FittedText.h"
#include "ui/text/LineLimitedText.h"
#include "ui/text/ThemedLabel.h"

#include <QApplication>
#include <QMenu>

#include <QComboBox>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <filesystem>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <set>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// Monday to Friday in ascending order. latestDay must stay equal to the last entry, because
// boards() and the expected captions take it as the newest day.
const std::vector<std::string> marketDays{"2024-05-06", "2024-05-07", "2024-05-08", "2024-05-09", "2024-05-10"};
const std::string latestDay = "2024-05-10";

// The trailing underscore of concept_ is needed because concept is a keyword from C++20 on. Fields
// not set here keep their defaults, and the tests count on that: a stock without limit_reason
// shows its concepts instead.
DragonTigerStock listing(std::string code, std::string name, std::vector<std::string> concepts)
{
    DragonTigerStock stock;
    stock.thscode = std::move(code);
    stock.name = std::move(name);
    std::vector<DragonTigerConcept> list;
    for (auto& concept_ : concepts)
        list.push_back({std::move(concept_)});
    stock.concept_list = std::move(list);
    return stock;
}

// The day is a std::string, so comparing it with the listed literals compares characters and not
// pointers.
bool listedOn(const std::string& day, std::initializer_list<const char*> days)
{
    return std::find(days.begin(), days.end(), day) != days.end();
}

// Three stocks and three seats over the week of 2024-05-06: 甲 listed on the last three days with
// institutions buying, 乙 on the last two with institutions selling, 丙 on the last day only; 章盟主
// trades on the last two days, 炒股养家 on the last, 方新侠 only on 2024-05-08. With `crowded`, twelve
// more stocks are listed (and bought by institutions) on the last two days, all traded by 章盟主.
DragonTigerData boards(DragonTigerBoard board, const std::string& day, bool crowded)
{
    // The three stocks are built the same for each day; the conditions below decide which of them
    // go into the answer. Totals over the week therefore are the daily amount times the days
    // listed, such as 3 x 3e7 = 9e7 of institution buying for 甲.
    DragonTigerData data;
    data.trade_date = day;
    auto a = listing("600001.SH", "甲股份", {"人工智能", "算力", "芯片"});
    a.change = 0.0512;
    a.net_value = 5e7;
    a.org_net_value = 3e7;
    a.org_buy_num = 2;
    a.org_sell_num = 1;
    a.limit_reason = "日涨幅偏离值达7%";
    // No limit_reason here, so the lines and the detail of 乙 have to fall back to its two
    // concepts.
    auto b = listing("000002.SZ", "乙科技", {"机器人", "汽车零部件"});
    b.change = -0.034;
    b.net_value = -1e7;
    b.org_net_value = -2e7;
    b.org_sell_num = 2;
    // Neither reason nor concepts nor an institution amount: this stock appears in neither
    // institution list, and its detail has an empty subtitle.
    auto c = listing("300003.SZ", "丙新材", {});
    c.net_value = 1e6;
    std::vector<DragonTigerStock> extra;
    // Two listed days make each of the twelve a repeat listing as well, which gives 14 repeat
    // listings together with 甲 and 乙.
    if (crowded && listedOn(day, {"2024-05-09", "2024-05-10"}))
        for (int i = 1; i <= 12; ++i) {
            char code[16];
            // Gives 600101.SH to 600112.SH, apart from the three codes above. Nine characters and
            // the terminator fit the buffer of 16.
            std::snprintf(code, sizeof code, "6001%02d.SH", i);
            auto stock = listing(code, "扩" + std::to_string(i), {"题材"});
            // The amounts grow with i but stay far below those of 甲: the largest institution
            // amount is 12 x 1e4 = 120000 against 3e7.
            stock.net_value = 1e5 * i;
            stock.org_net_value = 1e4 * i;
            stock.hot_money_item_net_value = 1e4 * i;
            extra.push_back(stock);
        }

    // The board of all stocks answers with listings alone; other boards fall through to the seats
    // and what they traded.
    if (board == DragonTigerBoard::all) {
        if (listedOn(day, {"2024-05-08", "2024-05-09", "2024-05-10"}))
            data.stock_items.push_back(a);
        if (listedOn(day, {"2024-05-09", "2024-05-10"}))
            data.stock_items.push_back(b);
        if (day == latestDay)
            data.stock_items.push_back(c);
        data.stock_items.insert(data.stock_items.end(), extra.begin(), extra.end());
        return data;
    }
    // Takes the stock by value, so the seat's own amount is written to a copy, and a and b can be
    // used for several seats.
    const auto row = [](DragonTigerStock stock, double net) {
        stock.hot_money_item_net_value = net;
        return stock;
    };
    // Over the week this gives 章盟主 2e7 - 5e6 = 1.5e7 on two days, and four seat rows in total: two
    // on the last day and one on each of the two days before.
    if (day == latestDay) {
        data.hot_money_items.push_back({"章盟主", std::nullopt, {row(a, 2e7)}});
        data.hot_money_items.push_back({"炒股养家", std::nullopt, {row(b, 1e6)}});
    } else if (day == "2024-05-09") {
        data.hot_money_items.push_back({"章盟主", std::nullopt, {row(b, -5e6)}});
    } else if (day == "2024-05-08") {
        data.hot_money_items.push_back({"方新侠", std::nullopt, {row(a, 3e6)}});
    }
    // A second entry for a seat that already has one on the same day; the tests still expect a
    // single line for 章盟主. It adds 12 rows on each of two days, so the crowded week has 24 + 4 =
    // 28 rows.
    if (!extra.empty())
        data.hot_money_items.push_back({"章盟主", std::nullopt, extra});
    return data;
}

// Provider, executor, app and the temporary settings folder come from the ProvidedApp base. The
// leading :: picks GoogleTest's own testing namespace rather than the project's helpers of the
// same name.
class DragonTigerWatchViewTest : public ::testing::Test, protected testing::ProvidedApp {
protected:
    DragonTigerWatchViewTest()
    {
        // Each trading day pairs the start of that day in Shanghai, in milliseconds, with its
        // text. The parsed date is dereferenced unchecked, so marketDays must hold valid dates.
        std::vector<TradingDay> days;
        for (const auto& day : marketDays)
            days.push_back({ShanghaiDate::startOfDayMs(*ShanghaiDate::date(day)), day});
        provider->script.tradingDays.answer(days);
        serve(false);
    }

    // Replaces whatever answer or failure was scripted before, so a test can call it again to
    // change the data between loads. The flag is captured by value because the callback runs after
    // this function has returned.
    void serve(bool crowded)
    {
        provider->script.dragonTiger.answerWith(
            [crowded](DragonTigerBoard board, const std::optional<std::string>& day) {
                // A request without a day means the latest one, which is how a load can ask before
                // it names a day.
                return boards(board, day.value_or(latestDay), crowded);
            });
    }

    // The assertion ends only this function: after a timeout the failure is recorded but the
    // calling test goes on. Tests therefore still assert that the report block exists before they
    // reach into it.
    void settle()
    {
        ASSERT_TRUE(executor->runUntil([this] { return !model.isLoading(); }));
    }

    // Looks in the current report block, so it needs one to exist, and returns null for a card
    // that is not shown. Call it again after a selection or a language change, since a card may
    // have been replaced by a new one with the same name.
    SectionCard* card(DragonTigerWatchView& view, const char* name) const
    {
        return testing::shownChild<SectionCard>(view.reportBlock(), QString::fromLatin1(name));
    }

    // The card must not be null; tests assert its presence first where that is in doubt.
    static CollapsibleListView* listOf(SectionCard* card) { return card->findChild<CollapsibleListView*>(); }

    // The row of the report block that holds `part`, counted from the top.
    static int rowOf(DragonTigerWatchView& view, const QWidget* part)
    {
        // Climbs to the direct child of the block and asks the layout for its place. Cards that
        // share a grid get the same number, such as 1 for both institution cards; a null part, or
        // one outside the block, gives -1.
        while (part && part->parentWidget() != view.reportBlock())
            part = part->parentWidget();
        return part ? view.reportBlock()->layout()->indexOf(part) : -1;
    }

    // The cast is unchecked, so this suits only cards whose lines are RowButtons; the daily rows
    // are read through shownRows() instead. Lines folded away are not included.
    static std::vector<RowButton*> lines(SectionCard* card)
    {
        std::vector<RowButton*> rows;
        for (QWidget* row : listOf(card)->shownRows())
            rows.push_back(static_cast<RowButton*>(row));
        return rows;
    }

    // The texts of a line, left to right.
    static QStringList texts(QWidget* line)
    {
        // findChildren follows the order of the child widgets, so the expected lists depend on a
        // line adding its texts from left to right.
        QStringList shown;
        for (auto* text : line->findChildren<FittedText*>())
            shown << text->text();
        return shown;
    }

    // The name must be the first FittedText of a line; a line without one would make front()
    // undefined.
    static FittedText* nameOf(RowButton* line) { return line->content()->findChildren<FittedText*>().front(); }

    // Searches the shown lines alone, so a folded line gives null. Callers that click the result
    // at once rely on the name being on screen.
    static RowButton* lineNamed(SectionCard* card, const QString& name)
    {
        for (RowButton* line : lines(card))
            if (nameOf(line)->text() == name)
                return line;
        return nullptr;
    }

    // QComboBox sends activated only when a user picks an entry, so setting the index from code is
    // not enough and the signal is sent by hand. The value is wrapped as qlonglong for the lookup
    // among the entries' data.
    static void choose(DragonTigerWatchView& view, std::int64_t days)
    {
        QComboBox* combo = view.windowPicker()->comboBox();
        const int index = combo->findData(QVariant::fromValue<qlonglong>(days));
        ASSERT_GE(index, 0);
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }

    // Counts since the start of the test, one per board and day, so a full load of five days adds
    // ten. Later checks add to an earlier reading.
    std::size_t boardRequests() const { return provider->script.dragonTiger.callCount(); }

    // Runs the main thread's work until `count` list requests have arrived (held or not).
    bool awaitRequests(std::size_t count)
    {
        // Gives up after 200 rounds of at most 50 ms, about 10 seconds of waiting, so a request
        // that does not come fails the test instead of hanging it. Draining before each wait lets
        // work queued on the main thread issue further requests.
        for (int round = 0; round < 200; ++round) {
            executor->drain();
            if (provider->script.dragonTiger.waitForCalls(count, std::chrono::milliseconds(50)))
                return true;
        }
        return false;
    }

    DragonTigerWatchModel& model = app.dragonTigerWatch();
};

TEST_F(DragonTigerWatchViewTest, FirstShowLoadsOnceAndShowsEveryCard)
{
    DragonTigerWatchView view(app, model);
    EXPECT_EQ(view.reportBlock(), nullptr);
    EXPECT_FALSE(view.reportBar()->isVisibleTo(&view));

    // Held answers keep the load running, so hiding and showing the view is sure to happen in the
    // middle of it.
    provider->script.dragonTiger.hold();
    view.show();
    EXPECT_TRUE(model.isLoading());
    ASSERT_TRUE(awaitRequests(1));
    view.hide();
    view.show(); // while the load runs: no second load
    provider->script.dragonTiger.release();
    settle();
    EXPECT_EQ(boardRequests(), 10U) << "the latest pair, then the four earlier days' pairs";

    ASSERT_NE(view.reportBlock(), nullptr) << model.errorText().value_or("");
    EXPECT_TRUE(view.reportBar()->isVisibleTo(&view));
    const auto tiles =
        view.reportBlock()->findChild<QWidget*>(QStringLiteral("headlineGrid"))->findChildren<KPITile*>();
    ASSERT_EQ(tiles.size(), 4);
    EXPECT_EQ(tiles[0]->valueText()->text(), QStringLiteral("5000万")) << "three days of +3000万, two of -2000万";
    EXPECT_EQ(tiles[0]->captionText()->text(), QStringLiteral("2024-05-06 ~ 2024-05-10"));
    // The tiles count three seats, and two repeat listings because 丙 was listed only once.
    EXPECT_EQ(tiles[2]->valueText()->text(), QStringLiteral("3"));
    EXPECT_EQ(tiles[3]->valueText()->text(), QStringLiteral("2"));

    EXPECT_EQ(card(view, "orgBuysCard")->titleText()->text(), QStringLiteral("机构净买入"));
    EXPECT_EQ(card(view, "orgSellsCard")->titleText()->text(), QStringLiteral("机构净卖出"));
    EXPECT_EQ(card(view, "playersCard")->titleText()->text(), QStringLiteral("活跃游资"));
    EXPECT_EQ(card(view, "repeatedCard")->titleText()->text(), QStringLiteral("反复上榜"));
    EXPECT_EQ(card(view, "rowsCard")->titleText()->text(), QStringLiteral("逐日明细"));
    EXPECT_EQ(card(view, "stockDetailCard"), nullptr);
    EXPECT_EQ(card(view, "playerDetailCard"), nullptr);

    // One line, since 甲 alone has a positive institution amount. Its figures are sums over three
    // days: 3 x 3000万, 3 x 2 buys and 3 x 1 sells.
    const auto buying = lines(card(view, "orgBuysCard"));
    ASSERT_EQ(buying.size(), 1U);
    EXPECT_EQ(texts(buying[0]),
              (QStringList{QStringLiteral("甲股份"), QStringLiteral("+9000万"), QStringLiteral("6 买 / 3 卖"),
                           QStringLiteral("上榜 3 次"), QStringLiteral("+5.12%"), QStringLiteral("日涨幅偏离值达7%")}));
    const auto repeated = lines(card(view, "repeatedCard"));
    ASSERT_EQ(repeated.size(), 2U);
    EXPECT_EQ(texts(repeated[1]),
              (QStringList{QStringLiteral("乙科技"), QStringLiteral("-2000万"), QStringLiteral("上榜 2 次"),
                           QStringLiteral("-3.4%"), QStringLiteral("机器人 / 汽车零部件")}))
        << "no institution counts, the total amount, the first concepts for want of a reason";
    // 2000万 less 500万 on two days. The seat's five concepts have one count each, so the two named
    // here are decided by the tie rule on the names.
    EXPECT_EQ(texts(lines(card(view, "playersCard"))[0]),
              (QStringList{QStringLiteral("章盟主"), QStringLiteral("+1500万"), QStringLiteral("上榜 2 次"),
                           QStringLiteral("芯片 / 算力")}));
    EXPECT_EQ(texts(listOf(card(view, "rowsCard"))->shownRows()[0]),
              (QStringList{QStringLiteral("2024-05-10"), QStringLiteral("章盟主"), QStringLiteral("甲股份"),
                           QStringLiteral("+5.12%"), QStringLiteral("+2000万")}));

    view.hide();
    view.show();
    EXPECT_FALSE(model.isLoading()) << "a held report is shown again without a request";

    // The second view shares the model, which already holds the report, so its block is there even
    // before it is shown.
    DragonTigerWatchView again(app, model); // the module left and chosen again
    EXPECT_NE(again.reportBlock(), nullptr);
    again.show();
    EXPECT_FALSE(model.isLoading());
    EXPECT_EQ(boardRequests(), 10U);
}

TEST_F(DragonTigerWatchViewTest, TheCardsComeOneATurnAndShowWhatWasChosenOnTheWay)
{
    serve(true);
    DragonTigerWatchView view(app, model);
    view.show();
    // stepUntil stops as soon as the headline is there and leaves the rest of the block unbuilt,
    // which the next checks depend on.
    ASSERT_TRUE(executor->stepUntil([&] { return view.reportBlock() != nullptr; }));
    EXPECT_TRUE(view.isBuildingBlock());
    EXPECT_NE(view.reportBlock()->findChild<QWidget*>(QStringLiteral("headlineGrid")), nullptr);
    for (const char* name : {"orgBuysCard", "playersCard", "rowsCard"})
        EXPECT_EQ(card(view, name), nullptr) << name << " in the turn of the headline";

    ASSERT_TRUE(executor->stepUntil([&] { return card(view, "orgBuysCard") != nullptr; }));
    EXPECT_EQ(card(view, "playersCard"), nullptr) << "the seats come a turn after the institutions";
    // Chosen before the cards that show it are built: they show it when they come.
    listOf(card(view, "orgBuysCard"))->toggle()->click();
    lineNamed(card(view, "orgBuysCard"), QStringLiteral("甲股份"))->click();
    // Set through the model because the card with the seats' lines does not exist yet and cannot
    // be clicked.
    model.setSelectedPlayer(std::string("章盟主"));
    // A card that is already built takes on the highlight while the others are still to come.
    EXPECT_EQ(nameOf(lineNamed(card(view, "orgBuysCard"), QStringLiteral("甲股份")))->color(),
              Tint(ThemeColor::accentStrong));
    ASSERT_TRUE(executor->runUntil([&] { return !view.isBuildingBlock(); }));

    EXPECT_EQ(rowOf(view, view.reportBlock()->findChild<QWidget*>(QStringLiteral("headlineGrid"))), 0);
    // The seat's detail stands in row 2, where the repeat listings would be, and the stock's
    // detail takes row 3, which puts the daily rows at 4.
    const struct {
        const char* name;
        int row;
    } rows[] = {{"orgBuysCard", 1},      {"orgSellsCard", 1},    {"playersCard", 2},
                {"playerDetailCard", 2}, {"stockDetailCard", 3}, {"rowsCard", 4}};
    for (const auto& row : rows)
        EXPECT_EQ(rowOf(view, card(view, row.name)), row.row) << row.name;
    EXPECT_EQ(card(view, "repeatedCard"), nullptr);
    EXPECT_EQ(card(view, "stockDetailCard")->titleText()->text(), QStringLiteral("甲股份 600001.SH"));
    EXPECT_EQ(card(view, "playerDetailCard")->titleText()->text(), QStringLiteral("章盟主"));
    EXPECT_EQ(nameOf(lineNamed(card(view, "playersCard"), QStringLiteral("章盟主")))->color(),
              Tint(ThemeColor::accentStrong));
    // 甲 and the twelve extra stocks; a folded list would show 10.
    EXPECT_EQ(lines(card(view, "orgBuysCard")).size(), 13U) << "unfolded on the way, unfolded at the end";

    // A new language builds the cards again one a turn; those below stay as they were until then.
    setLanguage(AppLanguage::en);
    EXPECT_TRUE(view.isBuildingBlock());
    EXPECT_EQ(card(view, "rowsCard")->titleText()->text(), QStringLiteral("逐日明细"));
    ASSERT_TRUE(executor->runUntil([&] { return !view.isBuildingBlock(); }));
    EXPECT_EQ(card(view, "rowsCard")->titleText()->text(), QStringLiteral("Daily detail"));
    EXPECT_EQ(rowOf(view, card(view, "rowsCard")), 4);
    EXPECT_EQ(lines(card(view, "orgBuysCard")).size(), 13U);
}

TEST_F(DragonTigerWatchViewTest, ThePageIsAtMost1200WideAndCentred)
{
    DragonTigerWatchView view(app, model);
    view.show();
    settle();
    // The scroll area's content holds the page as the first item of its layout, so the page can be
    // narrower than the content and be centred in it.
    QWidget* page = view.findChild<QScrollArea*>()->widget()->layout()->itemAt(0)->widget();
    ASSERT_NE(page, nullptr);
    const struct {
        int window;
        bool capped;
    } rows[] = {{1600, true}, {900, false}};
    for (const auto& row : rows) {
        view.resize(row.window, 800);
        // A resize posts layout requests, and handling them can post further ones; a few passes
        // let the sizes come to rest before they are measured.
        for (int pass = 0; pass < 3; ++pass)
            QApplication::processEvents();
        // Measured on the parent and not taken from the window, since other parts of the view can
        // use up width. With 1600 available, the page would start at (1600 - 1200) / 2 = 200.
        const int available = page->parentWidget()->width();
        EXPECT_EQ(page->width(), row.capped ? 1200 : available) << row.window;
        EXPECT_EQ(page->x(), (available - page->width()) / 2) << row.window;
        EXPECT_EQ(page->layout()->contentsMargins(), QMargins(24, 24, 24, 24));
    }
}

TEST_F(DragonTigerWatchViewTest, AFailedLoadShowsTheErrorAndShowingAgainRetries)
{
    provider->script.dragonTiger.fail(TolvaError::http(500));
    {
        // This view is destroyed at the end of the block, while the model, which belongs to the
        // app, lives on with its failed load. The view built afterwards must start a new load from
        // that state.
        DragonTigerWatchView view(app, model);
        view.show();
        settle();
        EXPECT_EQ(view.reportBlock(), nullptr);
        EXPECT_TRUE(view.statusBar()->errorBanner()->isVisibleTo(&view));
        EXPECT_TRUE(view.statusBar()->errorLabel()->text().contains(QStringLiteral("500")));
    }
    serve(false);
    DragonTigerWatchView view(app, model); // the module area builds the screen anew
    view.show();
    EXPECT_TRUE(model.isLoading());
    settle();
    ASSERT_NE(view.reportBlock(), nullptr);
    EXPECT_FALSE(view.statusBar()->errorBanner()->isVisibleTo(&view));
}

TEST_F(DragonTigerWatchViewTest, AStockLineSelectsTheStockEverywhereAndOpensItsDetail)
{
    DragonTigerWatchView view(app, model);
    view.show();
    settle();

    lineNamed(card(view, "orgBuysCard"), QStringLiteral("甲股份"))->click();
    EXPECT_EQ(model.selectedStock(), std::optional<std::string>("600001.SH"));
    EXPECT_EQ(model.selectedPlayer(), std::nullopt);
    SectionCard* detail = card(view, "stockDetailCard");
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->titleText()->text(), QStringLiteral("甲股份 600001.SH"));
    EXPECT_EQ(detail->subtitleText()->text(), QStringLiteral("日涨幅偏离值达7%"));
    const auto tiles = detail->findChildren<KPITile*>();
    ASSERT_EQ(tiles.size(), 4);
    EXPECT_EQ(tiles[1]->captionText()->text(), QStringLiteral("6 买 / 3 卖"));
    // The tile lists the days from old to new, while the daily lines below run from new to old.
    EXPECT_EQ(tiles[3]->valueText()->text(), QStringLiteral("2024-05-08, 2024-05-09, 2024-05-10"));
    const auto daily = detail->findChildren<QWidget*>(QStringLiteral("dailyLine"));
    // Two lines for three listed days: on 2024-05-09 the one seat in the data traded 乙, not 甲.
    ASSERT_EQ(daily.size(), 2);
    EXPECT_EQ(texts(daily[0]),
              (QStringList{QStringLiteral("2024-05-10"), QStringLiteral("章盟主"), QStringLiteral("+2000万")}));
    EXPECT_EQ(texts(daily[1]),
              (QStringList{QStringLiteral("2024-05-08"), QStringLiteral("方新侠"), QStringLiteral("+300万")}));

    const Tint highlight(ThemeColor::accentStrong);
    EXPECT_EQ(nameOf(lineNamed(card(view, "orgBuysCard"), QStringLiteral("甲股份")))->color(), highlight);
    EXPECT_EQ(nameOf(lineNamed(card(view, "repeatedCard"), QStringLiteral("甲股份")))->color(), highlight);
    EXPECT_EQ(nameOf(lineNamed(card(view, "repeatedCard"), QStringLiteral("乙科技")))->color(), Tint(ThemeColor::text));

    lineNamed(card(view, "orgSellsCard"), QStringLiteral("乙科技"))->click();
    // Selecting 乙 replaces 甲, so one stock detail is open at a time.
    ASSERT_NE(card(view, "stockDetailCard"), nullptr);
    EXPECT_EQ(card(view, "stockDetailCard")->subtitleText()->text(), QStringLiteral("机器人 / 汽车零部件"));

    // The second tap on 乙 comes from another card and still clears the selection, because the
    // cards share the model's selected code.
    lineNamed(card(view, "repeatedCard"), QStringLiteral("乙科技"))->click();
    EXPECT_EQ(model.selectedStock(), std::nullopt);
    EXPECT_EQ(card(view, "stockDetailCard"), nullptr);
    EXPECT_EQ(nameOf(lineNamed(card(view, "orgSellsCard"), QStringLiteral("乙科技")))->color(), Tint(ThemeColor::text));

    // A stock no seat traded: title, subtitle and tiles only; its subtitle is empty without reason or concepts.
    model.setSelectedStock(std::string("300003.SZ"));
    ASSERT_NE(card(view, "stockDetailCard"), nullptr);
    EXPECT_EQ(card(view, "stockDetailCard")->subtitleText()->text(), QString());
    EXPECT_TRUE(card(view, "stockDetailCard")->findChildren<QWidget*>(QStringLiteral("dailyLine")).isEmpty());
    model.setSelectedStock(std::string("688888.SH"));
    EXPECT_EQ(card(view, "stockDetailCard"), nullptr) << "a code the report does not hold shows nothing";
}

TEST_F(DragonTigerWatchViewTest, TheDetailAClickOpensBelowTheFoldIsPointedToByTheChip)
{
    DragonTigerWatchView view(app, model);
    // Low enough that the stock's detail, which stands below the seats, lies outside the window
    // when it opens.
    view.resize(1240, 420);
    view.show();
    settle();
    QApplication::processEvents();
    // The line at the foot of the window, the seats' row below it out of view.
    RowButton* line = lineNamed(card(view, "orgBuysCard"), QStringLiteral("甲股份"));
    QScrollArea* page = testing::pageOf(view);
    // Scrolls until the line's lower edge is 10 pixels above the foot of the viewport. A line at y
    // 500 with height 40 in a viewport of 400 gives 150, and its lower edge then shows at 540 -
    // 150 = 390.
    page->verticalScrollBar()->setValue(line->mapTo(page->widget(), QPoint(0, 0)).y() + line->height() + 10 -
                                        page->viewport()->height());
    const int before = testing::pagePosition(view);
    ASSERT_TRUE(testing::topShows(view, *line));
    QTest::mouseClick(line, Qt::LeftButton);
    SectionCard* detail = card(view, "stockDetailCard");
    ASSERT_NE(detail, nullptr);
    ASSERT_TRUE(testing::pageAtRest(view));
    EXPECT_EQ(testing::pagePosition(view), before) << "the page stays";
    auto* chip = view.findChild<CardChip*>();
    ASSERT_NE(chip, nullptr);
    // The chip is waited for, as it need not be visible in the turn of the click.
    ASSERT_TRUE(testing::waitUntil([&] { return chip->isVisible(); }));
    QTest::mouseClick(chip, Qt::LeftButton);
    // Looked up again rather than reusing the earlier pointer, since the card may have been
    // rebuilt meanwhile.
    detail = card(view, "stockDetailCard");
    EXPECT_TRUE(testing::topShows(view, *detail)) << "the chip brings it into view";
}

TEST_F(DragonTigerWatchViewTest, ASeatLineSwapsTheRepeatListingsForItsDetail)
{
    DragonTigerWatchView view(app, model);
    view.show();
    settle();

    // Kept to compare identity after the click: the same pointer means the card was left alone,
    // another one that it was built anew. The old pointer to the seats' card must not be
    // dereferenced after that click.
    SectionCard* buying = card(view, "orgBuysCard");
    SectionCard* rows = card(view, "rowsCard");
    SectionCard* players = card(view, "playersCard");
    lineNamed(players, QStringLiteral("章盟主"))->click();
    EXPECT_EQ(model.selectedPlayer(), std::optional<std::string>("章盟主"));
    EXPECT_EQ(card(view, "repeatedCard"), nullptr);
    EXPECT_EQ(card(view, "orgBuysCard"), buying) << "the cards that show no seat are kept as they are";
    EXPECT_EQ(card(view, "rowsCard"), rows);
    EXPECT_NE(card(view, "playersCard"), players) << "the seats are marked anew";
    SectionCard* detail = card(view, "playerDetailCard");
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->titleText()->text(), QStringLiteral("章盟主"));
    EXPECT_EQ(detail->subtitleText()->text(), QStringLiteral("2024-05-09 \u00B7 2024-05-10"));
    QStringList chips;
    for (auto* chip : detail->findChild<ChipRow*>(QStringLiteral("conceptChips"))->chips())
        chips << chip->label()->text();
    // Equal counts: the later name in text order first.
    EXPECT_EQ(chips,
              (QStringList{QStringLiteral("芯片 ×1"), QStringLiteral("算力 ×1"), QStringLiteral("汽车零部件 ×1"),
                           QStringLiteral("机器人 ×1"), QStringLiteral("人工智能 ×1")}));
    // One line per trade of the seat, the newest first: 甲 on 2024-05-10, then 乙 on 2024-05-09 with
    // that stock's own change and the seat's -5e6.
    const auto daily = detail->findChildren<QWidget*>(QStringLiteral("dailyLine"));
    ASSERT_EQ(daily.size(), 2);
    EXPECT_EQ(texts(daily[1]),
              (QStringList{QStringLiteral("2024-05-09"), QStringLiteral("乙科技"), QStringLiteral("-3.4%"),
                           QStringLiteral("-500万")}));
    EXPECT_EQ(nameOf(lineNamed(card(view, "playersCard"), QStringLiteral("章盟主")))->color(),
              Tint(ThemeColor::accentStrong));

    lineNamed(card(view, "playersCard"), QStringLiteral("方新侠"))->click();
    ASSERT_NE(card(view, "playerDetailCard"), nullptr);
    EXPECT_EQ(card(view, "playerDetailCard")->titleText()->text(), QStringLiteral("方新侠"));
    EXPECT_EQ(card(view, "playerDetailCard")->subtitleText()->text(), QStringLiteral("2024-05-08"));
    EXPECT_EQ(model.selectedStock(), std::nullopt) << "the stock selection is another";

    // The line is looked up again because the click before replaced the card; this second tap on
    // the same seat clears the selection and brings the repeat listings back.
    lineNamed(card(view, "playersCard"), QStringLiteral("方新侠"))->click();
    EXPECT_EQ(model.selectedPlayer(), std::nullopt);
    EXPECT_EQ(card(view, "playerDetailCard"), nullptr);
    EXPECT_NE(card(view, "repeatedCard"), nullptr);
}

// A seat has a name and no code: its menu offers the name alone, and a right-click selects nothing.
TEST_F(DragonTigerWatchViewTest, ARightClickOnASeatCopiesItsName)
{
    DragonTigerWatchView view(app, model);
    view.show();
    settle();
    QMenu* menu = testing::rightClick(*lineNamed(card(view, "playersCard"), QStringLiteral("章盟主")));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(testing::entries(*menu), (QStringList{"复制名称"}));
    ASSERT_TRUE(testing::choose(*menu, QStringLiteral("复制名称")));
    EXPECT_EQ(testing::clipboardText(), QStringLiteral("章盟主"));
    EXPECT_EQ(model.selectedPlayer(), std::nullopt);

    setLanguage(AppLanguage::en);
    // The card was rebuilt in the new language, so both the line and its menu are fetched afresh.
    menu = testing::rightClick(*lineNamed(card(view, "playersCard"), QStringLiteral("章盟主")));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(testing::entries(*menu), (QStringList{"Copy name"}));
}

TEST_F(DragonTigerWatchViewTest, WhetherTheSeatsStandBesideTheirNeighbourDependsOnTheWidthAlone)
{
    DragonTigerWatchView view(app, model);
    view.show();
    settle();
    // Reads the column count from the grid that holds the seats' card: 2 when the pair stands side
    // by side, 1 when it is stacked. It looks the card up on each call because a selection
    // replaces it.
    const auto seatColumns = [&] {
        return qobject_cast<AdaptiveGrid*>(card(view, "playersCard")->parentWidget())->columns();
    };
    std::set<int> seen;
    // 25 widths from 520 to 1240, which must include both arrangements for the final check on the
    // set to hold.
    for (int width = 520; width <= 1240; width += 30) {
        SCOPED_TRACE(width);
        // Clears the seat left selected by the previous width; otherwise the click below would
        // deselect it and no detail would open.
        model.setSelectedPlayer(std::nullopt);
        view.resize(width, 900);
        settle();
        ASSERT_NE(card(view, "repeatedCard"), nullptr);
        const int beside = seatColumns();
        lineNamed(card(view, "playersCard"), QStringLiteral("章盟主"))->click();
        settle();
        ASSERT_NE(card(view, "playerDetailCard"), nullptr);
        EXPECT_EQ(seatColumns(), beside) << "a seat's detail stands where the repeat listings stood";
        seen.insert(beside);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2})) << "the narrow widths stack the pair, the wide ones do not";
}

TEST_F(DragonTigerWatchViewTest, TheWindowPickerSavesTheWindowAndReloadsOnlyOnAChange)
{
    DragonTigerWatchView view(app, model);
    view.show();
    settle();
    EXPECT_EQ(view.windowPicker()->currentValue(), std::optional<std::int64_t>(5));
    EXPECT_EQ(view.windowPicker()->title()->text(), QStringLiteral("回看"));
    EXPECT_EQ(view.windowPicker()->comboBox()->itemText(0), QStringLiteral("1 个交易日"));
    const std::size_t afterFirst = boardRequests();

    choose(view, 5);
    EXPECT_FALSE(model.isLoading()) << "the window already shown starts nothing";

    choose(view, 1);
    EXPECT_EQ(model.days(), 1);
    // A new store reads the file back from disk, so this shows that the value was written and not
    // merely kept in memory.
    EXPECT_EQ(SettingsStore(temporary.path()).loadSettings().watchDays, 1);
    EXPECT_TRUE(model.isLoading());
    settle();
    // The second request count is 10 + 2: both boards of the latest day are asked for once more,
    // although a window of one day needs nothing older.
    EXPECT_EQ(boardRequests(), afterFirst + 2) << "only the latest pair again; the day itself is cached";
    EXPECT_EQ(view.reportBlock()
                  ->findChild<QWidget*>(QStringLiteral("headlineGrid"))
                  ->findChildren<KPITile*>()[0]
                  ->captionText()
                  ->text(),
              QStringLiteral("2024-05-10 ~ 2024-05-10"));
    EXPECT_TRUE(listOf(card(view, "repeatedCard"))->noDataLabel()->isVisibleTo(&view)) << "one day repeats nothing";

    // The refresh button restarts a running load; the report on screen stays until one completes.
    provider->script.dragonTiger.hold();
    view.refreshButton()->click();
    // One held request of the new load is enough to know that it is under way before the button is
    // pressed again.
    ASSERT_TRUE(awaitRequests(afterFirst + 3));
    view.refreshButton()->click();
    EXPECT_TRUE(view.refreshButton()->isEnabled());
    EXPECT_NE(view.reportBlock(), nullptr);
    provider->script.dragonTiger.release();
    settle();
    EXPECT_EQ(view.refreshButton()->toolTip(), QStringLiteral("刷新"));
}

TEST_F(DragonTigerWatchViewTest, SelectionsOutliveWindowsThatLackThem)
{
    DragonTigerWatchView view(app, model);
    view.show();
    settle();
    lineNamed(card(view, "repeatedCard"), QStringLiteral("乙科技"))->click();
    lineNamed(card(view, "playersCard"), QStringLiteral("方新侠"))->click();
    ASSERT_NE(card(view, "playerDetailCard"), nullptr);
    ASSERT_NE(card(view, "stockDetailCard"), nullptr) << "both details can show together";

    // The window shrinks to 2024-05-10. 方新侠 traded only on 2024-05-08, so the seat drops out of
    // the report, yet the model keeps the name selected.
    app.setWatchDays(1);
    settle();
    EXPECT_EQ(card(view, "playerDetailCard"), nullptr);
    EXPECT_NE(card(view, "repeatedCard"), nullptr);
    // With the selected seat absent, no other line may take over the highlight.
    for (RowButton* line : lines(card(view, "playersCard")))
        EXPECT_EQ(nameOf(line)->color(), Tint(ThemeColor::text));
    EXPECT_NE(card(view, "stockDetailCard"), nullptr) << "乙 is listed on the last day too";

    // Once the week is back, the kept name matches again and the detail returns without a click.
    app.setWatchDays(5);
    settle();
    ASSERT_NE(card(view, "playerDetailCard"), nullptr);
    EXPECT_EQ(card(view, "playerDetailCard")->titleText()->text(), QStringLiteral("方新侠"));
    EXPECT_EQ(model.selectedPlayer(), std::optional<std::string>("方新侠"));
}

TEST_F(DragonTigerWatchViewTest, AWindowChangeWhileHiddenWaitsForARefresh)
{
    DragonTigerWatchView view(app, model);
    view.show();
    settle();
    view.hide();
    // Unlike a change while the view is on screen, this one starts no load: the new count is taken
    // over, but the report on show still covers the old window.
    app.setWatchDays(3);
    EXPECT_FALSE(model.isLoading());
    view.show();
    EXPECT_FALSE(model.isLoading()) << "a held report is kept under the new count";
    EXPECT_EQ(view.windowPicker()->currentValue(), std::optional<std::int64_t>(3));
}

TEST_F(DragonTigerWatchViewTest, LongListsFoldAndTheRepeatListingsFoldAgainBehindASeat)
{
    serve(true);
    DragonTigerWatchView view(app, model);
    view.show();
    settle();

    CollapsibleListView* buying = listOf(card(view, "orgBuysCard"));
    // 甲 and the twelve extra stocks have positive institution amounts. The count includes folded
    // lines, and 10 of them are shown at first.
    EXPECT_EQ(buying->itemCount(), 13);
    EXPECT_EQ(buying->shownRows().size(), 10U);
    EXPECT_EQ(buying->toggle()->text(), QStringLiteral("展开全部 (13)"));
    CollapsibleListView* rows = listOf(card(view, "rowsCard"));
    // The daily rows fold at 12 rather than 10. Their 28 are 12 extra stocks on two days plus the
    // four rows of the plain week.
    EXPECT_EQ(rows->shownRows().size(), 12U);
    EXPECT_EQ(rows->toggle()->text(), QStringLiteral("展开全部 (28)"));

    buying->toggle()->click();
    listOf(card(view, "repeatedCard"))->toggle()->click();
    EXPECT_EQ(listOf(card(view, "repeatedCard"))->shownRows().size(), 14U);

    // A stock selection rebuilds the cards; what was unfolded stays unfolded.
    lines(card(view, "orgBuysCard"))[12]->click();
    // The thirteenth line could be clicked only because the list was unfolded; the rebuilt card
    // must show it again.
    EXPECT_EQ(lines(card(view, "orgBuysCard")).size(), 13U);
    EXPECT_EQ(listOf(card(view, "orgBuysCard"))->toggle()->text(), QStringLiteral("收起"));
    EXPECT_EQ(lines(card(view, "repeatedCard")).size(), 14U);

    // Selects the seat and clears it again. The line is looked up for each click because the first
    // one replaces the card.
    lineNamed(card(view, "playersCard"), QStringLiteral("章盟主"))->click();
    lineNamed(card(view, "playersCard"), QStringLiteral("章盟主"))->click();
    ASSERT_NE(card(view, "repeatedCard"), nullptr);
    EXPECT_EQ(lines(card(view, "repeatedCard")).size(), 10U) << "the seat's detail took its place: folded again";
    EXPECT_EQ(lines(card(view, "orgBuysCard")).size(), 13U);
}

TEST_F(DragonTigerWatchViewTest, AnEmptyWindowShowsTheNoDataLines)
{
    // The days exist but list nothing, so the load succeeds with an empty report and is no
    // failure: the cards are still built.
    provider->script.dragonTiger.answerWith([](DragonTigerBoard, const std::optional<std::string>& day) {
        DragonTigerData data;
        data.trade_date = day.value_or(latestDay);
        return data;
    });
    DragonTigerWatchView view(app, model);
    view.show();
    settle();
    for (const char* name : {"orgBuysCard", "orgSellsCard", "playersCard", "repeatedCard", "rowsCard"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(card(view, name), nullptr);
        EXPECT_TRUE(listOf(card(view, name))->noDataLabel()->isVisibleTo(&view));
        EXPECT_EQ(listOf(card(view, name))->noDataLabel()->text(), QStringLiteral("暂无数据"));
    }
    model.setSelectedPlayer(std::string("章盟主"));
    EXPECT_NE(card(view, "repeatedCard"), nullptr) << "no seats: the repeat listings whatever is selected";
}

TEST_F(DragonTigerWatchViewTest, LanguageSwitchRelabelsAndCopyTakesTheReportText)
{
    // Declared before the view so that it is destroyed after it, since the report bar holds a
    // pointer to it.
    testing::RecordingClipboard clipboard;
    DragonTigerWatchView view(app, model);
    view.reportBar()->setClipboard(&clipboard);
    view.show();
    settle();
    // Opens the stock's detail beforehand, so that the language switch has that card to relabel
    // too.
    model.setSelectedStock(std::string("600001.SH"));

    setLanguage(AppLanguage::en);
    executor->drain(); // the cards come round one a turn
    EXPECT_EQ(card(view, "rowsCard")->titleText()->text(), QStringLiteral("Daily detail"));
    EXPECT_EQ(card(view, "orgBuysCard")->titleText()->text(), QStringLiteral("Institutional buying"));
    EXPECT_EQ(card(view, "repeatedCard")->titleText()->text(), QStringLiteral("Repeat listings"));
    EXPECT_EQ(card(view, "stockDetailCard")->findChildren<KPITile*>()[1]->captionText()->text(),
              QStringLiteral("6 buy / 3 sell"));
    // The third text is the listing count here, because repeat listings leave out the
    // institutions' buys and sells.
    EXPECT_EQ(texts(lines(card(view, "repeatedCard"))[0])[2], QStringLiteral("3 listings"));
    EXPECT_EQ(view.windowPicker()->title()->text(), QStringLiteral("Window"));
    EXPECT_EQ(view.windowPicker()->comboBox()->itemText(0), QStringLiteral("1 trading days"));
    EXPECT_EQ(view.windowPicker()->currentValue(), std::optional<std::int64_t>(5));
    EXPECT_EQ(view.refreshButton()->toolTip(), QStringLiteral("Reload"));
    EXPECT_EQ(view.reportBlock()
                  ->findChild<QWidget*>(QStringLiteral("headlineGrid"))
                  ->findChildren<KPITile*>()[0]
                  ->valueText()
                  ->text(),
              QStringLiteral("5000万"))
        << "the units stay";

    view.reportBar()->copyButton()->click();
    EXPECT_EQ(clipboard.text(), QString::fromStdString(model.report()->promptText()));
    // The copied text starts in Chinese although the screen is now in English; it comes from the
    // report and not from the labels.
    EXPECT_TRUE(clipboard.text().startsWith(QStringLiteral("【龙虎榜机构与游资观察")));
}

TEST_F(DragonTigerWatchViewTest, AWindowThatCannotBeSavedIsToldOnTheScreenUntilASaveSucceeds)
{
    DragonTigerWatchView view(app, model);
    view.resize(1100, 700);
    view.show();
    settle();
    auto* line = view.findChild<ThemedLabel*>(QStringLiteral("settingsSaveFailure"));
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isHidden());

    const auto file = temporary.path() / "settings.json";
    std::filesystem::remove(file);
    // A directory of the same name makes writing the settings file fail while the rest of the
    // folder stays usable.
    std::filesystem::create_directory(file); // a folder in the file's place
    app.setSectorTag("cn_concept");
    EXPECT_TRUE(line->isHidden()) << "a failure of another control's save is not this screen's";
    // Sent straight from the picker, as if a window had been picked, so the save that fails
    // belongs to this screen. The change still counts for the running program.
    emit view.windowPicker()->picked(10);
    settle();
    EXPECT_FALSE(line->isHidden());
    EXPECT_EQ(line->text().toStdString(),
              "设置未能写入 " + file.string() + ":同名位置是一个文件夹。更改在本次运行中有效,重启后会丢失");
    // The looks include both languages and end in English, which is why the same line is compared
    // with the English wording afterwards.
    testing::inEveryLook(app, [&](const QString& look) {
        executor->drain(); // the cards come round one a turn
        QApplication::processEvents();
        testing::saveScreenshot(view, "watch-save-failure-" + look);
    });
    EXPECT_EQ(line->text().toStdString(),
              "Settings could not be written to " + file.string() +
                  ": a folder of that name stands in its place. Changes apply until the "
                  "program quits and are lost then");

    // Removes a directory only if it is empty, so nothing may have been written into it in the
    // meantime.
    std::filesystem::remove(file);
    // The save of another control is enough to clear the message, because it writes the settings
    // as a whole: the window of 10 that could not be saved before is in the file now.
    app.setSectorTag("industry");
    EXPECT_TRUE(line->isHidden());
    EXPECT_EQ(SettingsStore(temporary.path()).loadSettings().watchDays, 10);
}

} // namespace
} // namespace vantrel
