// Decoding the largest answers the data service receives, through the client and the service with an
// in-memory transport: a 6,000-row market snapshot, 2,500 daily bars (decoded and sorted) and one
// 200-row limit-up page.

#include "data/TolvaDataService.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace vantrel {
namespace {

// Ignores the request and the stop token, so whatever the service asks for, it gets status 200 and
// the same body. No network time enters the measurements.
class CannedTransport : public HttpTransport {
public:
    explicit CannedTransport(std::string body) : body_(std::move(body)) {}
    HttpResponse send(const HttpRequest&, std::stop_token) override { return {200, body_}; }

private:
    std::string body_;
};

// `data` is spliced into the envelope as raw JSON, not as a quoted string, so it must be one
// complete JSON value.
TolvaDataService serviceAnswering(std::string data)
{
    auto transport =
        std::make_shared<CannedTransport>(R"({"code":0,"message":"ok","request_id":"r","data":)" + data + "}");
    return TolvaDataService(TolvaClient(
        transport, "http://127.0.0.1", [](std::stop_token) { return std::optional<std::string>("k"); }, 1));
}

// The pattern is checked against the values neither here nor at run time: each argument must have
// the type its specifier names, such as long long for %lld. Output beyond 511 bytes is cut off,
// which would leave a row as broken JSON, so a longer row needs a larger buffer.
std::string format(const char* pattern, auto... values)
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, pattern, values...);
    return buffer;
}

std::string snapshotData(int rows)
{
    std::string items;
    for (int i = 0; i < rows; ++i) {
        // Prices run from 5.00 to 134.48 and repeat after 997 rows. The other prices derive from
        // this one: row 0 has a previous price of 5.00, a last price of 5.06 and a change of 0.06.
        const double prev = 5 + (i % 997) * 0.13;
        if (i > 0)
            items += ',';
        // The zeros after %d are literal text: row 1 has 1007 for its volume and writes 100700. In
        // the same way ".0" makes the turnover a decimal number, 2000131.0.
        items += format(R"({"thscode":"%06d.SZ","ticker":"%06d","last_price":%.2f,"price_change":%.2f,)"
                        R"("price_change_ratio_pct":%.2f,"open_price":%.2f,"high_price":%.2f,"low_price":%.2f,)"
                        R"("prev_price":%.2f,"volume":%d00,"turnover":%d.0})",
                        i, i, prev * 1.012, prev * 0.012, 1.2, prev * 1.001, prev * 1.02, prev * 0.99, prev,
                        1000 + i * 7, 2000000 + i * 131);
    }
    return R"({"timestamp":1718319600000,"item":[)" + items + "]}";
}

// Bars ascending by day, or newest first.
std::string barData(int bars, bool newestFirst)
{
    std::string items;
    for (int n = 0; n < bars; ++n) {
        // Values depend on i and position on n, so both orders hold the same bars. With 2,500
        // bars, newest first starts at i = 2499 and ends at 0.
        const int i = newestFirst ? bars - 1 - n : n;
        const double close = 20 + (i % 113) * 0.07;
        if (n > 0)
            items += ',';
        // One bar per calendar day, 86,400,000 ms apart. The LL suffix matters: the last of 2,500
        // offsets is 215,913,600,000, far beyond a 32-bit int.
        items += format(R"({"date_ms":%lld,"open_price":%.2f,"high_price":%.2f,"low_price":%.2f,"close_price":%.2f,)"
                        R"("volume":%d00,"turnover":%d.0})",
                        1400000000000LL + 86400000LL * i, close * 0.99, close * 1.02, close * 0.98, close, 30000 + i,
                        60000000 + i * 17);
    }
    return R"({"item":[)" + items + "]}";
}

std::string limitUpPage(int rows)
{
    std::string items;
    for (int i = 0; i < rows; ++i) {
        if (i > 0)
            items += ',';
        // The minute stays within 09:30 to 09:59, and the day count is passed twice so that the
        // text and the number agree.
        items += format(
            R"({"thscode":"%06d.SH","ticker":"%06d","name":"华阳科技","is_st":false,"is_new":false,)"
            R"("last_price":%.2f,"price_change_ratio_pct":10.01,"limit_up_time":"09:%02d",)"
            R"("limit_up_reason":"机器人+人工智能+算力","continue_day_text":"%d连板","continue_day_cnt":%d,)"
            R"("seal_money":%d.0,"max_seal_money":%d.0,"limit_up_type":"换手板","open_num":0})",
            600000 + i, 600000 + i, 11.0 + i * 0.1, 30 + i % 30, 1 + i % 5, 1 + i % 5, 100000000 + i, 200000000 + i);
    }
    // The pagination says 200 rows on one page whatever `rows` is, so another row count needs
    // these figures changed too.
    return R"({"timestamp":1718319600000,"pagination":{"total":200,"pages":1,"size":200,"page":1},"item":[)" + items +
        "]}";
}

void fullMarketSnapshot6000(benchmark::State& state)
{
    const auto data = serviceAnswering(snapshotData(6000));
    for (auto _ : state)
        benchmark::DoNotOptimize(data.fullMarketSnapshot({}));
}

void dailyBars2500DecodedAndSorted(benchmark::State& state)
{
    const auto data = serviceAnswering(barData(2500, state.range(0) != 0));
    // The same default instant serves as both ends of the range, since the transport answers with
    // all the bars regardless.
    const AShareDataProvider::Instant now{};
    for (auto _ : state)
        benchmark::DoNotOptimize(data.historical("600519.SH", now, now, "forward", {}));
}

void limitUpPage200(benchmark::State& state)
{
    const auto data = serviceAnswering(limitUpPage(200));
    for (auto _ : state)
        benchmark::DoNotOptimize(data.limitUpPool(std::nullopt, {}));
}

BENCHMARK(fullMarketSnapshot6000)->Unit(benchmark::kMillisecond);
// The floor under the bars: simdjson's own parse of the same envelope.
void dailyBars2500ParseOnly(benchmark::State& state)
{
    const std::string text = R"({"code":0,"data":)" + barData(2500, false) + "}";
    // One parser serves all iterations, so its buffers are reused after the first parse. Each
    // parse invalidates the document of the one before.
    simdjson::dom::parser parser;
    for (auto _ : state)
        benchmark::DoNotOptimize(parser.parse(text));
}

// Argument 0 sends the bars oldest first and 1 newest first, which shows what the incoming order
// costs.
BENCHMARK(dailyBars2500DecodedAndSorted)->ArgName("newestFirst")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(dailyBars2500ParseOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(limitUpPage200)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace vantrel
