/*
 * Decodes quotes and daily bars from JSON, holds their figures to the ranges of their kinds and
 * encodes them again under the same keys. A quote is checked field by field while it is read. A
 * bar is read raw and then passed through PriceBar::checked, which can refuse it as a whole. A key
 * changed in a fromJson has to change in the matching to_json as well, or encoded records no
 * longer read back.
 */
#include "data/PriceRecords.h"

#include "data/JsonDecoder.h"
#include "data/JsonEncoder.h"
#include "data/ValueRange.h"

namespace vantrel {

PriceSnapshotItem PriceSnapshotItem::fromJson(const json::JsonNode& node)
{
    using namespace ValueRanges;
    return {
        .thscode = node.required<std::string>("thscode"),
        .ticker = node.optional<std::string>("ticker"),
        .last_price = price.read(node, "last_price"),
        .price_change = priceDifference.read(node, "price_change"),
        .price_change_ratio_pct = changePercent.read(node, "price_change_ratio_pct"),
        .open_price = price.read(node, "open_price"),
        .high_price = price.read(node, "high_price"),
        .low_price = price.read(node, "low_price"),
        .prev_price = price.read(node, "prev_price"),
        .volume = amount.read(node, "volume"),
        .turnover = amount.read(node, "turnover"),
    };
}

// `total` is taken as delivered, with no range check and no comparison with the number of items
// read.
SnapshotData SnapshotData::fromJson(const json::JsonNode& node)
{
    return {
        .timestamp = IntegerRanges::time.read(node, "timestamp"),
        .total = node.optional<std::int64_t>("total"),
        .item = node.listOrEmpty<PriceSnapshotItem>("item"),
    };
}

std::optional<PriceBar> PriceBar::checked(PriceBar bar)
{
    using namespace ValueRanges;
    // Only a close that is present can fail here; an absent one passes and stays absent.
    if (!IntegerRanges::time.holds(bar.date_ms) || (bar.close_price && !price.holds(*bar.close_price)))
        return std::nullopt;
    // The parameter is the function's own copy, so the figures are replaced in place and the
    // caller's bar is untouched.
    for (auto* value : {&bar.open_price, &bar.high_price, &bar.low_price})
        *value = price.kept(*value);
    for (auto* value : {&bar.volume, &bar.turnover})
        *value = amount.kept(*value);
    return bar;
}

// The figures are read without their ranges on purpose: a ranged read would turn an impossible
// close into an absent one, and checked() would then keep the bar it has to refuse.
std::optional<PriceBar> PriceBar::fromJson(const json::JsonNode& node)
{
    return checked({
        .date_ms = node.required<json::WideInteger>("date_ms").value,
        .open_price = node.optional<double>("open_price"),
        .high_price = node.optional<double>("high_price"),
        .low_price = node.optional<double>("low_price"),
        .close_price = node.optional<double>("close_price"),
        .volume = node.optional<double>("volume"),
        .turnover = node.optional<double>("turnover"),
    });
}

void to_json(nlohmann::json& object, const PriceSnapshotItem& item)
{
    // Starting from an empty object discards whatever the target held, so no old key survives
    // where a value is absent.
    object = nlohmann::json::object();
    json::put(object, "thscode", item.thscode);
    json::put(object, "ticker", item.ticker);
    json::put(object, "last_price", item.last_price);
    json::put(object, "price_change", item.price_change);
    json::put(object, "price_change_ratio_pct", item.price_change_ratio_pct);
    json::put(object, "open_price", item.open_price);
    json::put(object, "high_price", item.high_price);
    json::put(object, "low_price", item.low_price);
    json::put(object, "prev_price", item.prev_price);
    json::put(object, "volume", item.volume);
    json::put(object, "turnover", item.turnover);
}

void to_json(nlohmann::json& object, const PriceBar& bar)
{
    object = nlohmann::json::object();
    json::put(object, "date_ms", bar.date_ms);
    json::put(object, "open_price", bar.open_price);
    json::put(object, "high_price", bar.high_price);
    json::put(object, "low_price", bar.low_price);
    json::put(object, "close_price", bar.close_price);
    json::put(object, "volume", bar.volume);
    json::put(object, "turnover", bar.turnover);
}

} // namespace vantrel
