// The limit-up pulse screen over the fake market on loopback: the first show up to the painted
// dashboard, and the screen's update after a publish.
#include "ScreenBench.h"
#include "data/ShanghaiDate.h"
#include "data/TradingCalendar.h"
#include "models/LimitUpPulseModel.h"
#include "screens/limitup/LimitUpPulseView.h"

#include <map>

namespace vantrel {
namespace {

using bench::application;

struct Screen : bench::ServedApp, bench::ScreenBench<LimitUpPulseView> {
    Screen() : ScreenBench(*executor, [this] { return model().isLoading(); })
    {
        open(std::make_unique<LimitUpPulseView>(*app, model()), {1180, 2200});
    }

    LimitUpPulseModel& model() const { return app->limitUpPulse(); }
};

// From showing the screen to the painted dashboard: the four requests over loopback, the analysis,
// the cards and one full paint.
void BM_FirstShowToPaintedDashboard(benchmark::State& state)
{
    bench::firstShowToPaintedPage<Screen>(state);
}
BENCHMARK(BM_FirstShowToPaintedDashboard)->Unit(benchmark::kMillisecond)->Iterations(10);

// The update after a publish that changes what the cards show (here the language): every card of the
// report refilled, laid out and painted, and the settings saved.
void BM_UpdateAfterPublish(benchmark::State& state)
{
    bench::languageSwitch<Screen>(state, true);
}
BENCHMARK(BM_UpdateAfterPublish)->Unit(benchmark::kMillisecond);

// The same update without the paint: the cards refilled and laid out.
void BM_RefillAfterPublish(benchmark::State& state)
{
    bench::languageSwitch<Screen>(state, false);
}
BENCHMARK(BM_RefillAfterPublish)->Unit(benchmark::kMillisecond);

// A publish as the user meets it: the screen as a window of 1180 × 900 over a provider that answers at
// once, stepping between two days of the fake market, whose pools hold other stocks. Each iteration is
// the load's analysis, the publish, the refill of the cards and the event loop's turn that lays the
// page out and repaints the window.
void BM_PublishOfAnotherDay(benchmark::State& state)
{
    application();
    Screen served;
    served.settle();
    const std::string days[] = {"2024-06-13", "2024-06-14"};
    auto provider = std::make_shared<testing::FakeDataProvider>();
    std::map<std::optional<std::int64_t>, std::vector<LimitUpItem>> limitUp;
    std::map<std::optional<std::int64_t>, std::vector<LimitDownItem>> limitDown;
    std::map<std::optional<std::int64_t>, std::vector<LimitBreakItem>> limitBreak;
    for (const std::string& day : days) {
        const std::optional<std::int64_t> start = ShanghaiDate::startOfDayMs(*ShanghaiDate::date(day));
        limitUp[start] = served.app->data()->limitUpPool(start, {});
        limitDown[start] = served.app->data()->limitDownPool(start, {});
        limitBreak[start] = served.app->data()->limitBreakPool(start, {});
    }
    provider->script.limitUpPool.answerWith([limitUp](const auto& day) { return limitUp.at(day); });
    provider->script.limitDownPool.answerWith([limitDown](const auto& day) { return limitDown.at(day); });
    provider->script.limitBreakPool.answerWith([limitBreak](const auto& day) { return limitBreak.at(day); });
    provider->script.limitUpLadder.answer(served.app->data()->limitUpLadder({}));
    auto calendar = std::make_shared<TradingCalendar>(provider, served.executor);
    LimitUpPulseModel model({provider, calendar, served.executor});
    LimitUpPulseView view(*served.app, model);
    view.resize(1180, 900);
    view.show();
    std::size_t turn = 0;
    const auto step = [&] {
        bench::act([&] { model.load(days[turn++ % 2]); });
        served.executor->runUntil([&] { return !model.isLoading(); }, std::chrono::seconds(30));
        // Twice: what the first turn posts (the repaint after the layout) waits for the next one.
        QApplication::processEvents();
        QApplication::processEvents();
    };
    step();
    // The score row, at the top of the viewport, is repainted by every publish that changes the day.
    bench::PaintCounter painted(view.reportBlock()->findChild<QWidget*>(QStringLiteral("scoreRow")));
    bench::FlowWatch watch(state);
    for (auto _ : state) {
        const int before = painted.count();
        step();
        if (painted.count() == before) {
            state.SkipWithError("the window was not repainted");
            break;
        }
    }
}
BENCHMARK(BM_PublishOfAnotherDay)->Unit(benchmark::kMillisecond);

// Only the paint of the whole page, 1180 × 2200, nothing changed.
void BM_PaintWholePage(benchmark::State& state)
{
    bench::paintWholePage<Screen>(state);
}
BENCHMARK(BM_PaintWholePage)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vantrel
