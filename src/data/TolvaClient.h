#pragma once

#include "data/HttpTransport.h"
#include "data/JsonDecoder.h"
#include "data/Sleeper.h"
#include "data/TolvaEnvelope.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>

namespace vantrel {

// Query items of one request: sorted by name, each name and value percent-encoded when sent.
using Query = std::map<std::string, std::string>;

// The typed client of the market-data API: the only road to it. A plain value; copies share
// the transport. get() blocks the calling worker thread and must never run on the main thread.
//
// A failed try is retried after factor × try-number seconds, up to `attempts` tries in all:
// HTTP 429 and API code 4001 with factor 1.5; HTTP 5xx, API codes 5002 and 5003 and transport
// failures with factor 0.8. Everything else ends the call at once (an answer over
// HttpRequest::defaultMaxBodyBytes among it, as TolvaError::oversized, and one slower than the request's
// low-speed limit, as TolvaError::tooSlow: a slow server stays slow); cancellation is never retried.
class TolvaClient {
public:
    // The key of one request; `stop` is the call's own, so that a cancelled call waits for no key.
    using KeyProvider = std::function<std::optional<std::string>(std::stop_token stop)>;

    TolvaClient(std::shared_ptr<HttpTransport> session, std::string baseURL, KeyProvider keyProvider, int attempts,
                Sleeper sleeper = sleepCancellable);

    // The envelope's `data` decoded as T, its row groups held to `rowBound` when one is given (a
    // TolvaError its refusal throws ends the call as it is). Throws TolvaError, or Cancelled when
    // `stop` is requested.
    template <class T>
    T get(const std::string& path, const Query& query, std::stop_token stop,
          const json::RowBound* rowBound = nullptr) const
    {
        std::optional<T> result;
        perform(path, query, stop, rowBound, [&result](const json::JsonNode& root) {
            auto envelope = json::decode<TolvaEnvelope<T>>(root);
            result = std::move(envelope.data);
            return EnvelopeStatus{envelope.code, std::move(envelope.message), result.has_value()};
        });
        return std::move(*result);
    }

    // The GET request of one call: the key from the key provider in "X-api-key", "Accept" set to
    // "application/json", the query items sorted by name. Throws TolvaError::missingKey when the key is
    // absent or empty, TolvaError::invalidKey when it holds a control character (it could not travel
    // in a header), and
    // TolvaError::network("无效地址") when base address and path form no http(s) address.
    HttpRequest makeRequest(const std::string& path, const Query& query, std::stop_token stop = {}) const;

    const std::string& baseURL() const { return baseURL_; }

private:
    struct EnvelopeStatus {
        std::int64_t code;
        std::optional<std::string> message;
        bool hasData;
    };
    using EnvelopeDecoder = std::function<EnvelopeStatus(const json::JsonNode& root)>;

    void perform(const std::string& path, const Query& query, std::stop_token stop, const json::RowBound* rowBound,
                 const EnvelopeDecoder& decodeEnvelope) const;

    std::shared_ptr<HttpTransport> session_;
    std::string baseURL_;
    KeyProvider keyProvider_;
    int attempts_;
    Sleeper sleeper_;
};

} // namespace vantrel
