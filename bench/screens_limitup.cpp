// The limit-up pulse screen over the fake market on loopback: the first show up to the painted
// dashboard, and the screen's update after a publish (a full rebuild of the report's cards).
#include "data/CurlTransport.h"
#include "data/TradingCalendar.h"
#include "fake-market/FakeMarket.h"
#include "models/AppViewModel.h"
#include "models/LimitUpPulseModel.h"
#include "screens/limitup/LimitUpPulseView.h"
#include "support/FakeDataProvider.h"
#include "support/ManualExecutor.h"
#include "support/TemporaryDirectory.h"

#include <QApplication>
#include <QPixmap>

#include <benchmark/benchmark.h>

namespace vantrel {
namespace {

QApplication& application()
{
    static int argc = 1;
    static char name[] = "bench_screens_limitup";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

struct Screen {
    Screen()
    {
        market.start();
        temporary.write("deployment.json",
                        R"({"apiBaseURL": ")" + market.baseURL() + R"(", "defaultAPIKey": "bench-key"})");
        app = std::make_unique<AppViewModel>(temporary.path(), executor, std::make_shared<CurlTransport>());
        calendar = std::make_shared<TradingCalendar>(app->data(), executor);
        model = std::make_unique<LimitUpPulseModel>(ModuleModel::Services{app->data(), calendar, executor});
        view = std::make_unique<LimitUpPulseView>(*app, *model);
        view->resize(1180, 2200);
    }

    void settle() { executor->runUntil([this] { return !model->isLoading(); }, std::chrono::seconds(30)); }

    void paint()
    {
        QApplication::processEvents();
        benchmark::DoNotOptimize(view->grab());
    }

    fakemarket::FakeMarket market{{.apiKey = "bench-key", .today = "2024-06-14"}};
    testing::TemporaryDirectory temporary;
    std::shared_ptr<testing::ManualExecutor> executor = std::make_shared<testing::ManualExecutor>();
    std::unique_ptr<AppViewModel> app;
    std::shared_ptr<TradingCalendar> calendar;
    std::unique_ptr<LimitUpPulseModel> model;
    std::unique_ptr<LimitUpPulseView> view;
};

// From showing the screen to the painted dashboard: the four requests over loopback, the analysis,
// the cards and one full paint.
void BM_FirstShowToPaintedDashboard(benchmark::State& state)
{
    application();
    for (auto _ : state) {
        state.PauseTiming();
        Screen screen;
        state.ResumeTiming();
        screen.view->show();
        screen.settle();
        screen.paint();
    }
}
BENCHMARK(BM_FirstShowToPaintedDashboard)->Unit(benchmark::kMillisecond)->Iterations(10);

// The update after a publish that changes what the cards show (here the language): every card of the
// report rebuilt, laid out and painted.
void BM_UpdateAfterPublish(benchmark::State& state)
{
    application();
    Screen screen;
    screen.view->show();
    screen.settle();
    screen.paint();
    AppSettings settings = screen.app->settings();
    for (auto _ : state) {
        settings.language = settings.language == AppLanguage::zh ? AppLanguage::en : AppLanguage::zh;
        screen.app->setSettings(settings);
        screen.paint();
    }
}
BENCHMARK(BM_UpdateAfterPublish)->Unit(benchmark::kMillisecond);

// The same update without the paint: the cards rebuilt and laid out.
void BM_RebuildAfterPublish(benchmark::State& state)
{
    application();
    Screen screen;
    screen.view->show();
    screen.settle();
    screen.paint();
    AppSettings settings = screen.app->settings();
    for (auto _ : state) {
        settings.language = settings.language == AppLanguage::zh ? AppLanguage::en : AppLanguage::zh;
        screen.app->setSettings(settings);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_RebuildAfterPublish)->Unit(benchmark::kMillisecond);

// A publish as the user meets it: the screen in a window-sized viewport (1180 × 900) over a provider
// that answers at once, stepping between two days whose pools differ. Each iteration is the load's
// analysis, the publish, the rebuild of the cards and the paint of what the viewport shows.
void BM_PublishOfAnotherDay(benchmark::State& state)
{
    application();
    Screen served;
    served.settle();
    const auto limitUp = served.app->data()->limitUpPool(std::nullopt, {});
    const auto limitDown = served.app->data()->limitDownPool(std::nullopt, {});
    const auto limitBreak = served.app->data()->limitBreakPool(std::nullopt, {});
    const auto ladder = served.app->data()->limitUpLadder({});

    auto provider = std::make_shared<testing::FakeDataProvider>();
    // Every other day one stock fewer, so that each publish changes the report.
    provider->script.limitUpPool.answerWith([limitUp](const std::optional<std::int64_t>& day) {
        auto items = limitUp;
        if (day && (*day / 86'400'000) % 2 == 0)
            items.pop_back();
        return items;
    });
    provider->script.limitDownPool.answer(limitDown);
    provider->script.limitBreakPool.answer(limitBreak);
    provider->script.limitUpLadder.answer(ladder);
    auto calendar = std::make_shared<TradingCalendar>(provider, served.executor);
    LimitUpPulseModel model({provider, calendar, served.executor});
    LimitUpPulseView view(*served.app, model);
    view.resize(1180, 900);
    view.show();
    const std::string days[] = {"2024-06-13", "2024-06-14"};
    std::size_t turn = 0;
    const auto step = [&] {
        model.load(days[turn++ % 2]);
        served.executor->runUntil([&] { return !model.isLoading(); }, std::chrono::seconds(30));
        QApplication::processEvents();
        benchmark::DoNotOptimize(view.grab());
    };
    step();
    for (auto _ : state)
        step();
}
BENCHMARK(BM_PublishOfAnotherDay)->Unit(benchmark::kMillisecond);

// Only the paint of the whole page, 1180 × 2200, nothing changed.
void BM_PaintWholePage(benchmark::State& state)
{
    application();
    Screen screen;
    screen.view->show();
    screen.settle();
    screen.paint();
    for (auto _ : state)
        screen.paint();
}
BENCHMARK(BM_PaintWholePage)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vantrel
