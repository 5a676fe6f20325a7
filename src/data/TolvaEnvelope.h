#pragma once

#include "data/JsonDecoder.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vantrel {

// The envelope of every answer of the market-data API; `code` 0 means success. Decoding reads every
// field, `data` included, so a damaged payload fails the whole answer whatever the code says.
template <class T>
struct TolvaEnvelope {
    std::int64_t code = 0;
    std::optional<std::string> message;
    std::optional<std::string> request_id;
    std::optional<T> data;

    static TolvaEnvelope fromJson(const json::JsonNode& node)
    {
        TolvaEnvelope envelope;
        envelope.code = node.required<std::int64_t>("code");
        envelope.message = node.optional<std::string>("message");
        envelope.request_id = node.optional<std::string>("request_id");
        envelope.data = node.optional<T>("data");
        return envelope;
    }
};

} // namespace vantrel
