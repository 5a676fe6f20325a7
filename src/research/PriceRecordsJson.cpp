/*
 * Writes a quote or a bar as one flat JSON object, every field between beginObject and endObject,
 * and keeps no state beyond the writer passed in.
 */
#include "research/PriceRecordsJson.h"

namespace vantrel {

void writeJson(JsonWriter& writer, const PriceSnapshotItem& item)
{
    writer.beginObject();
    writer.member("thscode", item.thscode);
    writer.member("ticker", item.ticker);
    writer.member("last_price", item.last_price);
    writer.member("price_change", item.price_change);
    writer.member("price_change_ratio_pct", item.price_change_ratio_pct);
    writer.member("open_price", item.open_price);
    writer.member("high_price", item.high_price);
    writer.member("low_price", item.low_price);
    writer.member("prev_price", item.prev_price);
    writer.member("volume", item.volume);
    writer.member("turnover", item.turnover);
    writer.endObject();
}

// These keys are the ones barKey in SectorSeries.cpp knows: a renamed one would be skipped there
// as unknown, and a bar without date_ms makes the whole series list undecodable.
void writeJson(JsonWriter& writer, const PriceBar& bar)
{
    writer.beginObject();
    writer.member("date_ms", bar.date_ms);
    writer.member("open_price", bar.open_price);
    writer.member("high_price", bar.high_price);
    writer.member("low_price", bar.low_price);
    writer.member("close_price", bar.close_price);
    writer.member("volume", bar.volume);
    writer.member("turnover", bar.turnover);
    writer.endObject();
}

} // namespace vantrel
