// Cards and chips in rows as the window shows them: the strongest and weakest sectors side by side
// where two fit, one above the other where they do not; chips in one row, 6 points apart, centred on
// their lead text's line.

#include "models/DragonTigerWatchModel.h"
#include "models/MarketTrendModel.h"
#include "screens/trend/MarketTrendView.h"
#include "screens/trend/StockResearchCard.h"
#include "screens/watch/DragonTigerWatchView.h"
#include "support-qt/ServedWindow.h"
#include "ui/controls/Chip.h"
#include "ui/controls/RowButton.h"
#include "ui/controls/SectionCard.h"
#include "ui/controls/SmallButton.h"
#include "ui/layout/AdaptiveGrid.h"
#include "ui/text/ThemedLabel.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace vantrel {
namespace {

std::string sizeName(QSize size)
{
    return std::to_string(size.width()) + "x" + std::to_string(size.height());
}

// Window coordinates let widgets with different parents be compared directly.
QRect placeOf(const QWidget& widget)
{
    return QRect(widget.mapTo(widget.window(), QPoint(0, 0)), widget.size());
}

// The chips a row shows, in order, a count of those left out included: 6 points apart, all centred on
// the line of the lead text before them.
void expectOneRowOfChips(const QWidget& row, const QWidget* lead, const std::string& what)
{
    constexpr int gap = 6;
    // findChildren promises no left-to-right order and also returns hidden chips, so the visible
    // ones are picked out and sorted by their left edge before neighbours are compared.
    std::vector<const QWidget*> shown;
    for (const Chip* chip : row.findChildren<Chip*>())
        if (chip->isVisible())
            shown.push_back(chip);
    std::sort(shown.begin(), shown.end(),
              [](const QWidget* a, const QWidget* b) { return placeOf(*a).left() < placeOf(*b).left(); });
    // With fewer than two chips the spacing between them would go unchecked. A failed ASSERT
    // leaves just this helper; the calling test goes on.
    ASSERT_GE(shown.size(), 2u) << what;
    // With no lead the first chip sets the line, and the gap before it is not checked.
    const int line = placeOf(lead ? *lead : *shown.front()).center().y();
    const QWidget* before = lead;
    for (const QWidget* chip : shown) {
        const QRect place = placeOf(*chip);
        EXPECT_EQ(place.center().y(), line) << what << ": a chip off the lead's line";
        // QRect::right() is the last column inside the rectangle, hence the − 1: a lead ending at
        // 59 and a chip starting at 66 leave columns 60 … 65, which is 6 points.
        if (before)
            EXPECT_EQ(place.left() - placeOf(*before).right() - 1, gap) << what;
        EXPECT_LE(place.right(), placeOf(row).right()) << what << ": a chip past the row's end";
        before = chip;
    }
}

class CardRowsTest : public ::testing::Test {
protected:
    // Declared before app, which refers into it: members are initialised in order of declaration.
    // GoogleTest makes a new fixture, and so a new window, for each test.
    testing::ServedWindow window;
    AppViewModel& app = window.app.viewModel();
};

TEST_F(CardRowsTest, TheSectorCardsStandSideBySideWhereTwoFit)
{
    auto* view = qobject_cast<MarketTrendView*>(window.open(AgentModule::marketTrend, testing::windowSizes[1]));
    ASSERT_NE(view, nullptr);
    QTest::mouseClick(view->refreshButton(), Qt::LeftButton);
    // Looked up afresh at each call, since a language change rebuilds the cards and a kept pointer
    // could dangle. Null until the report block holds the row.
    const auto sectorRow = [&] {
        return view->reportBlock() ? view->reportBlock()->findChild<AdaptiveGrid*>(QStringLiteral("sectorRow"))
                                   : nullptr;
    };
    ASSERT_TRUE(window.settle([&] { return !app.marketTrend().isLoading() && sectorRow(); }));
    for (const AppLanguage language : {AppLanguage::zh, AppLanguage::en}) {
        testing::setLanguage(app, language);
        // The cards are built anew in the language, one a turn.
        ASSERT_TRUE(window.settle(
            [&] { return sectorRow() && view->reportBlock()->findChild<QWidget*>(QStringLiteral("rotationCard")); }));
        // One size, the other, then the first again, so the same cards have to change arrangement
        // in both directions.
        for (const QSize size : {testing::windowSizes[1], testing::windowSizes[0], testing::windowSizes[1]}) {
            window.resize(size);
            const std::string what = sizeName(size) + (language == AppLanguage::zh ? " zh" : " en");
            ASSERT_NE(sectorRow(), nullptr) << what;
            const auto& cards = sectorRow()->cells();
            ASSERT_EQ(cards.size(), 2u);
            const QRect strongest = placeOf(*cards[0]);
            const QRect weakest = placeOf(*cards[1]);
            // Abreast from a page with room for two cards of rows about 400 points long.
            const bool roomForTwo = sectorRow()->width() >= 850;
            // Ties the width rule to the two sizes: if the page fell on the same side of 850 at
            // both, one of the branches below would never run.
            EXPECT_EQ(roomForTwo, size == testing::windowSizes[1]) << what << ": the page is " << sectorRow()->width();
            if (roomForTwo) {
                EXPECT_EQ(strongest.top(), weakest.top()) << what;
                EXPECT_LT(strongest.right(), weakest.left()) << what;
            } else {
                // Stacked, the strongest sectors come first and their card takes the full width of
                // the row.
                EXPECT_LT(strongest.bottom(), weakest.top()) << what;
                EXPECT_EQ(strongest.width(), sectorRow()->width()) << what;
            }
        }
    }
}

TEST_F(CardRowsTest, FactorChipsStandInOneRowCentredOnTheirLead)
{
    auto* view = qobject_cast<MarketTrendView*>(window.open(AgentModule::marketTrend, testing::windowSizes[1]));
    ASSERT_NE(view, nullptr);
    auto* card = view->findChild<StockResearchCard*>();
    ASSERT_NE(card, nullptr);
    QTest::keyClicks(card->symbolField(), QStringLiteral("600519"));
    QTest::mouseClick(card->researchButton(), Qt::LeftButton);
    // The end of loading alone is not enough: the row must also have been built before it can be
    // measured.
    ASSERT_TRUE(window.settle([&] { return !app.marketTrend().isLoadingStock() && card->factorRow(); }));
    for (const QSize size : testing::windowSizes) {
        window.resize(size);
        // The first label found in the row is taken as the lead, so the chips must share its line
        // and start 6 points after it.
        expectOneRowOfChips(*card->factorRow(), card->factorRow()->findChild<ThemedLabel*>(),
                            "factor chips at " + sizeName(size));
    }
}

TEST_F(CardRowsTest, ASeatsPreferredConceptsStandInOneRow)
{
    auto* view =
        qobject_cast<DragonTigerWatchView*>(window.open(AgentModule::dragonTigerWatch, testing::windowSizes[1]));
    ASSERT_NE(view, nullptr);
    // A report block can be there while its cards are still being added, so the end of building is
    // awaited too before the players card is looked up.
    const auto loaded = [&] {
        return !app.dragonTigerWatch().isLoading() && view->reportBlock() && !view->isBuildingBlock();
    };
    ASSERT_TRUE(window.settle(loaded));
    auto* players = view->reportBlock()->findChild<SectionCard*>(QStringLiteral("playersCard"));
    ASSERT_NE(players, nullptr);
    auto* seat = players->findChild<RowButton*>(QStringLiteral("playerLine"));
    ASSERT_NE(seat, nullptr);
    QTest::mouseClick(seat, Qt::LeftButton);
    // Null until the click on the seat has brought up its detail card with the chips; the search
    // is repeated at each call, so no pointer is kept across a rebuild.
    const auto chips = [&]() -> QWidget* {
        auto* detail = view->reportBlock()->findChild<SectionCard*>(QStringLiteral("playerDetailCard"));
        return detail ? detail->findChild<QWidget*>(QStringLiteral("conceptChips")) : nullptr;
    };
    ASSERT_TRUE(window.settle([&] { return chips() && chips()->isVisible(); }));
    for (const QSize size : testing::windowSizes) {
        window.resize(size);
        // No lead is passed here, so the chips are held to the line of the first one.
        expectOneRowOfChips(*chips(), nullptr, "concept chips at " + sizeName(size));
    }
}

} // namespace
} // namespace vantrel
