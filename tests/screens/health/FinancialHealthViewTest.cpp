/*
 * Drives the health page end to end through scripted data, from a query in the search field to the
 * painted cards, with no real network. The helpers build statements whose figures are simple
 * multiples of the quarter, so the texts the tests expect can be worked out by hand. The fixture
 * scripts a provider and puts a model on top of it; a test builds a view on that model, shows it,
 * lets the manual executor run, and then reads widgets and model state. Work advances only when
 * the executor is run, which lets tests look at the state in between, such as loading or a
 * half-built page.
 */
#include "screens/health/FinancialHealthView.h"

#include "data/TolvaError.h"
#include "data/TradingCalendar.h"
#include "models/AppViewModel.h"
#include "models/FinancialHealthModel.h"
#include "models/SettingsStore.h"
#include "support-qt/AppFixtures.h"
#include "support-qt/QtTestHelpers.h"
#include "support/FakeDataProvider.h"
#include "support/ManualExecutor.h"
#include "support/TemporaryDirectory.h"
#include "ui/charts/PeriodBarChart.h"
#include "ui/controls/KPITile.h"
#include "ui/controls/RoundedPanel.h"
#include "ui/controls/SectionCard.h"
#include "ui/controls/SegmentedControl.h"
#include "ui/controls/SmallButton.h"
#include "ui/controls/ToggleSwitch.h"
#include "ui/page/ModuleStatusBar.h"
#include "ui/page/ProvenanceCard.h"
#include "ui/page/ReportBar.h"
#include "ui/text/FittedText.h"
#include "ui/text/LineLimitedText.h"
#include "ui/text/ThemedLabel.h"
#include "ui/text/ValueTexts.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

