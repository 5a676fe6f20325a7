/*
 * Decodes a download link from JSON: the address is required, while the two expiry fields may be
 * absent and are not compared with each other or the clock.
 */
#include "data/MarketDumpLink.h"

#include "data/JsonDecoder.h"
#include "data/ValueRange.h"

namespace vantrel {

MarketDumpLink MarketDumpLink::fromJson(const json::JsonNode& node)
{
    return {
        .presigned_url = node.required<std::string>("presigned_url"),
        .presigned_url_expires_at = node.optional<std::string>("presigned_url_expires_at"),
        .expires_in_seconds = IntegerRanges::seconds.read(node, "expires_in_seconds"),
    };
}

} // namespace vantrel
