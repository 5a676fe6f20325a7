/*
 * Runs an httplib server on its own thread and answers GET requests from scripts that the test may
 * change meanwhile. A handler records the request and picks its answer under one lock, then waits,
 * drops, streams or sends without it. One condition variable serves both sides: it tells the test
 * of arrivals and wakes delayed handlers when the destructor sets the stop flag. Recorded requests
 * are only added to, so the counts tests wait on never fall.
 */
#include "LoopbackServer.h"

#include "TestCertificate.h"

#include <httplib.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <stdexcept>
#include <strings.h>

namespace vantrel::testing {
namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    // A string_view need not end in a null byte, so equal sizes are checked first and then bound
    // the comparison.
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// httplib adds the peer's and its own address to the headers; they were never sent.
bool isPseudoHeader(std::string_view name)
{
    for (const std::string_view added : {"REMOTE_ADDR", "REMOTE_PORT", "LOCAL_ADDR", "LOCAL_PORT"})
        if (name == added)
            return true;
    return false;
}

RecordedRequest record(const httplib::Request& request)
{
    RecordedRequest recorded;
    recorded.method = request.method;
    recorded.target = request.target;
    recorded.path = request.path;
    // A bare "?" still counts as a query: "/a?" gives hasQuery true with an empty query, "/a"
    // gives false.
    if (const auto mark = request.target.find('?'); mark != std::string::npos) {
        recorded.hasQuery = true;
        recorded.query = request.target.substr(mark + 1);
    }
    for (const auto& [name, value] : request.headers)
        if (!isPseudoHeader(name))
            recorded.headers.emplace_back(name, value);
    recorded.remotePort = request.remote_port;
    return recorded;
}

} // namespace

ScriptedAnswer ScriptedAnswer::json(std::string body, int status)
{
    ScriptedAnswer answer;
    answer.status = status;
    answer.body = std::move(body);
    return answer;
}

ScriptedAnswer ScriptedAnswer::envelope(const std::string& data)
{
    return json(R"({"code":0,"data":)" + data + "}");
}

ScriptedAnswer ScriptedAnswer::trickling(std::string body, std::chrono::milliseconds pause)
{
    ScriptedAnswer answer = json(std::move(body));
    // 1,048,576 bytes at two per pause make 524,288 pauses, so even a pause of 1 ms lasts over
    // eight minutes.
    answer.streamedBytes = 1 << 20;
    answer.trickle = pause;
    return answer;
}

std::optional<std::string> RecordedRequest::header(std::string_view name) const
{
    for (const auto& [key, value] : headers)
        if (equalsIgnoringCase(key, name))
            return value;
    return std::nullopt;
}

LoopbackServer::LoopbackServer() : LoopbackServer(std::make_unique<httplib::Server>(), "http") {}

LoopbackServer::LoopbackServer(const TestCertificate& certificate)
    : LoopbackServer(std::make_unique<httplib::SSLServer>(certificate.certificate(), certificate.key()), "https")
{}

