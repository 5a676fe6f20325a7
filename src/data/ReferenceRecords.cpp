/*
 * Maps JSON nodes to the calendar, ticker and index records, and writes an index catalog item back
 * to JSON. A trading day is checked as it is read and may come out as none, while the other
 * records take their texts unchanged.
 */
#include "data/ReferenceRecords.h"

#include "data/JsonDecoder.h"
#include "data/JsonEncoder.h"
#include "data/ShanghaiDate.h"
#include "data/ValueRange.h"

namespace vantrel {

std::optional<TradingDay> TradingDay::fromJson(const json::JsonNode& node)
{
    const auto dateMs = IntegerRanges::time.readRequired(node, "date_ms");
    // The text is rewritten in its canonical form, so "20240105" is kept as "2024-01-05", while
    // "2024-02-30" names no day and drops the whole record.
    auto date = ShanghaiDate::canonicalDay(node.required<std::string>("date"));
    if (!dateMs || !date)
        return std::nullopt;
    return TradingDay{.date_ms = *dateMs, .date = std::move(*date)};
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
