/*
 * Turns HTTP requests into JSON envelopes built from a generated market, with scripted faults
 * applied on the way. An API request is recorded, matched against the faults, checked for its key,
 * dispatched by path to the market, and its data rewritten if a fault asks for it, before it is
 * wrapped and sent. Pack downloads take a shorter path that skips the key, through a second TLS
 * server when one is configured. Handlers run on server threads, so the faults, the request log,
 * its counter and the stop flag share one mutex, which also backs the interruptible delays. The
 * servers and ports are set before a serving thread starts and are read without that lock.
 */
#include "FakeMarket.h"

#include "Generation.h"

#include <httplib.h>

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace vantrel::fakemarket {

using nlohmann::json;

namespace {

const std::string dumpPrefix = "/api/dump/market-dumps/";
const std::string dumpSuffix = "/download-url";
const std::string downloadPrefix = "/downloads/";
// Requests handled here are neither recorded nor checked for a key, so scripting a fault leaves no
// trace in the request log.
const std::string controlPath = "/_fake/faults";

// An absent parameter gives none, while one sent empty gives an empty string; callers rely on the
// difference. Of a repeated parameter the first value counts.
std::optional<std::string> param(const httplib::Request& request, const char* key)
{
    if (!request.has_param(key))
        return std::nullopt;
    return request.get_param_value(key);
}

// Only absence fails: a parameter sent with an empty value passes through as "". The ApiFailure
// ends up in handle, which answers it as an envelope with code 4000 under HTTP 200.
std::string requiredParam(const httplib::Request& request, const char* key)
{
    auto value = param(request, key);
    if (!value)
        throw ApiFailure(4000, std::string("缺少参数 ") + key);
    return *value;
}

// Absent is none, but a value that is present must be a whole number, so a typo is reported and
// does not fall back to the caller's default.
std::optional<std::int64_t> integerParam(const httplib::Request& request, const char* key)
{
    const auto value = param(request, key);
    if (!value)
        return std::nullopt;
    std::int64_t number = 0;
    const auto* end = value->data() + value->size();
    const auto [last, error] = std::from_chars(value->data(), end, number);
    // from_chars stops at the first character it cannot use, so "12x" parses as 12 with last short
    // of end and is refused here. An empty value, a leading plus and a number beyond 64 bits give
    // an error code.
    if (error != std::errc() || last != end)
        throw ApiFailure(4000, std::string("参数 ") + key + " 不是整数");
    return number;
}

// Splits at commas and drops empty parts: "A,,B," gives A and B, and an empty string gives an
// empty list.
std::vector<std::string> codeList(const std::string& joined)
{
    std::vector<std::string> codes;
    std::size_t start = 0;
    // start may equal the size, after a trailing comma or for empty input; that last round finds
    // nothing to add and moves start past the size, which ends the loop.
    while (start <= joined.size()) {
        const auto comma = joined.find(',', start);
        const auto end = comma == std::string::npos ? joined.size() : comma;
        if (end > start)
            codes.push_back(joined.substr(start, end - start));
        start = end + 1;
    }
    return codes;
}

// The request as it asks for the first page or slice.
httplib::Request firstPageOf(const httplib::Request& request)
{
    httplib::Request first = request;
    // Only a parameter that was sent is replaced, so the rest of the request stays as asked and an
    // absent one keeps the default route gives it. erase removes repeats too, leaving a single
    // value.
    for (const auto& [name, value] : {std::pair("page", "1"), std::pair("offset", "0")})
        if (first.params.erase(name) > 0)
            first.params.emplace(name, value);
    return first;
}

// Applies the patches in a fixed order: the members of data, then the rows, then the extra row. A
// patch left unset is a null json, not an object, and is skipped.
void rewrite(json& data, const Fault& fault)
{
    if (!data.is_object())
        return;
    if (fault.dataPatch.is_object())
        data.update(fault.dataPatch);
    // Checked after dataPatch, which may itself have added, replaced or removed "item".
    if (!data.contains("item") || !data["item"].is_array())
        return;
    if (fault.itemPatch.is_object())
        for (auto& row : data["item"])
            row.update(fault.itemPatch);
    // Added after the row patch, so the new row goes out exactly as scripted, without the members
    // of itemPatch.
    if (fault.appendedItem.is_object())
        data["item"].push_back(fault.appendedItem);
}

void answer(httplib::Response& response, int status, const json& body)
{
    response.status = status;
    response.set_content(body.dump(), "application/json; charset=utf-8");
}

// Narrows to int without wrapping: 5000000000 becomes 1000000, where a bare cast would give an
// unrelated number. Zero and small negatives pass unchanged to the market.
int clampedInt(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, -1'000'000, 1'000'000));
}

} // namespace