namespace vantrel {
namespace {

// Only the code and the name vary; the exchange stays empty. The board names the tests expect,
// such as 创业板 for 300033.SZ or 科创板 for the nameless 688001.SH, can therefore come only from the
// code.
TickerSearchItem ticker(const std::string& code, std::optional<std::string> name)
{
    return {.thscode = code,
            .ticker = std::nullopt,
            .name = std::move(name),
            .exchange = std::nullopt,
            .asset_type = "a-share",
            .currency = std::nullopt};
}

// Gives epoch milliseconds for the start of a day in Shanghai. The date is first taken as UTC
// midnight and then moved back eight hours, since Shanghai is at UTC+8: 2024-09-30 there begins at
// 2024-09-29 16:00 UTC.
std::int64_t shanghaiMidnight(int year, unsigned month, unsigned day)
{
    using namespace std::chrono;
    const auto utc = sys_days{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}};
    return duration_cast<milliseconds>(utc.time_since_epoch()).count() - 8 * 3600 * 1000;
}

// Fills the fields the three statement kinds have in common, so that statements of one quarter
// agree on period end, report day and currency. The quarter must be 1 to 4, because it indexes the
// table of last days: quarter 3 gives month 9 and day 30.
template <class Statement>
Statement statement(const std::string& code, int year, int quarter)
{
    constexpr unsigned lastDay[] = {31, 30, 30, 31};
    Statement result;
    result.thscode = code;
    result.fiscal_year = year;
    result.fiscal_period = "Q" + std::to_string(quarter);
    result.period_end_ms = shanghaiMidnight(year, static_cast<unsigned>(quarter * 3), lastDay[quarter - 1]);
    // Disclosure is put 25 days after the period end, so 2024 Q3, ending on 2024-09-30, reads
    // 2024-10-25 in the headline tile and the hover readout. The LL suffix keeps the product in 64
    // bits; 25 days in milliseconds is 2,160,000,000, too large for a 32-bit int.
    result.report_date_ms = result.period_end_ms + 25LL * 24 * 3600 * 1000;
    result.currency = "CNY";
    return result;
}

// Five quarters, 2023 Q3 to 2024 Q3; the balance sheet of 2023 Q4 is missing.
const std::vector<std::pair<int, int>> quarters{{2023, 3}, {2023, 4}, {2024, 1}, {2024, 2}, {2024, 3}};

std::vector<IncomeStatement> incomeOf(const std::string& code)
{
    std::vector<IncomeStatement> list;
    for (const auto& [year, quarter] : quarters) {
        auto income = statement<IncomeStatement>(code, year, quarter);
        // Amounts grow with the quarter, as year-to-date totals do. 2024 Q3 is 3 × 1e8 × 1.2 =
        // 3.6e8, against 3e8 a year earlier (20% up) and 2.4e8 in Q2 (50% up); taking Q2 off
        // leaves 1.2e8 for the quarter alone. Changing a factor here changes the growth texts
        // expected below.
        income.operating_income = quarter * 1e8 * (year == 2024 ? 1.2 : 1.0);
        income.operating_costs = *income.operating_income * 0.7;
        // Profit has no 2024 factor, so unlike income it is flat against the same quarter of the
        // year before.
        income.net_profit = quarter * 2e7;
        income.parent_holder_net_profit = quarter * 1.8e7;
        income.basic_eps = 0.1 * quarter;
        list.push_back(income);
    }
    return list;
}

std::vector<BalanceSheet> balanceOf(const std::string& code)
{
    std::vector<BalanceSheet> list;
    for (const auto& [year, quarter] : quarters) {
        // This gap makes 2023 Q4 the one incomplete period: the headline counts 4 / 5, and the row
        // of that period carries the marker chip and a dash.
        if (year == 2023 && quarter == 4)
            continue;
        auto sheet = statement<BalanceSheet>(code, year, quarter);
        sheet.assets_total = 1e10;
        sheet.total_debt = 4e9 + quarter * 1e8;
        sheet.cash = 2e9;
        list.push_back(sheet);
    }
    return list;
}

std::vector<CashFlowStatement> cashFlowOf(const std::string& code)
{
    std::vector<CashFlowStatement> list;
    for (const auto& [year, quarter] : quarters) {
        auto flow = statement<CashFlowStatement>(code, year, quarter);
        // Also a running total: Q3 at 9e7 less Q2 at 6e7 leaves 3e7 for the single quarter.
        flow.act_cash_flow_net = quarter * 3e7;
        flow.pay_fixed_assets_etc_cash = 1e7;
        list.push_back(flow);
    }
    return list;
}

// A period line's painted cells: the period, its report day, the figures and the marker chip, if any.
QString periodLabel(const PeriodTableRow* row)
{
    return row->shownCells().front().text;
}
Tint periodLabelColor(const PeriodTableRow* row)
{
    return row->shownCells().front().color;
}
// The column counts figures only, from zero. The period and its report day take the first two
// cells, so column 7 reads cell 9.
QString periodFigure(const PeriodTableRow* row, std::size_t column)
{
    return row->shownCells().at(2 + column).text;
}

// Returns the text of the first chip cell, or nothing when the row has none, which is how a
// complete period looks.
std::optional<QString> markerOf(const PeriodTableRow* row)
{
    for (const PaintedCells::ShownCell& cell : row->shownCells())
        if (cell.chip)
            return cell.text;
    return std::nullopt;
}

// Each test gets a fresh provider script, model and executor. The constructor sets the good case,
// one match with full data, and a test overrides single answers before the search that is to meet
// them.
class FinancialHealthViewTest : public ::testing::Test, protected testing::ProvidedApp {
protected:
    FinancialHealthViewTest()
    {
        auto& script = provider->script;
        script.searchTickers.answer({ticker("300033.SZ", "同花顺")});
        // The answers are computed from the code asked for, not fixed, so a report loaded for
        // another ticker, such as a chosen candidate, carries that ticker's code and can be told
        // apart.
        script.incomeStatements.answerWith(
            [](const std::string& code, FinancialPeriod, int) { return incomeOf(code); });
        script.balanceSheets.answerWith([](const std::string& code, FinancialPeriod, int) { return balanceOf(code); });
        script.cashFlowStatements.answerWith(
            [](const std::string& code, FinancialPeriod, int) { return cashFlowOf(code); });
        // Covers three shapes of indicator data at once: a value given as text, an indicator
        // without a value, and an ability with no indicators at all.
        script.financialIndicators.answerWith([](const std::string& code, const std::string& report) {
            return FinancialIndicatorsData{code,
                                           report,
                                           {{"growth", {{"operating_income_yoy_growth_ratio", "12.5"}}},
                                            {"solvency", {{"current_ratio", "1.8"}, {"quick_ratio", std::nullopt}}},
                                            {"operation", {}}}};
        });
    }

    // Runs the executor until the model stops loading. Tests read the later cards straight after
    // it, so the staged building of the page must be over when it returns as well. The assertion
    // is fatal only to this helper: on failure the test itself goes on, which is why callers still
    // check pointers with ASSERT before using them.
    void settle()
    {
        ASSERT_TRUE(executor->runUntil([this] { return !model.isLoading(); }));
    }

    // Finds a piece of the report by object name and type together. Null means there is no report
    // yet, no child of that name, or a child of another type, so a part that is not a SectionCard
    // has to be asked for as QWidget or its own class.
    template <class Widget = SectionCard>
    Widget* part(FinancialHealthView& view, const char* name) const
    {
        return view.reportBlock() ? view.reportBlock()->findChild<Widget*>(QString::fromLatin1(name)) : nullptr;
    }

