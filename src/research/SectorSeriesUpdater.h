#pragma once

#include "data/AShareDataProvider.h"
#include "data/ConcurrentFetch.h"
#include "research/SectorSeries.h"

#include <chrono>
#include <cstddef>
#include <stop_token>
#include <vector>

namespace vantrel {

namespace SeriesMerge {

// The bars of both lists, one a Shanghai day (a later bar of a day replacing an earlier one, whatever
// their hours, fresh bars over cached ones), ascending, the last `keep` of them. A bar at a time no
// day holds, which no decoded bar has, is left out.
std::vector<PriceBar> merge(const std::vector<PriceBar>& cached, const std::vector<PriceBar>& fresh, std::size_t keep);

// Whether the bars stand as merge() leaves them: one a Shanghai day, ascending.
bool isMerged(const std::vector<PriceBar>& bars);

} // namespace SeriesMerge

// Brings the daily bars of a catalog of indices or sectors up to date with one request per item,
// asking only for the days since the newest cached bar (and three days before it, so corrected bars
// replace cached ones).
namespace SectorSeriesUpdater {

using Instant = AShareDataProvider::Instant;

inline constexpr std::chrono::seconds overlap{259'200}; // 3 days
inline constexpr std::chrono::seconds firstLoadWindow{34'560'000}; // 400 days
inline constexpr std::size_t barsKept = 300;

struct Outcome {
    std::vector<SectorSeries> series{}; // one per catalog item that has a bar, in catalog order
    int failedCount = 0; // items whose request failed; their cached bars were kept

    bool operator==(const Outcome&) const = default;
};

// The bars dated on or before the Shanghai day of `now`, in their order. A bar of a later day is no
// real bar: it would stand as its series' latest close and set the start of the next request.
std::vector<PriceBar> withoutFutureBars(const std::vector<PriceBar>& bars, Instant now);

// Blocks the calling worker thread; requests run through ConcurrentFetch::map with `concurrency` in
// flight and `progress` passed on unchanged. A failed item keeps its cached bars under its catalog
// name; when every item of a non-empty catalog fails, the first item's own error is rethrown.
// Bars dated after the day of `now` are left out, of the answers and of the cached bars alike.
// Throws Cancelled when `stop` is requested, whatever the requests did.
Outcome update(const AShareDataProvider& data, const std::vector<IndexCatalogItem>& catalog,
               const std::vector<SectorSeries>& cached, Instant now, int concurrency,
               const ConcurrentFetch::Progress& progress, std::stop_token stop);

} // namespace SectorSeriesUpdater

} // namespace vantrel
