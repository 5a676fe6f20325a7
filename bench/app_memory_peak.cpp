// Peak resident memory of the answers and cache files a broken or hostile server can make the
// program hold: four limit-pool answers at once at the client's bound, the limit-up screen's four
// answers at that bound made of the smallest rows, and each research cache file at its bound. Each
// benchmark runs once; its counters are megabytes over what the process held before (peak_MB: the
// high-water mark meanwhile; held_MB: still resident once the work is done, the worker threads
// still alive). The heap is set up as the program sets it up. Linux only: read from
// /proc/self/status.

#include "app/ProcessMemory.h"
#include "data/CurlTransport.h"
#include "data/HttpTransport.h"
#include "data/LimitPoolRecords.h"
#include "data/TolvaClient.h"
#include "data/TolvaDataService.h"
#include "data/TolvaError.h"
#include "data/TolvaList.h"
#include "research/MarketBreadth.h"
#include "research/MarketResearchStore.h"

#include "support/LoopbackServer.h"
#include "support/TemporaryDirectory.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <barrier>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace vantrel {
namespace {

const bool heapSetUp = (keepLargeBlocksForReuse(), true);

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM").
double statusBytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with(field + ":"))
            return std::stod(line.substr(field.size() + 1)) * 1024;
    return 0;
}

// Measures from here: the high-water mark is set back to what is resident now.
class PeakMeter {
public:
    PeakMeter()
    {
        std::ofstream("/proc/self/clear_refs") << "5";
        base_ = statusBytes("VmRSS");
    }
    double peakMB() const { return (statusBytes("VmHWM") - base_) / (1 << 20); }
    double heldMB() const { return (statusBytes("VmRSS") - base_) / (1 << 20); }

private:
    double base_ = 0;
};

// An answer of `bytes` at most: `head`, then rows `row(i)` joined by ",", then `tail`.
template <class Row>
std::string answerOfRows(std::size_t bytes, std::string_view head, std::string_view tail, Row row)
{
    std::string text(head);
    for (int i = 0;; ++i) {
        const std::string next = (i == 0 ? "" : ",") + row(i);
        if (text.size() + next.size() + tail.size() > bytes)
            break;
        text += next;
    }
    return text.append(tail);
}

constexpr std::string_view poolHead = R"({"code":0,"message":"ok","data":{"pagination":{"pages":1},"item":[)";
constexpr std::string_view poolTail = "]}}";

// One limit-up pool page of `bytes` at most, of rows shaped as the service writes them.
std::string poolAnswer(std::size_t bytes)
{
    return answerOfRows(
        bytes, poolHead, poolTail,
        [](int i) {
            char row[512];
            std::snprintf(
                row, sizeof row,
                R"({"thscode":"%06d.SZ","ticker":"%06d","name":"股票%d","is_st":false,"is_new":false,"last_price":%.2f,)"
                R"("price_change_ratio_pct":10.01,"limit_up_time":"09:31","limit_up_reason":"算力+人工智能",)"
                R"("continue_day_text":"2天2板","continue_day_cnt":2,"seal_money":%.1f,"max_seal_money":%.1f})",
                i % 1000000, i % 1000000, i, 10.0 + i % 97, 1.2e7 + i, 2.3e7 + i);
            return std::string(row);
        });
}

// Runs the fetches at once, one thread each. held_MB is taken once every fetch is done, the threads
// (and their parsers) still alive; peak_MB once they have ended.
void measureAtOnce(benchmark::State& state, const std::vector<std::function<void()>>& fetches)
{
    PeakMeter meter;
    std::barrier done(static_cast<std::ptrdiff_t>(fetches.size() + 1));
    std::vector<std::jthread> workers;
    for (const auto& fetch : fetches) {
        workers.emplace_back([&] {
            fetch();
            done.arrive_and_wait(); // the answer is gone; the thread and its parser live on
            done.arrive_and_wait();
        });
    }
    done.arrive_and_wait();
    state.counters["held_MB"] = meter.heldMB();
    done.arrive_and_wait();
    workers.clear();
    state.counters["peak_MB"] = meter.peakMB();
}

TolvaClient loopbackClient(const testing::LoopbackServer& server)
{
    return TolvaClient(
        std::make_shared<CurlTransport>(), server.baseURL(),
        [](std::stop_token) { return std::optional<std::string>("k"); }, 1);
}

void BM_FourPoolAnswersAtTheBoundAtOnce(benchmark::State& state)
{
    const std::string path = "/api/a-share/special-data/limit-up-pool";
    testing::LoopbackServer server;
    server.script(path, {{.body = poolAnswer(HttpRequest::defaultMaxBodyBytes - 4096)}});
    const TolvaClient client = loopbackClient(server);
    for (auto _ : state) {
        std::atomic<std::size_t> rows = 0;
        const auto fetch = [&] {
            rows += client.get<TolvaPagedList<LimitUpItem>>(path, {{"page", "1"}}, {}).item.size();
        };
        measureAtOnce(state, {fetch, fetch, fetch, fetch});
        state.counters["rows"] = static_cast<double>(rows);
    }
    state.counters["answer_MB"] = static_cast<double>(HttpRequest::defaultMaxBodyBytes >> 20);
}
BENCHMARK(BM_FourPoolAnswersAtTheBoundAtOnce)->Iterations(1)->UseRealTime();

