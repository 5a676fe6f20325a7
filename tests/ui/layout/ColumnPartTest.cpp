/*
 * Checks that a part of a column keeps its card while the content stays the same, replaces it when
 * the content changes, and disturbs nothing around it. The first tests go through Page, where
 * returned pointers and a build counter tell a reused card from a new one. The later ones put an
 * event filter on a card in a scrolling page and count its resizes and paints. There the order
 * matters: the page is settled and its events delivered before counting starts, so what is counted
 * comes from the change alone.
 */
#include "ui/layout/ColumnPart.h"

#include "ui/layout/AdaptiveGrid.h"
#include "ui/page/ScreenWidgets.h"

#include <QApplication>
#include <QLabel>
#include <QPaintEvent>
#include <QPointer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <string>

namespace vantrel {
namespace {

// A page holding a column of two parts, shown as a screen shows its report's cards.
struct Page {
    // The order of these members matters: block is created as a child of page and column as the
    // layout of block, so each needs the one before it. The parts come later and are therefore
    // destroyed while the page and its cards still exist.
    QWidget page;
    QWidget* block = new QWidget(&page);
    QVBoxLayout* column = new QVBoxLayout(block);
    ColumnPart<std::string> top;
    ColumnPart<int, QLabel> bottom;
    // Counts the runs of both build callbacks; a place call that reuses its card leaves it
    // unchanged.
    int built = 0;

    // The page is shown while its column is still empty, so cards placed later join a visible
    // page, where a new child does not become visible just by being created.
    Page()
    {
        new QVBoxLayout(&page);
        page.layout()->addWidget(block);
        page.show();
    }

    // The text is both the content that is compared and what the card shows. The fixed object name
    // lets a test find the card among the children of block.
    QWidget* placeTop(const std::string& text)
    {
        return top.place(
            column, 0, text,
            [&] {
                ++built;
                auto* card = new QLabel(QString::fromStdString(text));
                card->setObjectName(QStringLiteral("top"));
                return card;
            });
    }

