#pragma once

// The cache form of the quote and bar records: the keys they decode from, an absent value left out.

#include "data/PriceRecords.h"
#include "research/JsonWriter.h"

namespace vantrel {

void writeJson(JsonWriter& writer, const PriceSnapshotItem& item);
void writeJson(JsonWriter& writer, const PriceBar& bar);

} // namespace vantrel
