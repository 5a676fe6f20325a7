// The dragon-tiger watch screen over the fake market on loopback: the first show of a ten-day window
// up to the painted dashboard, and the update after a row tap (every card of the report rebuilt).
#include "ScreenBench.h"
#include "models/DragonTigerWatchModel.h"
#include "screens/watch/DragonTigerWatchView.h"
#include "ui/controls/CollapsibleList.h"
#include "ui/controls/PlainButton.h"
#include "ui/controls/SectionCard.h"

namespace vantrel {
namespace {

using bench::application;

struct Screen : bench::ServedApp, bench::ScreenBench<DragonTigerWatchView> {
    Screen() : ScreenBench(*executor, [this] { return model().isLoading(); })
    {
        app->setWatchDays(10);
        open(std::make_unique<DragonTigerWatchView>(*app, model()), {1280, 2600});
    }

    DragonTigerWatchModel& model() const { return app->dragonTigerWatch(); }
};

// From showing the screen to the painted dashboard: twenty-two list requests over loopback, one
// after another but the two boards of a day together, the analysis, the cards and one full paint.
void BM_FirstShowToPaintedDashboard(benchmark::State& state)
{
    bench::firstShowToPaintedPage<Screen>(state);
}
BENCHMARK(BM_FirstShowToPaintedDashboard)->Unit(benchmark::kMillisecond)->Iterations(5);

// The first seat selected and cleared again, in turns; with `painted` each publish also paints the page.
void seatSelections(benchmark::State& state, bool painted)
{
    application();
    Screen screen;
    screen.ready();
    auto& model = screen.model();
    const std::string seat = model.report()->players.front().name;
    bench::FlowWatch watch(state);
    for (auto _ : state) {
        bench::act(
            [&] { model.setSelectedPlayer(model.selectedPlayer() ? std::nullopt : std::optional<std::string>(seat)); });
        if (painted)
            screen.paint();
        else
            QApplication::processEvents();
    }
}

// A seat selected and cleared again: each of the two publishes rebuilds and lays out every card.
void BM_RebuildAfterSelection(benchmark::State& state)
{
    seatSelections(state, false);
}
BENCHMARK(BM_RebuildAfterSelection)->Unit(benchmark::kMillisecond);

// The same with the paint of the whole page, 1280 × 2600.
void BM_UpdateAfterSelection(benchmark::State& state)
{
    seatSelections(state, true);
}
BENCHMARK(BM_UpdateAfterSelection)->Unit(benchmark::kMillisecond);

// The day's rows of a fresh screen unfolded by their toggle, up to the page laid out and repainted:
// a list of a real window's size (some 400 rows) built, shown and placed. Each iteration opens the screen anew,
// so that every unfold builds its rows.
void BM_UnfoldDailyRows(benchmark::State& state)
{
    application();
    bench::FlowWatch watch(state);
    int rows = 0;
    for (auto _ : state) {
        watch.pause();
        Screen screen;
        screen.ready();
        auto* list =
            screen.view->findChild<SectionCard*>(QStringLiteral("rowsCard"))->findChild<CollapsibleListView*>();
        rows = list->itemCount();
        watch.resume();
        bench::act([&] { list->toggle()->click(); });
        // The rows come over a few turns of the event loop.
        for (int turn = 0; turn < 50 && static_cast<int>(list->shownRows().size()) != rows; ++turn)
            screen.deliver();
        screen.deliver();
        if (static_cast<int>(list->shownRows().size()) != rows)
            state.SkipWithError("the rows did not all show");
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_UnfoldDailyRows)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
} // namespace vantrel
