/*
 * Checks the parts of a column, which keep the card they built while the content they are given
 * stays equal and build another when it changes. A placement passes the content and a builder, and
 * the count of builder calls shows whether a card was kept or made anew. The tests follow a card
 * through replacement, a move, a removal and the loss of the whole column.
 */
#include "ui/ColumnPart.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <string>

namespace vantrel {
namespace {

// A page holding a column of two parts, shown as a screen shows its report's cards.
struct Page {
    // Declared before the parts, so it is destroyed after them; it owns the block, and through it
    // the column and the cards.
    QWidget page;
    QWidget* block = new QWidget(&page);
    QVBoxLayout* column = new QVBoxLayout(block);
    ColumnPart<std::string> top;
    ColumnPart<int, QLabel> bottom;
    int built = 0;

    Page()
    {
        new QVBoxLayout(&page);
        page.layout()->addWidget(block);
        page.show();
    }

    QWidget* placeTop(const std::string& text)
    {
        return top.place(column, 0, text, [&] {
            ++built;
            auto* card = new QLabel(QString::fromStdString(text));
            // The old and the new card both carry this name, so a lookup by it shows which of them
            // is met first.
            card->setObjectName(QStringLiteral("top"));
            return card;
        });
    }

    QLabel* placeBottom(int index, int value)
    {
        return bottom.place(column, index, value, [&] {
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

    // A guarded pointer, since the old card is deleted while the test still asks about it.
    QPointer<QWidget> old = first;
    QWidget* replaced = page.placeTop("b");
    EXPECT_NE(replaced, first);
    EXPECT_EQ(page.column->indexOf(replaced), 0) << "in the place of the card it replaces";
    EXPECT_EQ(page.column->count(), 2);
    ASSERT_TRUE(old) << "deleted once the event in hand is over, not in it";
    EXPECT_FALSE(old->isVisible());
    EXPECT_EQ(page.column->indexOf(old), -1) << "no longer one of the column's cards";
    EXPECT_EQ(page.block->findChild<QWidget*>(QStringLiteral("top")), replaced) << "met before the one it replaced";
    // No event loop runs here, so the posted deletion is delivered by hand.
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
    EXPECT_EQ(page.placeBottom(0, 7), kept);
    EXPECT_EQ(page.column->indexOf(kept), 0);

    page.placeTop("back");
    // Three builds: the 7, "above" and "back"; moving the kept card added none.
    EXPECT_EQ(page.built, 3) << "a removed part is built again when it returns";
}

TEST(ColumnPart, BuildsAgainOnceItsCardIsGoneWithItsColumn)
{
    Page page;
    page.placeTop("a");
    // Takes the layout and the card with it, though the content placed next is the same "a"; equal
    // content alone must not count as a kept card.
    delete page.block;
    page.block = new QWidget(&page.page);
    page.column = new QVBoxLayout(page.block);
    QWidget* rebuilt = page.placeTop("a");
    EXPECT_EQ(page.built, 2);
    EXPECT_EQ(page.column->indexOf(rebuilt), 0);
}

} // namespace
} // namespace vantrel
