/*
 * Drives a page header, a status bar and a date navigator through construction, clicks, new states
 * and a language switch, and compares what they show with the texts and theme colours they should
 * carry. No event loop runs behind the tests, so before geometry is read a test runs the layout
 * itself, renders the widget or processes events. Callbacks count into local variables captured by
 * reference, and copied errors go to a recording clipboard in place of the system's. The status
 * bar is taken from a table of states, through the room it takes among its neighbours, to error
 * texts of about a million characters.
 */
#include "ui/controls/DateNavigator.h"
#include "ui/page/ModuleHeader.h"
#include "ui/page/ModuleStatusBar.h"

#include "support-qt/QtTestHelpers.h"
#include "ui/controls/PlainButton.h"
#include "ui/controls/RoundedPanel.h"
#include "ui/controls/SmallButton.h"
#include "ui/style/Glyphs.h"
#include "ui/text/ThemedLabel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

const ModuleHeader::Texts headerZh{QStringLiteral("涨停情绪市场脉冲"), QStringLiteral("返回模块列表")};
const ModuleHeader::Texts headerEn{QStringLiteral("Limit-Up Sentiment Pulse"), QStringLiteral("Back to modules")};

TEST(ModuleHeader, ShowsIconAndNameAndGoesBack)
{
    int backs = 0;
    QWidget page;
    auto* header = new ModuleHeader(
        QStringLiteral("waveform.path.ecg"), headerZh, [&backs] { ++backs; }, &page);
    auto* trailing = new QPushButton(QStringLiteral("刷新"));
    // The button is made without a parent; adding it puts it inside a widget of the header's,
    // which is read back below as its parent to find where the controls stand.
    header->addTrailing(trailing);

    EXPECT_EQ(header->title()->text(), headerZh.name);
    EXPECT_EQ(header->title()->font().weight(), QFont::DemiBold);
    EXPECT_EQ(header->title()->font().pixelSize(), TextStyles::pixelSize(TextStyle::title2));
    EXPECT_EQ(testing::textColor(*header->title()), Theme::color(ThemeColor::text));
    EXPECT_EQ(header->icon()->name(), QStringLiteral("waveform.path.ecg"));
    EXPECT_EQ(header->icon()->color(), Tint(ThemeColor::accent));
    EXPECT_EQ(header->backButton()->glyph(), QStringLiteral("chevron.left"));
    EXPECT_EQ(header->backButton()->color(), Tint(ThemeColor::muted));
    EXPECT_EQ(header->backButton()->toolTip(), headerZh.backToModules);

    EXPECT_EQ(header->layout()->spacing(), 10);
    EXPECT_EQ(header->trailingRow()->indexOf(trailing), header->trailingRow()->count() - 1);

    // Wide enough, the controls share the title's line at its trailing end; narrower, they take a line
    // of their own below it, still at the trailing end, and the header grows by that line.
    const QWidget* controls = trailing->parentWidget();
    // The page stays hidden, so a resize alone would not move the children. The height must come
    // from the width first, because the header is taller once its controls wrap.
    const auto layOut = [header](int width) {
        header->resize(width, header->heightForWidth(width));
        header->layout()->setGeometry(header->rect());
    };
    const int oneLine = header->sizeHint().width();
    // The 40 extra points make the check tell: controls merely placed after the title would now
    // end short of the header's right edge.
    layOut(oneLine + 40);
    // QRect::right() is left + width - 1, so 1 is added before comparing it with a width.
    EXPECT_EQ(controls->geometry().right() + 1, header->width());
    EXPECT_LT(controls->y(), header->title()->sizeHint().height());
    const int oneLineHeight = header->height();
    const int narrow = header->minimumSizeHint().width();
    // Were the least width no smaller than the one-line width, the controls would have no reason
    // to wrap and the checks below would prove nothing, so the test stops here.
    ASSERT_LT(narrow, oneLine);
    layOut(narrow);
    EXPECT_GT(header->height(), oneLineHeight);
    EXPECT_GE(controls->y(), header->title()->sizeHint().height());
    EXPECT_EQ(controls->geometry().right() + 1, header->width());

    QTest::mouseClick(header->backButton(), Qt::LeftButton);
    EXPECT_EQ(backs, 1);

    header->retranslate(headerEn);
    EXPECT_EQ(header->title()->text(), headerEn.name);
    EXPECT_EQ(header->backButton()->toolTip(), headerEn.backToModules);
}

// One state given to the bar and what it should then show. The caption is compared only where the
// loading row is expected, so rows without it leave the caption empty.
struct StatusCase {
    const char* what;
    ModuleStatus status;
    bool loadingRow;
    QString caption;
    bool banner;
};

