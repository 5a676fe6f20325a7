#include "data/ReferenceRecords.h"

#include "data/JsonDecoder.h"
#include "data/JsonEncoder.h"

namespace vantrel {

TradingDay TradingDay::fromJson(const json::JsonNode& node)
{
    return {
        .date_ms = node.required<std::int64_t>("date_ms"),
        .date = node.required<std::string>("date"),
    };
}

TickerSearchItem TickerSearchItem::fromJson(const json::JsonNode& node)
{
    return {
        .thscode = node.required<std::string>("thscode"),
        .ticker = node.optional<std::string>("ticker"),
        .name = node.optional<std::string>("name"),
        .exchange = node.optional<std::string>("exchange"),
        .asset_type = node.optional<std::string>("asset_type"),
        .currency = node.optional<std::string>("currency"),
    };
}

IndexCatalogItem IndexCatalogItem::fromJson(const json::JsonNode& node)
{
    return {
        .thscode = node.required<std::string>("thscode"),
        .name = node.required<std::string>("name"),
    };
}

void to_json(nlohmann::json& object, const IndexCatalogItem& item)
{
    object = nlohmann::json::object();
    json::put(object, "thscode", item.thscode);
    json::put(object, "name", item.name);
}

} // namespace vantrel
