#pragma once

// The decoder's node, for headers that only declare a record's fromJson. Its definition pulls in
// simdjson, which is costly to parse; the sources that decode include data/JsonDecoder.h themselves.

namespace vantrel::json {

class JsonNode;

} // namespace vantrel::json