TEST(ModuleStatusBar, FollowsTheLoadCycle)
{
    const QString loading = QStringLiteral("正在拉取数据…");
    // One bar goes through the rows in order, so each state is also tested as a change from the
    // one before. Progress that is absent falls back to the general loading text, while progress
    // that is present but empty is shown as it is. An error left from an earlier try stays up
    // beside the loading row during a retry.
    const StatusCase table[] = {
        {"idle", {false, std::nullopt, std::nullopt}, false, {}, false},
        {"loading", {true, std::nullopt, std::nullopt}, true, loading, false},
        {"progress",
         {true, QStringLiteral("拉取板块日K 12/300"), std::nullopt},
         true,
         QStringLiteral("拉取板块日K 12/300"),
         false},
        {"empty progress", {true, QString(), std::nullopt}, true, QString(), false},
        {"failed", {false, std::nullopt, QStringLiteral("网络错误")}, false, {}, true},
        {"retrying over an error", {true, std::nullopt, QStringLiteral("网络错误")}, true, loading, true},
    };
    QWidget page;
    auto* bar =
        new ModuleStatusBar({loading, QStringLiteral("复制完整错误信息"), QStringLiteral("关闭错误提示")}, &page);
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        bar->setStatus(row.status);
        // The page is never shown, so isVisible() would be false for everything here; isHidden()
        // tells whether the widget itself was hidden.
        EXPECT_EQ(bar->isHidden(), !row.loadingRow && !row.banner) << "hidden while it has nothing to show";
        EXPECT_EQ(!bar->loadingRow()->isHidden(), row.loadingRow);
        EXPECT_EQ(!bar->errorBanner()->isHidden(), row.banner);
        if (row.loadingRow)
            EXPECT_EQ(bar->loadingCaption()->text(), row.caption);
        // The error text is dereferenced only in rows that expect a banner, and those rows do
        // carry one.
        if (row.banner)
            EXPECT_EQ(bar->errorLabel()->text(), *row.status.errorText);
    }
    // Idle, the bar takes no room.
    auto* stack = new QVBoxLayout(&page);
    stack->addWidget(bar);
    auto* below = new QLabel(QStringLiteral("卡片"), &page);
    stack->addWidget(below);
    stack->addStretch(1);
    page.resize(600, 400);
    // Showing or hiding the bar only posts a request for a new layout. Activating the stack
    // carries it out at once, so the label's position belongs to the status just set.
    const auto belowTop = [&](const ModuleStatus& status) {
        bar->setStatus(status);
        stack->activate();
        return below->y();
    };
    const int whileLoading = belowTop({true, QStringLiteral("行业 K 线 43/90"), std::nullopt});
    EXPECT_GT(whileLoading, bar->loadingRow()->sizeHint().height());
    // The label moves up to the top margin itself, so neither the bar nor the spacing after it
    // remains while idle.
    EXPECT_EQ(belowTop({}), stack->contentsMargins().top());

    EXPECT_EQ(testing::textColor(*bar->loadingCaption()), Theme::color(ThemeColor::muted));
    EXPECT_EQ(testing::textColor(*bar->errorLabel()), Theme::color(ThemeColor::danger));
    EXPECT_EQ(bar->errorBanner()->fill(), Tint(ThemeColor::danger, 0.08));

    // The bar was left idle above. Loading without progress brings back the caption that comes
    // from the texts, the one a language switch has to replace.
    bar->setStatus({true, std::nullopt, std::nullopt});
    bar->retranslate({QStringLiteral("Fetching data…"), QStringLiteral("Copy the full error message"),
                      QStringLiteral("Close the error message")});
    EXPECT_EQ(bar->loadingCaption()->text(), QStringLiteral("Fetching data…"));
    EXPECT_EQ(bar->copyErrorButton()->toolTip(), QStringLiteral("Copy the full error message"));
}

TEST(ModuleStatusBar, ALongErrorWrapsAndGrowsTheBanner)
{
    ModuleStatusBar bar({QStringLiteral("…"), QString(), QString()});
    bar.setStatus({false, std::nullopt, QStringLiteral("短")});
    testing::render(bar, 320);
    // Height of the banner around a single line, its padding included, at the same width as the
    // long error below. Two further line spacings on top of it mean at least three lines.
    const int oneLine = bar.errorBanner()->height();
    bar.setStatus(
        {false, std::nullopt, QString(QStringLiteral("接口返回错误,请检查 API Key 或稍后重试。")).repeated(6)});
    testing::render(bar, 320);
    EXPECT_EQ(bar.errorBanner()->width(), 320);
    EXPECT_GE(bar.errorBanner()->height(), oneLine + 2 * bar.errorLabel()->fontMetrics().lineSpacing())
        << "at least three lines";
    EXPECT_TRUE(bar.errorLabel()->wordWrap());
}