// The limit-up screen's four answers (three pools and the ladder) at once, each of the given number
// of megabytes less 4 KB, all of rows with only their required fields, as short as they come: each
// is refused as more rows than a day can have.
void BM_FourAnswersOfTinyRowsAtOnce(benchmark::State& state)
{
    const std::size_t bytes = (static_cast<std::size_t>(state.range(0)) << 20) - 4096;
    const auto poolRow = [](int i) { return R"({"thscode":")" + std::to_string(i % 10) + R"(","name":""})"; };
    const auto ladderRow = [](int i) {
        return R"({"thscode":")" + std::to_string(i % 10) + R"(","name":"","board_num":2})";
    };
    const std::string pool = answerOfRows(bytes, poolHead, poolTail, poolRow);
    testing::LoopbackServer server;
    for (const auto* path : {"/api/a-share/special-data/limit-up-pool", "/api/a-share/special-data/limit-down-pool",
                             "/api/a-share/special-data/limit-break-pool"})
        server.script(path, {testing::ScriptedAnswer::json(pool)});
    server.script(
        "/api/a-share/special-data/limit-up-ladder",
        {testing::ScriptedAnswer::json(answerOfRows(
            bytes, R"({"code":0,"data":{"item":[{"date":"2024-06-03","boards":{"two_board":[)", "]}}]}}", ladderRow))});
    const TolvaDataService data(loopbackClient(server));
    for (auto _ : state) {
        std::atomic<int> refused = 0;
        const auto refusing = [&](auto fetch) {
            return [&refused, fetch] {
                try {
                    fetch();
                } catch (const TolvaError& error) {
                    refused += error.as<TolvaError::TooManyRows>() != nullptr;
                }
            };
        };
        measureAtOnce(state,
                      {refusing([&] { data.limitUpPool(std::nullopt, {}); }),
                       refusing([&] { data.limitDownPool(std::nullopt, {}); }),
                       refusing([&] { data.limitBreakPool(std::nullopt, {}); }),
                       refusing([&] { data.limitUpLadder({}); })});
        state.counters["refused"] = refused.load();
    }
    state.counters["answer_MB"] = static_cast<double>(bytes) / (1 << 20);
}
BENCHMARK(BM_FourAnswersOfTinyRowsAtOnce)->Arg(16)->Arg(15)->Iterations(1)->UseRealTime();

std::vector<PriceSnapshotItem> sampleItems(int count)
{
    std::vector<PriceSnapshotItem> items;
    for (int i = 0; i < count; ++i) {
        char code[16];
        std::snprintf(code, sizeof code, "%06d.SH", 600000 + i);
        const double change = -10 + (i % 21);
        items.push_back({.thscode = code,
                         .ticker = std::string(code, 6),
                         .last_price = 10 + i % 50,
                         .price_change = change / 10,
                         .price_change_ratio_pct = change,
                         .open_price = 10,
                         .high_price = 11,
                         .low_price = 9,
                         .prev_price = 10,
                         .volume = 1e6 + i,
                         .turnover = 1e8 + i});
    }
    return items;
}

// A breadth history of real records up to `bytes`, damaged by its last one: read whole, found empty.
std::string damagedHistory(std::size_t bytes)
{
    const std::string record = toJsonText(MarketBreadth::compute("2024-06-03", sampleItems(5000)));
    const std::string damage = R"({"date":"2024-06-04"}])";
    std::string text = "[";
    while (text.size() + record.size() + 1 + damage.size() <= bytes)
        text += record + ",";
    return text + damage;
}

void BM_ADamagedHistoryAtItsBound(benchmark::State& state)
{
    testing::TemporaryDirectory settings;
    MarketResearchStore store(settings.path() / "research");
    std::filesystem::create_directories(store.directory());
    const std::string text = damagedHistory(MarketResearchStore::documentFileLimit);
    std::ofstream(store.directory() / MarketResearchStore::breadthFileName) << text;
    for (auto _ : state) {
        PeakMeter meter;
        const auto history = store.loadBreadthHistory();
        state.counters["held_MB"] = meter.heldMB();
        state.counters["peak_MB"] = meter.peakMB();
        state.counters["records"] = static_cast<double>(history.size());
    }
    state.counters["file_MB"] = static_cast<double>(text.size()) / (1 << 20);
}
BENCHMARK(BM_ADamagedHistoryAtItsBound)->Iterations(1)->UseRealTime();

// A series file of sectors of 300 bars up to `bytes`.
std::string seriesFile(std::size_t bytes)
{
    SectorSeries series{"881121.TI", "半导体", {}};
    for (int day = 0; day < 300; ++day)
        series.bars.push_back({.date_ms = 1704038400000 + day * 86'400'000LL,
                               .open_price = 3000.5 + day,
                               .high_price = 3050.25 + day,
                               .low_price = 2990.75 + day,
                               .close_price = 3020.125 + day,
                               .volume = 123456789.0 + day,
                               .turnover = 9.87654321e10 + day});
    const std::string one = toJsonText(series);
    std::string text = "[";
    while (text.size() + one.size() + 2 <= bytes)
        text += (text.size() > 1 ? "," : "") + one;
    return text + "]";
}

void BM_ASeriesFileAtItsBound(benchmark::State& state)
{
    testing::TemporaryDirectory settings;
    MarketResearchStore store(settings.path() / "research");
    std::filesystem::create_directories(store.directory());
    const std::string text = seriesFile(MarketResearchStore::seriesFileLimit);
    std::ofstream(store.directory() / MarketResearchStore::seriesFileName("industry")) << text;
    for (auto _ : state) {
        PeakMeter meter;
        auto series = store.loadSeries("industry");
        state.counters["series"] = static_cast<double>(series.size());
        series.clear();
        series.shrink_to_fit();
        state.counters["held_MB"] = meter.heldMB();
        state.counters["peak_MB"] = meter.peakMB();
    }
    state.counters["file_MB"] = static_cast<double>(text.size()) / (1 << 20);
}
BENCHMARK(BM_ASeriesFileAtItsBound)->Iterations(1)->UseRealTime();

} // namespace
} // namespace vantrel
