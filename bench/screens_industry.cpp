// The industry strength screen over a research cache of 90 industries: the first show (the cache read,
// the analysis and every card), the redraw after a click on an industry line (selection marks and the
// evidence card's spinner, no rebuild) and the rebuild after a publish (here the language).
#include "ScreenBench.h"
#include "models/IndustryMatrixModel.h"
#include "research/MarketResearchStore.h"
#include "screens/industry/IndustryMatrixView.h"
#include "screens/industry/IndustryRowView.h"

#include <cmath>

namespace vantrel {
namespace {

using bench::application;

std::vector<PriceBar> bars(int seed, double drift)
{
    std::vector<PriceBar> result;
    double close = 100;
    for (int i = 0; i < 300; ++i) {
        close *= 1 + drift + 0.01 * std::sin(i * 0.7 + seed);
        PriceBar bar;
        bar.date_ms = 1'700'000'000'000 + std::int64_t{i} * 86'400'000;
        bar.close_price = close;
        bar.turnover = 1e9 * (1 + 0.3 * std::cos(i * 0.3 + seed));
        result.push_back(bar);
    }
    return result;
}

// The screen over the saved cache, not shown yet; settling waits for the cache read.
struct Screen : bench::ProvidedApp, bench::ScreenBench<IndustryMatrixView> {
    Screen() : ScreenBench(*executor, [this] { return app.industryMatrix().isReadingCache(); })
    {
        std::vector<SectorSeries> industries;
        for (int i = 0; i < 90; ++i)
            industries.push_back(
                {"8811" + std::to_string(10 + i) + ".TI", "行业" + std::to_string(i), bars(i, 0.0004 * (i % 7 - 3))});
        app.researchStore()->saveSeries(industries, std::string(MarketResearchStore::industryTag));
        app.researchStore()->saveSeries({{"000300.SH", "沪深300", bars(99, 0.0002)}},
                                        std::string(MarketResearchStore::indicesTag));
        provider->script.indexConstituents.hold(); // a selection stays loading: only the screen's work is measured
        open(std::make_unique<IndustryMatrixView>(app, app.industryMatrix()), {1240, 2600});
    }

    ~Screen() { provider->script.indexConstituents.release(); }
};

void BM_FirstShowToPaintedDashboard(benchmark::State& state)
{
    bench::firstShowToPaintedPage<Screen>(state);
}
BENCHMARK(BM_FirstShowToPaintedDashboard)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_SelectionClickToPaint(benchmark::State& state)
{
    application();
    Screen screen;
    screen.ready();
    const auto& rows = screen.view->industryRows();
    std::size_t next = 0;
    bench::FlowWatch watch(state);
    for (auto _ : state) {
        bench::act([&] { rows[next++ % rows.size()]->click(); });
        screen.paint();
    }
}
BENCHMARK(BM_SelectionClickToPaint)->Unit(benchmark::kMillisecond);

void BM_RebuildAfterPublish(benchmark::State& state)
{
    bench::languageSwitch<Screen>(state, true);
}
BENCHMARK(BM_RebuildAfterPublish)->Unit(benchmark::kMillisecond);

// Only the paint of the whole page, 1240 × 2600, nothing changed: what the two redraws above include.
void BM_PaintWholePage(benchmark::State& state)
{
    bench::paintWholePage<Screen>(state);
}
BENCHMARK(BM_PaintWholePage)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vantrel