    // The index is left to the caller, so a test can ask for the same content at another position.
    QLabel* placeBottom(int index, int value)
    {
        return bottom.place(
            column, index, value,
            [&] {
                ++built;
                return new QLabel(QString::number(value));
            });
    }
};

TEST(ColumnPart, KeepsACardWhileItsContentStaysAndReplacesItInPlaceWhenItChanges)
{
    Page page;
    QWidget* first = page.placeTop("a");
    QLabel* second = page.placeBottom(1, 1);
    EXPECT_EQ(page.column->indexOf(first), 0);
    EXPECT_EQ(page.column->indexOf(second), 1);
    EXPECT_TRUE(second->isVisible()) << "shown at once";

    EXPECT_EQ(page.placeTop("a"), first);
    EXPECT_EQ(page.placeBottom(1, 1), second);
    EXPECT_EQ(page.built, 2) << "the same content builds nothing";

    // A QPointer becomes null when its widget is deleted, which tells a deletion put off until
    // later from one done inside place.
    QPointer<QWidget> old = first;
    QWidget* replaced = page.placeTop("b");
    EXPECT_NE(replaced, first);
    EXPECT_EQ(page.column->indexOf(replaced), 0) << "in the place of the card it replaces";
    EXPECT_EQ(page.column->count(), 2);
    ASSERT_TRUE(old) << "deleted once the event in hand is over, not in it";
    EXPECT_FALSE(old->isVisible());
    EXPECT_EQ(page.column->indexOf(old), -1) << "no longer one of the column's cards";
    // The replaced card still exists under the same name at this point, and findChild returns the
    // first match, so the new card has to come first among the children.
    EXPECT_EQ(page.block->findChild<QWidget*>(QStringLiteral("top")), replaced) << "met before the one it replaced";
    // No event loop is running here, so the deferred deletion is asked for by its event type.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(old);
}

TEST(ColumnPart, MovesAKeptCardToItsIndexAndRemovesAnAbsentOne)
{
    Page page;
    QLabel* kept = page.placeBottom(0, 7);
    page.placeTop("above");
    EXPECT_EQ(page.column->indexOf(kept), 1) << "pushed down by the card placed above it";
    EXPECT_EQ(page.placeBottom(1, 7), kept);

    page.top.remove(page.column);
    EXPECT_EQ(page.top.widget(), nullptr);
    EXPECT_EQ(page.column->count(), 1);
    // With the top part gone the card is back at index 0, and placing the same content there
    // neither builds nor moves anything.
    EXPECT_EQ(page.placeBottom(0, 7), kept);
    EXPECT_EQ(page.column->indexOf(kept), 0);

    page.placeTop("back");
    // The three builds are 7, "above" and "back"; the repeated placements of 7 added none.
    EXPECT_EQ(page.built, 3) << "a removed part is built again when it returns";
}

TEST(ColumnPart, BuildsAgainOnceItsCardIsGoneWithItsColumn)
{
    Page page;
    page.placeTop("a");
    // Takes the layout and the card along without a word to the part. The content is still "a", so
    // comparing content alone would hand back a deleted card; the part also has to know that its
    // card is gone.
    delete page.block;
    page.block = new QWidget(&page.page);
    page.column = new QVBoxLayout(page.block);
    QWidget* rebuilt = page.placeTop("a");
    EXPECT_EQ(page.built, 2);
    EXPECT_EQ(page.column->indexOf(rebuilt), 0);
}

TEST(ColumnPart, BuildsAgainInAColumnThatTookThePlaceOfItsOwn)
{
    Page page;
    QPointer<QWidget> old = page.placeTop("a");
    QWidget* retired = page.block;
    // Unlike a deleted column, a retired one stays alive for now and so does its card. The part
    // must therefore notice that the card belongs to a different column from the one it is given.
    ColumnParts::retire(static_cast<QBoxLayout*>(page.page.layout()), retired);
    page.block = ColumnParts::insertColumn(static_cast<QBoxLayout*>(page.page.layout()), 0, 0, QStringLiteral("b"));
    page.column = static_cast<QVBoxLayout*>(page.block->layout());
    QWidget* rebuilt = page.placeTop("a");
    EXPECT_NE(rebuilt, old.data()) << "the card of the retired column is not on show";
    EXPECT_EQ(page.column->indexOf(rebuilt), 0);
    EXPECT_TRUE(rebuilt->isVisible());
    ASSERT_TRUE(old);
    EXPECT_EQ(old->parentWidget(), retired) << "left to go with its column";
}

// Counts the resizes and paints its widget receives, and what of it the paints covered.
class Touches : public QObject {
public:
    // Counting begins with construction, so an instance is made once the first layout and paint
    // are over. Qt removes the filter when this object is destroyed.
    explicit Touches(QWidget* widget) { widget->installEventFilter(this); }
    int resizes = 0;
    int paints = 0;
    QRegion painted;

protected:
    // Returns false so that the widget still handles the event; the filter watches and changes
    // nothing.
    bool eventFilter(QObject*, QEvent* event) override
    {
        resizes += event->type() == QEvent::Resize ? 1 : 0;
        if (event->type() == QEvent::Paint) {
            ++paints;
            painted += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
};

// The rectangles of a QRegion do not overlap, so their areas can simply be added, and a spot
// painted twice counts once.
int area(const QRegion& region)
{
    int sum = 0;
    for (const QRect& rect : region)
        sum += rect.width() * rect.height();
    return sum;
}

// Eight tiles in rows as wide as the page allows: squeezed into less height, the grid shrinks.
QWidget* tiles()
{
    // In a window 420 wide at most two columns fit, as three need 466. That makes four rows or
    // more, at least 4 * 40 + 3 * 8 = 184 high, so two such grids outgrow a window of 300.
    std::vector<QWidget*> cells;
    for (int i = 0; i < 8; ++i) {
        auto* cell = new QLabel(QStringLiteral("tile %1").arg(i));
        cell->setMinimumHeight(40);
        cells.push_back(cell);
    }
    return new AdaptiveGrid(std::move(cells), 150, 8, 400);
}

// Handling one event can post others, such as a layout request that leads to a resize and then a
// paint, so a single turn might stop half way.
void deliverEvents()
{
    for (int turn = 0; turn < 4; ++turn)
        QApplication::processEvents();
}

TEST(ColumnPart, APartPutInBelowOthersLeavesThemAsTheyWereOnceThePageIsSettled)
{
    QWidget screen;
    QVBoxLayout* page = ScreenWidgets::scrollingPage(&screen, 1000, 12);
    QWidget* block = ColumnParts::insertColumn(page, 0, 12, QStringLiteral("block"));
    auto* below = new QLabel(QStringLiteral("below the cards"));
    page->addWidget(below);
    screen.resize(420, 300); // the cards grow the page beyond the window: it scrolls
    screen.show();
    auto* column = static_cast<QBoxLayout*>(block->layout());
    ColumnPart<int> first;
    ColumnPart<int> second;
    QWidget* above = first.place(column, 0, 1, tiles);
    ScreenWidgets::settlePage(block);
    deliverEvents();
    const QRect aboveAt = above->geometry();

    const Touches touches(above);
    QWidget* added = second.place(column, 1, 2, tiles);
    ScreenWidgets::settlePage(block);
    // Read before any event is delivered and compared again afterwards, which shows that
    // settlePage alone gave the new part its final place.
    const QRect addedAt = added->geometry();
    deliverEvents();
    EXPECT_EQ(touches.resizes, 0) << "not squeezed into the column's old height on the way";
    EXPECT_EQ(touches.paints, 0) << "nothing of it repainted";
    EXPECT_EQ(above->geometry(), aboveAt);
    EXPECT_EQ(added->geometry(), addedAt) << "in its place at once";
    // QRect::bottom() is the last row inside the rectangle, so 1 is added to get past it; 12 is
    // the spacing the column was made with.
    EXPECT_EQ(added->y(), aboveAt.bottom() + 1 + 12);
    EXPECT_EQ(added->height(), added->heightForWidth(added->width()));
    // The two widgets have different parents, so both positions are mapped to the screen widget
    // before they are compared.
    EXPECT_GT(below->mapTo(&screen, QPoint()).y(), added->mapTo(&screen, QPoint()).y() + added->height());
}

// A card that grows inside a row or a column of cards on a page repaints what it covers anew, and
// leaves a card beside or above it as it was (but for a sliver next to the growing one, which Qt
// repaints in a column).
TEST(PageStacks, ACardThatGrowsLeavesTheOtherCardsOfItsStackUnpainted)
{
    struct Row {
        const char* name;
        QWidget* (*stack)(QWidget* kept, QWidget* growing);
    };
    const Row rows[] = {
        {"row",
         [](QWidget* kept, QWidget* growing) {
             // Aligned to the top, the kept card stays where it is when its neighbour makes the
             // row higher; centred, it would move and be repainted.
             return ScreenWidgets::hstack({kept, growing}, 8, Qt::AlignTop, false);
         }},
        {"column",
         [](QWidget* kept, QWidget* growing) {
             return ScreenWidgets::vstack({kept, growing}, 8);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QWidget screen;
        QVBoxLayout* page = ScreenWidgets::scrollingPage(&screen, 1000, 12);
        auto* kept = new QWidget;
        kept->setFixedHeight(100);
        auto* growing = new QWidget;
        growing->setFixedHeight(50);
        page->addWidget(row.stack(kept, growing));
        ScreenWidgets::endPage(page);
        screen.resize(420, 400);
        screen.show();
        deliverEvents();

        const Touches touches(kept);
        growing->setFixedHeight(150);
        deliverEvents();
        // Makes sure the growth really took place, since a card that never grew would also leave
        // its neighbour unpainted.
        EXPECT_EQ(growing->height(), 150);
        // A quarter leaves room for the sliver but not for a full repaint: of a card 400 by 100,
        // less than 10000 of its 40000 pixels may be painted.
        EXPECT_LT(area(touches.painted), area(QRegion(kept->rect())) / 4);
    }
}

} // namespace
} // namespace vantrel
