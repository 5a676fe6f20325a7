#include "ui/UiSetup.h"

#include <QApplication>

#include <gtest/gtest.h>

// The main of the GUI test programs: one QApplication on the offscreen platform, then GoogleTest.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    vantrel::installUiDefaults(application, vantrel::AppearanceSource::fixed);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
