#pragma once

#include "data/HttpTransport.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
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
    struct Options {
        // Certificates to trust in place of the system's; tests pin their own throwaway ones.
        std::optional<std::filesystem::path> caFile{};
    };

    CurlTransport();
    explicit CurlTransport(Options options);
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    HttpResponse send(const HttpRequest& request, std::stop_token stop) override;

private:
    struct Share;
    struct Channel;

    std::unique_ptr<Channel> takeChannel();
    void giveBack(std::unique_ptr<Channel> channel);

    Options options_;
    std::unique_ptr<Share> share_;
    std::mutex idleMutex_;
    std::vector<std::unique_ptr<Channel>> idle_;
};

} // namespace vantrel
