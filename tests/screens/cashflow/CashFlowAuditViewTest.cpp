/*
 * Drives the cash-flow audit screen as a user would, with clicks and keys, against a scripted data
 * provider, and reads the result back from its widgets, the model, the settings file and the
 * number of requests. A press in the view changes the model, the model fetches through the
 * executor, and the finished report comes back as cards built one per turn. Nothing advances until
 * a test runs the executor, so the tests act, settle, and only then read. The view loads on its
 * first show, which is why scripts and pool are set before it.
 */
#include "screens/cashflow/CashFlowAuditView.h"

#include "analyzers/FinancialStatementFixtures.h"
#include "data/NetworkFailure.h"
#include "data/TolvaError.h"
#include "models/AppSettings.h"
#include "models/AppViewModel.h"
#include "models/CashFlowAuditModel.h"
#include "models/SettingsStore.h"
#include "screens/cashflow/CashFlowAuditPresentation.h"
#include "screens/cashflow/PoolTextField.h"
#include "support-qt/AppFixtures.h"
#include "support-qt/QtTestHelpers.h"
#include "support/FakeDataProvider.h"
#include "support/ManualExecutor.h"
#include "support/TemporaryDirectory.h"
#include "ui/charts/BarCharts.h"
#include "ui/charts/PeriodBarChart.h"
#include "ui/charts/WaterfallChart.h"
#include "ui/controls/KPITile.h"
#include "ui/controls/PaintedCells.h"
#include "ui/controls/SectionCard.h"
#include "ui/controls/SegmentedControl.h"
#include "ui/controls/SmallButton.h"
#include "ui/page/ModuleStatusBar.h"
#include "ui/page/ProvenanceCard.h"
#include "ui/page/ReportBar.h"
#include "ui/text/FittedText.h"
#include "ui/text/LineLimitedText.h"
#include "ui/text/ThemedLabel.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <vector>

namespace vantrel {
namespace {

using namespace testing;
using Codes = std::vector<std::string>;

// The names the scripted search gives. A code that is not in here is found as well, under its own
// code as its name.
const std::map<std::string, std::string> names{
    {"600519.SH", "贵州茅台"}, {"000858.SZ", "五粮液"}, {"300750.SZ", "宁德时代"}};

// Operating cash flow per code, against a net profit of 100 every year: cash conversions 0.6, 0.9
// and 1.2 for the three codes above, 0.75 for any other.
double operatingCashFlowOf(const std::string& code)
{
    if (code == "600519.SH")
        return 60;
    if (code == "000858.SZ")
        return 90;
    if (code == "300750.SZ")
        return 120;
    return 75;
}

// Makes one statement for each of the years 2020 to 2024, oldest first. Statement has to be named
// by the caller, since it cannot be deduced from the function passed in.
template <class Statement, class Make>
std::vector<Statement> fiveYears(Make make)
{
    std::vector<Statement> list;
    for (int year = 2020; year <= 2024; ++year)
        list.push_back(make(annual(year)));
    return list;
}

// The base class is constructed before the members, so app and provider exist when the model
// reference is bound and the view is built. The constructor's body runs after that and fills in
// the answers, which is early enough because the view requests nothing before it is shown.
class CashFlowAuditViewTest : public ::testing::Test, protected testing::ProvidedApp {
protected:
    CashFlowAuditViewTest()
    {
        // A script set here answers each later request until a test replaces it. Each code gets
        // the same income statement and balance sheet, so companies differ by their cash flow
        // alone.
        auto& script = provider->script;
        script.searchTickers.answerWith([](const std::string& code) {
            const auto found = names.find(code);
            return std::vector<TickerSearchItem>{
                {.thscode = code, .name = found == names.end() ? code : found->second}};
        });
        script.incomeStatements.answerWith([](const std::string&, FinancialPeriod, int) {
            return fiveYears<IncomeStatement>(
                [](const PeriodKey& key) { return income(key, {.operating_income = 1000, .net_profit = 100}); });
        });
        script.balanceSheets.answerWith([](const std::string&, FinancialPeriod, int) {
            return fiveYears<BalanceSheet>([](const PeriodKey& key) {
                return balance(key, {.assets_total = 2000, .cash = 300, .accounts_receivable = 50, .total_debt = 800});
            });
        });
        answerCashFlows({});
        app.setCashFlowPool({"600519.SH", "000858.SZ", "300750.SZ"});
        // A fixed today, 2 July 2025, keeps the date picker's upper end and the latest disclosed
        // year the same whenever the tests run.
        view.setClock([] { return shanghaiTime(2025, 7, 2, 10); });
    }

    // Cash-flow statements for every code but those in `failing`, whose requests fail with `failure`.
    void answerCashFlows(Codes failing, const TolvaError& failure = TolvaError::http(500))
    {
        // Replaces the earlier answer altogether, so a call with an empty list makes the failing
        // codes answer again. The codes and the failure are captured by value because the answer
        // is used long after this call has returned; the inner function can take the code by
        // reference, as it is finished before the answer returns.
        provider->script.cashFlowStatements.answerWith([failing, failure](const std::string& code, FinancialPeriod,
                                                                          int) {
            if (std::find(failing.begin(), failing.end(), code) != failing.end())
                throw failure;
            return fiveYears<CashFlowStatement>([&code](const PeriodKey& key) {
                return cashFlow(key, {.act_cash_flow_net = operatingCashFlowOf(code), .pay_fixed_assets_etc_cash = 30});
            });
        });
    }

