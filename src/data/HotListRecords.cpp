/*
 * Turns parsed JSON objects into rows of the hot lists, points of a rank history and anomaly
 * items. A required member that is missing or of the wrong type throws and so fails the whole
 * document, while a rank out of range or an impossible day only gives none, which a list skips.
 */
#include "data/HotListRecords.h"

#include "data/JsonDecoder.h"
#include "data/ShanghaiDate.h"
#include "data/ValueRange.h"

namespace vantrel {

std::optional<HotStockItem> HotStockItem::fromJson(const json::JsonNode& node)
{
    HotStockItem item{
        .thscode = node.required<std::string>("thscode"),
        .ticker = node.optional<std::string>("ticker"),
        .name = node.required<std::string>("name"),
        .heat = ValueRanges::amount.readText(node, "heat", DecimalText::Blanks::refused),
        .rank_change = IntegerRanges::rankChange.read(node, "rank_change"),
        .rank_trend = node.optional<std::string>("rank_trend"),
    };
    const auto rank = IntegerRanges::rank.readRequired(node, "rank");
    if (!rank)
        return std::nullopt;
    item.rank = *rank;
    return item;
}

std::optional<HotRankPoint> HotRankPoint::fromJson(const json::JsonNode& node)
{
    HotRankPoint point{
        .thscode = node.required<std::string>("thscode"),
        .ticker = node.optional<std::string>("ticker"),
    };
    // Day and rank are both read before either is judged, and the point is completed only when
    // both hold, so no caller sees one with the default rank 0 or an empty date.
    auto date = ShanghaiDate::canonicalDay(node.required<std::string>("date"));
    point.date_ms = IntegerRanges::time.read(node, "date_ms");
    const auto rank = IntegerRanges::rank.readRequired(node, "rank");
    if (!date || !rank)
        return std::nullopt;
    point.date = std::move(*date);
    point.rank = *rank;
    return point;
}

AnomalyItem AnomalyItem::fromJson(const json::JsonNode& node)
{
    // Only thscode must be present. The other texts fall back to empty, so an item without a tag
    // has an id ending in "#", and two such items of one stock share it.
    return {
        .stock_name = node.optional<std::string>("stock_name").value_or(""),
        .analysis_content = node.optional<std::string>("analysis_content").value_or(""),
        .keyword_list = node.listOrEmpty<std::string>("keyword_list"),
        .thscode = node.required<std::string>("thscode"),
        .tag_name = node.optional<std::string>("tag_name").value_or(""),
    };
}

} // namespace vantrel
