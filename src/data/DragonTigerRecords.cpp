/*
 * Decodes the dragon-tiger list from JSON into plain records. DragonTigerData is the root; its
 * stocks and its hot-money groups are decoded by their own fromJson, and the rows of a group are
 * the same stock type as the main list. Each number passes through the range reader for its kind,
 * so one bad figure leaves that field absent and the rest of the row intact.
 */
#include "data/DragonTigerRecords.h"

#include "data/JsonDecoder.h"
#include "data/ShanghaiDate.h"
#include "data/ValueRange.h"

namespace vantrel {

DragonTigerConcept DragonTigerConcept::fromJson(const json::JsonNode& node)
{
    return {.name = node.required<std::string>("name")};
}

// With range_days 3 the id of "A" is "A#3". Absent and 1 both give "A#1", so two such rows of one
// stock share an id.
std::string DragonTigerStock::id() const
{
    return thscode + "#" + std::to_string(range_days.value_or(1));
}

std::vector<std::string> DragonTigerStock::concepts() const
{
    std::vector<std::string> names;
    // An absent list and an empty one both end as an empty result here, though the record keeps
    // them apart.
    if (concept_list) {
        names.reserve(concept_list->size());
        for (const auto& concept_ : *concept_list)
            names.push_back(concept_.name);
    }
    return names;
}

// Only thscode and name are required. The net figures use the signed ranges, since net selling
// puts them below zero, while buy_value, sell_value and amount use the unsigned one. Designated
// initialisers must follow the order of declaration, so a new field goes in the same place in
// both.
DragonTigerStock DragonTigerStock::fromJson(const json::JsonNode& node)
{
    return {
        .thscode = node.required<std::string>("thscode"),
        .ticker = node.optional<std::string>("ticker"),
        .name = node.required<std::string>("name"),
        .concept_list = node.optional<std::vector<DragonTigerConcept>>("concept_list"),
        .change = ValueRanges::changePercent.read(node, "change"),
        .net_value = ValueRanges::signedAmount.read(node, "net_value"),
        .net_rate = ValueRanges::signedRate.read(node, "net_rate"),
        .hot_rank = IntegerRanges::rank.read(node, "hot_rank"),
        .buy_value = ValueRanges::amount.read(node, "buy_value"),
        .sell_value = ValueRanges::amount.read(node, "sell_value"),
        .limit_reason = node.optional<std::string>("limit_reason"),
        .range_days = IntegerRanges::days.read(node, "range_days"),
        .org_net_value = ValueRanges::signedAmount.read(node, "org_net_value"),
        .org_net_rate = ValueRanges::signedRate.read(node, "org_net_rate"),
        .org_buy_num = IntegerRanges::count.read(node, "org_buy_num"),
        .org_sell_num = IntegerRanges::count.read(node, "org_sell_num"),
        .amount = ValueRanges::amount.read(node, "amount"),
        .hot_money_net_value = ValueRanges::signedAmount.read(node, "hot_money_net_value"),
        .hot_money_net_rate = ValueRanges::signedRate.read(node, "hot_money_net_rate"),
        .hot_money_item_net_value = ValueRanges::signedAmount.read(node, "hot_money_item_net_value"),
        .hot_money_item_net_rate = ValueRanges::signedRate.read(node, "hot_money_item_net_rate"),
    };
}

HotMoneyGroup HotMoneyGroup::fromJson(const json::JsonNode& node)
{
    // The group's name also serves as its id, hence required. A group without rows decodes to an
    // empty list.
    return {
        .name = node.required<std::string>("name"),
        .buying = ValueRanges::signedAmount.read(node, "buying"),
        .rows = node.listOrEmpty<DragonTigerStock>("rows"),
    };
}

namespace {

// Absent text and text that names no day give the same result, so a bad date does not reject the
// whole list.
std::optional<std::string> tradeDay(const std::optional<std::string>& text)
{
    return text ? ShanghaiDate::canonicalDay(*text) : std::nullopt;
}

} // namespace

DragonTigerData DragonTigerData::fromJson(const json::JsonNode& node)
{
    // The two lists default to empty, so callers can loop over them without a check; the delivered
    // counts are kept as they come and are not compared with the list sizes.
    return {
        .timestamp = IntegerRanges::time.read(node, "timestamp"),
        .board_type = node.optional<std::string>("board_type"),
        .trade_date = tradeDay(node.optional<std::string>("trade_date")),
        .count = IntegerRanges::count.read(node, "count"),
        .stock_count = IntegerRanges::count.read(node, "stock_count"),
        .stock_items = node.listOrEmpty<DragonTigerStock>("stock_items"),
        .hot_money_items = node.listOrEmpty<HotMoneyGroup>("hot_money_items"),
    };
}

} // namespace vantrel