    // Runs the executor until the model has stopped loading and the view has built its last card.
    // Waiting for the load alone would be too early, as cards are still added or replaced in the
    // turns after it. The assertion ends this function only, so a test goes on after a timeout
    // with a failure already recorded.
    void settle()
    {
        ASSERT_TRUE(executor->runUntil([this] { return !model.isLoading() && !view.isBuildingBlock(); }));
        // The cards the new ones replaced, gone as the event loop would have them go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Common start of the tests that need a finished report. It stops with a failure if no report
    // block came, since the helpers below read from that block.
    void showAndSettle()
    {
        view.show();
        settle();
        ASSERT_NE(view.reportBlock(), nullptr);
        QApplication::processEvents(); // the layouts of the new cards, as the screen shows them
    }

    // Finds a widget of the report by its object name, at any depth. It gives null while there is
    // no report, when the name is absent and when the widget is of another type, so tests can also
    // use it to show that a card is not there yet. Cards are replaced with a new report, so a
    // result should not be kept across a settle.
    template <class Widget = SectionCard>
    Widget* part(const char* name) const
    {
        return view.reportBlock() ? view.reportBlock()->findChild<Widget*>(QString::fromLatin1(name)) : nullptr;
    }

    // The key figures in tile order: companies, periods, completeness, cut-off day. It needs a
    // report, because the row is used without a check for null.
    QStringList tileValues() const
    {
        QStringList values;
        for (auto* tile : part<QWidget>("kpiRow")->findChildren<KPITile*>())
            values << tile->valueText()->text();
        return values;
    }

    QList<ScreeningRow*> rows() const { return part<QWidget>("screeningTable")->findChildren<ScreeningRow*>(); }

    // The codes in the order of the row widgets, which the ordering tests compare with the
    // expected sorting.
    Codes rowCodes() const
    {
        Codes codes;
        for (auto* row : rows())
            codes.push_back(row->thscode());
        return codes;
    }

    // The codes whose name (the line's first cell) stands in the selection colour.
    Codes markedCodes() const
    {
        Codes codes;
        for (auto* row : rows())
            if (row->cells()->shownCells().front().color == Tint(ThemeColor::accentStrong))
                codes.push_back(row->thscode());
        return codes;
    }

    // The failure a line shows after the name and the code, if it shows one.
    static std::optional<PaintedCells::ShownCell> failureOf(const ScreeningRow* row)
    {
        const auto cells = row->cells()->shownCells();
        if (cells.size() == 3 && cells[2].text.startsWith(QStringLiteral("取数失败:")))
            return cells[2];
        return std::nullopt;
    }

    // Null when the table has no line for the code. The row may be gone after a new report, so
    // tests look it up again each time.
    ScreeningRow* row(const std::string& code) const
    {
        for (auto* candidate : rows())
            if (candidate->thscode() == code)
                return candidate;
        return nullptr;
    }

    // Types the text and applies it with Return in the field, or with a click on Apply.
    void submitPool(const QString& text, bool byButton = false)
    {
        // The text replaces whatever the field held. Once the pool has been applied, settling also
        // waits for the companies it had to fetch.
        view.poolField()->setText(text);
        view.poolField()->setFocus();
        if (byButton)
            QTest::mouseClick(view.applyButton(), Qt::LeftButton);
        else
            QTest::keyClick(view.poolField(), Qt::Key_Return);
        settle();
    }

    // Counts since the start of the test. Each company fetched makes one such request, so the
    // difference between two readings is the number of companies fetched in between.
    std::size_t cashFlowCalls() const { return provider->script.cashFlowStatements.callCount(); }

    // The pool card in both languages and appearances; each language change saves again.
    void saveScreenshotsOfPoolCard(const QString& name)
    {
        inEveryLook(
            app,
            [&](const QString& look) {
                QApplication::processEvents();
                saveScreenshot(*view.poolCard(), name + QLatin1Char('-') + look);
            });
    }

    // The order matters: members are initialised as declared, and the view is built with this
    // reference. On the way out the view goes first, while the model it uses still exists.
    CashFlowAuditModel& model = app.cashFlowAudit();
    CashFlowAuditView view{app, model};
};

// Covers the whole first appearance: before the show, during the load, after it, and when the
// screen is left and shown again.
TEST_F(CashFlowAuditViewTest, FirstShowFillsThePoolTextAndLoadsOnce)
{
    EXPECT_EQ(view.reportBlock(), nullptr);
    // Asks whether the bar would be visible if the view were. Before the first show a plain
    // isVisible would be false for each child and so prove nothing.
    EXPECT_FALSE(view.reportBar()->isVisibleTo(&view));
    EXPECT_FALSE(view.provenanceCard()->isVisibleTo(&view));
    EXPECT_TRUE(view.poolField()->text().isEmpty());

    view.show();
    EXPECT_EQ(view.poolField()->text(), QStringLiteral("600519.SH, 000858.SZ, 300750.SZ"));
    EXPECT_EQ(view.poolCard()->titleText()->text(), QStringLiteral("观察池 · 3/20"));
    ASSERT_TRUE(model.isLoading());
    // While loading, the buttons that would start another request are disabled and Cancel appears,
    // but the pool field stays open for typing.
    EXPECT_TRUE(view.cancelButton()->isVisibleTo(&view));
    EXPECT_FALSE(view.reloadButton()->isEnabled());
    EXPECT_FALSE(view.applyButton()->isEnabled());
    EXPECT_FALSE(view.loadButton()->isEnabled());
    EXPECT_TRUE(view.poolField()->isEnabled());
    EXPECT_TRUE(view.statusBar()->loadingRow()->isVisibleTo(&view));
    EXPECT_EQ(view.reportBlock(), nullptr) << "nothing stands in for the report while it loads";
    settle();

    EXPECT_EQ(cashFlowCalls(), 3U);
    EXPECT_FALSE(view.cancelButton()->isVisibleTo(&view));
    EXPECT_TRUE(view.reloadButton()->isEnabled());
    ASSERT_NE(view.reportBlock(), nullptr);
    // Three companies with five years each give 15 periods. The fourth tile holds the cut-off day
    // and is left to the tests about the cut-off.
    EXPECT_EQ(tileValues().mid(0, 3), (QStringList{"3 / 3", "15", "100%"}));
    EXPECT_EQ(part("screeningCard")->titleText()->text(), QStringLiteral("公司筛查表"));
    // The conversions are 1.2, 0.9 and 0.6, so the order is the reverse of the pool's. The
    // selection still goes to the pool's first company, which is now in the last line.
    EXPECT_EQ(rowCodes(), (Codes{"300750.SZ", "000858.SZ", "600519.SH"})) << "by cash conversion, largest first";
    EXPECT_EQ(markedCodes(), Codes{"600519.SH"}) << "the first loaded company, wherever the order puts it";
    EXPECT_EQ(part("bridgeCard")->titleText()->text(), QStringLiteral("利润—经营现金流桥 · 贵州茅台 2024 FY"));
    EXPECT_EQ(part("evidenceCard")->titleText()->text(), QStringLiteral("5 年现金证据 · 贵州茅台"));
    EXPECT_EQ(part("fieldAuditCard")->subtitleText()->text(),
              QStringLiteral("8 个计算字段在全部公司 × 报告期里的非空次数"));
    EXPECT_TRUE(view.reportBar()->isVisibleTo(&view));
    EXPECT_TRUE(view.provenanceCard()->isVisibleTo(&view));
    EXPECT_TRUE(qobject_cast<ThemedLabel*>(view.provenanceCard()->row(0).value)
                    ->text()
                    .startsWith(QStringLiteral("报告期 2024 FY · 披露截止 ")));

    // Hiding alone is not leaving: the typed text is kept until the view is told to drop its
    // state.
    view.poolField()->setText(QStringLiteral("600519"));
    view.hide();
    view.show();
    EXPECT_FALSE(model.isLoading()) << "a held report is shown again without a request";
    EXPECT_EQ(view.poolField()->text(), QStringLiteral("600519")) << "an unapplied edit stays";
}

// Counterpart to the test before: with discardViewState between hiding and showing, the typed text
// and the notice go, while the pool and the report remain, since they belong to the model.
TEST_F(CashFlowAuditViewTest, LeavingTheScreenDropsTheUnappliedTextAndWhatTheLastApplySaid)
{
    showAndSettle();
    // A repeated code leaves a pool of one and a notice about the repeat, so there is something to
    // be dropped afterwards.
    submitPool(QStringLiteral("600519 600519"));
    ASSERT_FALSE(view.poolNotice()->isHidden());
    view.poolField()->setText(QStringLiteral("000001"));

    view.hide();
    view.discardViewState();
    view.show();
    EXPECT_EQ(view.poolField()->text(), QStringLiteral("600519.SH")) << "filled again from the model's pool";
    EXPECT_TRUE(view.poolNotice()->isHidden());
    EXPECT_FALSE(model.isLoading()) << "the held report is shown again without a request";
    EXPECT_NE(view.reportBlock(), nullptr);
}

// The path of a typed text through Apply: it is split into words, each is read as a code with its
// exchange, repeats go, the rest is cut at 20, and the result lands in the model, the settings,
// the file, the field and the title. If no code is left, the saved pool stays and the field is
// filled with it again.
TEST_F(CashFlowAuditViewTest, ApplyStoresTheCleanedPoolAndTellsWhatItLeftOut)
{
    showAndSettle();
    Codes twentyFive;
    QStringList many;
    // 25 different codes, five more than the pool takes; the first 20 are expected to remain, in
    // the order typed.
    for (int i = 0; i < 25; ++i) {
        twentyFive.push_back(std::to_string(600100 + i) + ".SH");
        many << QString::number(600100 + i);
    }
    const Codes twenty(twentyFive.begin(), twentyFive.begin() + 20);
    const Codes saved = {"600519.SH", "000858.SZ", "300750.SZ"};
    const QString savedText = "600519.SH, 000858.SZ, 300750.SZ";
    const QString noCode = "没有找到有效的 A 股代码(六位数字,可带 SH、SZ 或 BJ),观察池保持不变";
    // Repeats are counted before the limit: 26 words with one repeat leave 25 codes, of which five
    // are over, so the notice names 1 and 5. In the row with sh600519 the three spellings are one
    // code, giving two repeats, and the second 000001 makes three. A written exchange wins over
    // the one the digits suggest, so 000001.SH and 000001 are two codes.
    const struct {
        QString text;
        Codes pool; // applied and saved
        QString field; // after Apply
        QString notice; // empty: no notice
    } rows[] = {
        {"", saved, savedText, noCode},
        {"  \t ", saved, savedText, noCode},
        {"garbage, 12345, 1234567 #$%", saved, savedText, noCode},
        {"700000 712345", saved, savedText, noCode}, // codes of no exchange
        {many.join(u' '), twenty, CashFlowAuditPresentation::poolText(twenty),
         "已应用 20 只 · 超出 20 只上限,去掉 5 只"},
        {"sh600519, 600519 600519.SH 000001 000001",
         {"600519.SH", "000001.SZ"},
         "600519.SH, 000001.SZ",
         "已应用 2 只 · 去掉重复代码 3 个"},
        {many.join(u' ') + " 600100", twenty, CashFlowAuditPresentation::poolText(twenty),
         "已应用 20 只 · 去掉重复代码 1 个 · 超出 20 只上限,去掉 5 只"},
        {"000001.SH 000001\n600000.ss", {"000001.SH", "000001.SZ", "600000.SH"}, "000001.SH, 000001.SZ, 600000.SH", ""},
        // The exchange before and after the digits: one code when both agree, none when they differ.
        {"SH600519.SH", {"600519.SH"}, "600519.SH", ""},
        {"SH600519.SH 000858", {"600519.SH", "000858.SZ"}, "600519.SH, 000858.SZ", ""},
        {"SZ600519.SH", saved, savedText, noCode},
        {"SZ600519.SH, 000858", {"000858.SZ"}, "000858.SZ", "已应用 1 只 · 不是股票代码,未采用:SZ600519.SH"},
        // Words that name no code are named as left out, whatever stands between them.
        {"600519, abc, 999999, 000001",
         {"600519.SH", "999999.SH", "000001.SZ"},
         "600519.SH, 999999.SH, 000001.SZ",
         "已应用 3 只 · 不是股票代码,未采用:abc"},
        {"茅台600519;\tx-y,,12345 600519",
         {"600519.SH"},
         "600519.SH",
         "已应用 1 只 · 不是股票代码,未采用:茅台, x-y, 12345 · 去掉重复代码 1 个"},
        // Blanks of every script separate; what shows nothing is no word.
        {"600519\u3000000858", {"600519.SH", "000858.SZ"}, "600519.SH, 000858.SZ", ""},
        {"600519\uFF0C000858\u3000300750", saved, savedText, ""},
        {"600519\u00A0\u200B000858\u2003\u3000", {"600519.SH", "000858.SZ"}, "600519.SH, 000858.SZ", ""},
        {"600519\u3000abc\u00A0000858",
         {"600519.SH", "000858.SZ"},
         "600519.SH, 000858.SZ",
         "已应用 2 只 · 不是股票代码,未采用:abc"},
    };
    for (const auto& row : rows)
        for (const bool byButton : {false, true}) {
            SCOPED_TRACE(row.text.toStdString() + (byButton ? " applied with the button" : " submitted"));
            // Each pass starts from the same three codes. A refused text must leave exactly these,
            // and what the pass before applied cannot be taken for the result.
            app.setCashFlowPool(saved);
            submitPool(row.text, byButton);
            EXPECT_EQ(model.pool(), row.pool);
            EXPECT_EQ(app.settings().cashFlowPool, row.pool);
            EXPECT_EQ(SettingsStore(temporary.path()).loadSettings().cashFlowPool, row.pool) << "as saved in the file";
            EXPECT_EQ(view.poolField()->text(), row.field);
            EXPECT_EQ(view.poolCard()->titleText()->text(), QStringLiteral("观察池 · %1/20").arg(row.pool.size()));
            // No notice is expected when each word became a code, even if the text was rewritten,
            // as with 600000.ss.
            EXPECT_EQ(view.poolNotice()->isHidden(), row.notice.isEmpty());
            if (!row.notice.isEmpty())
                EXPECT_EQ(view.poolNotice()->text(), row.notice);
        }

    submitPool("garbage");
    saveScreenshotsOfPoolCard("pool-no-code");
    submitPool("600519 600519 600519 000001");
    saveScreenshotsOfPoolCard("pool-repeats");
    // Each code is taken here, so there is nothing to tell; the language change afterwards must
    // not bring the notice about the earlier repeat back.
    submitPool("600519");
    setLanguage(AppLanguage::en);
    EXPECT_EQ(view.poolNotice()->isHidden(), true) << "the last Apply took every code";
    submitPool("600519 600519");
    EXPECT_EQ(view.poolNotice()->text(), QStringLiteral("Codes applied: 1 · Repeats dropped: 1"));

    // The field is given the code in its short form. It comes out as the pool already applied, so
    // nothing is requested.
    const std::size_t before = cashFlowCalls();
    view.poolField()->setText(QStringLiteral("600519"));
    view.applyButton()->click();
    settle();
    EXPECT_EQ(cashFlowCalls(), before) << "an unchanged pool fetches nothing again";
}

// Apply rewrites the field's text, and the cursor has to end up behind it. Were it left where it
// stood or at the front, the next characters would land inside a code.
TEST_F(CashFlowAuditViewTest, TypingGoesOnAtTheEndOfTheAppliedPool)
{
    showAndSettle();
    view.activateWindow();
    view.poolField()->setFocus();
    // With everything selected, the first key replaces the old text, as when a user types over it.
    view.poolField()->selectAll();
    QTest::keyClicks(view.poolField(), QStringLiteral("sh600519 000001"));
    QTest::keyClick(view.poolField(), Qt::Key_Return);
    ASSERT_EQ(view.poolField()->text(), QStringLiteral("600519.SH, 000001.SZ"));
    QTest::keyClicks(view.poolField(), QStringLiteral(" 300750"));
    EXPECT_EQ(view.poolField()->text(), QStringLiteral("600519.SH, 000001.SZ 300750"));
    // There is no settle after the first Return, so the second is given without waiting for that
    // load. The field must show the cleaned text at once, before the new company has been fetched.
    QTest::keyClick(view.poolField(), Qt::Key_Return);
    EXPECT_EQ(view.poolField()->text(), QStringLiteral("600519.SH, 000001.SZ, 300750.SZ"));
    settle();
}

// A failed save leaves the new pool in force but not on disk. The card has to say so until some
// save gets through, not merely until the next attempt.
TEST_F(CashFlowAuditViewTest, AFailedSaveOfThePoolIsToldInThePoolCardUntilASaveSucceeds)
{
    showAndSettle();
    const auto file = temporary.path() / "settings.json";
    // The file has to go first, because a directory cannot be created where a file stands. With a
    // directory there, writing the settings fails on any platform and for any user, which changed
    // permissions would not guarantee.
    std::filesystem::remove(file);
    std::filesystem::create_directory(file); // a folder in the file's place
    submitPool("000001");
    // Looked up by name and only now, after the failure. The pointer is kept for the rest of the
    // test, as the same line is expected to be shown and then hidden.
    auto* line = view.poolCard()->findChild<ThemedLabel*>(QStringLiteral("settingsSaveFailure"));
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->isHidden());
    EXPECT_EQ(line->text().toStdString(),
              "设置未能写入 " + file.string() + ":同名位置是一个文件夹。更改在本次运行中有效,重启后会丢失");
    EXPECT_EQ(model.pool(), Codes{"000001.SZ"}) << "in force until the program quits";
    saveScreenshotsOfPoolCard("pool-save-failure");

