#pragma once

// A loopback stand-in for the market-data service: every endpoint of the API answered from a
// generated market, the X-api-key header checked, each request recorded, and faults scripted per
// path. Test and demo infrastructure only.
//
//   fakemarket::FakeMarket market({.apiKey = "test-key", .today = "2024-06-14"});
//   market.start();                        // 127.0.0.1 on an ephemeral port
//   client base address: market.baseURL()  // "http://127.0.0.1:<port>"
//   market.setFault("/api/a-share/prices/snapshot", {.httpStatus = 503, .times = 2});
//   market.setFault("/api/a-share/financials/balance-sheets", {.httpStatus = 404, .query = {{"thscode", "601888.SH"}}});
//   market.requests("/api/a-share/prices/snapshot")  // what was asked, in order
//
// The data-pack links point at the packs, small real Parquet files: over https on a port of their
// own when the options name a TLS identity (a client trusts its authority for the demo only), else
// over plain http beside the API, which a real client refuses.

#include "MarketUniverse.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace vantrel::fakemarket {

// What a scripted fault does to the requests of one path. Of httpStatus, apiCode and
// malformedBody the first one set decides the answer; a delay alone only slows the real answer,
// and the rewrites at the end change it.
struct Fault {
    std::optional<int> httpStatus{}; // this HTTP status with a small error body
    std::optional<std::int64_t> apiCode{}; // HTTP 200 with this envelope code and apiMessage
    std::string apiMessage{};
    std::chrono::milliseconds delay{0}; // waited before answering
    // Data packs only, set on the pack's own path: the file comes 16 bytes at a time with this pause
    // before each, for a transfer that trickles.
    std::chrono::milliseconds trickle{0};
    bool malformedBody = false; // HTTP 200 with a body that is no JSON
    int skip = 0; // requests of the path answered normally first
    std::optional<int> times{}; // requests hit after those; none: every one
    // Only requests carrying every one of these query items count (for one stock's statements,
    // {{"thscode", "601888.SH"}}); empty: every request of the path.
    std::multimap<std::string, std::string> query{};
    // Rewrites of the real answer: every page and slice answered as the first one ("page" 1,
    // "offset" 0); the members of `dataPatch` (an object) set on data, those of `itemPatch` on every
    // row of data.item; and `appendedItem` (an object) added as its last row.
    bool ignorePaging = false;
    nlohmann::json dataPatch{};
    nlohmann::json itemPatch{};
    nlohmann::json appendedItem{};
};

struct RecordedRequest {
    std::string path{};
    std::string target{}; // path and query exactly as received
    std::multimap<std::string, std::string> query{}; // decoded names and values
    std::optional<std::string> apiKey{};
    std::optional<std::string> accept{};
};

// The identity the pack server shows: PEM files of its certificate (with any intermediates) and key.
struct PackTls {
    std::string certificateFile;
    std::string keyFile;
};

struct FakeMarketOptions {
    std::string apiKey{}; // the key every API request must carry; empty: any non-empty key
    std::optional<std::string> today{}; // the Shanghai day the market is at, "yyyy-MM-dd"; none: the clock's
    std::uint64_t seed = 20240614;
    std::optional<PackTls> packTls{};
};

class FakeMarket {
public:
    // The path faults for every path are set on.
    static constexpr const char* everyPath = "*";

    explicit FakeMarket(FakeMarketOptions options = {});
    ~FakeMarket();
    FakeMarket(const FakeMarket&) = delete;
    FakeMarket& operator=(const FakeMarket&) = delete;

    // Binds (port 0: an ephemeral one) and serves on threads of its own; returns the bound port.
    // The pack server, when there is one, takes an ephemeral port on the same host. Throws
    // std::runtime_error when an address cannot be bound or the TLS identity cannot be loaded.
    int start(const std::string& host = "127.0.0.1", int port = 0);
    // Stops serving; a request waiting in a scripted delay is answered at once. Idempotent.
    void stop();

    int port() const { return port_; }
    std::string baseURL() const;
    // Where the pack links point: "https://<host>:<pack port>", or none without a TLS identity.
    std::optional<std::string> packBaseURL() const;

    void setFault(const std::string& path, Fault fault);
    void clearFaults();

    std::vector<RecordedRequest> requests() const;
    std::vector<RecordedRequest> requests(const std::string& path) const;
    void clearRequests();

    const MarketUniverse& universe() const { return *universe_; }

private:
    struct ScriptedFault {
        Fault fault;
        int seen = 0;
        int hit = 0;
    };

    void handle(const httplib::Request& request, httplib::Response& response);
    // Keeps the request and returns its number (1 for the first).
    std::uint64_t record(const RecordedRequest& request);
    void servePack(const httplib::Request& request, httplib::Response& response);
    void startPackServer();
    std::optional<Fault> faultFor(const RecordedRequest& request);
    bool pause(std::chrono::milliseconds delay);
    nlohmann::json route(const httplib::Request& request, const std::string& host) const;
    void handleControl(const httplib::Request& request, httplib::Response& response);

    FakeMarketOptions options_;
    std::unique_ptr<MarketUniverse> universe_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::string host_;
    int port_ = 0;
    std::unique_ptr<httplib::Server> packServer_;
    std::thread packThread_;
    int packPort_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable stopping_;
    bool stopped_ = false;
    std::map<std::string, ScriptedFault> faults_;
    std::vector<RecordedRequest> requests_;
    std::uint64_t requestCount_ = 0;
};

// The Shanghai day of the system clock, for a market that runs "today".
int shanghaiToday();

} // namespace vantrel::fakemarket
