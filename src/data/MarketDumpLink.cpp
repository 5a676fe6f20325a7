#include "data/MarketDumpLink.h"

#include "data/JsonDecoder.h"

namespace vantrel {

MarketDumpLink MarketDumpLink::fromJson(const json::JsonNode& node)
{
    return {
        .presigned_url = node.required<std::string>("presigned_url"),
        .presigned_url_expires_at = node.optional<std::string>("presigned_url_expires_at"),
        .expires_in_seconds = node.optional<std::int64_t>("expires_in_seconds"),
    };
}

} // namespace vantrel