    app.setSelectedModule(AgentModule::cashFlowAudit); // another save that fails
    EXPECT_FALSE(line->isHidden()) << "the pool is still not in the file";

    // The directory is empty, so remove can take it away. The next save writes all the settings,
    // so choosing a module brings the pool into the file too.
    std::filesystem::remove(file);
    app.setSelectedModule(AgentModule::cashFlowAudit);
    EXPECT_TRUE(line->isHidden());
    EXPECT_EQ(SettingsStore(temporary.path()).loadSettings().cashFlowPool, Codes{"000001.SZ"});
}

// The line under the pool field tells what the last press on the pool did, whatever an earlier one
// said: an Apply, the card's Load and the header's reload, one after another.
TEST_F(CashFlowAuditViewTest, ThePoolLineTellsWhatTheLastPressDid)
{
    showAndSettle();
    // Cancelling is a press of its own, because the cancel has to come while the requests are
    // still held.
    enum class Press { apply, applyCancelled, load, reload };
    const QString noCode = "没有找到有效的 A 股代码(六位数字,可带 SH、SZ 或 BJ),观察池保持不变";
    // The steps build on each other and cannot be reordered: each starts with the pool and the
    // fetched companies the previous one left. An Apply shrinks the pool to two and then to one,
    // which is why the reload tells of one; the cancelled Apply makes it three, with two of them
    // not fetched.
    const struct Step {
        const char* what;
        Press press;
        QString typed; // the field's text before an Apply
        QString line; // empty: no line
        Tint color{ThemeColor::muted};
        // Left empty where the number is not what the step is about. It is set for Load and for
        // the first reload, where it proves that the line tells the truth about the requests.
        std::optional<std::size_t> fetched{}; // the companies the press fetched, when known
    } steps[] = {
        {"an Apply without a code", Press::apply, "", noCode, ThemeColor::danger},
        {"Load with every code held", Press::load, "",
         "观察池 3 只都已拉取过(拉取失败的也算),没有再请求;刷新会全部重新拉取", ThemeColor::muted, 0},
        {"an Apply of repeats", Press::apply, "600519 600519 000858", "已应用 2 只 · 去掉重复代码 1 个"},
        {"an Apply that takes every code", Press::apply, "600519", ""},
        {"the header's reload", Press::reload, "", "已重新请求观察池全部 1 只", ThemeColor::muted, 1},
        {"an Apply without a code again", Press::apply, "abc", noCode, ThemeColor::danger},
        {"the header's reload after it", Press::reload, "", "已重新请求观察池全部 1 只"},
        {"an Apply whose load is cancelled", Press::applyCancelled, "600519 000001 000002", ""},
        {"Load of the codes the cancelled load did not bring", Press::load, "",
         "已请求尚未拉取的 2 只 · 已拉取过的 1 只不再请求", ThemeColor::muted, 2},
        {"Load once they are held", Press::load, "",
         "观察池 3 只都已拉取过(拉取失败的也算),没有再请求;刷新会全部重新拉取", ThemeColor::muted, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const std::size_t callsBefore = cashFlowCalls();
        switch (step.press) {
        case Press::apply:
            submitPool(step.typed, true);
            break;
        case Press::applyCancelled: {
            auto& statements = provider->script.cashFlowStatements;
            // Held requests do not return, so the load stands still at a known point and the
            // cancel surely comes before an answer.
            statements.hold();
            // Two more calls are awaited, not three: 600519 has been fetched already and is not
            // asked for again.
            const std::size_t before = statements.callCount();
            view.poolField()->setText(step.typed);
            QTest::mouseClick(view.applyButton(), Qt::LeftButton);
            ASSERT_TRUE(statements.waitForCalls(before + 2)); // both new companies under way
            QTest::mouseClick(view.cancelButton(), Qt::LeftButton);
            // Released after the cancel, so the answers arrive too late and are dropped. That is
            // why the next Load still has two companies to fetch. Without the release, later
            // requests would stay held too.
            statements.release();
            settle();
            break;
        }
        case Press::load:
            QTest::mouseClick(view.loadButton(), Qt::LeftButton);
            settle();
            break;
        case Press::reload:
            QTest::mouseClick(view.reloadButton(), Qt::LeftButton);
            settle();
            break;
        }
        // An Apply that took each code hides the line, and that also removes what an earlier press
        // had said.
        EXPECT_EQ(view.poolNotice()->isHidden(), step.line.isEmpty());
        if (!step.line.isEmpty()) {
            EXPECT_EQ(view.poolNotice()->text(), step.line);
            EXPECT_EQ(view.poolNotice()->color(), step.color);
        }
        if (step.fetched)
            EXPECT_EQ(cashFlowCalls() - callsBefore, *step.fetched);
    }

    // The line is kept as what happened rather than as finished text, so a change of language
    // words it anew without another press.
    setLanguage(AppLanguage::en);
    EXPECT_EQ(view.poolNotice()->text(),
              QStringLiteral("All 3 pool codes were fetched before (failed ones too), so "
                             "nothing was requested; Reload fetches them all again"));
    saveScreenshotsOfPoolCard("pool-all-held");
}

// Load works on the applied pool and ignores the text in the field; only Apply or Return takes
// that over.
TEST_F(CashFlowAuditViewTest, LoadAuditsTheAppliedPoolAndKeepsTheEdit)
{
    showAndSettle();
    view.poolField()->setText(QStringLiteral("000001, 000002"));
    view.loadButton()->click();
    settle();
    EXPECT_EQ(view.poolField()->text(), QStringLiteral("000001, 000002"));
    EXPECT_EQ(view.poolCard()->titleText()->text(), QStringLiteral("观察池 · 3/20"));
    EXPECT_EQ(model.pool().size(), 3U);
    // The three requests are those of the first load. A reload disregards what is held and adds
    // three more.
    EXPECT_EQ(cashFlowCalls(), 3U) << "everything held already";

    view.reloadButton()->click();
    settle();
    EXPECT_EQ(cashFlowCalls(), 6U) << "the reload fetches the whole pool again";
}

// Selecting and sorting work on the report at hand: the marks, titles and order change, and no
// request is made.
TEST_F(CashFlowAuditViewTest, RowsSelectAndTheSortKeyReorders)
{
    showAndSettle();
    QTest::mouseClick(row("000858.SZ"), Qt::LeftButton);
    EXPECT_EQ(model.selectedCode(), std::optional<std::string>("000858.SZ"));
    EXPECT_EQ(markedCodes(), Codes{"000858.SZ"});
    EXPECT_EQ(part("bridgeCard")->titleText()->text(), QStringLiteral("利润—经营现金流桥 · 五粮液 2024 FY"));
    EXPECT_EQ(part("evidenceCard")->titleText()->text(), QStringLiteral("5 年现金证据 · 五粮液"));
    // A second click on the selected line must not clear the selection.
    QTest::mouseClick(row("000858.SZ"), Qt::LeftButton);
    EXPECT_EQ(markedCodes(), Codes{"000858.SZ"}) << "no toggle";

    const std::size_t calls = cashFlowCalls();
    auto* picker = part<SegmentedControl>("sortPicker");
    ASSERT_NE(picker, nullptr);
    ASSERT_EQ(picker->count(), 6);
    EXPECT_EQ(picker->segment(5)->text(), QStringLiteral("5 年均值"));
    QTest::mouseClick(picker->segment(3), Qt::LeftButton); // receivable pressure: equal, so report order
    EXPECT_EQ(model.sortKey(), CashFlowAuditSortKey::receivablePressure);
    // The picker is looked up anew, so the check is made on whatever picker the screen shows now
    // and does not depend on the old one still being there.
    EXPECT_EQ(part<SegmentedControl>("sortPicker")->currentIndex(), 3);
    // Receivable pressure is 50 of 1000 for all three, so nothing is left to sort by and the
    // pool's order appears.
    EXPECT_EQ(rowCodes(), (Codes{"600519.SH", "000858.SZ", "300750.SZ"}));
    EXPECT_EQ(markedCodes(), Codes{"000858.SZ"}) << "the mark follows the company, not the position";
    EXPECT_FALSE(model.isLoading());
    EXPECT_EQ(cashFlowCalls(), calls);
}

// Puts label and value into one string per tile, so a value under the wrong label fails the
// comparison.
QStringList tileTexts(QWidget* card)
{
    QStringList texts;
    for (auto* tile : card->findChildren<KPITile*>())
        texts << tile->labelText()->text() + QLatin1Char('=') + tile->valueText()->text();
    return texts;
}

// Follows one company's numbers from the scripted statements to the cards, so a mistake in handing
// them on would show even where the presentation alone is right.
TEST_F(CashFlowAuditViewTest, CardsShowTheSelectedCompanysFigures)
{
    showAndSettle();
    // 贵州茅台: net profit 100, operating cash flow 60, capex 30, revenue 1000, assets 2000 every year.
    auto* bridge = part("bridgeCard");
    std::vector<std::optional<double>> amounts;
    for (const auto& step : bridge->findChild<WaterfallChart*>()->steps())
        amounts.push_back(step.amount);
    // Cash flow less profit is 60 − 100 = −40, and 60 − 30 leaves 30. Hence the tiles: 60 / 100,
    // 30 / 1000 = 3% and 40 / 2000 = 2%.
    EXPECT_EQ(amounts, (std::vector<std::optional<double>>{100, -40, 60, -30, 30}));
    EXPECT_EQ(tileTexts(bridge), (QStringList{"现金转化率=0.6×", "自由现金流率=3%", "应计利润率=2%"}));
    EXPECT_EQ(bridge->subtitleText()->text(),
              QStringLiteral("披露日 2025-04-30 · 应计项 = 应计项(利润 − 经营现金流) · 购建支出 = 购建固定资产等支付"));
    // Cash never reaches the profit of 100, so no year of five is covered; net cash is (300 − 800)
    // / 2000 = −25%.
    EXPECT_EQ(tileTexts(part("evidenceCard")),
              (QStringList{"5 年均值=0.6×", "现金覆盖利润年数=0 / 5", "净现金比例=-25%", "应收压力=5%"}));

    auto* fields = part("fieldAuditCard");
    auto* bars = fields->findChild<HorizontalBars*>();
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->items().size(), 8U);
    // Each field is counted over three companies of five periods, whichever company is selected.
    // The line below belongs to one company and so counts 5 × 8 = 40 fields.
    EXPECT_EQ(bars->valueText(0), QStringLiteral("15/15"));
    const auto lines = fields->findChild<QWidget*>(QStringLiteral("companyLines"))->findChildren<PaintedCells*>();
    ASSERT_FALSE(lines.isEmpty());
    QStringList first;
    for (const PaintedCells::ShownCell& cell : lines.front()->shownCells())
        first << cell.text;
    EXPECT_EQ(first, (QStringList{"贵州茅台", "5 报告期", "缺失 0/40 字段", "2025-04-30"}));
}

// The bridge's second bar rises or falls by the accruals' negation and is named so on the axis and,
// where the axis shortens it, under the pointer; the legend still spells out the accruals.
TEST_F(CashFlowAuditViewTest, TheBridgeNamesTheAccrualStepByWhatItDraws)
{
    showAndSettle();
    const struct {
        AppLanguage language;
        QString caption;
        QString legend;
    } rows[] = {
        {AppLanguage::zh, "\u2212应计项", "应计项 = 应计项(利润 − 经营现金流)"},
        {AppLanguage::en, "\u2212Accruals", "Accruals = Accruals (profit − OCF)"},
    };
    // From narrow to wide, so the axis has to shorten the label at some widths and may show it
    // whole at others; both branches below state what must hold.
    for (const auto& row : rows)
        for (const int width : {400, 740, 1020}) {
            SCOPED_TRACE(QStringLiteral("%1 at %2").arg(row.caption).arg(width).toStdString());
            setLanguage(row.language);
            // A change of language can rebuild the cards, so the chart is looked up after the
            // settle and after the new size has been laid out.
            settle();
            view.resize(width, 2400);
            QApplication::processEvents();
            auto* chart = part("bridgeCard")->findChild<WaterfallChart*>();
            ASSERT_NE(chart, nullptr);
            EXPECT_TRUE(part("bridgeCard")->subtitleText()->text().contains(row.legend));
            const auto layout = chart->currentLayout();
            ASSERT_EQ(layout.labels.labels.size(), 5U);
            const auto& label = layout.labels.labels[1];
            // A point in the label's column, three pixels above the chart's lower edge, where the
            // axis labels are.
            const QPoint under(qRound(layout.labels.centres[1]), chart->height() - 3);
            if (label.shortened) {
                // The last character of a shortened label is the mark of the shortening. Without
                // it, the rest must be the beginning of the full caption, and the hover text
                // supplies the whole.
                EXPECT_TRUE(row.caption.startsWith(label.lines.join(QString()).chopped(1)))
                    << label.lines.join(u'|').toStdString();
                EXPECT_EQ(windowHoverText(*chart, under), row.caption);
            } else {
                EXPECT_EQ(label.lines.join(QString()), row.caption);
                EXPECT_EQ(windowHoverText(*chart, under), QString()) << "a whole label needs no hover";
            }
        }
}

// One company's failure is part of the report and not a failure of the load: the counts, the table
// and the cards show it, while the status banner stays away.
TEST_F(CashFlowAuditViewTest, FailedCompaniesStayInTheReportAsFailures)
{
    answerCashFlows({"000858.SZ"});
    showAndSettle();
    EXPECT_EQ(tileValues().value(0), QStringLiteral("2 / 3"));
    EXPECT_EQ(part<QWidget>("kpiRow")->findChildren<KPITile*>()[0]->captionText()->text(),
              QStringLiteral("取数失败 1"));
    EXPECT_FALSE(view.statusBar()->errorBanner()->isVisibleTo(&view)) << "the load itself did not fail";
    EXPECT_EQ(rowCodes(), (Codes{"300750.SZ", "600519.SH", "000858.SZ"})) << "the failure last";
    const auto failure = failureOf(row("000858.SZ"));
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->color, Tint(ThemeColor::danger));