LoopbackServer::LoopbackServer(std::unique_ptr<httplib::Server> server, std::string scheme)
    : server_(std::move(server)), scheme_(std::move(scheme))
{
    if (!server_->is_valid())
        throw std::runtime_error("loopback server: cannot set up " + scheme_);
    server_->set_keep_alive_max_count(std::numeric_limits<int>::max());
    server_->set_tcp_nodelay(true);
    server_->set_keep_alive_timeout(1); // stopping waits for idle kept-alive connections to time out
    server_->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        // Recording and choosing share one lock, so answers are used up in the order in which
        // requests are recorded. The lock ends with this lambda; held during the delay below, it
        // would block other requests and the test's own queries.
        const auto answer = [&] {
            std::lock_guard lock(mutex_);
            requests_.push_back(record(request));
            changed_.notify_all();
            return nextAnswer(requests_.back());
        }();
        if (!waitOrStop(answer.delay))
            return;
        response.status = answer.status;
        for (const auto& [name, value] : answer.headers)
            response.set_header(name, value);
        if (answer.dropConnection) {
            // The announced length is one byte more than the body, hence above 0 even for an empty
            // body, and the provider fails at once, so the client waits for bytes that do not
            // come.
            response.set_content_provider(answer.body.size() + 1, "application/json",
                                          [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
            return;
        }
        if (answer.streamedBytes > 0) {
            stream(answer, response);
            return;
        }
        response.set_content(answer.body, "application/json");
        // Dropped and streamed answers have returned above, so they do not reach this count.
        std::lock_guard lock(mutex_);
        ++answered_;
    });
    // Binding comes before the thread starts, so the chosen port is known to baseURL() as soon as
    // the constructor returns.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0)
        throw std::runtime_error("loopback server: no free port");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // Returning earlier would let a quick destructor call stop() before the server runs, and
    // join() could then wait on a server that goes on listening.
    while (!server_->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void LoopbackServer::stream(const ScriptedAnswer& answer, httplib::Response& response)
{
    static constexpr std::size_t wholeChunk = 64 * 1024;
    // httplib calls the provider after this method has returned, so the pattern is shared and the
    // other values are captured by copy; references to `answer` would dangle.
    auto pattern = std::make_shared<std::string>();
    // A chunk starts below 64 KiB in the pattern and is at most 64 KiB long, so 128 KiB of pattern
    // keep each read in bounds. An empty body is replaced by "x", since appending nothing would
    // loop forever.
    while (pattern->size() < 2 * wholeChunk)
        pattern->append(answer.body.empty() ? std::string("x") : answer.body);
    const std::size_t total = answer.streamedBytes;
    const auto trickle = answer.trickle;
    const std::size_t chunk = trickle.count() > 0 ? 2 : wholeChunk;
    const auto write = [this, pattern, total, trickle, chunk](std::size_t offset, httplib::DataSink& sink) {
        // Without an announced length, done() is what tells httplib that the body is complete.
        if (offset >= total) {
            sink.done();
            return true;
        }
        if (trickle.count() > 0 && !waitOrStop(trickle))
            return false;
        const std::size_t size = std::min(chunk, total - offset);
        // The body repeats the pattern from its start, wherever a chunk begins.
        if (!sink.write(pattern->data() + offset % wholeChunk, size))
            return false;
        // Connections on different threads add to this without the mutex, which is why it is
        // atomic.
        streamed_ += size;
        return true;
    };
    // closeDelimited wins over announceLength when both are set; with neither, the body is
    // chunked.
    if (answer.closeDelimited)
        response.set_content_provider("application/json", write);
    else if (answer.announceLength)
        response.set_content_provider(
            total, "application/json",
            [write](std::size_t offset, std::size_t, httplib::DataSink& sink) { return write(offset, sink); });
    else
        response.set_chunked_content_provider("application/json", write);
}

// The flag is set under the lock so that a handler about to wait cannot miss it, and the wake-up
// comes before stop() and join() so that they need not sit out scripted delays. The thread must be
// joined before the members it uses go.
LoopbackServer::~LoopbackServer()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    server_->stop();
    thread_.join();
}

std::string LoopbackServer::baseURL() const
{
    return scheme_ + "://127.0.0.1:" + std::to_string(port_);
}

void LoopbackServer::script(const std::string& path, std::vector<ScriptedAnswer> answers)
{
    std::lock_guard lock(mutex_);
    scripts_[path] = Script{std::move(answers), 0, nullptr};
}

void LoopbackServer::respond(const std::string& path, Responder responder)
{
    std::lock_guard lock(mutex_);
    scripts_[path] = Script{{}, 0, std::move(responder)};
}

// Expects the caller to hold mutex_, since it reads and advances the scripts without locking. A
// responder is looked for first because respond() leaves the list of answers empty, which would
// otherwise give the 404.
ScriptedAnswer LoopbackServer::nextAnswer(const RecordedRequest& request)
{
    const auto found = scripts_.find(request.path);
    if (found != scripts_.end() && found->second.responder)
        return found->second.responder(request);
    if (found == scripts_.end() || found->second.answers.empty())
        return ScriptedAnswer::json(R"({"code":404,"message":"no script"})", 404);
    auto& script = found->second;
    // With two answers, `next` values 0, 1, 2, 3 give indices 0, 1, 1, 1. The size is at least 1
    // here, so subtracting cannot wrap.
    const auto index = std::min(script.next, script.answers.size() - 1);
    ++script.next;
    return script.answers[index];
}

// Returns true when the delay has passed and false when the server is stopping. An arriving
// request wakes this wait too, but the predicate sends it back to sleep for the rest of the delay.
bool LoopbackServer::waitOrStop(std::chrono::milliseconds delay)
{
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, delay, [this] { return stopping_; });
    return !stopping_;
}

std::vector<RecordedRequest> LoopbackServer::requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<RecordedRequest> LoopbackServer::requests(const std::string& path) const
{
    std::lock_guard lock(mutex_);
    std::vector<RecordedRequest> matching;
    for (const auto& request : requests_)
        if (request.path == path)
            matching.push_back(request);
    return matching;
}

std::size_t LoopbackServer::requestCount() const
{
    std::lock_guard lock(mutex_);
    return requests_.size();
}

std::size_t LoopbackServer::answered() const
{
    std::lock_guard lock(mutex_);
    return answered_;
}

bool LoopbackServer::waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

} // namespace vantrel::testing
