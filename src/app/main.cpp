#include "app/MainWindow.h"
#include "app/ProcessMemory.h"
#include "app/QtMainExecutor.h"
#include "app/QuitSignals.h"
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

    const auto mainExecutor = std::make_shared<vantrel::QtMainExecutor>(&application);
    vantrel::VantrelApp app(std::make_unique<vantrel::AppViewModel>(vantrel::SettingsStore::defaultDirectory(), mainExecutor,
                                                                    std::make_shared<vantrel::CurlTransport>()));
    app.mainWindow().show();
    return QApplication::exec();
}
