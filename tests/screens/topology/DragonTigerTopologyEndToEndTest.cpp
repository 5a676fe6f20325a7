/*
 * Loads the topology screen from a served market and checks the graph, node selection, stepping to
 * an earlier day and recovery from a failed request. Requests travel from the screen through the
 * model and data client to the server, and the tests turn the executor until the model is idle.
 * Screenshots are saved along the way in several looks and widths.
 */
#include "screens/topology/DragonTigerTopologyView.h"

#include "data/AShareDataProvider.h"
#include "data/TradingCalendar.h"
#include "models/DragonTigerTopologyModel.h"
#include "support-qt/AppFixtures.h"
#include "support-qt/QtTestHelpers.h"
#include "ui/charts/TopologyCanvas.h"
#include "ui/controls/CollapsibleList.h"
#include "ui/controls/DateNavigator.h"
#include "ui/controls/KPITile.h"
#include "ui/controls/SectionCard.h"
#include "ui/controls/SmallButton.h"
#include "ui/page/ModuleStatusBar.h"
#include "ui/text/ThemedLabel.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <iostream>

namespace vantrel {
namespace {

// The real data client and service over the fake market on loopback, the topology model and the screen.
class DragonTigerTopologyEndToEndTest : public ::testing::Test, protected testing::ServedApp {
protected:
    // Returns the outcome instead of asserting, so a timeout can stop the calling test. The limit
    // is 30 seconds because answers come over a real connection.
    bool settle()
    {
        return executor->runUntil([this] { return !model.isLoading(); }, std::chrono::seconds(30));
    }

    void screenshot(const QString& name, int width = 1240)
    {
        view.resize(width, 2600);
        QApplication::processEvents(); // the layouts the last change asked for
        // A view without a graph may have no canvas, and is then saved as it stands. Otherwise the
        // picture waits until the edges are worked out, or they could be missing from it.
        if (TopologyCanvas* canvas = view.canvas()) {
            canvas->repaint(); // starts working out the flows' course, unless it is known already
            ASSERT_TRUE(testing::waitUntil([canvas] { return !canvas->edgesPending(); }));
        }
        testing::saveScreenshot(view, name);
    }

    // The order matters: the model takes the calendar and the view takes the model. Destruction
    // runs in reverse, so the view goes first.
    std::shared_ptr<TradingCalendar> calendar = std::make_shared<TradingCalendar>(app.data(), executor);
    DragonTigerTopologyModel model{{app.data(), calendar, executor}};
    DragonTigerTopologyView view{app, model};
};

TEST_F(DragonTigerTopologyEndToEndTest, ShowsTheServedDayAndSelectsANode)
{
    view.show();
    ASSERT_TRUE(settle());
    ASSERT_NE(view.graphBlock(), nullptr) << model.errorText().value_or("");
    const FlowGraph& graph = *model.graph();
    EXPECT_EQ(view.navigator()->dateLabel()->text(), QString::fromStdString(graph.date));
    EXPECT_FALSE(graph.edges.empty());
    // The list stops at 30 rows: 12 edges would give 12 rows, 80 would give 30.
    EXPECT_EQ(view.edgeList()->itemCount(), static_cast<int>(std::min<std::size_t>(graph.edges.size(), 30)));

    const auto stocks = graph.nodesOf(FlowGraph::NodeKind::stock);
    ASSERT_FALSE(stocks.empty());
    // The selection is made on the model, and the view must show its card without another load.
    model.setSelectedNodeID(stocks.front().id);
    ASSERT_NE(view.selectionCard(), nullptr);
    EXPECT_EQ(view.selectionCard()->titleText()->text(), QString::fromStdString(stocks.front().label));

    testing::inEveryLook(app, [this](const QString& look) { screenshot(QStringLiteral("topology-") + look); });
    EXPECT_NE(view.selectionCard(), nullptr) << "the selection outlives the language switches";
    screenshot(QStringLiteral("topology-en-narrow"), 760);

    view.navigator()->previousButton()->click();
    // Waits for the date to change before settling, since the model may still be idle right after
    // the click.
    ASSERT_TRUE(executor->runUntil([this, &graph] { return model.date() != std::optional<std::string>(graph.date); },
                                   std::chrono::seconds(30)));
    ASSERT_TRUE(settle());
    // Dates written year first with fixed widths compare correctly as text.
    EXPECT_LT(model.displayDate(), std::string("2024-06-14"));
    EXPECT_EQ(view.selectionCard(), nullptr) << "a new day arrives with nothing selected";
}

TEST_F(DragonTigerTopologyEndToEndTest, FailingBoardShowsTheErrorAndReloadRecovers)
{
    // Only this one endpoint fails, which is enough to leave the screen without a graph.
    market.setFault("/api/a-share/special-data/dragon-tiger-list", {.httpStatus = 500});
    view.show();
    ASSERT_TRUE(settle());
    EXPECT_EQ(view.graphBlock(), nullptr);
    EXPECT_TRUE(view.statusBar()->errorBanner()->isVisibleTo(&view));
    std::cout << "[ status ] " << view.statusBar()->errorLabel()->text().toStdString() << "\n";
    screenshot(QStringLiteral("topology-error"));

    // The fault must be gone before the click, as reloading sends the request again.
    market.clearFaults();
    view.reloadButton()->click();
    ASSERT_TRUE(settle());
    EXPECT_NE(view.graphBlock(), nullptr);
    EXPECT_FALSE(view.statusBar()->errorBanner()->isVisibleTo(&view));
}

} // namespace
} // namespace vantrel
