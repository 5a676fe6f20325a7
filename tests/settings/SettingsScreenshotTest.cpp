#include "SettingsFixture.h"

#include "app/SettingsWindow.h"
#include "data/TolvaError.h"
#include "settings/DataSettingsView.h"
#include "support-qt/QtTestHelpers.h"
#include "ui/controls/SmallButton.h"

#include <QDir>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

namespace vantrel::testing {
namespace {

using SettingsScreenshotTest = SettingsTest;

// Both tabs of the window in each appearance and language, saved to the temporary folder so that a
// person can look at them; the test itself checks only that the window paints in its own colours.
TEST_F(SettingsScreenshotTest, PaintsBothTabsInEveryAppearanceAndLanguage)
{
    keys->key = "tv-own";
    provider->script.tradingDays.fail(TolvaError::network("The Internet connection appears to be offline, "
                                                          "and the request could not be completed after four tries."));
    const QString folderName = QDir::temp().filePath(QStringLiteral("vantrel-screens"));
    QDir().mkpath(folderName);
    SettingsView* content = &view();
    content->resize(SettingsWindow::contentSize);
    QTest::mouseClick(content->dataTab()->testButton(), Qt::LeftButton);
    ASSERT_TRUE(executor->runUntil([&] { return !content->dataTab()->state().isTesting; }));
    content->dataTab()->keyField()->insert(QStringLiteral("tv-draft"));

    for (const Appearance appearance : {Appearance::dark, Appearance::light}) {
        const ScopedAppearance forced(appearance);
        for (const AppLanguage language : {AppLanguage::zh, AppLanguage::en}) {
            setLanguage(language);
            for (const int tab : {0, 1}) {
                content->tabs()->setCurrentIndex(tab);
                QApplication::processEvents(); // the palette and layout changes just made
                const QImage image = content->grab().toImage();
                EXPECT_TRUE(containsColor(image, Theme::color(ThemeColor::background, appearance)));
                const QString name = QStringLiteral("settings-%1-%2-%3.png")
                                         .arg(tab == 0 ? "general" : "data")
                                         .arg(appearance == Appearance::dark ? "dark" : "light")
                                         .arg(language == AppLanguage::en ? "en" : "zh");
                EXPECT_TRUE(image.save(folderName + QLatin1Char('/') + name));
            }
        }
    }
}

} // namespace
} // namespace vantrel::testing