    // The calendar has to be declared before the model, which is constructed from it; the provider
    // and executor come from the base class and so exist earlier still. A view local to a test is
    // destroyed before these members, so the model outlives it.
    std::shared_ptr<TradingCalendar> calendar = std::make_shared<TradingCalendar>(provider, executor);
    FinancialHealthModel model{{provider, calendar, executor}};
};

// Walks the whole good case: an untouched view holds no report, the first show starts the search
// by itself, and the cards then appear with figures that follow from the scripted statements.
TEST_F(FinancialHealthViewTest, FirstShowSearchesTheDefaultQueryAndShowsEveryCard)
{
    FinancialHealthView view(app, model);
    EXPECT_EQ(view.reportBlock(), nullptr);
    EXPECT_FALSE(view.reportBar()->isVisibleTo(&view));
    EXPECT_FALSE(view.provenanceCard()->isVisibleTo(&view));
    EXPECT_EQ(view.queryField()->text(), QStringLiteral("同花顺"));
    EXPECT_EQ(view.queryField()->placeholderText(), QStringLiteral("股票名称或代码,如 同花顺 / 300033"));
    EXPECT_EQ(view.searchButton()->text(), QStringLiteral("体检"));
    view.show();
    EXPECT_TRUE(model.isLoading());
    EXPECT_FALSE(view.searchButton()->isEnabled()) << "disabled while loading";
    EXPECT_TRUE(view.statusBar()->loadingRow()->isVisibleTo(&view));
    settle();
    EXPECT_EQ(provider->script.searchTickers.calls(), std::vector<std::tuple<std::string>>{{"同花顺"}});
    ASSERT_NE(view.reportBlock(), nullptr) << model.errorText().value_or("");
    EXPECT_TRUE(view.searchButton()->isEnabled());

    const auto tiles = part<QWidget>(view, "headline")->findChildren<KPITile*>();
    ASSERT_EQ(tiles.size(), 4);
    EXPECT_EQ(tiles[0]->valueText()->text(), QStringLiteral("同花顺"));
    EXPECT_EQ(tiles[0]->captionText()->text(), QStringLiteral("300033.SZ · 创业板"));
    EXPECT_EQ(tiles[1]->valueText()->text(), QStringLiteral("2024 Q3"));
    EXPECT_EQ(tiles[1]->captionText()->text(), QStringLiteral("累计 · 披露日 2024-10-25"));
    EXPECT_EQ(tiles[2]->valueText()->text(), QStringLiteral("2023 Q3"));
    EXPECT_EQ(tiles[3]->valueText()->text(), QStringLiteral("4 / 5"));

    // Takes the grid's direct children only, since findChildren otherwise descends to any depth
    // and would also count a card nested in another. The rows inside a card are then collected at
    // full depth.
    const auto cards = part<QWidget>(view, "factGrid")->findChildren<SectionCard*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(cards.size(), 4);
    QStringList titles;
    std::vector<qsizetype> rows;
    for (auto* card : cards) {
        titles << card->titleText()->text();
        rows.push_back(card->findChildren<FactRow*>().size());
    }
    EXPECT_EQ(titles, (QStringList{"增长", "盈利", "现金流", "杠杆"}));
    EXPECT_EQ(rows, (std::vector<qsizetype>{5, 6, 5, 7}));
    const auto growth = cards[0]->findChildren<FactRow*>();
    EXPECT_EQ(growth[0]->value()->text(), QStringLiteral("3.6亿"));
    ASSERT_NE(growth[0]->caption(), nullptr);
    EXPECT_EQ(growth[0]->caption()->text(), QStringLiteral("同比 20% · 环比上期 50%"));
    EXPECT_EQ(growth[0]->value()->color(), Tint(ThemeColor::up));
    EXPECT_EQ(growth[3]->value()->text(), QStringLiteral("1.2亿")) << "single quarter: Q3 less Q2";

    EXPECT_EQ(part(view, "seriesCard")->titleText()->text(), QStringLiteral("收入 · 累计"));
    EXPECT_EQ(part(view, "seriesCard")->subtitleText()->text(),
              QStringLiteral("累计 / 单季切换;悬停或用 ← → 查看各报告期"));
    EXPECT_EQ(view.seriesChart()->points().size(), 5u);
    EXPECT_FALSE(view.hoverReadout()->isVisibleTo(&view));

    // The title says 8 although five periods are scripted, so its number is not the count of rows.
    EXPECT_EQ(part(view, "periodsCard")->titleText()->text(), QStringLiteral("8 期明细"));
    ASSERT_EQ(view.periodRows().size(), 5u);
    EXPECT_EQ(periodLabel(view.periodRows()[0]), QStringLiteral("2024 Q3")) << "newest first";
    EXPECT_FALSE(markerOf(view.periodRows()[0]).has_value());
    // Rows run from the newest down, 2024 Q3, Q2, Q1, then 2023 Q4, so index 3 is the period
    // without a balance sheet.
    EXPECT_TRUE(markerOf(view.periodRows()[3]).has_value()) << "2023 Q4 lacks its balance sheet";
    EXPECT_EQ(periodFigure(view.periodRows()[3], 7), QStringLiteral("—"));

    EXPECT_EQ(part(view, "indicatorsCard")->titleText()->text(), QStringLiteral("财务指标(同花顺口径) · 2024-3"));
    EXPECT_TRUE(view.reportBar()->isVisibleTo(&view));
    EXPECT_TRUE(view.provenanceCard()->isVisibleTo(&view));
    EXPECT_EQ(view.provenanceCard()->endpointTexts().size(), 5u);

    view.hide();
    view.show();
    EXPECT_FALSE(model.isLoading()) << "a held report is shown again without a search";
    EXPECT_EQ(provider->script.searchTickers.callCount(), 1u);
}

// Two matches must not load anything until one is chosen. The row pointers are taken before the
// view is hidden and shown again and are used after it, so the test also relies on the candidate
// card not being rebuilt by that.
TEST_F(FinancialHealthViewTest, AmbiguousSearchListsCandidatesAndAChoiceLoadsIt)
{
    provider->script.searchTickers.answer({ticker("600519.SH", "贵州茅台"), ticker("688001.SH", std::nullopt)});
    model.setQuery("茅");
    FinancialHealthView view(app, model);
    view.show();
    settle();
    EXPECT_EQ(view.reportBlock(), nullptr);
    ASSERT_NE(view.candidateCard(), nullptr);
    EXPECT_EQ(view.candidateCard()->titleText()->text(), QStringLiteral("多只匹配,请选择"));
    const auto rows = view.candidateCard()->findChildren<CandidateRow*>();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->name()->text(), QStringLiteral("贵州茅台"));
    EXPECT_EQ(rows[0]->code()->text(), QStringLiteral("600519.SH"));
    EXPECT_EQ(rows[0]->board()->text(), QStringLiteral("主板"));
    EXPECT_EQ(rows[1]->name()->text(), QString());
    EXPECT_EQ(rows[1]->board()->text(), QStringLiteral("科创板"));

