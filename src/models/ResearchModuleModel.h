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
// last successful refresh, the progress line that outlives a refresh, and the reading of the cache
// off the main thread. A refresh whose series were only partly updated ends with a line saying which
// kept their cached bars; that line stays until the next refresh starts instead of going with the
// refresh.
class ResearchModuleModel : public ModuleModel {
public:
    using Instant = std::chrono::system_clock::time_point;

    const std::shared_ptr<MarketResearchStore>& store() const { return store_; }

    // The instant at which the last successful refresh started; none before the first one.
    const std::optional<Instant>& lastUpdated() const { return lastUpdated_; }

    // Whether a read of the cache is under way; its result is not published yet.
    bool isReadingCache() const { return isReadingCache_; }

protected:
    ResearchModuleModel(Services services, std::shared_ptr<MarketResearchStore> store);
    ~ResearchModuleModel() override;

    // Reads the cache on a worker: `read(store)` decodes the files and analyses them there, and
    // `publish(result)` writes the model on the main thread, unless the read was superseded first (by
    // a newer read or by supersedeCacheRead()); a superseded read writes nothing. The busy flag is
    // set from the start until the current read has published or failed.
    template <class Read, class Publish>
    void readCache(Read read, Publish publish)
    {
        dropCacheRead();
        const std::uint64_t current = cacheReads_;
        assign(isReadingCache_, true);
        cacheRead_ = launch([store = store_, read = std::move(read)](const LoadContext&) { return read(*store); },
                            [this, publish = std::move(publish)](auto result) mutable {
                                // The result first, so that the screen never sees the read over
                                // without it.
                                publish(std::move(result));
                                assign(isReadingCache_, false);
                            },
                            [this, current](const std::exception_ptr&) {
                                if (current == cacheReads_)
                                    assign(isReadingCache_, false);
                            });
    }

    // Drops the read under way, for a newer result that the cache would only repeat or contradict
    // (a refresh's report, a cleared cache).
    void supersedeCacheRead();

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
    bool isReadingCache_ = false;
    std::shared_ptr<LoadTask> cacheRead_;
    std::uint64_t cacheReads_ = 0; // reads started or superseded

    void dropCacheRead();
};

} // namespace vantrel
