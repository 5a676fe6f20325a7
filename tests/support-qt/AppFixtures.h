#pragma once

#include "fake-market/FakeMarket.h"
#include "models/AppViewModel.h"
#include "models/SettingsStore.h"
#include "support-qt/PrivateBus.h"
#include "support/FakeDataProvider.h"
#include "support/ManualExecutor.h"
#include "support/TemporaryDirectory.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace vantrel {

class SectionCard;

namespace testing {

// What the application reads when it starts against the service, with the fake market on loopback as
// the service: a private session bus (no desktop keychain answers), the market started and a
// deployment.json in the application's folder naming its address and key "test-key".
struct ServedDeployment {
    explicit ServedDeployment(fakemarket::FakeMarketOptions options = {.apiKey = "test-key", .today = "2024-06-14"});

    PrivateBus bus;
    fakemarket::FakeMarket market;
    TemporaryDirectory temporary;
};

// The application model over that deployment: the real data client over curl, the main executor run
// by the test.
struct ServedApp : ServedDeployment {
    explicit ServedApp(fakemarket::FakeMarketOptions options = {.apiKey = "test-key", .today = "2024-06-14"});

    void setLanguage(AppLanguage language);

    std::shared_ptr<ManualExecutor> executor = std::make_shared<ManualExecutor>();
    AppViewModel app;
};

// The application model over the scripted fake provider, its settings in a temporary folder, the
// main executor run by the test.
struct ProvidedApp {
    void setLanguage(AppLanguage language);

    TemporaryDirectory temporary;
    std::shared_ptr<FakeDataProvider> provider = std::make_shared<FakeDataProvider>();
    std::shared_ptr<ManualExecutor> executor = std::make_shared<ManualExecutor>();
    AppViewModel app{SettingsStore(temporary.path()), provider, executor};
};

// The language of the interface texts, saved as the settings screen saves it.
void setLanguage(AppViewModel& app, AppLanguage language);

// Shoots the screen in both appearances and both languages, `shoot` called with "zh-light", "en-light",
// "zh-dark" and "en-dark" while the appearance is forced and the language set. The language stays
// the last one.
void inEveryLook(AppViewModel& app, const std::function<void(const QString& look)>& shoot);

// Saves a grab of the widget as <temporary folder>/vantrel-screens/<name>.png, for a person to look at.
void saveScreenshot(QWidget& widget, const QString& name);

// The section card of that object name in a screen's report block; null while there is no block.
SectionCard* namedCard(const QWidget* block, const char* name);

} // namespace testing
} // namespace vantrel
