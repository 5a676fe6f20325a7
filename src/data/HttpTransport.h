#pragma once

#include "data/LowSpeedLimit.h"
#include "data/NetworkFailure.h"

#include <chrono>
#include <cstddef>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <vector>

namespace vantrel {

struct HttpHeader {
    std::string name;
    std::string value;
};

// One GET request. Redirects are never followed: a 3xx answer comes back as it is.
struct HttpRequest {
    // The largest answers of the market-data API, the full-market snapshot slices of 6000 rows, take
    // about 1.5 MB; this is ten times that. Parsed, an answer costs up to some fifteen times its
    // length, so four at once at this bound stay well under a gigabyte.
    static constexpr std::size_t defaultMaxBodyBytes = std::size_t{16} << 20;

    std::string url;
    std::vector<HttpHeader> headers;
    // How long the connection may stay idle (connecting, or no byte moving) before the transfer fails.
    std::chrono::seconds idleTimeout{60};
    // A body slower than this ends the transfer with TransferTooSlow.
    LowSpeedLimit lowSpeed{};
    // A longer body (announced, or as it arrives) ends the transfer at once with ResponseTooLarge.
    std::size_t maxBodyBytes = defaultMaxBodyBytes;
};

struct HttpResponse {
    long status = 0;
    std::string body;
};

// A failure of the transport itself: no connection, refused, time-out, TLS, a broken transfer.
// what() is the transport's own description of it; failure() says what it ran into.
class TransportError : public std::runtime_error {
public:
    explicit TransportError(const std::string& text) : TransportError(NetworkFailure{.text = text}) {}
    explicit TransportError(NetworkFailure failure) : std::runtime_error(failure.text), failure_(std::move(failure)) {}
    const NetworkFailure& failure() const { return failure_; }

private:
    NetworkFailure failure_;
};

// An answer whose body is longer than the request allows; the transfer was stopped there.
class ResponseTooLarge : public TransportError {
public:
    explicit ResponseTooLarge(std::size_t limit)
        : TransportError("回应超过 " + std::to_string(limit) + " 字节,已停止接收"), limit_(limit)
    {}
    std::size_t limit() const { return limit_; }

private:
    std::size_t limit_;
};

// An answer whose body came slower than the request's low-speed limit; the transfer was stopped.
class TransferTooSlow : public TransportError {
public:
    explicit TransferTooSlow(LowSpeedLimit limit)
        : TransportError("回应太慢:" + std::to_string(limit.period.count()) + " 秒内每秒不到 " +
                         std::to_string(limit.bytesPerSecond) + " 字节,已停止接收"),
          limit_(limit)
    {}
    LowSpeedLimit limit() const { return limit_; }

private:
    LowSpeedLimit limit_;
};

// Sends HTTP requests for the market-data client; tests may put a transport of their own in its place.
class HttpTransport {
public:
    virtual ~HttpTransport() = default;

    // Sends one GET and waits for the whole answer, on the calling worker thread. Throws TransportError
    // (ResponseTooLarge for a body past request.maxBodyBytes, TransferTooSlow for one slower than
    // request.lowSpeed), or Cancelled as soon as `stop` is requested (also before anything is sent). Callable from
    // several threads at once.
    virtual HttpResponse send(const HttpRequest& request, std::stop_token stop) = 0;
};

} // namespace vantrel
