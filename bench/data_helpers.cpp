/*
 * Times the small data helpers one call at a time: number and money formatting, symbol normalising
 * and extraction, the concurrent fan-out, and trading-calendar look-ups. The formatters, the
 * symbol normaliser and the calendar are fed from a fixed list of inputs through a running index
 * that wraps round, so successive iterations see different values without any random source.
 * Inputs are built before the timed loop and each result goes through DoNotOptimize, which keeps
 * the compiler from dropping the call. The calendar needs the most preparation: it is filled
 * through a scripted provider and a manually run executor before its first look-up.
 */
#include "data/AShareSymbol.h"
#include "data/ConcurrentFetch.h"
#include "data/MoneyFormat.h"
#include "data/NumberFormat.h"
#include "data/TradingCalendar.h"
#include "support/FakeDataProvider.h"
#include "support/ManualExecutor.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <string>

namespace vantrel {
namespace {

// A spread of magnitudes as screens and reports meet them: ratios, prices, percents, amounts.
constexpr std::array<double, 8> sampleValues = {0.0123456, 0.5,     3.456,       -12.345,
                                                1234.5678, 56789.0, 1.2345678e7, -2.5e9};

// The formatter is a template argument, so each registration below gets its own instantiation with
// the call fixed at compile time, not made through a runtime pointer.
template <std::string (*Format)(double)>
void formatSamples(benchmark::State& state)
{
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(Format(sampleValues[i++ % sampleValues.size()]));
}

BENCHMARK(formatSamples<NumberFormat::number>)->Name("NumberFormat/number");
BENCHMARK(formatSamples<NumberFormat::percent>)->Name("NumberFormat/percent");
BENCHMARK(formatSamples<MoneyFormat::yuan>)->Name("MoneyFormat/yuan");

void normalizeAscii(benchmark::State& state)
{
    // Four spellings take turns: a lower-case prefix with blanks around it, a lower-case suffix,
    // an upper-case prefix and a bare code. The reported time is their average.
    static constexpr std::array<const char*, 4> inputs = {" sz000001 ", "600519.ss", "SH600519", "300750"};
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(AShareSymbol::normalize(inputs[i++ % inputs.size()]));
}
BENCHMARK(normalizeAscii)->Name("AShareSymbol/normalize/ascii");

// About 10 KB of a watch-pool editor's text: Chinese notes with codes in several forms.
std::string poolText()
{
    const std::string line = "关注 600519、sz000001 与 300750.SZ，备注 12345678，另看 SH688981；";
    std::string text;
    // Whole lines are appended, so the text ends a little past 10,240 bytes and is never cut
    // inside a multi-byte character.
    while (text.size() < 10 * 1024)
        text += line;
    return text;
}

void codesInText(benchmark::State& state)
{
    const std::string text = poolText();
    for (auto _ : state)
        benchmark::DoNotOptimize(AShareSymbol::codes(text));
    // size() counts UTF-8 bytes, so the rate is bytes per second, not characters.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(codesInText)->Name("AShareSymbol/codes/10KB")->Unit(benchmark::kMicrosecond);

// The cost the fan-out adds to each item: a trivial operation over many items, three in flight.
void concurrentFetchOverhead(benchmark::State& state)
{
    std::vector<int> items(static_cast<std::size_t>(state.range(0)));
    std::iota(items.begin(), items.end(), 0);
    int reported = 0;
    const auto progress = [&reported](int done, int) { reported = done; };
    for (auto _ : state) {
        benchmark::DoNotOptimize(ConcurrentFetch::map(
            items, 3, progress, [](int item, std::stop_token) { return item * 2; }));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // A rate divides the item count by the elapsed time, and kInvert turns that into seconds per
    // item: 300 items in 600 µs show as 2 µs each.
    state.counters["per_item"] = benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(concurrentFetchOverhead)
    ->Name("ConcurrentFetch/map/trivial")
    ->Arg(300)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// A calendar holding 8,000 weekdays from 1990 on, loaded through the fake provider.
struct LoadedCalendar {
    // Members are initialised in declaration order, so the provider and the executor must stay
    // above the calendar built from them.
    std::shared_ptr<testing::FakeDataProvider> provider = std::make_shared<testing::FakeDataProvider>();
    std::shared_ptr<testing::ManualExecutor> main = std::make_shared<testing::ManualExecutor>();
    TradingCalendar calendar{provider, main};
    std::vector<std::string> probes;

    LoadedCalendar()
    {
        using namespace std::chrono;
        std::vector<TradingDay> records;
        // The loop counts records, not days, so weekends extend it. It starts on a Wednesday: the
        // first probes are Saturday 1990-12-22 and the fifth weekday, 1990-12-25.
        for (sys_days day = sys_days(1990y / 12 / 19); records.size() < 8000; day += days(1)) {
            const year_month_day date(day);
            char text[16];
            std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                          static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
            // Probed: every Saturday and every fifth trading day.
            if (weekday(day) == Saturday)
                probes.emplace_back(text);
            // Saturdays have already been added to the probes here, so the look-ups also meet
            // dates that are absent from the calendar.
            if (weekday(day) == Saturday || weekday(day) == Sunday)
                continue;
            records.push_back({.date_ms = 0, .date = text});
            if (records.size() % 5 == 0)
                probes.emplace_back(text);
        }
        // The answer has to be in place before load() asks for it; the executor then runs until
        // the callback sets the flag.
        provider->script.tradingDays.answer(records);
        bool loaded = false;
        calendar.load([&loaded](const TradingCalendar::Days&) { loaded = true; });
        main->runUntil([&loaded] { return loaded; });
    }
};

template <class LookUp>
void calendarLookUps(benchmark::State& state, LookUp lookUp)
{
    // Built on the first call, ahead of the timed loop, and kept for later calls. Each lambda has
    // its own type and so its own instantiation, which gives each look-up benchmark a separate
    // calendar.
    static const LoadedCalendar loaded;
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(lookUp(loaded.calendar, loaded.probes[i++ % loaded.probes.size()]));
}

BENCHMARK_CAPTURE(
    calendarLookUps, next, [](const TradingCalendar& c, const std::string& d) { return c.next(d); })
    ->Name("TradingCalendar/next/8000");
BENCHMARK_CAPTURE(
    calendarLookUps, previous, [](const TradingCalendar& c, const std::string& d) { return c.previous(d); })
    ->Name("TradingCalendar/previous/8000");
BENCHMARK_CAPTURE(
    calendarLookUps, latest, [](const TradingCalendar& c, const std::string& d) { return c.latest(d); })
    ->Name("TradingCalendar/latest/8000");
BENCHMARK_CAPTURE(calendarLookUps, window10, [](const TradingCalendar& c, const std::string& d) {
    return c.window(d, 10);
})->Name("TradingCalendar/window10/8000");

} // namespace
} // namespace vantrel
