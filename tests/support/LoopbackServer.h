#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
struct Response;
} // namespace httplib

namespace vantrel::testing {

class TestCertificate;

// One scripted answer of the loopback server.
struct ScriptedAnswer {
    int status = 200;
    std::string body;
    // Waits this long before answering; cut short when the server stops.
    std::chrono::milliseconds delay{0};
    std::vector<std::pair<std::string, std::string>> headers; // e.g. {"Location", "..."}
    // Sends the status line and headers (announcing the body's length) and closes the connection
    // without the body: the client sees a broken transfer.
    bool dropConnection = false;
    // When not 0, the body is this many bytes of `body` repeated, made as the client takes them (so a
    // huge answer costs the server no memory): chunked, or with its length announced up front.
    std::size_t streamedBytes = 0;
    bool announceLength = false;
    // A streamed body without length and without chunks: the closed connection ends it.
    bool closeDelimited = false;
    // When not 0, a streamed body comes two bytes at a time with this pause before each (cut short
    // when the server stops).
    std::chrono::milliseconds trickle{0};

    // A 200 answer with a JSON body (any status may be given).
    static ScriptedAnswer json(std::string body, int status = 200);
    // `{"code":0,"data":<data>}` with status 200.
    static ScriptedAnswer envelope(const std::string& data);
    // A megabyte of `body` repeated, two bytes after each `pause`: a transfer that never ends in a test.
    static ScriptedAnswer trickling(std::string body, std::chrono::milliseconds pause);
};

struct RecordedRequest {
    std::string method;
    std::string target; // the request target as sent, still percent-encoded
    std::string path; // target before "?", percent-decoded
    std::string query; // raw text after "?", "" when there is none
    bool hasQuery = false;
    std::vector<std::pair<std::string, std::string>> headers; // in the order received
    int remotePort = 0; // tells connections apart

    // The first header of that name (compared without regard to case).
    std::optional<std::string> header(std::string_view name) const;
};

// A real HTTP server on 127.0.0.1 and a free port, answering GET requests from per-path scripts and
// recording every request. Paths without a script get 404. Keeps connections alive without a limit on
// the number of requests per connection, closing them after 1 s idle. Destroy the transports that talk
// to it first: the destructor otherwise waits for their idle connections to time out.
class LoopbackServer {
public:
    LoopbackServer();
    // Speaks https with the given identity (kept by the server; the certificate may go afterwards).
    explicit LoopbackServer(const TestCertificate& certificate);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string baseURL() const; // "http://127.0.0.1:<port>" ("https://…" with TLS), no trailing slash
    int port() const { return port_; }

    // Requests for `path` (percent-decoded, without query) get `answers` in turn; once they are used up
    // the last one repeats. Replaces an earlier script of that path and restarts its sequence.
    void script(const std::string& path, std::vector<ScriptedAnswer> answers);

    // Requests for `path` get what `responder` makes of them. It runs on a server thread, one request at
    // a time, under the server's lock: it must not call back into the server. Replaces an earlier script.
    using Responder = std::function<ScriptedAnswer(const RecordedRequest& request)>;
    void respond(const std::string& path, Responder responder);

    std::vector<RecordedRequest> requests() const;
    std::vector<RecordedRequest> requests(const std::string& path) const;
    std::size_t requestCount() const;

    // Number of answers fully handed to the connection (dropped or still delayed ones not counted).
    std::size_t answered() const;

    // Bytes of streamed bodies handed to the connection so far.
    std::size_t streamedBytes() const { return streamed_; }

    // Waits until at least `count` requests have arrived; returns whether they did in time.
    bool waitForRequests(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

private:
    explicit LoopbackServer(std::unique_ptr<httplib::Server> server, std::string scheme);

    struct Script {
        std::vector<ScriptedAnswer> answers;
        std::size_t next = 0;
        Responder responder;
    };

    ScriptedAnswer nextAnswer(const RecordedRequest& request);
    void stream(const ScriptedAnswer& answer, httplib::Response& response);
    bool waitOrStop(std::chrono::milliseconds delay);

    std::unique_ptr<httplib::Server> server_;
    std::string scheme_;
    int port_ = 0;
    std::thread thread_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool stopping_ = false;
    std::map<std::string, Script> scripts_;
    std::vector<RecordedRequest> requests_;
    std::size_t answered_ = 0;
    std::atomic<std::size_t> streamed_ = 0;
};

} // namespace vantrel::testing