int shanghaiToday()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return shanghaiSerial(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

// The clock's day is only the fallback; a day in the options replaces it, and one that does not
// parse throws before a market is generated.
FakeMarket::FakeMarket(FakeMarketOptions options) : options_(std::move(options))
{
    int today = shanghaiToday();
    if (options_.today && !parseDay(*options_.today, today))
        throw std::invalid_argument("today is no day: " + *options_.today);
    universe_ = std::make_unique<MarketUniverse>(options_.seed, today);
}

FakeMarket::~FakeMarket()
{
    stop();
}

// Binds first and listens afterwards, so the port is known on return and a client can connect at
// once. One object serves once: stop keeps server_ and the stop flag, so a later start throws.
// After a failed bind or pack setup server_ is reset, and start may be tried again.
int FakeMarket::start(const std::string& host, int port)
{
    if (server_)
        throw std::logic_error("fake market already started");
    server_ = std::make_unique<httplib::Server>();
    // One second, since an idle kept-alive connection occupies a worker and stop would have to
    // wait for it.
    server_->set_keep_alive_timeout(1);
    // Takes every GET, unknown paths included, so that they too are recorded before route refuses
    // them.
    server_->Get(
        ".*", [this](const httplib::Request& request, httplib::Response& response) { handle(request, response); });
    server_->Post(
        controlPath,
        [this](const httplib::Request& request, httplib::Response& response) { handleControl(request, response); });
    server_->Delete(controlPath, [this](const httplib::Request& request, httplib::Response& response) {
        handleControl(request, response);
    });
    const int bound = port == 0 ? server_->bind_to_any_port(host) : (server_->bind_to_port(host, port) ? port : -1);
    if (bound <= 0) {
        server_.reset();
        throw std::runtime_error("fake market cannot bind " + host + ":" + std::to_string(port));
    }
    host_ = host;
    port_ = bound;
    // Runs before the API thread exists: a throw here leaves no thread to join, and handlers see
    // packServer_ in its final state. It needs host_, set just above.
    if (options_.packTls)
        startPackServer();
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    return port_;
}

// Builds the server in a local and hands it to packServer_ only once it is bound, so a failure
// leaves packServer_ empty. It then resets server_ as well, undoing the API bind made by start.
void FakeMarket::startPackServer()
{
    auto server = std::make_unique<httplib::SSLServer>(options_.packTls->certificateFile.c_str(),
                                                       options_.packTls->keyFile.c_str());
    if (!server->is_valid()) {
        server_.reset();
        throw std::runtime_error("fake market cannot load the pack server's certificate and key");
    }
    server->set_keep_alive_timeout(1);
    server->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        // Recorded without key or Accept header, unlike requests to the API server, so those two
        // fields are empty for packs fetched over TLS.
        record({request.path, request.target, {request.params.begin(), request.params.end()}, {}, {}});
        servePack(request, response);
    });
    packPort_ = server->bind_to_any_port(host_);
    if (packPort_ <= 0) {
        server_.reset();
        throw std::runtime_error("fake market cannot bind a pack port on " + host_);
    }
    packServer_ = std::move(server);
    packThread_ = std::thread([this] { packServer_->listen_after_bind(); });
}

