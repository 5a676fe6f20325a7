/*
 * Checks a bar that copies a report and confirms it on its button for 1.5 seconds. A click writes
 * the report to the clipboard; if the write succeeds the button changes its text and glyph, and a
 * scheduled reset brings them back. Most tests hand the bar a fake clipboard and a fake scheduler,
 * so time moves only when a test advances it. The last one uses the system clipboard and the real
 * event loop instead.
 */
#include "ui/page/ReportBar.h"

#include "support-qt/QtTestHelpers.h"
#include "ui/controls/SmallButton.h"
#include "ui/text/ThemedLabel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace vantrel {
namespace report_bar_test {

using namespace std::chrono_literals;
using testing::FakeClipboard;
using testing::FakeScheduler;

const ReportBar::Texts zh{QStringLiteral("复制报告"), QStringLiteral("已复制"),
                          QStringLiteral("仅供研究参考,不构成投资建议")};
const ReportBar::Texts en{QStringLiteral("Copy report"), QStringLiteral("Copied"),
                          QStringLiteral("For research only, not investment advice")};

// Sets the fakes before any test body runs, so no click in these tests reaches the system
// clipboard or waits on a real timer.
class ReportBarTest : public ::testing::Test {
protected:
    ReportBarTest()
    {
        bar.setClipboard(&clipboard);
        bar.setScheduler(timers.scheduler());
    }

    // Goes through the button as a user would, so a disabled button swallows the click.
    void click() { QTest::mouseClick(bar.copyButton(), Qt::LeftButton); }

    // Compares with the Chinese texts, so neither this nor the check for the copied state can be
    // used after a switch to English; the language test compares the labels itself.
    void expectCopyState()
    {
        EXPECT_FALSE(bar.isShowingCopied());
        EXPECT_EQ(bar.copyButton()->text(), zh.copyReport);
        EXPECT_EQ(bar.copyButton()->glyph(), QStringLiteral("doc.on.doc"));
    }

    void expectCopiedState()
    {
        EXPECT_TRUE(bar.isShowingCopied());
        EXPECT_EQ(bar.copyButton()->text(), zh.copied);
        EXPECT_EQ(bar.copyButton()->glyph(), QStringLiteral("checkmark"));
    }

    // Members are destroyed in reverse order, so the bar, declared last, goes before the clipboard
    // it points to and the scheduler it uses. Keep it last.
    FakeClipboard clipboard;
    FakeScheduler timers;
    ReportBar bar{zh};
};

TEST_F(ReportBarTest, WithoutAReportTheButtonIsDisabledAndTheNoticeShows)
{
    expectCopyState();
    EXPECT_FALSE(bar.copyButton()->isEnabled());
    EXPECT_EQ(bar.notice()->text(), zh.disclaimer);
    EXPECT_EQ(testing::textColor(*bar.notice()), Theme::color(ThemeColor::muted));

    click();
    // The count of write attempts shows that the clipboard was not even asked.
    EXPECT_EQ(clipboard.writes, 0);
    expectCopyState();
}

TEST_F(ReportBarTest, AnEmptyReportCanBeCopiedAndReplacesTheClipboard)
{
    bar.setReport(QString());
    // Having a report is not the same as having text: once one is set the button works, even if
    // the report is empty.
    EXPECT_TRUE(bar.copyButton()->isEnabled());
    click();
    EXPECT_EQ(clipboard.text(), QString());
    expectCopiedState();

    // Steps to 1499 ms and then to 1500 ms pin the moment of the reset to the millisecond.
    timers.advance(1499ms);
    expectCopiedState();
    timers.advance(1ms);
    expectCopyState();
}

TEST_F(ReportBarTest, EachClickHasItsOwnResetThatALaterClickDoesNotPostpone)
{
    bar.setReport(QStringLiteral("first"));
    click();
    // The first click is at 0 and its reset is due at 1500. The second comes at 1000 with its own
    // reset due at 2500, so the button goes back at 1500, just 500 ms after the second click.
    timers.advance(1000ms);
    bar.setReport(QStringLiteral("second"));
    expectCopiedState();
    click();
    EXPECT_EQ(clipboard.text(), QStringLiteral("second"));

    timers.advance(499ms);
    expectCopiedState();
    timers.advance(1ms); // 1.5 s after the first click
    expectCopyState();
    timers.advance(1000ms); // the second click's reset changes nothing visible
    expectCopyState();
    EXPECT_EQ(timers.pending(), 0u);
}

TEST_F(ReportBarTest, ARefusedClipboardShowsNothingNew)
{
    clipboard.refuseWrites = true;
    bar.setReport(QStringLiteral("报告"));
    click();
    // The write was attempted once and refused. The bar must neither claim a copy nor leave a
    // reset waiting.
    EXPECT_EQ(clipboard.writes, 1);
    expectCopyState();
    EXPECT_EQ(timers.pending(), 0u);
}

TEST_F(ReportBarTest, LanguageSwitchRelabelsInPlaceAndKeepsTheCopiedState)
{
    bar.setReport(QStringLiteral("x"));
    click();
    bar.retranslate(en);
    EXPECT_EQ(bar.copyButton()->text(), en.copied);
    EXPECT_EQ(bar.notice()->text(), en.disclaimer);
    // The reset is scheduled before the switch yet gives the English label, so the text has to be
    // looked up when the reset runs and not stored with it.
    timers.advance(1500ms);
    EXPECT_EQ(bar.copyButton()->text(), en.copyReport);
}

TEST(ReportBarLifetime, AResetDueAfterTheBarIsGoneTouchesNothing)
{
    FakeClipboard clipboard;
    FakeScheduler timers;
    auto bar = std::make_unique<ReportBar>(zh);
    bar->setClipboard(&clipboard);
    bar->setScheduler(timers.scheduler());
    bar->setReport(QStringLiteral("x"));
    QTest::mouseClick(bar->copyButton(), Qt::LeftButton);
    // Destroys the bar while its reset is still waiting in the scheduler, which outlives it.
    bar.reset();
    timers.advance(2s); // must not crash
    ReportBar fresh(zh);
    EXPECT_FALSE(fresh.isShowingCopied());
}

TEST(ReportBarSystemClipboard, CopiesMultiLineChineseTextExactlyAndResetsOnTheEventLoop)
{
    // Leaves HTML on the clipboard, so the test can tell a full replacement from text added beside
    // older formats. The clipboard takes ownership of the mime data passed to it.
    QGuiApplication::clipboard()->setText(QStringLiteral("earlier"));
    auto* earlier = new QMimeData;
    earlier->setHtml(QStringLiteral("<b>earlier</b>"));
    QGuiApplication::clipboard()->setMimeData(earlier);

    const QString report =
        QStringLiteral("【涨停情绪市场脉冲】2024-05-10\n情绪分: 72\n\n- 连板高度 5 板 · 封板率 +81.5%\n");
    // Neither a clipboard nor a scheduler is set here, so the bar uses its own defaults.
    ReportBar bar(zh);
    bar.setReport(report);
    QTest::mouseClick(bar.copyButton(), Qt::LeftButton);

    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text().toUtf8(), report.toUtf8());
    EXPECT_FALSE(data->hasHtml()) << "earlier content is gone";
    EXPECT_TRUE(bar.isShowingCopied());
    // Twice the 1.5 seconds the state lasts, which leaves room for a slow machine. The wait ends
    // as soon as the condition holds.
    EXPECT_TRUE(testing::waitUntil([&bar] { return !bar.isShowingCopied(); }, 3s));
}

} // namespace report_bar_test
} // namespace vantrel
