#pragma once

#include "data/JsonDecoder.h"
#include "data/Sleeper.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>

namespace vantrel {

class HttpTransport;

// Query items of one request: sorted by name, each name and value percent-encoded when sent.
using Query = std::map<std::string, std::string>;

// The typed client of the market-data API: the only road to it. A plain value; copies share
// the transport. get() blocks the calling worker thread and must never run on the main thread.
class TolvaClient {
public:
    using KeyProvider = std::function<std::optional<std::string>()>;

    TolvaClient(std::shared_ptr<HttpTransport> session, std::string baseURL, KeyProvider keyProvider, int attempts,
                Sleeper sleeper);

    // The envelope's `data` decoded as T. Throws TolvaError, or Cancelled when `stop` is requested.
    template <class T>
    T get(const std::string& path, const Query& query, std::stop_token stop) const
    {
        std::optional<T> result;
        perform(path, query, stop, [&result](const json::JsonNode& data) { result = json::decode<T>(data); });
        return std::move(*result);
    }

    const std::string& baseURL() const { return baseURL_; }

private:
    using DataDecoder = std::function<void(const json::JsonNode& data)>;
    void perform(const std::string& path, const Query& query, std::stop_token stop, const DataDecoder& decodeData) const;

    std::shared_ptr<HttpTransport> session_;
    std::string baseURL_;
    KeyProvider keyProvider_;
    int attempts_;
    Sleeper sleeper_;
};

} // namespace vantrel