    QTest::mouseClick(row("000858.SZ"), Qt::LeftButton);
    // The name comes from the search, which did answer, so the failed company is still called by
    // name. There is no period to add, hence the space at the end.
    EXPECT_EQ(part("bridgeCard")->titleText()->text(), QStringLiteral("利润—经营现金流桥 · 五粮液 "));
    EXPECT_NE(part("bridgeCard")->findChild<ThemedLabel*>(QStringLiteral("noData")), nullptr);
    EXPECT_EQ(part("bridgeCard")->findChild<WaterfallChart*>(), nullptr);
    EXPECT_EQ(part("evidenceCard")->titleText()->text(), QStringLiteral("5 年现金证据 · 五粮液"));
    EXPECT_EQ(part("evidenceCard")->findChild<PeriodBarChart*>(), nullptr);

    // Only the reload fetches a failed company again.
    answerCashFlows({});
    view.loadButton()->click();
    settle();
    EXPECT_TRUE(failureOf(row("000858.SZ")).has_value());
    view.reloadButton()->click();
    settle();
    EXPECT_FALSE(failureOf(row("000858.SZ")).has_value());
}

// A code the service neither lists nor has statements of: a failed company with its reason, in the
// table and in the completeness list, as a network failure is; the words that are no code are named.
TEST_F(CashFlowAuditViewTest, ACodeTheServiceDoesNotKnowStandsAsAFailure)
{
    auto& script = provider->script;
    const auto known = [](const std::string& code) { return code != "999999.SH"; };
    script.searchTickers.answerWith([known](const std::string& code) {
        return known(code) ? std::vector<TickerSearchItem>{{.thscode = code, .name = code}}
                           : std::vector<TickerSearchItem>{};
    });
    script.incomeStatements.answerWith([known](const std::string& code, FinancialPeriod, int) {
        return known(code) ? fiveYears<IncomeStatement>([](const PeriodKey& key) {
            return income(key, {.operating_income = 1000, .net_profit = 100});
        })
                           : std::vector<IncomeStatement>{};
    });
    // Balance sheets and cash flows are empty for each code, so their absence cannot be what makes
    // a company fail; the search and the income statements are what tells the codes apart.
    script.balanceSheets.answerWith(
        [](const std::string&, FinancialPeriod, int) { return std::vector<BalanceSheet>{}; });
    script.cashFlowStatements.answerWith(
        [](const std::string&, FinancialPeriod, int) { return std::vector<CashFlowStatement>{}; });
    showAndSettle();
    submitPool(QStringLiteral("600519, abc, 999999, 000001"));
    QApplication::processEvents();
    EXPECT_EQ(view.poolNotice()->text(), QStringLiteral("已应用 3 只 · 不是股票代码,未采用:abc"));
    ASSERT_EQ(rowCodes().size(), 3U);
    EXPECT_EQ(rowCodes().back(), "999999.SH") << "the failure last";
    const auto failure = failureOf(row("999999.SH"));
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->text, QStringLiteral("取数失败:数据接口错误 3001:没有匹配的 A 股:999999.SH"));
    EXPECT_EQ(failure->color, Tint(ThemeColor::danger));
    EXPECT_FALSE(failureOf(row("000001.SZ")).has_value()) << "a listed company without statements is no failure";