    view.hide();
    view.show();
    EXPECT_FALSE(model.isLoading()) << "waiting candidates start no search";

    // A click on the empty right end of the row still chooses it.
    view.resize(900, 800);
    // Lets the layout take up the new size first; the click position is computed from the row's
    // width and height, which would otherwise be stale.
    QApplication::processEvents();
    // The click may take the card away, so the row pointers are not to be used after this line.
    QTest::mouseClick(rows[1], Qt::LeftButton, {}, QPoint(rows[1]->width() - 4, rows[1]->height() / 2));
    EXPECT_EQ(view.candidateCard(), nullptr) << "the card goes at once";
    EXPECT_TRUE(model.isLoading());
    settle();
    ASSERT_TRUE(model.report());
    EXPECT_EQ(model.report()->thscode, "688001.SH");
    EXPECT_EQ(view.queryField()->text(), QStringLiteral("688001.SH")) << "the field reads the code chosen";
    EXPECT_NE(view.reportBlock(), nullptr);
}

// Esc drops the list without choosing and without touching the query, so Return can run the same
// search again and bring the candidates back.
TEST_F(FinancialHealthViewTest, EscClosesTheCandidatesAndLeavesTheQueryForAnotherTry)
{
    provider->script.searchTickers.answer({ticker("600519.SH", "贵州茅台"), ticker("600500.SH", "中化国际")});
    model.setQuery("6005");
    FinancialHealthView view(app, model);
    view.show();
    view.activateWindow();
    // Keyboard focus takes effect only in an active window, and activation is asynchronous, so the
    // test waits for it before giving the field focus and sending Esc.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    settle();
    ASSERT_NE(view.candidateCard(), nullptr);
    view.queryField()->setFocus();
    QTest::keyClick(view.queryField(), Qt::Key_Escape);
    EXPECT_EQ(view.candidateCard(), nullptr);
    EXPECT_EQ(view.queryField()->text(), QStringLiteral("6005"));
    EXPECT_FALSE(model.isLoading()) << "nothing was chosen";

    QTest::keyClick(view.queryField(), Qt::Key_Return);
    settle();
    ASSERT_NE(view.candidateCard(), nullptr);
    QApplication::processEvents(); // the card laid out
    const auto rows = view.candidateCard()->findChildren<CandidateRow*>();
    ASSERT_EQ(rows.size(), 2);
    QTest::mouseClick(rows[0], Qt::LeftButton);
    EXPECT_EQ(view.queryField()->text(), QStringLiteral("600519.SH"));
    settle();
    ASSERT_TRUE(model.report());
    EXPECT_EQ(model.report()->thscode, "600519.SH");
}

