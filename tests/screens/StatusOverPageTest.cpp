// The real window over the fake market on loopback: a screen's loading row and error banner stand
// over its page, below the header, and no card moves when they come and go.
#include "app/MainWindow.h"
#include "models/AppViewModel.h"
#include "models/CashFlowAuditModel.h"
#include "models/DragonTigerWatchModel.h"
#include "models/HeatRadarModel.h"
#include "models/LimitUpPulseModel.h"
#include "screens/cashflow/CashFlowAuditView.h"
#include "screens/heatradar/HeatRadarView.h"
#include "screens/limitup/LimitUpPulseView.h"
#include "screens/watch/DragonTigerWatchView.h"
#include "support-qt/PageScroll.h"
#include "support-qt/QtTestHelpers.h"
#include "support-qt/ServedWindow.h"
#include "ui/controls/PlainButton.h"
#include "ui/controls/RoundedPanel.h"
#include "ui/controls/SectionCard.h"
#include "ui/controls/SmallButton.h"
#include "ui/page/ModuleHeader.h"
#include "ui/page/ModuleStatusBar.h"
#include "ui/page/ScreenPage.h"
#include "ui/page/ScreenWidgets.h"
#include "ui/text/ThemedLabel.h"

#include <QAccessible>
#include <QApplication>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vantrel {
namespace {

using namespace std::chrono_literals;
using fakemarket::Fault;

// A screen, a request its refresh makes, its refresh button, and whether that request failing fails
// the refresh (a cash-flow audit tells a stock's failure in its row).
struct StatusCase {
    const char* name;
    AgentModule module;
    const char* path;
    std::function<QAbstractButton*(QWidget&)> refresh;
    std::function<ModuleStatusBar*(QWidget&)> bar;
    bool fails = true;
};

// What a screen reader finds of `widget`: its role and name, none while it is not shown.
std::optional<std::pair<QAccessible::Role, QString>> toldOf(QWidget& widget)
{
    QAccessibleInterface* told = QAccessible::queryAccessibleInterface(&widget);
    if (!told || told->state().invisible)
        return std::nullopt;
    return std::pair(told->role(), told->text(QAccessible::Name));
}

std::vector<StatusCase> statusCases()
{
    return {
        {"heat radar", AgentModule::heatRadar, "/api/a-share/special-data/hot-stock-list",
         [](QWidget& s) { return static_cast<HeatRadarView&>(s).reloadButton(); },
         [](QWidget& s) { return static_cast<HeatRadarView&>(s).statusBar(); }},
        {"limit-up", AgentModule::limitUpPulse, "/api/a-share/special-data/limit-break-pool",
         [](QWidget& s) { return static_cast<LimitUpPulseView&>(s).reloadButton(); },
         [](QWidget& s) { return static_cast<LimitUpPulseView&>(s).statusBar(); }},
        {"watch", AgentModule::dragonTigerWatch, "/api/a-share/special-data/dragon-tiger-list",
         [](QWidget& s) { return static_cast<DragonTigerWatchView&>(s).refreshButton(); },
         [](QWidget& s) { return static_cast<DragonTigerWatchView&>(s).statusBar(); }},
        {"cash flow", AgentModule::cashFlowAudit, "/api/a-share/financials/income-statements",
         [](QWidget& s) { return static_cast<CashFlowAuditView&>(s).reloadButton(); },
         [](QWidget& s) { return static_cast<CashFlowAuditView&>(s).statusBar(); }, false},
    };
}

class StatusOverPageTest : public ::testing::Test, protected testing::ServedWindow {
protected:
    bool atRest() const
    {
        const auto* page = qobject_cast<const ScreenPage*>(screen());
        const AppViewModel& model = app.viewModel();
        return page && !page->isBuildingBlock() && !model.heatRadar().isLoading() &&
            !model.limitUpPulse().isLoading() && !model.dragonTigerWatch().isLoading() &&
            !model.cashFlowAudit().isLoading();
    }

    // Where the cards stand in the window, top to bottom.
    std::vector<QPoint> cardPlaces() const
    {
        std::vector<QPoint> places;
        for (const SectionCard* card : testing::shownChildren<SectionCard>(screen()))
            places.push_back(card->mapTo(&app.mainWindow(), QPoint(0, 0)));
        return places;
    }

    // What of the page is on show, in the window.
    QRect viewInWindow() const
    {
        const QWidget* viewport = testing::pageOf(*screen())->viewport();
        return {viewport->mapTo(&app.mainWindow(), QPoint(0, 0)), viewport->size()};
    }

    // Whether a click at the middle of `widget` lands on it.
    bool reachable(QWidget& widget) const
    {
        QWidget* window = &app.mainWindow();
        QWidget* under = window->childAt(widget.mapTo(window, widget.rect().center()));
        return under == &widget || widget.isAncestorOf(under);
    }

