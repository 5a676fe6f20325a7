/*
 * Joins the application model to its two windows: the constructor sets up Qt's translations,
 * builds the main window and gives the model's market trend part a save dialog owned by that
 * window, while the settings window waits for its first request.
 */
#include "app/VantrelApp.h"

#include "app/MainWindow.h"
#include "app/ModulesView.h"
#include "app/QtTranslations.h"
#include "app/RootView.h"
#include "app/SaveFileDialog.h"
#include "app/SettingsWindow.h"
#include "models/AppViewModel.h"
#include "models/MarketTrendModel.h"

namespace vantrel {

VantrelApp::VantrelApp(std::unique_ptr<AppViewModel> viewModel, QObject* parent)
    : QObject(parent), viewModel_(std::move(viewModel))
{
    // Before any window: what Qt draws reads in the interface language from the first frame.
    followQtTranslations(this, *viewModel_);
    mainWindow_ = std::make_unique<MainWindow>(*viewModel_, [this] { openSettings(); });
    mainWindow_->root()->modules()->buildScreensAhead();
    viewModel_->marketTrend().setSaveLocationChooser(std::make_shared<SaveFileDialog>(mainWindow_.get()));
}

VantrelApp::~VantrelApp() = default;

void VantrelApp::openSettings()
{
    if (!settingsWindow_)
        settingsWindow_ = std::make_unique<SettingsWindow>(*viewModel_);
    settingsWindow_->show();
    settingsWindow_->raise();
    settingsWindow_->activateWindow();
}

void VantrelApp::bringForward()
{
    // Clears the minimised bit alone, so a maximised window comes back maximised; show by itself
    // would leave a minimised window minimised.
    mainWindow_->setWindowState(mainWindow_->windowState() & ~Qt::WindowMinimized);
    mainWindow_->show();
    mainWindow_->raise();
    mainWindow_->activateWindow();
}

} // namespace vantrel
