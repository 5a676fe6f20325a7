#pragma once

#include "data/PriceRecords.h"
#include "research/JsonWriter.h"

#include <simdjson.h>

#include <optional>
#include <string>
#include <vector>

namespace vantrel {

// The daily bars of one index or sector, as the research cache keeps them: ascending by date_ms,
// no two bars of one day, at most 300 after an update.
struct SectorSeries {
    std::string thscode{};
    std::string name{}; // from the catalog item at the last update
    std::vector<PriceBar> bars{};

    const std::string& id() const { return thscode; }
    bool operator==(const SectorSeries&) const = default;

    // The bars' closes that are present and positive, in bar order.
    std::vector<double> positiveCloses() const;

    // A JSON array of series objects (keys "thscode", "name", "bars", all required; each bar by the
    // decoding rules of PriceBar, numbers read as json::numberValue reads them), or none when the text
    // is anything else. Bars out of order or of one Shanghai day twice are put as an update's merge
    // keeps them. A pass over the text without a document tree: a series file of the whole sector catalog
    // is read on the main thread.
    static std::optional<std::vector<SectorSeries>> decodeList(simdjson::padded_string_view text);
    // The longest text after which reading keeps its buffers for the next one: more than a real
    // series file of the largest scope takes.
    static constexpr std::size_t keptTextCapacity = std::size_t{32} << 20;
};

void writeJson(JsonWriter& writer, const SectorSeries& series);

} // namespace vantrel