    // `shown` stands over the page's view, below the header, leaving the header's controls to the pointer.
    void expectOverThePage(QWidget& shown, const ModuleHeader& header, QAbstractButton& refresh) const
    {
        const QRect inWindow(shown.mapTo(&app.mainWindow(), QPoint(0, 0)), shown.size());
        const QRect headerInWindow(header.mapTo(&app.mainWindow(), QPoint(0, 0)), header.size());
        EXPECT_TRUE(viewInWindow().contains(inWindow));
        EXPECT_GT(inWindow.top(), headerInWindow.bottom()) << "below the header";
        EXPECT_TRUE(reachable(shown)) << "over the cards";
        EXPECT_TRUE(reachable(refresh)) << "the header's controls stay free";
    }
};

TEST_F(StatusOverPageTest, TheLoadingRowAndTheErrorStandOverThePageAndMoveNoCard)
{
    for (const StatusCase& row : statusCases()) {
        SCOPED_TRACE(row.name);
        QWidget* screen = open(row.module, {1240, 824});
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(settle([&] { return atRest(); }));
        ASSERT_TRUE(testing::pageAtRest(*screen));
        ModuleStatusBar& bar = *row.bar(*screen);
        QAbstractButton& refresh = *row.refresh(*screen);
        auto* header = screen->findChild<ModuleHeader*>();
        ASSERT_NE(header, nullptr);

        // Idle, the header stands as far from what follows it as the cards from each other.
        QLayout* page = header->parentWidget()->layout();
        QWidget* next = nullptr;
        for (int index = page->indexOf(header) + 1; !next && index < page->count(); ++index)
            if (QWidget* widget = page->itemAt(index)->widget(); widget && !widget->isHidden())
                next = widget;
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->y() - header->geometry().bottom() - 1, ScreenWidgets::pageSpacing);
        EXPECT_FALSE(bar.isVisible());
        const std::vector<QPoint> places = cardPlaces();
        ASSERT_FALSE(places.empty());

        // A refresh that takes a while: the loading row, which a screen reader reads.
        market.setFault(row.path, row.fails ? Fault{.httpStatus = 500, .delay = 500ms} : Fault{.delay = 1s});
        QTest::mouseClick(&refresh, Qt::LeftButton);
        ASSERT_TRUE(settle([&] { return bar.loadingRow()->isVisible(); }, 5s));
        EXPECT_EQ(cardPlaces(), places) << "while loading";
        expectOverThePage(*bar.loadingRow(), *header, refresh);
        const auto caption = toldOf(*bar.loadingCaption());
        ASSERT_TRUE(caption.has_value());
        EXPECT_EQ(caption->second, bar.loadingCaption()->text());
        if (row.fails) {
            // It fails: the error, told as an alert.
            ASSERT_TRUE(settle([&] { return atRest() && bar.errorBanner()->isVisible(); }));
            QApplication::processEvents();
            EXPECT_EQ(cardPlaces(), places) << "with the error";
            EXPECT_FALSE(bar.loadingRow()->isVisible());
            expectOverThePage(*bar.errorBanner(), *header, refresh);
            const auto error = toldOf(*bar.errorBanner());
            ASSERT_TRUE(error.has_value());
            EXPECT_EQ(error->first, QAccessible::AlertMessage);
            EXPECT_EQ(error->second, bar.status().errorText.value_or(QString()));
            EXPECT_TRUE(reachable(*bar.closeErrorButton()));

            // Closed with its button; shown again by the next failure and closed with Esc.
            QTest::mouseClick(bar.closeErrorButton(), Qt::LeftButton);
            EXPECT_FALSE(bar.errorBanner()->isVisible());
            EXPECT_FALSE(bar.isVisible()) << "nothing stays over the page";
            QTest::mouseClick(&refresh, Qt::LeftButton);
            ASSERT_TRUE(settle([&] { return atRest() && bar.errorBanner()->isVisible(); }));
            bar.closeErrorButton()->setFocus(Qt::TabFocusReason);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            EXPECT_FALSE(bar.errorBanner()->isVisible());
            EXPECT_EQ(cardPlaces(), places) << "once closed";
        }

        // A refresh that succeeds.
        market.clearFaults();
        QTest::mouseClick(&refresh, Qt::LeftButton);
        ASSERT_TRUE(settle([&] { return atRest(); }));
        ASSERT_TRUE(testing::pageAtRest(*screen));
        EXPECT_FALSE(bar.isVisible());
        EXPECT_EQ(cardPlaces(), places) << "after a load that succeeds";
    }
}

TEST_F(StatusOverPageTest, TheErrorStandsAtTheTopOfTheViewWithThePageScrolledDown)
{
    auto* screen = static_cast<HeatRadarView*>(open(AgentModule::heatRadar, {960, 664}));
    ASSERT_TRUE(settle([&] { return atRest(); }));
    QScrollBar* bar = testing::pageOf(*screen)->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    QApplication::processEvents();
    const std::vector<QPoint> places = cardPlaces();
    const int position = bar->value();

    market.setFault("/api/a-share/special-data/hot-stock-list", {.httpStatus = 500});
    QTest::mouseClick(screen->reloadButton(), Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return atRest() && screen->statusBar()->errorBanner()->isVisible(); }));
    QApplication::processEvents();
    RoundedPanel& banner = *screen->statusBar()->errorBanner();
    const QRect inWindow(banner.mapTo(&app.mainWindow(), QPoint(0, 0)), banner.size());
    EXPECT_TRUE(viewInWindow().contains(inWindow));
    EXPECT_LE(inWindow.top() - viewInWindow().top(), ScreenWidgets::pageSpacing) << "at the top of the view";
    EXPECT_TRUE(reachable(banner));
    EXPECT_EQ(bar->value(), position);
    EXPECT_EQ(cardPlaces(), places);
}

} // namespace
} // namespace vantrel
