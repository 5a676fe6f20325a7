// The screens built ahead over the fake market: while the user stays on the module grid every screen
// is built, hidden, and nothing is asked of the service; opening a module shows the screen built for
// it and only then loads it. After the screens, the glyphs of their fonts are warmed ahead in short
// slices, which a click goes between.

#include "app/MainWindow.h"
#include "app/ModulesView.h"
#include "app/RootView.h"
#include "models/HeatRadarModel.h"
#include "support-qt/ServedWindow.h"
#include "ui/page/ScreenPage.h"

#include <QApplication>
#include <QPointer>

#include <gtest/gtest.h>

#include <algorithm>

namespace vantrel {
namespace {

using namespace std::chrono_literals;

// The program's main window at a size of its own, shown over the fake market.
class ScreensAhead : public ::testing::Test {
protected:
    ScreensAhead()
    {
        window.resize(1240, 824);
        window.show();
    }

    testing::ServedWindow served;
    MainWindow& window = served.app.mainWindow();
    const ModulesView& modules = *window.root()->modules();
};

TEST_F(ScreensAhead, EveryScreenIsBuiltHiddenAndAsksNothingOfTheServiceUntilItsModuleOpens)
{
    ASSERT_TRUE(testing::ServedWindow::settle([&] { return !modules.isBuildingAhead(); }));

    const QList<ScreenPage*> built = window.findChildren<ScreenPage*>();
    EXPECT_EQ(built.size(), static_cast<qsizetype>(allAgentModules.size())) << "a screen for every module";
    EXPECT_TRUE(std::none_of(built.begin(), built.end(), [](const ScreenPage* screen) { return screen->isVisible(); }))
        << "all of them out of sight behind the grid";
    // Time for a load, had a screen started one.
    testing::ServedWindow::settle([] { return false; }, 300ms);
    EXPECT_TRUE(served.market.requests().empty()) << "first: " << served.market.requests().front().path;

    QWidget* opened = served.open(AgentModule::heatRadar, window.size());
    EXPECT_TRUE(built.contains(static_cast<ScreenPage*>(opened))) << "the screen built ahead is the one shown";
    ASSERT_TRUE(testing::ServedWindow::settle([&] { return !served.app.viewModel().heatRadar().isLoading(); }));
    EXPECT_TRUE(served.app.viewModel().heatRadar().report().has_value());
    EXPECT_FALSE(served.market.requests().empty()) << "the module opened loads";
}

TEST_F(ScreensAhead, AModuleClickedBeforeTheGlyphsAreWarmedOpensAndLoadsAtOnce)
{
    const auto everyScreenBuilt = [&] {
        return window.findChildren<ScreenPage*>().size() == static_cast<qsizetype>(allAgentModules.size());
    };
    ASSERT_TRUE(testing::ServedWindow::settle(everyScreenBuilt));
    ASSERT_TRUE(modules.isBuildingAhead()) << "the glyphs are still to be warmed";

    QWidget* opened = served.open(AgentModule::heatRadar, window.size());
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(opened->isVisible()) << "the click went between two slices";
    EXPECT_TRUE(modules.isBuildingAhead());
    ASSERT_TRUE(testing::ServedWindow::settle([&] { return served.app.viewModel().heatRadar().report().has_value(); }));
    EXPECT_TRUE(testing::ServedWindow::settle([&] { return !modules.isBuildingAhead(); })) << "and the warming ends";
}

} // namespace
} // namespace vantrel
