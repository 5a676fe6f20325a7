#pragma once

#include "data/DragonTigerRecords.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace vantrel::LeadingConcepts {

// Calls `use` with each concept name among the first three concepts of a dragon-tiger row, in list
// order; a name the row lists twice there is used once, so one stock never counts twice for one
// concept.
template <class Use>
void forEach(const DragonTigerStock& row, Use&& use)
{
    if (!row.concept_list)
        return;
    const auto& list = *row.concept_list;
    const auto leading = list.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(list.size(), 3));
    for (auto concept_ = list.begin(); concept_ != leading; ++concept_) {
        const bool repeated = std::any_of(
            list.begin(), concept_, [&](const DragonTigerConcept& earlier) { return earlier.name == concept_->name; });
        if (!repeated)
            use(std::string_view(concept_->name));
    }
}

} // namespace vantrel::LeadingConcepts
