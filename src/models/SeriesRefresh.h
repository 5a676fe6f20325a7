#pragma once

#include "research/SectorSeriesUpdater.h"

#include <stop_token>
#include <vector>

namespace vantrel {

// The series step of a research refresh, shared by the market trend and industry matrix models.
namespace SeriesRefresh {

// Brings the catalog's series up to date from `cached` (three in flight). A full rebuild downloads
// every series afresh, from 400 days back, but an item that comes back without bars (its download
// failed) keeps its cached bars instead of vanishing from the cache file.
SectorSeriesUpdater::Outcome update(const AShareDataProvider& data, const std::vector<IndexCatalogItem>& catalog,
                                    const std::vector<SectorSeries>& cached, bool fullRebuild,
                                    SectorSeriesUpdater::Instant now, const ConcurrentFetch::Progress& progress,
                                    std::stop_token stop);

} // namespace SeriesRefresh

} // namespace vantrel
