/*
 * Drives the application's main window for GUI tests: a synthetic click on the sidebar selects a
 * module, and the event loop then runs until the screen it brings up is visible. Opening and
 * resizing both end in settle(), so a caller reads geometry after pending layout work has been
 * processed. isAtRest() starts nothing and does not wait, which makes it usable as a condition for
 * settle().
 */
#include "support-qt/ServedWindow.h"

#include "app/MainWindow.h"
#include "app/ModulesView.h"
#include "app/QtMainExecutor.h"
#include "app/RootView.h"
#include "app/SidebarView.h"
#include "data/CurlTransport.h"
#include "models/AppViewModel.h"
#include "models/HeatRadarModel.h"
#include "models/IndustryMatrixModel.h"
#include "models/MarketTrendModel.h"
#include "support-qt/QtTestHelpers.h"
#include "ui/page/ScreenPage.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>

namespace vantrel::testing {

// The base is constructed before `app`, so `temporary` exists when its path is read here; on
// destruction `app` goes first, while the deployment is still there.
ServedWindow::ServedWindow(fakemarket::FakeMarketOptions options)
    : ServedDeployment(std::move(options)),
      app(std::make_unique<AppViewModel>(temporary.path(), std::make_shared<QtMainExecutor>(),
                                         std::make_shared<CurlTransport>()))
{}

QWidget* ServedWindow::open(AgentModule module, QSize size)
{
    app.mainWindow().resize(size);
    app.mainWindow().show();
    QListWidget* list = app.mainWindow().root()->sidebar()->moduleList();
    // The enum value is used as the row index, so the sidebar must list its modules in AgentModule
    // order.
    QListWidgetItem* row = list->item(static_cast<int>(module));
    // Item views take mouse events on their viewport, and visualItemRect() is in viewport
    // coordinates, so the click is sent there and not to the list.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(row).center());
    // The outcome is not checked: after a timeout the caller gets whatever screen() gives then,
    // possibly null or a hidden widget.
    settle([this] { return screen() && screen()->isVisible(); });
    return screen();
}

QWidget* ServedWindow::screen() const
{
    return app.mainWindow().root()->modules()->screen();
}

bool ServedWindow::isAtRest() const
{
    const AppViewModel& model = app.viewModel();
    for (const ModuleModel* module : model.modules())
        if (module->isLoading())
            return false;
    // The cast yields null when there is no screen or it is not a ScreenPage, and the window then
    // counts as not at rest. The flags below cover work that is asked about separately from
    // isLoading().
    const auto* page = qobject_cast<const ScreenPage*>(screen());
    return page && !page->isBuildingBlock() && !model.marketTrend().isLoadingStock() &&
        !model.marketTrend().isReadingCache() && !model.industryMatrix().isLoadingEvidence() &&
        !model.industryMatrix().isReadingCache() && !model.heatRadar().isLoadingTrend();
}

void ServedWindow::resize(QSize size)
{
    app.mainWindow().resize(size);
    // The condition holds at once, so this call serves only for the event passes that follow the
    // wait.
    settle([] { return true; });
}

bool ServedWindow::settle(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    // The result is kept so that the passes below run after a timeout too, without changing what
    // is reported.
    const bool reached = waitUntil(done, timeout);
    // The layouts the last change asked for, the grids reflowing at their width after them.
    for (int pass = 0; pass < 4; ++pass)
        QApplication::processEvents();
    return reached;
}

} // namespace vantrel::testing