    // Without this flag the test would pass when no line matched, because the checks inside the
    // loop would never run.
    bool listed = false;
    for (auto* line : part<QWidget>("companyLines")->findChildren<PaintedCells*>()) {
        const auto cells = line->shownCells();
        // The search gave no name, so the line is found by the code standing in the name's place.
        if (cells.front().text != QStringLiteral("999999.SH"))
            continue;
        listed = true;
        // A failed company's line has two cells, name and reason, where a loaded one has four.
        ASSERT_EQ(cells.size(), 2U);
        EXPECT_EQ(cells[1].text, QStringLiteral("数据接口错误 3001:没有匹配的 A 股:999999.SH"));
        EXPECT_EQ(cells[1].color, Tint(ThemeColor::danger));
    }
    EXPECT_TRUE(listed);
}

// Wrapped at any width the page may have, a line ends where a token ends: the bridge title keeps the
// company's name whole and the completeness labels their field identifiers.
TEST_F(CashFlowAuditViewTest, TitlesAndLabelsBreakOnlyWhereATokenEnds)
{
    showAndSettle();
    // True when a single shown line holds the whole token. A token broken over two lines is in
    // neither of them, which is what the checks below look for.
    const auto wholeIn = [](const QStringList& lines, const QString& token) {
        return std::any_of(lines.begin(), lines.end(), [&](const QString& line) { return line.contains(token); });
    };
    // Steps of 10 pixels give 85 widths. A bad break may show at a few of them only, so a handful
    // of chosen sizes could miss it.
    for (int width = 400; width <= 1240; width += 10) {
        SCOPED_TRACE(width);
        view.resize(width, 2400);
        QApplication::processEvents();
        const QStringList title = part("bridgeCard")->titleText()->shownLines();
        EXPECT_TRUE(wholeIn(title, QString::fromStdString(model.selectedCompany()->name)))
            << title.join(u'|').toStdString();
        auto* bars = part("fieldAuditCard")->findChild<HorizontalBars*>();
        for (std::size_t i = 0; i < bars->items().size(); ++i) {
            const QStringList lines = bars->labelLines(i);
            // The label is split at its dot into field name and statement. A break between the two
            // is allowed, one inside either is not.
            for (const QString& token : bars->items()[i].label.split(QStringLiteral(" \u00B7 ")))
                EXPECT_TRUE(wholeIn(lines, token)) << lines.join(u'|').toStdString();
        }
    }
}