TEST(ModuleStatusBar, AnErrorOfAnyLengthStaysWithinThePageInAFewLinesAndCopiesWhole)
{
    // An error and how the banner should treat it. A cut error is shown in part and ends in an
    // ellipsis; leastLines is a lower bound on the height of the label, counted in lines.
    struct ErrorCase {
        const char* what;
        QString error;
        bool cut;
        int leastLines;
        bool brokenMidWord = false; // whole, in lines the banner breaks itself
    };
    const QString sentence = QStringLiteral("接口返回错误,请检查 API Key 或稍后重试。");
    // For the cut rows leastLines equals the maximum, so the two height checks below meet and pin
    // the label to exactly that many lines. The last row holds 1 << 20 = 1,048,576 characters
    // without a place to break, which also makes slow measuring noticeable.
    const ErrorCase table[] = {
        {"ordinary", QStringLiteral("数据服务返回 HTTP 500"), false, 1},
        {"an unbroken path over two lines", QString(220, u'x'), false, 2, true},
        {"a few lines", sentence.repeated(8), false, 2},
        {"unbroken", QString(3000, u'x'), true, ModuleStatusBar::maximumErrorLines},
        {"many words", sentence.repeated(60), true, ModuleStatusBar::maximumErrorLines},
        {"1 MB unbroken", QString(1 << 20, u'a'), true, ModuleStatusBar::maximumErrorLines},
    };
    // Measures a label of count one-letter lines in the style and colour used for errors, so the
    // limits follow the font in use instead of fixed pixel numbers.
    const auto linesHeight = [](int count) {
        const ThemedLabel lines(QStringList(count, QStringLiteral("x")).join(u'\n'), TextStyle::callout,
                                ThemeColor::danger);
        return lines.sizeHint().height();
    };
    // The narrower window is also the bound put on the page's minimum width below, so the page is
    // tried at the tightest width it must fit as well as with room to spare.
    for (const int window : {960, 1240}) {
        for (const auto& row : table) {
            SCOPED_TRACE(::testing::Message() << row.what << " at " << window);
            // A screen's page: its margins around the bar, the rest below.
            QWidget page;
            auto* column = new QVBoxLayout(&page);
            column->setContentsMargins(24, 24, 24, 24);
            auto* bar = new ModuleStatusBar(
                {QStringLiteral("…"), QStringLiteral("复制完整错误信息"), QStringLiteral("关闭错误提示")}, &page);
            column->addWidget(bar);
            column->addStretch(1);
            testing::RecordingClipboard clipboard;
            // Set before any click, so the copies made below can be read back without touching the
            // system clipboard.
            bar->setClipboard(&clipboard);
            bar->setStatus({false, std::nullopt, row.error});

            // Asked before the page is rendered: a long unbroken word must not raise the page's
            // minimum width and force the window wider than 960.
            EXPECT_LE(page.minimumSizeHint().width(), 960);
            testing::render(page, window);
            // Shown, the banner breaks its lines at its width; they ask for their height in a second pass.
            QApplication::processEvents();
            QApplication::processEvents();
            // The column's margins take 24 on each side, 48 in all, leaving 912 of 960 and 1192 of
            // 1240.
            EXPECT_EQ(bar->errorBanner()->width(), window - 48);

            const ThemedLabel& label = *bar->errorLabel();
            const QStringList lines = label.text().split(u'\n');
            EXPECT_LE(lines.size(), ModuleStatusBar::maximumErrorLines);
            EXPECT_LE(label.height(), linesHeight(ModuleStatusBar::maximumErrorLines));
            EXPECT_GE(label.height(), linesHeight(row.leastLines));
            // The copy button appears when the text on screen differs from the error itself,
            // either shortened or with line breaks put in. An error shown as it came needs no
            // button.
            EXPECT_EQ(bar->copyErrorButton()->isVisible(), row.cut || row.brokenMidWord);
            if (row.brokenMidWord) {
                // Joined with nothing between them, the lines give back the error, so breaking it
                // added and lost no character other than the line breaks.
                EXPECT_EQ(lines.join(QString()), row.error);
                QTest::mouseClick(bar->copyErrorButton(), Qt::LeftButton);
                EXPECT_EQ(clipboard.text(), row.error) << "selected, the lines would copy with breaks in them";
            } else if (row.cut) {
                // These lines are already broken to fit. One wider than the label would be clipped
                // or wrapped again, taking the label past its line limit.
                for (const QString& line : lines)
                    EXPECT_LE(label.fontMetrics().horizontalAdvance(line), label.width())
                        << line.left(40).toStdString();
                EXPECT_TRUE(lines.last().endsWith(u'…'));
                EXPECT_LE(bar->copyErrorButton()->geometry().right(), bar->errorBanner()->width());
                QTest::mouseClick(bar->copyErrorButton(), Qt::LeftButton);
                EXPECT_EQ(clipboard.text(), row.error) << "the whole text, not the lines shown";
            } else {
                // Equal text also means that no break was put in: where the words allow it,
                // wrapping is left to the label.
                EXPECT_EQ(label.text(), row.error);
            }
        }
    }
}

