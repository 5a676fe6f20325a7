/*
 * Checks a block of cards that a screen builds in steps and keeps just above its report bar. The
 * first step runs inside the call to build; later ones wait in an executor that the tests run by
 * hand, so the page can be inspected between two steps. Positions are often read before any Qt
 * event is handled, which shows that the block settles the layout itself. Other tests drop a block
 * half built, replace one with a widget of the screen's own, and refill a text deep in a card.
 */
#include "ui/page/ReportBlock.h"

#include "support/ManualExecutor.h"
#include "ui/page/ScreenWidgets.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace vantrel {
namespace {

// A screen's page with a report bar, its block going in just above the bar.
struct Screen {
    // Shared with the block, which queues its later steps here. Nothing queued runs until a test
    // calls runNext() or drain().
    std::shared_ptr<testing::ManualExecutor> executor = std::make_shared<testing::ManualExecutor>();
    QWidget screen;
    QVBoxLayout* page = ScreenWidgets::scrollingPage(&screen, 1000);
    QLabel* bar = new QLabel(QStringLiteral("report bar"));
    ReportBlock block{executor};

    // The bar must be on the page before the block can be placed in front of it. Showing the
    // screen and handling its events gives the page real positions and lets isVisible() become
    // true for cards added later.
    Screen()
    {
        page->addWidget(bar);
        ScreenWidgets::endPage(page);
        block.placeBefore(page, bar);
        screen.resize(420, 300);
        screen.show();
        QApplication::processEvents();
    }

    // The bar's top on the page, as the window shows it now.
    int barTop() const { return bar->mapTo(page->parentWidget(), QPoint()).y(); }
    // Measured in the same coordinates as barTop(), those of the widget that holds the page, so
    // the two can be compared directly and scrolling does not affect them.
    int bottomOf(const QWidget* card) const { return card->mapTo(page->parentWidget(), QPoint()).y() + card->height(); }
};

// Made without a parent, for the block to take in. The fixed height keeps spare room on the page
// from stretching it.
QWidget* card(int height)
{
    auto* result = new QLabel(QStringLiteral("card"));
    result->setFixedHeight(height);
    return result;
}

TEST(ReportBlock, PutsACardATurnAboveTheBarAndSettlesThePageAfterEach)
{
    Screen screen;
    QWidget* first = nullptr;
    QWidget* second = nullptr;
    // The steps write to the test's own variables by reference, so first and second must live
    // until the last step has run.
    screen.block.build({[&] { screen.block.add(first = card(120)); }, [&] { screen.block.add(second = card(80)); }});

    ASSERT_NE(screen.block.widget(), nullptr);
    EXPECT_EQ(screen.block.widget()->objectName(), QStringLiteral("reportBlock"));
    // Adjacent indices mean that nothing stands between the block and the bar.
    EXPECT_EQ(screen.page->indexOf(screen.block.widget()) + 1, screen.page->indexOf(screen.bar));
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(second, nullptr) << "the second card waits for the next turn";
    EXPECT_GT(screen.barTop(), screen.bottomOf(first)) << "the bar below the first card before any event is handled";
    EXPECT_TRUE(screen.block.pending());

    // Runs one queued step and handles no Qt events, so the positions below are those the step
    // itself left behind.
    ASSERT_TRUE(screen.executor->runNext());
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->isVisible());
    EXPECT_GT(second->y(), first->y());
    EXPECT_GT(screen.barTop(), screen.bottomOf(second)) << "and below the second one in the turn that brings it";
    EXPECT_FALSE(screen.block.pending());
}

TEST(ReportBlock, ADroppedBlockLeavesThePageAtOnceAndIsDeletedOnceTheEventInHandIsOver)
{
    Screen screen;
    bool secondRan = false;
    screen.block.build({[&] { screen.block.add(card(120)); }, [&] { secondRan = true; }});
    // A QPointer turns null when its widget is deleted, which lets the test tell a block that is
    // merely hidden from one that is gone.
    QPointer<QWidget> dropped = screen.block.widget();

    screen.block.drop();
    EXPECT_EQ(screen.block.widget(), nullptr);
    EXPECT_FALSE(screen.block.pending());
    ASSERT_TRUE(dropped) << "a click in it may be what dropped it";
    EXPECT_FALSE(dropped->isVisible());
    // Taken out of the layout and not just hidden, so the page holds no place for it while it
    // waits to be deleted.
    EXPECT_EQ(screen.page->indexOf(dropped), -1);
    // Runs whatever is still queued. The second step must not act, since the block it would add to
    // has been dropped.
    screen.executor->drain();
    EXPECT_FALSE(secondRan) << "the steps still waiting go with the block";
    // Deferred deletion waits for an event of its own, sent here explicitly so the test need not
    // return to an event loop.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(dropped);
}

TEST(ReportBlock, AWidgetPutInByTheFirstStepIsTheBlockTheLaterStepsFill)
{
    Screen screen;
    auto* hint = new QLabel(QStringLiteral("no data yet"));
    hint->setObjectName(QStringLiteral("hint"));
    // A widget can be put in without any build, as a screen does for a hint in place of a report.
    screen.block.put(hint);
    EXPECT_EQ(screen.block.widget(), hint);
    EXPECT_TRUE(hint->isVisible());

    QWidget* own = nullptr;
    QWidget* added = nullptr;
    screen.block.build({[&] {
                            own = new QWidget;
                            own->setObjectName(QStringLiteral("ownBlock"));
                            // The widget needs a layout of its own, as this is where the card of
                            // the later step goes: added ends up as a child of own, with no
                            // further block around it.
                            new QVBoxLayout(own);
                            screen.block.put(own);
                        },
                        [&] { screen.block.add(added = card(60)); }});
    // Checked before the executor is drained: the first step has already run inside build, so the
    // hint leaves at once.
    EXPECT_FALSE(hint->isVisible()) << "the block it replaced goes";
    screen.executor->drain();
    EXPECT_EQ(screen.block.widget(), own);
    EXPECT_EQ(own->objectName(), QStringLiteral("ownBlock"));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->parentWidget(), own);
    EXPECT_TRUE(added->isVisible());
}

TEST(ReportBlock, ATextRefilledDeepInACardHasItsRoomOnceThePageIsSettledForARefill)
{
    Screen screen;
    QLabel* value = nullptr;
    screen.block.build({[&] {
        auto* panel = new QWidget;
        auto* rows = new QVBoxLayout(panel);
        auto* inner = new QWidget;
        auto* line = new QHBoxLayout(inner);
        line->addWidget(value = new QLabel(QStringLiteral("1")));
        line->addStretch(1);
        rows->addWidget(inner);
        screen.block.add(panel);
    }});
    // Lets the page settle around the one-letter text first, so the label starts out too narrow
    // for the text that follows.
    QApplication::processEvents();

    value->setText(QStringLiteral("a much longer text than the one before"));
    // The label sits two layouts below the card, in a row inside a panel. A new text only posts a
    // layout request, so unless the settling reaches those inner layouts the label would keep its
    // old width until events are handled.
    screen.block.settle(ScreenWidgets::Change::refill);
    EXPECT_GE(value->width(), value->sizeHint().width()) << "before any event is handled";
}

} // namespace
} // namespace vantrel