// A refused connection as curl tells it: the table and the completeness list word it as the status line does.
TEST_F(CashFlowAuditViewTest, AFailedCompanyIsToldInTheStatusLinesWords)
{
    const TolvaError refused =
        TolvaError::network({.cause = NetworkFailure::Cause::cannotConnect,
                             .text = "Failed to connect to 127.0.0.1 port 38991 after 0 ms: Couldn't connect to server",
                             .curlCode = 7,
                             .host = "127.0.0.1",
                             .port = 38991});
    // One of the three companies fails, so the report still comes and the failure is told in its
    // lines.
    answerCashFlows({"000858.SZ"}, refused);
    showAndSettle();
    // Finds the failed company's line by its name and its two cells. If there is none, the empty
    // string makes the comparison fail instead of passing unnoticed.
    const auto failureLine = [this] {
        for (auto* line : part<QWidget>("companyLines")->findChildren<PaintedCells*>()) {
            const auto cells = line->shownCells();
            if (cells.size() == 2 && cells[0].text == QStringLiteral("五粮液"))
                return cells[1].text;
        }
        return QString();
    };
    const struct {
        AppLanguage language;
        QString worded;
        QString row;
    } rows[] = {
        {AppLanguage::zh, "网络请求失败:无法连接 127.0.0.1 的 38991 端口",
         "取数失败:网络请求失败:无法连接 127.0.0.1 的 38991 端口"},
        {AppLanguage::en, "Network request failed: cannot connect to 127.0.0.1 on port 38991",
         "Fetch failed:Network request failed: cannot connect to 127.0.0.1 on port 38991"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.worded.toStdString());
        setLanguage(row.language);
        // Each language goes through a complete new fetch that fails again, so the wording is
        // checked on a fresh failure too.
        view.reloadButton()->click(); // fetched again, failing again
        settle();
        QApplication::processEvents();
        // The expected wording is first checked against the function that describes errors. The
        // table then has to show the same words behind its own opening, and the completeness list
        // the words alone.
        EXPECT_EQ(QString::fromStdString(app.interfaceTexts().describe(std::make_exception_ptr(refused))), row.worded)
            << "as the status line words it";
        // The member function has to be named through this, because the loop's variable has the
        // same name and hides it.
        const auto cells = this->row("000858.SZ")->cells()->shownCells();
        ASSERT_EQ(cells.size(), 3U);
        EXPECT_EQ(cells[2].text, row.row);
        EXPECT_EQ(failureLine(), row.worded);
    }
}

// The locale a widget with none of its own takes, as the system would set it, while the object lives.
class ScopedSystemLocale {
public:
    explicit ScopedSystemLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~ScopedSystemLocale() { QLocale::setDefault(before_); }
    // Not copyable: a copy would restore the locale a second time, at a moment of its own.
    ScopedSystemLocale(const ScopedSystemLocale&) = delete;
    ScopedSystemLocale& operator=(const ScopedSystemLocale&) = delete;

private:
    // Initialised before the constructor's body runs, so it holds the default locale from before
    // the change.
    QLocale before_;
};

TEST_F(CashFlowAuditViewTest, TheDayPopUpReadsInTheInterfaceLanguageInTheScreensColoursInsideTheWindow)
{
    // A small window at a fixed place leaves the pop-up little room, so it has to be fitted in and
    // would otherwise stick out.
    view.resize(620, 700);
    view.move(0, 0);
    showAndSettle();
    QDateEdit* field = view.datePicker();
    // The system's language is the opposite of the interface's in both rows. A pop-up that
    // followed the system would therefore show the wrong month name each time.
    const struct {
        AppLanguage language;
        QLocale system;
        QString month;
        QString monday;
    } rows[] = {
        {AppLanguage::zh, QLocale(QLocale::English, QLocale::UnitedStates), "七月", "周一"},
        {AppLanguage::en, QLocale(QLocale::Chinese, QLocale::China), "July", "Mon"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.month.toStdString());
        const ScopedSystemLocale system(row.system);
        setLanguage(row.language);
        // The arrow at the field's trailing end opens it.
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() - 6, field->height() / 2));
        QCalendarWidget* calendar = field->calendarWidget();
        // The calendar sits in a pop-up window of its own; it is that window whose visibility and
        // place count.
        QWidget* popup = calendar->window();
        ASSERT_TRUE(waitUntil([&] { return popup->isVisible(); }));
        // A top-level window's geometry is in screen coordinates, so the view's rectangle is
        // brought into the same system before the two are compared.
        const QRect window(view.mapToGlobal(QPoint(0, 0)), view.size());
        EXPECT_TRUE(window.contains(popup->geometry()))
            << "the pop-up at " << popup->x() << "," << popup->y() << " " << popup->width() << "x" << popup->height();

        // These names are given by Qt to the calendar's inner widgets. They are not among its
        // documented functions, so a change of Qt may need new ones here.
        EXPECT_EQ(calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"))->text(), row.month);
        const QAbstractItemModel& days =
            *calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"))->model();
        QStringList header;
        // The day names are the first row of the calendar's own table model, which also holds the
        // day numbers checked below.
        for (int column = 0; column < days.columnCount(); ++column)
            header << days.index(0, column).data().toString();
        EXPECT_TRUE(header.contains(row.monday)) << header.join(u' ').toStdString();
        // Weekends as every other day: no number and no day name in red, which reads as rising here.
        for (int line = 0; line < days.rowCount(); ++line)
            for (int column = 0; column < days.columnCount(); ++column) {
                const QColor color = days.index(line, column).data(Qt::ForegroundRole).value<QBrush>().color();
                EXPECT_NE(color, QColor(Qt::red)) << days.index(line, column).data().toString().toStdString();
            }
        // Closed again, so that in the next round the wait for the pop-up waits for a newly opened
        // one.
        popup->hide();
    }
}

