#pragma once

#include "models/ModuleModel.h"
#include "research/MarketResearchStore.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace vantrel {

// What the two module models over the research cache share: the cache itself, the instant of the
// last successful refresh, and the progress line that outlives a refresh. A refresh whose series
// were only partly updated ends with a line saying which kept their cached bars; that line stays
// until the next refresh starts instead of going with the refresh.
class ResearchModuleModel : public ModuleModel {
public:
    using Instant = std::chrono::system_clock::time_point;

    const std::shared_ptr<MarketResearchStore>& store() const { return store_; }

    // The instant at which the last successful refresh started; none before the first one.
    const std::optional<Instant>& lastUpdated() const { return lastUpdated_; }

protected:
    ResearchModuleModel(Services services, std::shared_ptr<MarketResearchStore> store);

    // Called by a refresh before it runs: shows its first progress line at once.
    void beginRefresh(std::string firstLine);

    // Called from a refresh's publishing step: shows `notice` once the refresh has ended (and has
    // cleared its progress line), unless another refresh started meanwhile.
    void keepNoticeAfterRefresh(std::string notice);

    void setLastUpdated(Instant instant) { assign(lastUpdated_, instant); }

private:
    std::shared_ptr<MarketResearchStore> store_;
    std::optional<Instant> lastUpdated_;
    std::uint64_t refreshCount_ = 0;
    std::shared_ptr<void> alive_ = std::make_shared<int>(0);
};

} // namespace vantrel
