/*
 * Exercises a list that shows rows up to a limit, unfolds the rest through a toggle and keeps row
 * widgets by id. StockList supplies the id, build and refill functions and counts the widgets
 * built, which is how the tests tell a new row from a kept or refilled one. Each test sets items,
 * may click the toggle, set new items or switch the texts, and then reads the rows and labels. A
 * list that is on show unfolds over several turns of the event loop, so there the order of show,
 * click and processEvents matters.
 */
#include "ui/controls/CollapsibleList.h"

#include "support-qt/QtTestHelpers.h"
#include "ui/controls/PlainButton.h"
#include "ui/text/ThemedLabel.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

struct Stock {
    QString code;
    QString name;
};

const CollapsibleListView::Texts zh{QStringLiteral("展开全部"), QStringLiteral("收起"), QStringLiteral("暂无数据")};
const CollapsibleListView::Texts en{QStringLiteral("Show all"), QStringLiteral("Show less"), QStringLiteral("No data")};

// Ids come from the index, padded to six digits, so 1 gives 000001.SZ. The suffix goes into the
// name only: two calls with different suffixes give changed content under the same ids.
std::vector<Stock> stocks(int count, const QString& suffix = {})
{
    std::vector<Stock> list;
    for (int i = 0; i < count; ++i)
        list.push_back(
            {QStringLiteral("%1.SZ").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("股票%1%2").arg(i).arg(suffix)});
    return list;
}

class StockList : public CollapsibleList<Stock> {
public:
    // Without an updater the list is given an empty RowUpdater, which makes it build changed items
    // anew instead of refilling their rows.
    StockList(int limit, bool withUpdater)
        : CollapsibleList<Stock>(
              [](const Stock& s) { return s.code; },
              [this](const Stock& s) {
                  // Counts new widgets only; a row refilled by the updater leaves the number as it
                  // is.
                  ++built;
                  return new QLabel(s.name);
              },
              withUpdater ? RowUpdater([](QWidget* row, const Stock& s) { static_cast<QLabel*>(row)->setText(s.name); })
                          : RowUpdater(),
              limit, zh)
    {}

    // The casts hold because the builder above makes each row a QLabel; another row type there
    // needs a change here too.
    QStringList shownNames() const
    {
        QStringList names;
        for (QWidget* row : shownRows())
            names << static_cast<QLabel*>(row)->text();
        return names;
    }

    int built = 0;
};

struct FoldCase {
    int count;
    int limit;
    int shownFolded;
    bool toggle;
    QString foldedTitle;
};

TEST(CollapsibleList, FoldsToItsLimitWithACountedToggle)
{
    // The toggle appears only when there are more items than the limit, and its number is the
    // whole count, not the hidden part: 4 items at limit 3 read (4). At limit 0 no row shows but
    // the toggle does, and the no-data label stays hidden because there are items.
    const FoldCase table[] = {
        {0, 3, 0, false, {}},
        {3, 3, 3, false, {}},
        {4, 3, 3, true, QStringLiteral("展开全部 (4)")},
        {23, 5, 5, true, QStringLiteral("展开全部 (23)")},
        {2, 0, 0, true, QStringLiteral("展开全部 (2)")},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(::testing::Message() << row.count << " items, limit " << row.limit);
        StockList list(row.limit, true);
        list.setItems(stocks(row.count));
        EXPECT_EQ(list.shownRows().size(), static_cast<std::size_t>(row.shownFolded));
        EXPECT_EQ(list.built, row.shownFolded) << "hidden rows are not built";
        // The list is never shown here, so isVisible would be false throughout; isHidden still
        // tells whether the list itself hid the child.
        EXPECT_EQ(!list.toggle()->isHidden(), row.toggle);
        EXPECT_EQ(!list.noDataLabel()->isHidden(), row.count == 0);
        if (row.toggle)
            EXPECT_EQ(list.toggle()->text(), row.foldedTitle);
    }
}

TEST(CollapsibleList, ToggleUnfoldsAndFoldsAgain)
{
    StockList list(3, true);
    list.setItems(stocks(4));
    EXPECT_EQ(Theme::color(list.toggle()->color()), Theme::color(ThemeColor::accentStrong));
    // The list is not on show, so the click unfolds it whole and the names can be read without
    // processing events.
    QTest::mouseClick(list.toggle(), Qt::LeftButton);
    EXPECT_TRUE(list.isExpanded());
    EXPECT_EQ(list.shownNames(), (QStringList{"股票0", "股票1", "股票2", "股票3"}));
    EXPECT_EQ(list.toggle()->text(), QStringLiteral("收起"));
    QTest::mouseClick(list.toggle(), Qt::LeftButton);
    EXPECT_FALSE(list.isExpanded());
    EXPECT_EQ(list.shownNames().size(), 3);
    EXPECT_EQ(list.built, 4) << "folding hides rows instead of dropping them";
}

