#pragma once

#include "data/JsonDecoderFwd.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vantrel {

// The time-limited download address of one full-market data pack (fetched without the API key).
struct MarketDumpLink {
    std::string presigned_url{};
    std::optional<std::string> presigned_url_expires_at{};
    std::optional<std::int64_t> expires_in_seconds{};

    static MarketDumpLink fromJson(const json::JsonNode& node);
    bool operator==(const MarketDumpLink&) const = default;
};

} // namespace vantrel