// Even with no company loaded there is a report: it tells what failed. With nothing to sort by,
// the lines keep the pool's order; no company is selected, so the titles name none.
TEST_F(CashFlowAuditViewTest, EveryFetchFailingStillShowsTheReport)
{
    answerCashFlows({"600519.SH", "000858.SZ", "300750.SZ"});
    showAndSettle();
    EXPECT_EQ(tileValues().mid(0, 3), (QStringList{"0 / 3", "0", "0%"}));
    EXPECT_EQ(rowCodes(), (Codes{"600519.SH", "000858.SZ", "300750.SZ"}));
    EXPECT_TRUE(markedCodes().empty());
    EXPECT_EQ(part("bridgeCard")->titleText()->text(), QStringLiteral("利润—经营现金流桥"));
    EXPECT_EQ(part("evidenceCard")->titleText()->text(), QStringLiteral("5 年现金证据"));
    EXPECT_NE(part("evidenceCard")->findChild<ThemedLabel*>(QStringLiteral("noData")), nullptr);
    EXPECT_FALSE(view.statusBar()->errorBanner()->isVisibleTo(&view));
}

// The first report's cards come one a turn: the key figures with the report, then the screening
// table, then the selected company's cards, then the field completeness. Each comes in the order and
// selection of its turn, those made before it was there included.
TEST_F(CashFlowAuditViewTest, TheFirstReportsCardsComeOneATurnInTheOrderAndSelectionOfTheirTurn)
{
    view.show();
    // Goes turn by turn and stops at the first one in which the block exists. Running until
    // everything is done would skip the states this test is about.
    ASSERT_TRUE(executor->stepUntil([this] { return view.reportBlock() != nullptr; }));
    EXPECT_NE(part<QWidget>("kpiRow"), nullptr);
    EXPECT_EQ(part("screeningCard"), nullptr);
    EXPECT_TRUE(view.isBuildingBlock());
    // Both changes come before the table has been made. It has to be built with the current values
    // and not with those from the time the report arrived.
    model.setSortKey(CashFlowAuditSortKey::receivablePressure); // equal for all: the report's order
    model.setSelectedCode("300750.SZ");

    ASSERT_TRUE(executor->stepUntil([this] { return part("screeningCard") != nullptr; }));
    EXPECT_EQ(part("bridgeCard"), nullptr);
    EXPECT_EQ(part<SegmentedControl>("sortPicker")->currentIndex(), 3);
    EXPECT_EQ(rowCodes(), (Codes{"600519.SH", "000858.SZ", "300750.SZ"}));
    EXPECT_EQ(markedCodes(), Codes{"300750.SZ"});
    // The table answers clicks while the company's cards are still to come, and those must then be
    // built for the company chosen here.
    QTest::mouseClick(row("000858.SZ"), Qt::LeftButton);
    EXPECT_EQ(markedCodes(), Codes{"000858.SZ"});

    ASSERT_TRUE(executor->stepUntil([this] { return part("bridgeCard") != nullptr; }));
    EXPECT_EQ(part("fieldAuditCard"), nullptr);
    EXPECT_EQ(part("bridgeCard")->titleText()->text(), QStringLiteral("利润—经营现金流桥 · 五粮液 2024 FY"));
    EXPECT_EQ(part("evidenceCard")->titleText()->text(), QStringLiteral("5 年现金证据 · 五粮液"));

    settle();
    EXPECT_FALSE(view.isBuildingBlock());
    std::vector<int> tops;
    for (const char* name : {"kpiRow", "screeningCard", "bridgeCard", "fieldAuditCard"}) {
        QWidget* card = part<QWidget>(name);
        ASSERT_NE(card, nullptr) << name;
        // Positions are measured inside the report block, which makes them independent of how far
        // the page is scrolled.
        tops.push_back(card->mapTo(view.reportBlock(), QPoint()).y());
    }
    // Looks for a card that does not lie below the one before it. Finding none means the tops
    // strictly increase, so two cards at the same height would fail as well.
    EXPECT_TRUE(std::adjacent_find(tops.begin(), tops.end(), std::greater_equal<>()) == tops.end())
        << "the cards from the top down, as the block has always stacked them";
}

// A new report's cards replace those of the one before in their places, each in its turn: the page
// neither shrinks meanwhile nor loses its scroll.
TEST_F(CashFlowAuditViewTest, ANewReportsCardsReplaceTheOldOnesInPlaceAndKeepTheScroll)
{
    view.resize(1240, 700);
    showAndSettle();
    // Only the view's own scroll area is wanted, so the search does not go into nested ones.
    QScrollBar* scroll = view.findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly)->verticalScrollBar();
    // The page has to be taller than the window, or the scroll position would stay at zero and
    // prove nothing.
    ASSERT_GT(scroll->maximum(), 0);
    scroll->setValue(scroll->maximum());
    const int scrolled = scroll->value();
    // A QPointer turns null once the card is destroyed. A plain pointer could by chance equal the
    // address of the new card and make the comparison below fail.
    const QPointer<SectionCard> before = part("fieldAuditCard");

    view.datePicker()->setDate(QDate(2025, 6, 30)); // a new report of the same periods
    QTest::keyClick(view.datePicker(), Qt::Key_Return);
    // The key figures change at once with the new report, while the last card is still the old
    // one. That old card is what keeps the page's height, and with it the scroll position.
    EXPECT_EQ(tileValues().value(3), QStringLiteral("2025-06-30"));
    EXPECT_EQ(part("fieldAuditCard"), before.data()) << "the card of the report before, until its turn";
    EXPECT_TRUE(view.isBuildingBlock());

    settle();
    QApplication::processEvents();
    EXPECT_NE(part("fieldAuditCard"), before.data());
    EXPECT_TRUE(part("fieldAuditCard")->isVisible());
    EXPECT_EQ(scroll->value(), scrolled);
}

// Cancel takes effect in the view without waiting for the requests, which may take their time to
// return.
TEST_F(CashFlowAuditViewTest, CancelEndsTheLoadingStateAtOnce)
{
    provider->script.incomeStatements.hold();
    view.show();
    // Waits until a request is really under way; a cancel before that would test something easier.
    ASSERT_TRUE(provider->script.incomeStatements.waitForCalls(1));
    ASSERT_TRUE(view.cancelButton()->isVisibleTo(&view));
    view.cancelButton()->click();
    EXPECT_FALSE(model.isLoading());
    EXPECT_FALSE(view.cancelButton()->isVisibleTo(&view));
    EXPECT_TRUE(view.reloadButton()->isEnabled());
    EXPECT_TRUE(view.applyButton()->isEnabled());
    provider->script.incomeStatements.release();
    // The condition is never true, so the executor simply runs for 100 milliseconds. That gives
    // the late answers time to arrive, and they must build no report and raise no error.
    executor->runUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(view.reportBlock(), nullptr);
    EXPECT_FALSE(view.statusBar()->errorBanner()->isVisibleTo(&view));

    view.hide();
    view.show();
    EXPECT_TRUE(model.isLoading()) << "no report and no load: the next appearance loads";
    settle();
    EXPECT_NE(view.reportBlock(), nullptr);
}

