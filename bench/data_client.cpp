// Market-data client: building a request, a loopback get over one kept-alive connection, and
// decoding a large envelope.

#include "data/CurlTransport.h"
#include "data/TolvaClient.h"
#include "data/TolvaList.h"

#include "support/LoopbackServer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <set>

namespace vantrel {
namespace {

// Shaped like a price snapshot row: two texts and nine numbers.
struct SnapshotRow {
    std::string thscode;
    std::string ticker;
    // Only the two texts are required. The nine numbers are optional, so a row can leave some out
    // and an absent price stays distinct from a price of 0.
    std::optional<double> last_price, price_change, price_change_ratio_pct, open_price, high_price, low_price,
        prev_price, volume, turnover;

    static SnapshotRow fromJson(const json::JsonNode& node)
    {
        SnapshotRow row;
        row.thscode = node.required<std::string>("thscode");
        row.ticker = node.required<std::string>("ticker");
        row.last_price = node.optional<double>("last_price");
        row.price_change = node.optional<double>("price_change");
        row.price_change_ratio_pct = node.optional<double>("price_change_ratio_pct");
        row.open_price = node.optional<double>("open_price");
        row.high_price = node.optional<double>("high_price");
        row.low_price = node.optional<double>("low_price");
        row.prev_price = node.optional<double>("prev_price");
        row.volume = node.optional<double>("volume");
        row.turnover = node.optional<double>("turnover");
        return row;
    }
};

// The provider ignores its stop token and answers at once with a fixed text, so fetching the key
// adds next to nothing to the timings.
TolvaClient::KeyProvider benchKey()
{
    return [](std::stop_token) { return std::optional<std::string>("bench-key-0123456789abcdef"); };
}

void BM_MakeRequestWithFiveQueryItems(benchmark::State& state)
{
    // The transport is null, which works only because this benchmark builds requests and never
    // sends one. A call to get needs a real transport, as in the loopback benchmark.
    const TolvaClient client(nullptr, "https://api.example.com", benchKey(), 4);
    const Query query{{"thscode", "600519.SH"},
                      {"interval", "1d"},
                      {"adjust", "forward"},
                      {"start", "1672502400000"},
                      {"end", "1704038400000"}};
    for (auto _ : state)
        benchmark::DoNotOptimize(client.makeRequest("/api/a-share/prices/historical", query));
}
BENCHMARK(BM_MakeRequestWithFiveQueryItems);

void BM_LoopbackGetOnOneConnection(benchmark::State& state)
{
    testing::LoopbackServer server;
    server.script("/api/a-share/calendar/trading-days",
                  {testing::ScriptedAnswer::envelope(
                      R"({"timestamp":1,"item":[{"thscode":"600519.SH","ticker":"贵州茅台","last_price":1700.5}]})")});
    {
        // One client and one transport serve every iteration, since a new transport per get could
        // not keep its connection. The inner scope destroys both before the request log is read,
        // while the server outlives them.
        const TolvaClient client(std::make_shared<CurlTransport>(), server.baseURL(), benchKey(), 4);
        for (auto _ : state) {
            auto list = client.get<TolvaList<SnapshotRow>>("/api/a-share/calendar/trading-days", {{"page", "1"}}, {});
            benchmark::DoNotOptimize(list);
        }
    }
    // A kept-alive connection keeps its remote port, so the distinct ports count the connections:
    // 1000 gets over a single one leave one entry, and a counter above 1 shows that reconnecting
    // was timed too.
    std::set<int> connections;
    for (const auto& request : server.requests())
        connections.insert(request.remotePort);
    state.SetItemsProcessed(state.iterations());
    state.counters["connections"] = static_cast<double>(connections.size());
}
// Much of a get is spent waiting for the server, which the processor time of this thread would
// leave out, so wall time is measured.
BENCHMARK(BM_LoopbackGetOnOneConnection)->UseRealTime();

// The size is checked before each row, so the text passes the target by less than one row plus the
// three closing brackets. A target smaller than the header gives a valid envelope with an empty
// list.
std::string largeEnvelope(std::size_t targetBytes)
{
    std::string text = R"({"code":0,"message":"ok","request_id":"bench","data":{"timestamp":1700000000000,"item":[)";
    char row[512];
    for (int i = 0; text.size() < targetBytes; ++i) {
        // The differing moduli vary the digits from row to row: row 0 has no leading comma and a
        // last_price of 10.00, row 100 has 13.00 (100 % 97 = 3) and a price_change of 1.50.
        std::snprintf(row, sizeof row,
                      R"(%s{"thscode":"%06d.SH","ticker":"股票%d","last_price":%.2f,"price_change":%.2f,)"
                      R"("price_change_ratio_pct":%.3f,"open_price":%.2f,"high_price":%.2f,"low_price":%.2f,)"
                      R"("prev_price":%.2f,"volume":%d,"turnover":%.1f})",
                      i == 0 ? "" : ",", 600000 + i, i, 10.0 + i % 97, -0.5 + i % 7, 1.234 * (i % 11), 10.1 + i % 89,
                      11.2 + i % 83, 9.3 + i % 79, 10.0 + i % 71, 100000 + i * 37, 1.5e7 + i * 101.5);
        text += row;
    }
    text += "]}}";
    return text;
}

void BM_DecodeEnvelopeOfOneAndAHalfMegabytes(benchmark::State& state)
{
    const auto text = largeEnvelope(1'500'000);
    std::size_t rows = 0;
    for (auto _ : state) {
        auto envelope = json::decodeDocument<TolvaEnvelope<TolvaList<SnapshotRow>>>(text);
        rows = envelope.data->item.size();
        benchmark::DoNotOptimize(envelope);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["payload_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_DecodeEnvelopeOfOneAndAHalfMegabytes);

} // namespace
} // namespace vantrel