TEST(CollapsibleList, ALongListOnShowUnfoldsOverAFewTurnsInOrder)
{
    StockList list(10, true);
    list.setItems(stocks(300));
    // Showing the list before the click is what makes the unfold come in portions.
    list.show();
    QTest::mouseClick(list.toggle(), Qt::LeftButton);
    const std::size_t first = list.shownRows().size();
    EXPECT_GT(first, 10U) << "the first rows of the unfold show at once";
    EXPECT_LT(first, 300U) << "not all of them in one turn";
    EXPECT_EQ(list.toggle()->text(), QStringLiteral("收起"));
    // The cap on turns makes an unfold that stalls fail in the checks below instead of looping for
    // ever.
    for (int turn = 0; turn < 50 && list.shownRows().size() < 300; ++turn)
        QApplication::processEvents();
    const auto all = stocks(300);
    QStringList names;
    for (const Stock& stock : all)
        names << stock.name;
    EXPECT_EQ(list.shownNames(), names);
    EXPECT_EQ(list.built, 300);

    // Folded while it unfolds: the rows still to come never come.
    StockList folding(10, true);
    folding.setItems(stocks(300));
    folding.show();
    QTest::mouseClick(folding.toggle(), Qt::LeftButton);
    // Read before the second click, so that a row built by a turn still queued after the fold
    // would show up as a difference.
    const int built = folding.built;
    QTest::mouseClick(folding.toggle(), Qt::LeftButton);
    for (int turn = 0; turn < 10; ++turn)
        QApplication::processEvents();
    EXPECT_EQ(folding.shownRows().size(), 10U);
    EXPECT_EQ(folding.built, built);

    // Unfolded while hidden, nothing waits for a frame: every row at once.
    StockList hidden(10, true);
    hidden.setItems(stocks(300));
    hidden.setExpanded(true);
    EXPECT_EQ(hidden.shownRows().size(), 300U);
}

TEST(CollapsibleList, UpdatesKeepRowsByIdAndTheUnfoldedState)
{
    StockList list(2, true);
    list.setItems(stocks(5));
    QTest::mouseClick(list.toggle(), Qt::LeftButton);
    const QWidget* third = list.shownRows()[2];

    // New data for the same ids, in another order, plus one new record.
    auto next = stocks(5, QStringLiteral("'"));
    // The record at index 2 moves to the front, and its widget has to move with it; comparing
    // pointers below shows that the row was not merely rebuilt with the same text.
    std::swap(next[0], next[2]);
    next.push_back({QStringLiteral("600519.SH"), QStringLiteral("贵州茅台")});
    list.setItems(next);
    EXPECT_TRUE(list.isExpanded());
    EXPECT_EQ(list.shownNames(), (QStringList{"股票2'", "股票1'", "股票0'", "股票3'", "股票4'", "贵州茅台"}));
    EXPECT_EQ(list.shownRows()[0], third) << "the row of a kept id is the same widget";
    // Five rows from the first unfold and one for the new id; the five kept ids are refilled in
    // place.
    EXPECT_EQ(list.built, 6);

    // Shorter than the limit: no toggle, still unfolded; a longer list later shows whole.
    list.setItems(stocks(1));
    EXPECT_TRUE(list.toggle()->isHidden());
    list.setItems(stocks(4));
    EXPECT_EQ(list.shownRows().size(), 4u);
    EXPECT_EQ(list.toggle()->text(), QStringLiteral("收起"));
}

TEST(CollapsibleList, WithAnUpdaterRowsOfIdsThatLeftAreRefilledForNewIds)
{
    StockList list(3, true);
    list.setItems(stocks(5));
    auto next = stocks(2);
    next.push_back({QStringLiteral("600519.SH"), QStringLiteral("贵州茅台")});
    // This code is already taken by 股票1, so the item can't share that row. It lies past the limit
    // of 3 and gets its own widget only on unfolding, which brings the count from 3 to 4.
    next.push_back({QStringLiteral("000001.SZ"), QStringLiteral("平安银行")});
    list.setItems(next);
    EXPECT_EQ(list.shownNames(), (QStringList{"股票0", "股票1", "贵州茅台"}));
    EXPECT_EQ(list.built, 3) << "the third row is the refilled row of a code that left";

    QTest::mouseClick(list.toggle(), Qt::LeftButton);
    EXPECT_EQ(list.shownNames(), (QStringList{"股票0", "股票1", "贵州茅台", "平安银行"}));
    EXPECT_EQ(list.built, 4) << "no spare row is kept past the update";
}

TEST(CollapsibleList, WithoutAnUpdaterChangedItemsAreBuiltAfresh)
{
    // The ids stay the same, but with no updater the new names can only be shown by new widgets: 2
    // + 2 = 4 built.
    StockList list(5, false);
    list.setItems(stocks(2));
    list.setItems(stocks(2, QStringLiteral("*")));
    EXPECT_EQ(list.shownNames(), (QStringList{"股票0*", "股票1*"}));
    EXPECT_EQ(list.built, 4);
}

TEST(CollapsibleList, RepeatedIdsStillGetARowEach)
{
    StockList list(5, true);
    // The second A must not claim the row already given to the first, or one of the two names
    // would be lost.
    list.setItems({{"A", "a1"}, {"A", "a2"}, {"B", "b"}});
    EXPECT_EQ(list.shownNames(), (QStringList{"a1", "a2", "b"}));
}

TEST(CollapsibleList, LanguageSwitchRelabelsInPlace)
{
    StockList list(1, true);
    list.setItems(stocks(3));
    list.retranslate(en);
    EXPECT_EQ(list.toggle()->text(), QStringLiteral("Show all (3)"));
    QTest::mouseClick(list.toggle(), Qt::LeftButton);
    list.retranslate(zh);
    EXPECT_TRUE(list.isExpanded());
    EXPECT_EQ(list.toggle()->text(), QStringLiteral("收起"));

    // The empty list shows the no-data text, which has to follow the texts given last and keep its
    // muted colour.
    list.setItems({});
    list.retranslate(en);
    EXPECT_EQ(list.noDataLabel()->text(), QStringLiteral("No data"));
    EXPECT_EQ(testing::textColor(*list.noDataLabel()), Theme::color(ThemeColor::muted));
}

} // namespace
} // namespace vantrel
