/*
 * Checks that discardViewState() undoes what a visit did to a page and keeps the page's data.
 * VisitedScreen puts a scroll area, a foldable list and a copy button, wired to a fake clipboard
 * and fake timers, on one page. The test disturbs all three, confirms that it did, calls the reset
 * and reads the widgets back.
 */
#include "ui/page/ScreenPage.h"

#include "support-qt/QtTestHelpers.h"
#include "ui/controls/CollapsibleList.h"
#include "ui/controls/SmallButton.h"
#include "ui/page/ReportBar.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using testing::FakeClipboard;
using testing::FakeScheduler;

// A screen with what a visit changes: a scrolled page, an unfolded list and a copied report.
class VisitedScreen : public ScreenPage {
public:
    // The member initialisers have already created area, list and bar when this body runs; the
    // layouts and setWidget() then give them the parents that own them.
    VisitedScreen()
    {
        auto* column = new QVBoxLayout(this);
        column->addWidget(area);
        auto* content = new QWidget;
        content->setFixedSize(2000, 2000);
        auto* inside = new QVBoxLayout(content);
        inside->addWidget(list);
        area->setWidget(content);
        area->resize(300, 300);
        column->addWidget(bar);
        list->setItems({1, 2, 3, 4, 5});
        bar->setClipboard(&clipboard);
        bar->setScheduler(timers.scheduler());
        bar->setReport(QStringLiteral("report"));
    }

    QScrollArea* area = new QScrollArea;
    CollapsibleList<int>* list = new CollapsibleList<int>(
        [](int n) { return QString::number(n); }, [](int n) { return new QLabel(QString::number(n)); }, {}, 2,
        {QStringLiteral("more"), QStringLiteral("less"), QStringLiteral("none")});
    FakeClipboard clipboard;
    FakeScheduler timers;
    ReportBar* bar = new ReportBar({QStringLiteral("Copy"), QStringLiteral("Copied"), QStringLiteral("Notice")});
};

TEST(ScreenPage, DiscardingTheVisitScrollsBackFoldsTheListsAndDropsTheCopiedMark)
{
    VisitedScreen screen;
    screen.resize(400, 400);
    screen.show();
    // Content 2000 pixels square in a 400 pixel window leaves both scroll ranges well above 500
    // and 300. The window is shown first so that its layout has set those ranges, since setValue()
    // clamps to them.
    screen.area->verticalScrollBar()->setValue(500);
    screen.area->horizontalScrollBar()->setValue(300);
    screen.list->setExpanded(true);
    QTest::mouseClick(screen.bar->copyButton(), Qt::LeftButton);
    // Without these two checks, the ones after the reset would also pass on a screen that was
    // never disturbed.
    ASSERT_TRUE(screen.bar->isShowingCopied());
    ASSERT_EQ(screen.list->shownRows().size(), 5u);

    screen.discardViewState();
    EXPECT_EQ(screen.area->verticalScrollBar()->value(), 0);
    EXPECT_EQ(screen.area->horizontalScrollBar()->value(), 0);
    EXPECT_FALSE(screen.list->isExpanded());
    EXPECT_EQ(screen.list->shownRows().size(), 2u);
    EXPECT_FALSE(screen.bar->isShowingCopied());
    EXPECT_EQ(screen.bar->copyButton()->text(), QStringLiteral("Copy"));
    EXPECT_EQ(screen.list->itemCount(), 5) << "what the screen shows stays";
}

} // namespace
} // namespace vantrel