// Wakes the delayed handlers, stops both servers, then joins. The join waits for running handlers,
// so they must be woken first or it would last as long as the longest scripted delay.
void FakeMarket::stop()
{
    {
        // The flag changes under the mutex so that a handler about to wait in pause cannot miss
        // the notification. The lock is released before the joins, because handlers need it to
        // finish.
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    stopping_.notify_all();
    for (const auto& server : {server_.get(), packServer_.get()})
        if (server)
            server->stop();
    for (auto* thread : {&thread_, &packThread_})
        if (thread->joinable())
            thread->join();
}

// Meaningful only after start has set the host and port; it keeps giving the same address after
// stop.
std::string FakeMarket::baseURL() const
{
    return "http://" + host_ + ":" + std::to_string(port_);
}

std::optional<std::string> FakeMarket::packBaseURL() const
{
    if (!packServer_)
        return std::nullopt;
    return "https://" + host_ + ":" + std::to_string(packPort_);
}

// Replaces the whole entry of the path, counters included, so setting the same fault again starts
// its skip and times afresh. A request already being answered keeps the copy it took.
void FakeMarket::setFault(const std::string& path, Fault fault)
{
    std::lock_guard lock(mutex_);
    faults_[path] = ScriptedFault{std::move(fault)};
}

void FakeMarket::clearFaults()
{
    std::lock_guard lock(mutex_);
    faults_.clear();
}

std::vector<RecordedRequest> FakeMarket::requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<RecordedRequest> FakeMarket::requests(const std::string& path) const
{
    std::lock_guard lock(mutex_);
    std::vector<RecordedRequest> matching;
    for (const auto& request : requests_)
        if (request.path == path)
            matching.push_back(request);
    return matching;
}

// Leaves requestCount_ alone, so request ids go on rising and do not repeat after a clear.
void FakeMarket::clearRequests()
{
    std::lock_guard lock(mutex_);
    requests_.clear();
}

// Finds the fault for this request and counts it, so it must be called once per request. With skip
// 1 and times 2, the first matching request passes (seen 1), the second and third are hit, and the
// fourth passes because hit has reached 2. The fault is returned as a copy, for use without the
// lock.
std::optional<Fault> FakeMarket::faultFor(const RecordedRequest& request)
{
    std::lock_guard lock(mutex_);
    auto it = faults_.find(request.path);
    // The fault for every path is only a fallback for paths without an entry of their own. A path
    // whose own entry does not apply, by query, skip or times, is answered normally.
    if (it == faults_.end())
        it = faults_.find(everyPath);
    if (it == faults_.end())
        return std::nullopt;
    auto& scripted = it->second;
    // Each scripted item must be among those sent; for a repeated name one equal value is enough.
    // An empty query matches everything. Requests that fail here touch neither counter.
    const bool carriesQuery =
        std::all_of(scripted.fault.query.begin(), scripted.fault.query.end(), [&](const auto& item) {
            const auto [first, last] = request.query.equal_range(item.first);
            return std::any_of(first, last, [&](const auto& sent) { return sent.second == item.second; });
        });
    if (!carriesQuery)
        return std::nullopt;
    if (++scripted.seen <= scripted.fault.skip)
        return std::nullopt;
    if (scripted.fault.times && scripted.hit >= *scripted.fault.times)
        return std::nullopt;
    ++scripted.hit;
    return scripted.fault;
}

// Waits out the delay and returns true, or returns false as soon as stop is called. The wait
// releases the mutex, so other requests are served meanwhile.
bool FakeMarket::pause(std::chrono::milliseconds delay)
{
    std::unique_lock lock(mutex_);
    return !stopping_.wait_for(lock, delay, [this] { return stopped_; });
}

// The order of the steps decides what wins: recording comes first, so refused requests are logged
// too, and faults come before the key check, so a scripted failure reaches even a request without
// a key.
void FakeMarket::handle(const httplib::Request& request, httplib::Response& response)
{
    RecordedRequest recorded{request.path, request.target, {request.params.begin(), request.params.end()}, {}, {}};
    if (request.has_header("X-api-key"))
        recorded.apiKey = request.get_header_value("X-api-key");
    if (request.has_header("Accept"))
        recorded.accept = request.get_header_value("Accept");
    const std::uint64_t number = record(recorded);

    // Without a pack server the packs are served beside the API. They return before faultFor, so
    // of a fault on a pack only the trickle applies, as it does over TLS.
    if (!packServer_ && request.path.starts_with(downloadPrefix)) {
        servePack(request, response);
        return;
    }

    const auto fault = faultFor(recorded);
    if (fault) {
        // A delay that runs its course falls through to the checks below, so it combines with a
        // status, a code, a broken body or the real answer.
        if (fault->delay.count() > 0 && !pause(fault->delay)) {
            answer(response, 503, {{"code", 503}, {"message", "shutting down"}});
            return;
        }
        if (fault->httpStatus) {
            answer(response, *fault->httpStatus, {{"code", *fault->httpStatus}, {"message", "scripted fault"}});
            return;
        }
        if (fault->apiCode) {
            answer(response, 200, {{"code", *fault->apiCode}, {"message", fault->apiMessage}, {"request_id", "fault"}});
            return;
        }
        if (fault->malformedBody) {
            // The JSON breaks off inside the first row, though the status is 200 and the content
            // type is right, so only parsing reveals it.
            response.set_content(R"({"code":0,"message":"ok","data":{"item":[{"thscode":)", "application/json");
            return;
        }
    }

    if (!recorded.apiKey || recorded.apiKey->empty() ||
        (!options_.apiKey.empty() && *recorded.apiKey != options_.apiKey)) {
        answer(response, 401, {{"code", 401}, {"message", "invalid api key"}});
        return;
    }

    char requestId[32];
    // Request 7 becomes "fake-00000007". The longest 64-bit number has 20 digits, which with the
    // prefix and the terminator makes 26 bytes, within the buffer.
    std::snprintf(requestId, sizeof requestId, "fake-%08llu", static_cast<unsigned long long>(number));
    try {
        auto data =
            route(fault && fault->ignorePaging ? firstPageOf(request) : request, request.get_header_value("Host"));
        if (fault)
            rewrite(data, *fault);
        answer(response, 200, {{"code", 0}, {"message", "ok"}, {"request_id", requestId}, {"data", std::move(data)}});
    } catch (const ApiFailure& failure) {
        // A refusal by the API travels as HTTP 200 with its code in the envelope; only an unknown
        // path, or another out_of_range thrown while answering, becomes an HTTP 404.
        answer(response, 200, {{"code", failure.code}, {"message", failure.what()}, {"request_id", requestId}});
    } catch (const std::out_of_range&) {
        answer(response, 404, {{"code", 404}, {"message", "not found"}});
    }
}

std::uint64_t FakeMarket::record(const RecordedRequest& request)
{
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
    return ++requestCount_;
}

// Serves "/downloads/<name>.parquet", whole or in slow pieces. The size test refuses an empty
// name: "/downloads/.parquet" is exactly prefix plus suffix and gets a 404.
void FakeMarket::servePack(const httplib::Request& request, httplib::Response& response)
{
    const std::string suffix = ".parquet";
    const auto& path = request.path;
    std::optional<std::string> file;
    if (path.starts_with(downloadPrefix) && path.ends_with(suffix) &&
        path.size() > downloadPrefix.size() + suffix.size())
        file = universe_->dumpFile(
            path.substr(downloadPrefix.size(), path.size() - downloadPrefix.size() - suffix.size()));
    if (!file) {
        answer(response, 404, {{"code", 404}, {"message", "not found"}});
        return;
    }
    std::chrono::milliseconds trickle{0};
    {
        std::lock_guard lock(mutex_);
        // Looks the path up directly, not through faultFor, so skip, times, query and the fault
        // for every path have no say here, and no counter moves.
        if (const auto found = faults_.find(path); found != faults_.end())
            trickle = found->second.fault.trickle;
    }
    if (trickle.count() == 0) {
        response.set_content(*file, "application/vnd.apache.parquet");
        return;
    }
    // The provider runs after this method has returned, so the bytes are shared with the lambda,
    // which keeps them alive until the transfer ends.
    auto bytes = std::make_shared<std::string>(std::move(*file));
    response.set_content_provider(bytes->size(), "application/vnd.apache.parquet",
                                  [this, bytes, trickle](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                      constexpr std::size_t piece = 16;
                                      // The server calls this again with the advanced offset until
                                      // the full size is sent: 40 bytes go out as 16, 16 and 8,
                                      // with a pause before each. Returning false on stop breaks
                                      // the transfer off.
                                      if (!pause(trickle))
                                          return false;
                                      return sink.write(bytes->data() + offset,
                                                        std::min(piece, bytes->size() - offset));
                                  });
}

// Maps a path to a call on the market and returns the bare data, which handle wraps. Bad
// parameters leave as ApiFailure, an unknown path as out_of_range. host, the Host header of the
// request, is used only for pack links.
json FakeMarket::route(const httplib::Request& request, const std::string& host) const
{
    const auto& path = request.path;
    const auto& market = *universe_;
    const auto statementQuery = [&](const char* kind) {
        return market.statements(kind, requiredParam(request, "thscode"), requiredParam(request, "period"),
                                 clampedInt(integerParam(request, "limit").value_or(8)));
    };
    const auto checkInterval = [&] {
        if (param(request, "interval").value_or("1d") != "1d")
            throw ApiFailure(4000, "仅支持 interval=1d");
    };
    const auto pool = [&](Pool kind) {
        PoolQuery query;
        query.dateMs = integerParam(request, "date_ms");
        query.page = clampedInt(integerParam(request, "page").value_or(1));
        query.size = clampedInt(integerParam(request, "size").value_or(20));
        query.sortField = param(request, "sort_field").value_or("");
        // Anything but "asc" sorts descending, a misspelt direction included.
        query.descending = param(request, "sort_dir").value_or("desc") != "asc";
        return market.limitPool(kind, query);
    };

    if (path == "/api/a-share/calendar/trading-days")
        return market.tradingDaysPayload();
    if (path == "/api/meta/tickers/search")
        return market.tickerSearch(requiredParam(request, "q"));
    if (path == "/api/a-share-index/catalog/ths-index-list")
        return market.indexCatalog(requiredParam(request, "tag"));
    if (path == "/api/a-share-index/constituents/ths-stock-list")
        return market.indexConstituents(requiredParam(request, "thscode"));
    if (path == "/api/a-share/prices/snapshot") {
        // The mere presence of thscodes selects this branch: sent empty, it asks for an empty list
        // of codes and not for the whole market.
        if (const auto codes = param(request, "thscodes"))
            return market.stockSnapshot(codeList(*codes));
        // Out of range values are pulled in, not refused: a limit of 0 becomes 1 and 9000 becomes
        // 6000. A negative offset becomes 0 before the cast to size_t, which would turn -1 into a
        // huge position.
        const auto limit = std::clamp<std::int64_t>(integerParam(request, "limit").value_or(6000), 1, 6000);
        const auto offset = std::max<std::int64_t>(integerParam(request, "offset").value_or(0), 0);
        return market.fullMarketSlice(static_cast<std::size_t>(offset), static_cast<std::size_t>(limit));
    }
    if (path == "/api/a-share/prices/historical") {
        checkInterval();
        // A missing start or end leaves that side of the range open, from 0 up to the largest
        // 64-bit value.
        return market.stockHistorical(requiredParam(request, "thscode"), integerParam(request, "start").value_or(0),
                                      integerParam(request, "end").value_or(INT64_MAX),
                                      param(request, "adjust").value_or(""));
    }
    if (path == "/api/a-share-index/prices/snapshot")
        return market.indexSnapshot(codeList(requiredParam(request, "thscodes")));
    if (path == "/api/a-share-index/prices/historical") {
        checkInterval();
        return market.indexHistorical(requiredParam(request, "thscode"), integerParam(request, "start").value_or(0),
                                      integerParam(request, "end").value_or(INT64_MAX));
    }
    if (path == "/api/a-share/special-data/limit-up-pool")
        return pool(Pool::limitUp);
    if (path == "/api/a-share/special-data/limit-down-pool")
        return pool(Pool::limitDown);
    if (path == "/api/a-share/special-data/limit-break-pool")
        return pool(Pool::limitBreak);
    if (path == "/api/a-share/special-data/limit-up-ladder")
        return market.limitUpLadder();
    if (path == "/api/a-share/special-data/hot-stock-list")
        return market.hotList(false, param(request, "period").value_or("day"));
    if (path == "/api/a-share/special-data/skyrocket-list")
        return market.hotList(true, param(request, "period").value_or("day"));
    if (path == "/api/a-share/special-data/hot-stock-rank-trend")
        return market.hotRankTrend(requiredParam(request, "thscode"), requiredParam(request, "start_date"),
                                   requiredParam(request, "end_date"));
    if (path == "/api/a-share/special-data/anomaly-analysis-list")
        return market.anomalies(codeList(param(request, "tag_codes").value_or("")));
    if (path == "/api/a-share/special-data/dragon-tiger-list")
        return market.dragonTiger(requiredParam(request, "board_type"), param(request, "date"));
    // The size test matters because prefix and suffix can share a slash:
    // "/api/dump/market-dumps/download-url" has both, but 35 - 23 - 13 would wrap below zero and
    // yield "download-url" as the name.
    if (path.starts_with(dumpPrefix) && path.ends_with(dumpSuffix) &&
        path.size() > dumpPrefix.size() + dumpSuffix.size())
        return market.dumpLink(path.substr(dumpPrefix.size(), path.size() - dumpPrefix.size() - dumpSuffix.size()),
                               packBaseURL().value_or("http://" + host));
    if (path == "/api/a-share/financials/income-statements")
        return statementQuery("income");
    if (path == "/api/a-share/financials/balance-sheets")
        return statementQuery("balance");
    if (path == "/api/a-share/financials/cash-flow-statements")
        return statementQuery("cashflow");
    if (path == "/api/a-share/financials/indicators")
        return market.indicators(requiredParam(request, "thscode"), requiredParam(request, "report"));
    throw std::out_of_range(path);
}

// POST {"path": "...", "http_status": 503, "api_code": 5002, "api_message": "...", "delay_ms": 200, "trickle_ms": 500,
//       "malformed_body": true, "skip": 1, "times": 2, "query": {"thscode": "601888.SH"},
//       "ignore_paging": true, "data_patch": {"total": 30000}, "item_patch": {"last_price": null},
//       "append_item": {"date_ms": 1}} sets a fault;
// DELETE clears them all.
void FakeMarket::handleControl(const httplib::Request& request, httplib::Response& response)
{
    if (request.method == "DELETE") {
        clearFaults();
        answer(response, 200, {{"code", 0}, {"message", "ok"}});
        return;
    }
    // The fault is built in full before setFault, so a body that fails to parse, lacks "path" or
    // holds a wrong type gets a 400 and leaves the scripted faults as they were.
    try {
        const auto body = json::parse(request.body);
        Fault fault;
        // Tested with contains because absence must stay none: a default number here would count
        // as a scripted status.
        if (body.contains("http_status"))
            fault.httpStatus = body["http_status"].get<int>();
        if (body.contains("api_code"))
            fault.apiCode = body["api_code"].get<std::int64_t>();
        fault.apiMessage = body.value("api_message", "");
        fault.delay = std::chrono::milliseconds(body.value("delay_ms", 0));
        fault.trickle = std::chrono::milliseconds(body.value("trickle_ms", 0));
        fault.malformedBody = body.value("malformed_body", false);
        fault.skip = body.value("skip", 0);
        if (body.contains("times"))
            fault.times = body["times"].get<int>();
        fault.ignorePaging = body.value("ignore_paging", false);
        fault.dataPatch = body.value("data_patch", json());
        fault.itemPatch = body.value("item_patch", json());
        fault.appendedItem = body.value("append_item", json());
        const auto query = body.value("query", json::object());
        // Values must be JSON strings, as they are compared with the decoded query text; a bare
        // number such as 8 is refused with a 400.
        for (const auto& [name, value] : query.items())
            fault.query.emplace(name, value.get<std::string>());
        setFault(body.at("path").get<std::string>(), fault);
        answer(response, 200, {{"code", 0}, {"message", "ok"}});
    } catch (const json::exception& error) {
        answer(response, 400, {{"code", 400}, {"message", error.what()}});
    }
}

} // namespace vantrel::fakemarket