// A new ambiguous search adds the candidate card without removing the report already on show; the
// two stand together until the search is settled.
TEST_F(FinancialHealthViewTest, CandidatesStandAboveAnEarlierReport)
{
    FinancialHealthView view(app, model);
    view.show();
    settle();
    ASSERT_NE(view.reportBlock(), nullptr);
    provider->script.searchTickers.answer({ticker("600519.SH", "贵州茅台"), ticker("000858.SZ", "五粮液")});
    view.queryField()->setText(QStringLiteral("酒"));
    QTest::keyClick(view.queryField(), Qt::Key_Return);
    settle();
    ASSERT_NE(view.candidateCard(), nullptr);
    ASSERT_NE(view.reportBlock(), nullptr) << "the earlier report stays";
    // y() is relative to the parent widget, so this comparison tells the order on the page only
    // while both are placed in the same parent.
    EXPECT_LT(view.candidateCard()->y(), view.reportBlock()->y());

    model.search();
    EXPECT_EQ(view.candidateCard(), nullptr) << "a new search empties the list at once";
    EXPECT_NE(view.reportBlock(), nullptr);
    // Nothing is checked afterwards; this finishes the search just started while the view and the
    // model still exist.
    settle();
}

// With neither a report nor candidates to show, showing the view again searches again, unlike the
// two cases above where a show starts nothing. The second call gets a match, so the banner must go
// as the report comes.
TEST_F(FinancialHealthViewTest, NoMatchShowsTheErrorAndTheNextShowTriesAgain)
{
    provider->script.searchTickers.answer({});
    model.setQuery("不存在");
    FinancialHealthView view(app, model);
    view.show();
    settle();
    EXPECT_EQ(view.reportBlock(), nullptr);
    EXPECT_EQ(view.candidateCard(), nullptr);
    EXPECT_TRUE(view.statusBar()->errorBanner()->isVisibleTo(&view));
    EXPECT_TRUE(view.statusBar()->errorLabel()->text().contains(QStringLiteral("没有匹配的 A 股:不存在")))
        << view.statusBar()->errorLabel()->text().toStdString();

    provider->script.searchTickers.answer({ticker("300033.SZ", "同花顺")});
    view.hide();
    view.show();
    settle();
    EXPECT_EQ(provider->script.searchTickers.callCount(), 2u);
    EXPECT_NE(view.reportBlock(), nullptr);
    EXPECT_FALSE(view.statusBar()->errorBanner()->isVisibleTo(&view));
}

TEST_F(FinancialHealthViewTest, FailedLoadKeepsTheEarlierReport)
{
    FinancialHealthView view(app, model);
    view.show();
    settle();
    ASSERT_NE(view.reportBlock(), nullptr);
    // One failing statement source is enough to bring up the error banner. The failure is set only
    // after a first good load, so there is an earlier report that must survive it.
    provider->script.balanceSheets.fail(TolvaError::http(503));
    model.search();
    settle();
    EXPECT_TRUE(view.statusBar()->errorBanner()->isVisibleTo(&view));
    ASSERT_NE(view.reportBlock(), nullptr);
    EXPECT_EQ(part(view, "seriesCard")->titleText()->text(), QStringLiteral("收入 · 累计"));
}

