/*
 * Starts the program in a fixed order: Qt and the interface defaults first, then the check for
 * another process on the settings folder, and only in the first process the model, the windows and
 * the event loop.
 */
#include "app/MainWindow.h"
#include "app/ProcessMemory.h"
#include "app/QtMainExecutor.h"
#include "app/QuitSignals.h"
#include "app/SingleInstance.h"
#include "app/VantrelApp.h"
#include "data/CurlTransport.h"
#include "models/AppViewModel.h"
#include "models/SettingsStore.h"
#include "ui/UiSetup.h"

#include <QApplication>

int main(int argc, char** argv)
{
    vantrel::keepLargeBlocksForReuse();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    QApplication::setDesktopFileName(QStringLiteral("io.vantrel.Vantrel"));
    vantrel::installUiDefaults(application, vantrel::AppearanceSource::desktop);
    vantrel::QuitSignals quitSignals;

    const auto folder = vantrel::SettingsStore::defaultDirectory();
    // Declared before the application object and so destroyed after it: the folder stays locked
    // until the model that works on it is gone.
    vantrel::SingleInstance instance(folder);
    if (instance.isSecond()) {
        if (!instance.askRunningToComeForward())
            vantrel::tellAlreadyRunning(folder);
        return 0;
    }

    const auto mainExecutor = std::make_shared<vantrel::QtMainExecutor>(&application);
    vantrel::VantrelApp app(
        std::make_unique<vantrel::AppViewModel>(folder, mainExecutor, std::make_shared<vantrel::CurlTransport>()));
    instance.listen([&app] { app.bringForward(); });
    app.mainWindow().show();
    return QApplication::exec();
}