// An earlier cut-off hides what was disclosed after it. The statements are already held, so a new
// day means a new calculation and no request.
TEST_F(CashFlowAuditViewTest, TheCutOffReanalysesWithoutRequests)
{
    showAndSettle();
    EXPECT_EQ(view.datePicker()->maximumDate(), QDate(2025, 7, 2)) << "no day after today";
    // Counts requests of each kind and not just those for cash flow, so a search for names would
    // be noticed too.
    const std::size_t calls = provider->callLog().size();
    view.datePicker()->setDate(QDate(2023, 6, 30));
    QTest::keyClick(view.datePicker(), Qt::Key_Return);
    EXPECT_EQ(CashFlowAuditPresentation::dayText(model.asOf()), QStringLiteral("2023-06-30"));
    EXPECT_EQ(provider->callLog().size(), calls);
    EXPECT_FALSE(model.isLoading());
    settle();
    // The 2022 year is out by June 2023 and the 2023 year is not, which leaves three years for
    // each of three companies: 9 periods.
    EXPECT_EQ(tileValues(), (QStringList{"3 / 3", "9", "100%", "2023-06-30"})) << "2020 to 2022 disclosed by then";
    EXPECT_EQ(part("bridgeCard")->titleText()->text(), QStringLiteral("利润—经营现金流桥 · 贵州茅台 2022 FY"));

    // A day after the picker's maximum is pulled back to today, here 2 July 2025.
    view.datePicker()->setDate(QDate(2030, 1, 1));
    EXPECT_EQ(view.datePicker()->date(), QDate(2025, 7, 2));
}

TEST_F(CashFlowAuditViewTest, TheCutOffIsTakenWhereTheArrowsStopAndAltDownOrF4OpensTheCalendar)
{
    using namespace std::chrono_literals;
    // Stands in for the clock behind the pause, so half a second passes when the test says so and
    // not by real time.
    FakeScheduler pause;
    view.setDayScheduler(pause.scheduler());
    view.resize(620, 700);
    showAndSettle();
    view.activateWindow();
    // Keys are sent to the widget that has the focus, and there is none while the window is
    // inactive.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    QDateEdit* field = view.datePicker();
    field->setFocus(Qt::TabFocusReason);
    const auto shownDay = [&] { return CashFlowAuditPresentation::dayText(model.asOf()); };
    const auto fieldDay = [&] { return field->date().toString(QStringLiteral("yyyy-MM-dd")); };
    // Sends the key to whichever widget has the focus and not to the field by name, as a real key
    // press would go.
    const auto step = [](Qt::Key key) {
        QTest::keyClick(QApplication::focusWidget(), key);
        QApplication::processEvents();
    };
    // The day the audit starts from. The test goes three steps down and later two up, so it stays
    // before this day and does not run into the picker's maximum.
    const QString first = shownDay();

    // Three steps back, each within half a second of the last: the audit stays as it was meanwhile,
    // and is made once, for the day the steps stopped at, when the field has stood still.
    for (int steps = 0; steps < 3; ++steps) {
        step(Qt::Key_Down);
        // Three waits of 400 milliseconds add up to 1.2 seconds, well over the pause, and still
        // nothing is taken. So each step must begin the pause anew; the 100 milliseconds below
        // complete half a second since the last one.
        pause.advance(400ms);
    }
    ASSERT_NE(fieldDay(), first);
    EXPECT_EQ(shownDay(), first);
    EXPECT_EQ(tileValues().back(), first);
    pause.advance(100ms);
    EXPECT_EQ(shownDay(), fieldDay());
    settle();
    EXPECT_EQ(tileValues().back(), fieldDay());

    // Enter takes the day at once, and so does leaving the field; the pause then has nothing left to take.
    step(Qt::Key_Up);
    EXPECT_NE(shownDay(), fieldDay());
    step(Qt::Key_Return);
    EXPECT_EQ(shownDay(), fieldDay());
    step(Qt::Key_Up);
    view.poolField()->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(shownDay(), fieldDay());
    // The instant itself is compared and not just its day, so taking the same day again with
    // another time would be noticed.
    const Instant taken = model.asOf();
    // Longer than the pause, so a timer left over from the last step would have fired by now.
    pause.advance(1s);
    EXPECT_EQ(model.asOf(), taken);

    // Alt+Down and F4 open the calendar on the field's day, which they leave as it was.
    QWidget* popup = field->calendarWidget()->window();
    const QDate day = field->date();
    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_Down, Qt::AltModifier}, std::pair{Qt::Key_F4, Qt::NoModifier}}) {
        field->setFocus(Qt::TabFocusReason);
        QTest::keyClick(field, key, modifiers);
        ASSERT_TRUE(waitUntil([&] { return popup->isVisible(); })) << "key " << key;
        // Alt+Down contains the key that steps the day, so this also shows that the modifier keeps
        // it from stepping.
        EXPECT_EQ(field->date(), day);
        EXPECT_EQ(field->calendarWidget()->selectedDate(), day);
        popup->hide();
    }
}

TEST_F(CashFlowAuditViewTest, LanguageSwitchRelabelsEverything)
{
    showAndSettle();
    setLanguage(AppLanguage::en);
    // The report's cards are made anew in the new language over several turns, so they are read
    // after the settle.
    settle();
    EXPECT_EQ(view.poolCard()->titleText()->text(), QStringLiteral("Watch pool · 3/20"));
    EXPECT_EQ(view.applyButton()->text(), QStringLiteral("Apply"));
    EXPECT_EQ(view.loadButton()->text(), QStringLiteral("Load pool"));
    EXPECT_EQ(view.reloadButton()->toolTip(), QStringLiteral("Reload"));
    EXPECT_EQ(view.cancelButton()->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(view.datePickerLabel()->text(), QStringLiteral("Disclosed by"));
    EXPECT_EQ(view.poolField()->placeholderText(), QStringLiteral("e.g. 600519, 000001, 300750"));
    EXPECT_EQ(part("screeningCard")->titleText()->text(), QStringLiteral("Screening table"));
    EXPECT_EQ(part("fieldAuditCard")->titleText()->text(), QStringLiteral("Field-completeness audit"));
    // The company's name is data from the search and stays as it came; just the words around it
    // are translated.
    EXPECT_EQ(part("bridgeCard")->titleText()->text(),
              QStringLiteral("Profit → operating cash-flow bridge · 贵州茅台 2024 FY"));
    EXPECT_EQ(part<SegmentedControl>("sortPicker")->segment(0)->text(), QStringLiteral("Cash conversion"));
    // The codes are the same in each language, so the field's text has to come through the switch
    // untouched.
    EXPECT_EQ(view.poolField()->text(), QStringLiteral("600519.SH, 000858.SZ, 300750.SZ"));
    const QStringList header = [this] {
        QStringList texts;
        for (auto* label : part<QWidget>("screeningHeader")->findChildren<ThemedLabel*>())
            texts << label->text();
        return texts;
    }();
    // Three headings are labels of this type; the ratio columns between them are not, so they do
    // not appear in the list.
    EXPECT_EQ(header, (QStringList{"Stock", "Latest period", "Completeness"}));
}

// The chart type can report a hovered point, but on this card it is not meant to react.
TEST_F(CashFlowAuditViewTest, EvidenceChartIgnoresThePointer)
{
    showAndSettle();
    // Enough height for the whole page, so the chart is laid out at full size and its centre
    // really lies on screen.
    view.resize(1240, 2400);
    QApplication::processEvents();
    auto* chart = part("evidenceCard")->findChild<PeriodBarChart*>();
    ASSERT_NE(chart, nullptr);
    QTest::mouseMove(chart, chart->rect().center());
    QApplication::processEvents();
    EXPECT_EQ(chart->hovered(), std::nullopt);
    // Five points, one a year, show that the pointer was over a filled chart and not an empty one.
    EXPECT_EQ(chart->points().size(), 5U);
    EXPECT_EQ(part("bridgeCard")->findChild<WaterfallChart*>()->steps().size(), 5U);
}

} // namespace
} // namespace vantrel