TEST_F(FinancialHealthViewTest, SearchControlsFollowTheQuery)
{
    FinancialHealthView view(app, model);
    view.show();
    settle();
    const auto searches = [&] { return provider->script.searchTickers.callCount(); };
    // Spaces and tabs alone count as blank and disable the button, while a newline counts as
    // content. The field shows the query exactly as set, so " 300033 " keeps its outer spaces
    // there.
    const struct {
        const char* query;
        bool enabled;
    } rows[] = {{"  \t ", false}, {"", false}, {"\n", true}, {" 300033 ", true}};
    for (const auto& row : rows) {
        model.setQuery(row.query);
        EXPECT_EQ(view.queryField()->text(), QString::fromUtf8(row.query));
        EXPECT_EQ(view.searchButton()->isEnabled(), row.enabled) << '"' << row.query << '"';
    }
    model.setQuery("  ");
    // Counted from here because the first show has already searched once; the checks below compare
    // against this number rather than a fixed total.
    const auto before = searches();
    QTest::keyClick(view.queryField(), Qt::Key_Return);
    EXPECT_EQ(searches(), before) << "Return on blanks does nothing";
    EXPECT_FALSE(model.isLoading());

    view.activateWindow();
    view.queryField()->setFocus();
    view.queryField()->clear();
    QTest::keyClicks(view.queryField(), QStringLiteral("300033"));
    EXPECT_EQ(model.query(), "300033") << "typing writes the model";
    // On macOS Qt reports the Command key as ControlModifier, which is why the message speaks of
    // Command. The second press comes while the first search is still loading and must not add a
    // call.
    QTest::keyClick(view.queryField(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(model.isLoading()) << "Command-Return searches";
    QTest::keyClick(view.queryField(), Qt::Key_Return, Qt::ControlModifier);
    settle();
    EXPECT_EQ(searches(), before + 1) << "not again while loading";
}

// Follows one hovered period as the chart, the table and the readout share it through the model.
// Setting it from any of these must show in the others, and it outlives a change of mode but not a
// new load.
TEST_F(FinancialHealthViewTest, SeriesControlsAndArrowKeys)
{
    FinancialHealthView view(app, model);
    view.resize(1100, 900);
    view.show();
    settle();
    ASSERT_NE(view.seriesPicker(), nullptr);
    EXPECT_EQ(view.seriesPicker()->currentIndex(), 0);

    view.seriesPicker()->segment(2)->click();
    EXPECT_EQ(model.seriesKind(), FinancialSeriesKind::cashFlow);
    EXPECT_EQ(part(view, "seriesCard")->titleText()->text(), QStringLiteral("现金流 · 累计"));
    // The cash flow view draws three series for year-to-date figures and one for single quarters,
    // so switching the mode changes the number of series, not just their values.
    EXPECT_EQ(view.seriesChart()->series().size(), 3u);
    view.singleQuarterSwitch()->click();
    EXPECT_TRUE(model.showSingleQuarter());
    EXPECT_EQ(part(view, "seriesCard")->titleText()->text(), QStringLiteral("现金流 · 单季推算"));
    EXPECT_EQ(view.seriesChart()->series().size(), 1u);

    // This refers into the current report, so it must not be read after the new search further
    // down. Its order is the reverse of the table's: back() is the latest period, while the latest
    // row is periodRows()[0].
    const auto& periods = model.report()->periods;
    view.seriesChart()->setFocus();
    QTest::keyClick(view.seriesChart(), Qt::Key_Left);
    EXPECT_EQ(model.hoveredPeriodID(), periods.back().periodEndMs) << "nothing hovered: left selects the latest";
    EXPECT_EQ(view.seriesChart()->hovered(), periods.back().periodEndMs);
    EXPECT_TRUE(view.hoverReadout()->isVisibleTo(&view));
    EXPECT_EQ(view.hoverReadout()->text(), QStringLiteral("2024 Q3 · 披露日 2024-10-25"));
    EXPECT_EQ(periodLabelColor(view.periodRows()[0]), Tint(ThemeColor::accentStrong));
    EXPECT_EQ(periodLabelColor(view.periodRows()[1]), Tint(ThemeColor::text));
    QTest::keyClick(view.seriesChart(), Qt::Key_Right);
    EXPECT_EQ(model.hoveredPeriodID(), periods.back().periodEndMs) << "stays at the latest";
    QTest::keyClick(view.seriesChart(), Qt::Key_Left);
    EXPECT_EQ(model.hoveredPeriodID(), periods[periods.size() - 2].periodEndMs);

    view.singleQuarterSwitch()->click();
    EXPECT_EQ(model.hoveredPeriodID(), periods[periods.size() - 2].periodEndMs) << "the mode keeps the hover";
    EXPECT_EQ(part(view, "seriesCard")->titleText()->text(), QStringLiteral("现金流 · 累计"));

    // Entering a row of the period table hovers its period.
    PeriodTableRow* oldest = view.periodRows().back();
    // The enter event is made by hand and delivered synchronously, so no real pointer has to move
    // and the effect can be checked on the next line.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(oldest, &enter);
    EXPECT_EQ(model.hoveredPeriodID(), periods.front().periodEndMs);
    EXPECT_EQ(view.seriesChart()->hovered(), periods.front().periodEndMs);
    EXPECT_EQ(periodLabelColor(oldest), Tint(ThemeColor::accentStrong));

    // A new load clears the hover; kind and mode stay.
    model.search();
    settle();
    EXPECT_EQ(model.hoveredPeriodID(), std::nullopt);
    EXPECT_FALSE(view.hoverReadout()->isVisibleTo(&view));
    EXPECT_EQ(view.seriesPicker()->currentIndex(), 2);
}

// On the first load the report block exists as soon as its headline does, and the other cards are
// added in later turns. Choices made in between are kept in the model, and the late cards must
// pick them up when they are built.
TEST_F(FinancialHealthViewTest, TheFirstCardsComeATurnEachAndShowWhatWasChosenMeanwhile)
{
    FinancialHealthView view(app, model);
    view.resize(1100, 900);
    view.show();
    // Steps to the moment the block first appears. Settling here would run past the half-built
    // state that the next checks need.
    ASSERT_TRUE(executor->stepUntil([&] { return view.reportBlock() != nullptr; }));
    EXPECT_NE(part<QWidget>(view, "headline"), nullptr) << "the headline with the report";
    EXPECT_EQ(part(view, "periodsCard"), nullptr) << "the table in a later turn";
    EXPECT_TRUE(view.isBuildingBlock());

    // Chosen before the chart and the table are there.
    model.setSeriesKind(FinancialSeriesKind::cashFlow);
    const std::int64_t latest = model.report()->periods.back().periodEndMs;
    model.setHoveredPeriodID(latest);
    ASSERT_TRUE(executor->runUntil([&] { return !view.isBuildingBlock(); }));
    for (const char* name : {"factGrid", "seriesCard", "periodsCard", "indicatorsCard"})
        EXPECT_NE(part<QWidget>(view, name), nullptr) << name;
    EXPECT_EQ(view.seriesPicker()->currentIndex(), 2);
    EXPECT_EQ(part(view, "seriesCard")->titleText()->text(), QStringLiteral("现金流 · 累计"));
    EXPECT_EQ(view.seriesChart()->hovered(), latest);
    EXPECT_EQ(periodLabelColor(view.periodRows()[0]), Tint(ThemeColor::accentStrong));

    // A later report takes the place of the cards on show in one turn: the page keeps its height,
    // and so its scroll.
    model.search();
    // Stops as soon as loading ends and allows no further turns, so the new cards have to be
    // complete at that very step.
    ASSERT_TRUE(executor->stepUntil([&] { return !model.isLoading(); }));
    EXPECT_FALSE(view.isBuildingBlock());
    EXPECT_NE(part(view, "periodsCard"), nullptr);
}

// Empty statement lists still give a report, with a chart and a headline, but without fact cards
// or the indicator card, even though indicators are still scripted to answer. The arrow keys must
// cope with an empty list of periods.
TEST_F(FinancialHealthViewTest, ArrowKeysWithoutPeriodsChangeNothing)
{
    provider->script.incomeStatements.answer({});
    provider->script.balanceSheets.answer({});
    provider->script.cashFlowStatements.answer({});
    FinancialHealthView view(app, model);
    view.show();
    settle();
    ASSERT_NE(view.reportBlock(), nullptr);
    EXPECT_EQ(part<QWidget>(view, "factGrid"), nullptr);
    EXPECT_EQ(part(view, "indicatorsCard"), nullptr);
    EXPECT_TRUE(view.periodRows().empty());
    EXPECT_TRUE(view.seriesChart()->points().empty());
    // 42 matches no period. It is there to show that the key press neither clears nor replaces a
    // hover it cannot move, and that the readout stays hidden for an unknown period.
    model.setHoveredPeriodID(42);
    view.seriesChart()->setFocus();
    QTest::keyClick(view.seriesChart(), Qt::Key_Right);
    EXPECT_EQ(model.hoveredPeriodID(), std::optional<std::int64_t>(42));
    EXPECT_FALSE(view.hoverReadout()->isVisibleTo(&view));
    const auto tiles = part<QWidget>(view, "headline")->findChildren<KPITile*>();
    EXPECT_EQ(tiles[3]->valueText()->text(), QStringLiteral("0 / 0"));
}

// Switches the language with a finished report on show and checks the same view without a new
// search, so titles, segments, table header and marker chip all have to follow the change
// themselves.
TEST_F(FinancialHealthViewTest, LanguageSwitchRetitlesEverything)
{
    FinancialHealthView view(app, model);
    view.show();
    settle();
    setLanguage(AppLanguage::en);
    EXPECT_EQ(view.searchButton()->text(), QStringLiteral("Check up"));
    EXPECT_EQ(view.queryField()->placeholderText(), QStringLiteral("Stock name or code, e.g. 300033"));
    QStringList titles;
    for (auto* card : part<QWidget>(view, "factGrid")->findChildren<SectionCard*>(Qt::FindDirectChildrenOnly))
        titles << card->titleText()->text();
    EXPECT_EQ(titles, (QStringList{"Growth", "Profitability", "Cash flow", "Leverage"}));
    EXPECT_EQ(part(view, "seriesCard")->titleText()->text(), QStringLiteral("Revenue · YTD"));
    EXPECT_EQ(part(view, "periodsCard")->titleText()->text(), QStringLiteral("8-period detail"));
    EXPECT_EQ(part(view, "indicatorsCard")->titleText()->text(),
              QStringLiteral("Financial indicators (Tonghuashun) · 2024-3"));
    QStringList segments;
    for (int i = 0; i < view.seriesPicker()->count(); ++i)
        segments << view.seriesPicker()->segment(i)->text();
    EXPECT_EQ(segments, (QStringList{"Revenue", "Profit", "Cash flow"}));
    const auto header = part<QWidget>(view, "periodHeader")->findChildren<FittedText*>();
    // Ten headings are the period, the report day and eight figures, in line with the two cells
    // periodFigure skips; heading 6 is therefore figure column 4.
    ASSERT_EQ(header.size(), 10);
    EXPECT_EQ(header[6]->text(), QStringLiteral("Operating cash flow"));
    EXPECT_EQ(markerOf(view.periodRows()[3]), QStringLiteral("Fetch failed"));
}

} // namespace
} // namespace vantrel

