#pragma once

#include <chrono>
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
    std::string url;
    std::vector<HttpHeader> headers;
    // How long the connection may stay idle (connecting, or no byte moving) before the transfer fails.
    std::chrono::seconds idleTimeout{60};
};

struct HttpResponse {
    long status = 0;
    std::string body;
};

// A failure of the transport itself: no connection, refused, time-out, TLS, a broken transfer.
// what() is the transport's own description of it.
class TransportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Sends HTTP requests for the market-data client; tests may put a transport of their own in its place.
class HttpTransport {
public:
    virtual ~HttpTransport() = default;

    // Sends one GET and waits for the whole answer, on the calling worker thread. Throws TransportError,
    // or Cancelled as soon as `stop` is requested (also before anything is sent). Callable from
    // several threads at once.
    virtual HttpResponse send(const HttpRequest& request, std::stop_token stop) = 0;
};

} // namespace vantrel
