// The market trend screen over a research cache of full size (6 indices and 300 sectors of 300 bars,
// a 5000-stock snapshot, 250 days of breadth history): the first show up to the painted dashboard,
// a change of sector scope (two cache reads and two rebuilds of the cards), a publish that changes
// nothing the page shows (a keystroke in the stock research field), and one paint.
#include "ScreenBench.h"
#include "data/ShanghaiDate.h"
#include "models/MarketTrendModel.h"
#include "research/MarketBreadth.h"
#include "research/MarketResearchStore.h"
#include "screens/trend/MarketTrendView.h"
#include "ui/controls/SegmentedControl.h"

#include <QAbstractButton>

#include <cmath>

namespace vantrel {
namespace {

using bench::application;

constexpr std::int64_t dayMs = 86'400'000;
constexpr std::int64_t firstDayMs = 1'704'038'400'000; // 2024-01-01 in Shanghai

SectorSeries series(const std::string& code, std::size_t seed)
{
    SectorSeries result{code, "板块" + code, {}};
    double close = 1000;
    for (std::int64_t day = 0; day < 300; ++day) {
        close *= 1 + 0.02 * std::sin(static_cast<double>(seed * 31 + static_cast<std::size_t>(day)) * 0.37);
        result.bars.push_back({.date_ms = firstDayMs + day * dayMs, .close_price = close, .turnover = 1e9});
    }
    return result;
}

std::vector<SectorSeries> seriesList(const std::string& prefix, std::size_t count)
{
    std::vector<SectorSeries> list;
    for (std::size_t i = 0; i < count; ++i)
        list.push_back(series(prefix + std::to_string(100000 + i) + ".TI", i));
    return list;
}

// 5000 stocks, their changes shifted by the day.
std::vector<PriceSnapshotItem> snapshot(int day)
{
    std::vector<PriceSnapshotItem> items;
    for (int i = 0; i < 5000; ++i)
        items.push_back({.thscode = std::to_string(600000 + i) + ".SH",
                         .last_price = 10.0 + i % 50,
                         .price_change_ratio_pct = std::fmod(i * 0.37 + day * 0.11, 20.0) - 10.0,
                         .turnover = 1e6 * (i % 97 + 1)});
    return items;
}

void fillCache(MarketResearchStore& store)
{
    store.saveSeries(seriesList("i", 6), "indices");
    store.saveSeries(seriesList("s", 300), "industry");
    store.saveSeries(seriesList("c", 300), "cn_concept");
    store.saveSnapshot("2024-10-28", snapshot(0));
    // Each day's record as a refresh computes it, so that the history reads back whole.
    for (int day = 0; day < 250; ++day)
        store.appendBreadth(MarketBreadth::compute(*ShanghaiDate::dayOfMs(firstDayMs + day * dayMs), snapshot(day)));
}

// The screen over the filled cache, not shown yet; settling waits for the cache read.
struct Screen : bench::ProvidedApp, bench::ScreenBench<MarketTrendView> {
    Screen() : ScreenBench(*executor, [this] { return app.marketTrend().isReadingCache(); })
    {
        fillCache(*app.researchStore());
        open(std::make_unique<MarketTrendView>(app, app.marketTrend()), {1280, 3000});
    }
};

void BM_FirstShowFromCacheToPaintedDashboard(benchmark::State& state)
{
    bench::firstShowToPaintedPage<Screen>(state);
}
BENCHMARK(BM_FirstShowFromCacheToPaintedDashboard)->Unit(benchmark::kMillisecond)->Iterations(10);

// Concepts and back to industries: each a cache read and an analysis on a worker, then the cards
// rebuilt and laid out.
void BM_ScopeSwitchThereAndBack(benchmark::State& state)
{
    application();
    Screen screen;
    screen.ready();
    bench::FlowWatch watch(state);
    for (auto _ : state) {
        for (const int segment : {1, 0}) {
            bench::act([&] { screen.view->scopePicker()->segment(segment)->click(); });
            screen.settle();
        }
    }
}
BENCHMARK(BM_ScopeSwitchThereAndBack)->Unit(benchmark::kMillisecond);

// A keystroke in the stock research field: the model publishes, the page finds nothing to rebuild.
void BM_PublishThatChangesNothingShown(benchmark::State& state)
{
    application();
    Screen screen;
    screen.ready();
    int keystroke = 0;
    bench::FlowWatch watch(state);
    for (auto _ : state)
        bench::act([&] { screen.app.marketTrend().setStockSymbol(std::to_string(600000 + keystroke++ % 10)); });
}
BENCHMARK(BM_PublishThatChangesNothingShown)->Unit(benchmark::kMicrosecond);

void BM_PaintWholePage(benchmark::State& state)
{
    bench::paintWholePage<Screen>(state);
}
BENCHMARK(BM_PaintWholePage)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vantrel
