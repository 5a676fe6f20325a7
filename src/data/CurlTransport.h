#pragma once

#include "data/HttpTransport.h"

#include <memory>
#include <mutex>
#include <vector>

namespace vantrel {

// The libcurl transport. Connections stay open between requests: each transfer runs on a pooled
// channel (a curl multi handle with its easy handle) whose connection cache outlives the transfer,
// and all channels share one DNS cache and the TLS sessions. Only http and https are spoken,
// redirects are not followed, and curl's verbose output stays off (headers carry the API key). A
// transfer ends when idle for the request's idle time, or once its body runs below the request's
// low-speed limit.
class CurlTransport : public HttpTransport {
public:
    CurlTransport();
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    HttpResponse send(const HttpRequest& request, std::stop_token stop) override;

private:
    struct Share;
    struct Channel;

    std::unique_ptr<Channel> takeChannel();
    void giveBack(std::unique_ptr<Channel> channel);

    std::unique_ptr<Share> share_;
    std::mutex idleMutex_;
    std::vector<std::unique_ptr<Channel>> idle_;
};

} // namespace vantrel