namespace vantrel {
namespace {

// Has its own suite name because GoogleTest does not allow TEST and TEST_F in one suite, and a
// single row needs neither provider nor model.
TEST(FinancialHealthFactRow, ValueToneAndCaption)
{
    using Fact = FinancialHealthPresentation::Fact;
    // A missing value shows a dash in the disabled colour, and this wins over a tone: 净利润 has the
    // tone down but is drawn disabled, while its caption stays. A value without a tone takes the
    // plain text colour, and without a caption there is no caption label at all.
    const struct {
        Fact fact;
        QString shown;
        Tint color;
        std::optional<QString> caption;
    } rows[] = {
        {{"营业收入", "1亿", "同比 5%", Tint(ThemeColor::up)}, "1亿", ThemeColor::up, "同比 5%"},
        {{"净利润", std::nullopt, "同比 -5%", Tint(ThemeColor::down)}, "—", ThemeColor::disabled, "同比 -5%"},
        {{"资产总计", "10亿", std::nullopt, std::nullopt}, "10亿", ThemeColor::text, std::nullopt},
        {{"股东权益", std::nullopt, std::nullopt, std::nullopt}, "—", ThemeColor::disabled, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.fact.label.toStdString());
        FactRow fact(row.fact);
        EXPECT_EQ(fact.label()->text(), row.fact.label);
        EXPECT_EQ(fact.label()->color(), Tint(ThemeColor::muted)) << "a tone colours only the value";
        EXPECT_EQ(fact.value()->text(), row.shown);
        EXPECT_EQ(fact.value()->color(), row.color);
        EXPECT_EQ(fact.caption() ? std::optional(fact.caption()->text()) : std::nullopt, row.caption);
        if (fact.caption())
            EXPECT_EQ(fact.caption()->color(), Tint(ThemeColor::muted));
    }
    // A label too long for one line takes two, and no more.
    FactRow twoLines(Fact{"Operating cash flow(Single quarter (derived))", "1亿", std::nullopt, std::nullopt});
    // A short label gives the height of one line to compare with. The long one must be taller than
    // that, yet no taller than two line spacings of its font.
    FactRow oneLine(Fact{"Cash", "1亿", std::nullopt, std::nullopt});
    EXPECT_GT(twoLines.label()->height(), oneLine.label()->height());
    EXPECT_LE(twoLines.label()->height(), 2 * QFontMetrics(twoLines.label()->font()).lineSpacing());
}

// Can use the fixture from the earlier block because unnamed namespaces in one source file are the
// same namespace. The panels come in the scripted order, solvency before growth, and an ability or
// indicator with no known title shows its raw id.
TEST_F(FinancialHealthViewTest, IndicatorPanelsInTheirOrder)
{
    provider->script.financialIndicators.answerWith([](const std::string& code, const std::string& report) {
        return FinancialIndicatorsData{code,
                                       report,
                                       {{"solvency", {{"current_ratio", "n/a"}, {"quick_ratio", std::nullopt}}},
                                        {"growth", {}},
                                        {"made_up", {{"made_up_id", " 12.3456 "}}}}};
    });
    FinancialHealthView view(app, model);
    view.show();
    settle();
    auto* card = part(view, "indicatorsCard");
    ASSERT_NE(card, nullptr);
    const auto panels = card->findChildren<RoundedPanel*>();
    ASSERT_EQ(panels.size(), 3);
    // Collects the indicator names and values in turn. The panel's title is a ThemedLabel and is
    // not among them, so an ability without indicators gives an empty list although its panel is
    // there.
    const auto texts = [](QWidget* panel) {
        QStringList result;
        for (auto* text : panel->findChildren<FittedText*>())
            result << text->text();
        return result;
    };
    EXPECT_EQ(panels[0]->findChild<ThemedLabel*>()->text(), QStringLiteral("偿债能力"));
    EXPECT_EQ(texts(panels[0]), (QStringList{"流动比率", "—", "速动比率", "—"}));
    // A value that is no number and no value at all show one and the same dash.
    const auto values = panels[0]->findChildren<ValueText*>();
    ASSERT_EQ(values.size(), 2);
    EXPECT_EQ(values[0]->color(), Tint(ThemeColor::disabled));
    EXPECT_EQ(values[1]->color(), Tint(ThemeColor::disabled));
    // Images of different size never compare equal, so the sizes are checked first. Comparing the
    // painted pixels then catches a difference that equal text and colour would not reveal.
    ASSERT_EQ(values[0]->size(), values[1]->size());
    EXPECT_EQ(values[0]->grab().toImage(), values[1]->grab().toImage());
    EXPECT_TRUE(texts(panels[1]).isEmpty()) << "an empty ability keeps its tile";
    EXPECT_EQ(panels[2]->findChild<ThemedLabel*>()->text(), QStringLiteral("made_up"));
    // The text " 12.3456 " is read as a number in spite of the spaces around it and rounded to two
    // decimals, giving 12.35.
    EXPECT_EQ(texts(panels[2]), (QStringList{"made_up_id", "12.35"}));
}

} // namespace
} // namespace vantrel
