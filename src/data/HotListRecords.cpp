#include "data/HotListRecords.h"

#include "data/JsonDecoder.h"

namespace vantrel {

HotStockItem HotStockItem::fromJson(const json::JsonNode& node)
{
    return {
        .thscode = node.required<std::string>("thscode"),
        .ticker = node.optional<std::string>("ticker"),
        .name = node.required<std::string>("name"),
        .rank = node.required<std::int64_t>("rank"),
        .heat = node.optional<std::string>("heat"),
        .rank_change = node.optional<std::int64_t>("rank_change"),
        .rank_trend = node.optional<std::string>("rank_trend"),
    };
}

HotRankPoint HotRankPoint::fromJson(const json::JsonNode& node)
{
    return {
        .thscode = node.required<std::string>("thscode"),
        .ticker = node.optional<std::string>("ticker"),
        .date = node.required<std::string>("date"),
        .date_ms = node.optional<std::int64_t>("date_ms"),
        .rank = node.required<std::int64_t>("rank"),
    };
}

AnomalyItem AnomalyItem::fromJson(const json::JsonNode& node)
{
    return {
        .stock_name = node.optional<std::string>("stock_name").value_or(""),
        .analysis_content = node.optional<std::string>("analysis_content").value_or(""),
        .keyword_list = node.listOrEmpty<std::string>("keyword_list"),
        .thscode = node.required<std::string>("thscode"),
        .tag_name = node.optional<std::string>("tag_name").value_or(""),
    };
}

} // namespace vantrel
