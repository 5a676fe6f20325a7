/*
 * Builds an application model for a test and takes it through its looks. ServedApp derives from
 * ServedDeployment, so the bus, the started market and deployment.json are there before its
 * AppViewModel reads the same folder. The language setters of both fixtures end in one free
 * function, which inEveryLook also uses before each shot.
 */
#include "AppFixtures.h"

#include "data/CurlTransport.h"
#include "support-qt/QtTestHelpers.h"
#include "ui/controls/SectionCard.h"

#include <QDir>
#include <QPixmap>

#include <gtest/gtest.h>

namespace vantrel::testing {

ServedDeployment::ServedDeployment(fakemarket::FakeMarketOptions options) : market(std::move(options))
{
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
    market.start();
    temporary.write("deployment.json", R"({"apiBaseURL": ")" + market.baseURL() + R"(", "defaultAPIKey": "test-key"})");
}

ServedApp::ServedApp(fakemarket::FakeMarketOptions options)
    : ServedDeployment(std::move(options)), app(temporary.path(), executor, std::make_shared<CurlTransport>())
{}

void ServedApp::setLanguage(AppLanguage language)
{
    // Qualified because the member of the same name hides the free function here.
    testing::setLanguage(app, language);
}

void ProvidedApp::setLanguage(AppLanguage language)
{
    testing::setLanguage(app, language);
}

void setLanguage(AppViewModel& app, AppLanguage language)
{
    // The settings are changed as a copy and set whole, so the other settings keep their values.
    AppSettings settings = app.settings();
    settings.language = language;
    app.setSettings(settings);
}

void inEveryLook(AppViewModel& app, const std::function<void(const QString& look)>& shoot)
{
    for (const auto appearance : {Appearance::light, Appearance::dark})
        for (const auto language : {AppLanguage::zh, AppLanguage::en}) {
            // Lives for one pass: it is destroyed before the next pass forces its own appearance.
            const ScopedAppearance forced(appearance);
            setLanguage(app, language);
            shoot(QStringLiteral("%1-%2").arg(language == AppLanguage::zh ? QStringLiteral("zh") : QStringLiteral("en"),
                                              appearance == Appearance::dark ? QStringLiteral("dark")
                                                                             : QStringLiteral("light")));
        }
}

void saveScreenshot(QWidget& widget, const QString& name)
{
    const QString folder = QDir::temp().filePath(QStringLiteral("vantrel-screens"));
    QDir().mkpath(folder);
    // A failed save fails the test without ending it, so later shots are still taken.
    EXPECT_TRUE(widget.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"))) << name.toStdString();
}

SectionCard* namedCard(const QWidget* block, const char* name)
{
    return block ? block->findChild<SectionCard*>(QString::fromLatin1(name)) : nullptr;
}

} // namespace vantrel::testing