const DateNavigator::Texts navigatorZh{QStringLiteral("前一交易日"), QStringLiteral("后一交易日"),
                                       QStringLiteral("今天")};
const DateNavigator::Texts navigatorEn{QStringLiteral("Previous trading day"), QStringLiteral("Next trading day"),
                                       QStringLiteral("Today")};

TEST(DateNavigator, EachButtonCallsItsOwnActionOncePerClick)
{
    int previous = 0, next = 0, today = 0;
    DateNavigator navigator(
        QStringLiteral("2024-05-10"), navigatorZh, [&] { ++previous; }, [&] { ++next; }, [&] { ++today; });
    // Setting a date from code must not call an action; otherwise a screen that sets the date from
    // within an action would call itself again.
    navigator.setDate(QStringLiteral("2024-05-09"));
    EXPECT_EQ(previous + next + today, 0) << "nothing is called on its own";

    // Two clicks here against one on each of the others give this button a count of its own, so an
    // action wired to the wrong button shows up as a wrong number.
    QTest::mouseClick(navigator.previousButton(), Qt::LeftButton);
    QTest::mouseClick(navigator.previousButton(), Qt::LeftButton);
    QTest::mouseClick(navigator.nextButton(), Qt::LeftButton);
    QTest::mouseClick(navigator.todayButton(), Qt::LeftButton);
    EXPECT_EQ(previous, 2);
    EXPECT_EQ(next, 1);
    EXPECT_EQ(today, 1);

    // The date set later is the one shown, not the one given at construction.
    EXPECT_EQ(navigator.dateLabel()->text(), QStringLiteral("2024-05-09"));
    EXPECT_EQ(navigator.previousButton()->glyph(), QStringLiteral("chevron.left"));
    EXPECT_EQ(navigator.nextButton()->glyph(), QStringLiteral("chevron.right"));
    EXPECT_EQ(navigator.previousButton()->toolTip(), navigatorZh.previousDay);
    EXPECT_EQ(navigator.nextButton()->toolTip(), navigatorZh.nextDay);
    EXPECT_EQ(navigator.todayButton()->text(), navigatorZh.today);
    EXPECT_TRUE(navigator.previousButton()->isEnabled() && navigator.nextButton()->isEnabled());

    navigator.retranslate(navigatorEn);
    EXPECT_EQ(navigator.todayButton()->text(), navigatorEn.today);
    EXPECT_EQ(navigator.nextButton()->toolTip(), navigatorEn.nextDay);
}

TEST(DateNavigator, DayBoxIsAtLeast88WideAndCentresItsText)
{
    // Without a third action there is no today button: its accessor gives null, and the layout
    // holds just the two arrows and the date between them.
    DateNavigator navigator(
        QStringLiteral("5-10"), navigatorZh, [] {}, [] {});
    EXPECT_EQ(navigator.todayButton(), nullptr);
    EXPECT_EQ(navigator.layout()->count(), 3);
    testing::render(navigator);
    EXPECT_EQ(navigator.dateLabel()->width(), 88);
    EXPECT_EQ(navigator.dateLabel()->alignment(), Qt::AlignCenter);
    // Remembered with the short date, to show below that a wider date box pushes the next button
    // along instead of running under it.
    const int nextAt = navigator.nextButton()->x();

    // This text needs more than 88, so the least width must act as a floor and not as a fixed
    // size.
    navigator.setDate(QStringLiteral("2024-05-10 星期五 (最近交易日)"));
    testing::render(navigator);
    EXPECT_GT(navigator.dateLabel()->width(), 88);
    EXPECT_GT(navigator.nextButton()->x(), nextAt);
}

} // namespace
} // namespace vantrel
