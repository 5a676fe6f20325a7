/*
 * Builds the whole application model over a fake provider, a main executor run by hand and a
 * temporary settings folder, and checks that the event models are wired to it. The tests cover the
 * order of the models, the services they share, and the settings that reach them: the language of
 * error texts and the number of watch days.
 */
#include "models/AppViewModel.h"
#include "models/CashFlowAuditModel.h"
#include "models/DragonTigerTopologyModel.h"
#include "models/DragonTigerWatchModel.h"
#include "models/FinancialHealthModel.h"
#include "models/HeatRadarModel.h"
#include "models/IndustryMatrixModel.h"
#include "models/LimitUpPulseModel.h"
#include "models/MarketTrendModel.h"

#include "data/TolvaError.h"
#include "support/FakeDataProvider.h"
#include "support/ManualExecutor.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <fstream>

namespace vantrel {
namespace {

struct EventModelsWiring : ::testing::Test {
    // Returned instead of kept in the fixture, so a test can first put a settings file into the
    // folder, and the application is gone before the members it was built on.
    std::unique_ptr<AppViewModel> start()
    {
        return std::make_unique<AppViewModel>(SettingsStore(temporary.path()), provider, main);
    }

    testing::TemporaryDirectory temporary;
    std::shared_ptr<testing::FakeDataProvider> provider = std::make_shared<testing::FakeDataProvider>();
    std::shared_ptr<testing::ManualExecutor> main = std::make_shared<testing::ManualExecutor>();
};

TEST_F(EventModelsWiring, TheApplicationHoldsTheEventModelsInModuleOrderOverItsServices)
{
    const auto app = start();
    const std::vector<ModuleModel*> expected = {
        &app->limitUpPulse(),     &app->dragonTigerTopology(), &app->heatRadar(),     &app->marketTrend(),
        &app->dragonTigerWatch(), &app->industryMatrix(),      &app->cashFlowAudit(), &app->financialHealth()};
    EXPECT_EQ(app->modules(), expected);
    for (const ModuleModel* model : app->modules()) {
        EXPECT_EQ(model->data(), provider);
        EXPECT_EQ(model->calendar(), app->calendar());
        EXPECT_FALSE(model->isLoading());
    }
    // Building the application must not request any data; the first request belongs to an explicit
    // load.
    EXPECT_TRUE(provider->callLog().empty());
}

TEST_F(EventModelsWiring, FailuresAreDescribedInTheInterfaceLanguage)
{
    const auto app = start();
    auto english = app->settings();
    english.language = AppLanguage::en;
    app->setSettings(english);

    // Scripted before load(), which asks for the hot stocks. The language was switched after
    // construction, so the model must pick up the changed setting.
    provider->script.hotStocks.fail(TolvaError::http(502));
    app->heatRadar().load();
    ASSERT_TRUE(main->runUntil([&] { return !app->heatRadar().isLoading(); }));
    EXPECT_EQ(app->heatRadar().errorText(), "Data service returned HTTP 502");
}

TEST_F(EventModelsWiring, TheWatchWindowFollowsTheSettings)
{
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // start() creates the store over that folder.
    std::ofstream(temporary.path() / "settings.json") << R"({"watchDays": 10})";
    const auto app = start();
    EXPECT_EQ(app->dragonTigerWatch().days(), 10);

    app->setWatchDays(3);
    EXPECT_EQ(app->dragonTigerWatch().days(), 3);
    app->setWatchDays(4); // no option: neither the settings nor the model change
    EXPECT_EQ(app->dragonTigerWatch().days(), 3);
}

} // namespace
} // namespace vantrel
