/*
 * Numbers cache reads and refreshes, so that a callback arriving late can compare the number it
 * captured with the current one and leave newer state alone.
 */
#include "models/ResearchModuleModel.h"

#include <stdexcept>

namespace vantrel {

ResearchModuleModel::ResearchModuleModel(Services services, std::shared_ptr<MarketResearchStore> store)
    : ModuleModel(std::move(services)), store_(std::move(store))
{
    if (!store_)
        throw std::invalid_argument("a research model needs the research cache");
}

ResearchModuleModel::~ResearchModuleModel()
{
    if (cacheRead_)
        cacheRead_->cancel();
}

void ResearchModuleModel::dropCacheRead()
{
    if (cacheRead_)
        cacheRead_->cancel();
    // A failure reported late by the dropped read then finds a different number and does not clear
    // the busy flag of its successor.
    ++cacheReads_;
}

void ResearchModuleModel::supersedeCacheRead()
{
    dropCacheRead();
    assign(isReadingCache_, false);
}

void ResearchModuleModel::beginRefresh(std::string firstLine)
{
    ++refreshCount_;
    setProgressText(std::move(firstLine));
}

void ResearchModuleModel::keepNoticeAfterRefresh(std::string notice)
{
    // Posted from within the refresh's ending, so it runs after the ending cleared the line.
    mainExecutor()->post(
        [this, alive = std::weak_ptr<void>(alive_), refresh = refreshCount_, notice = std::move(notice)]() mutable {
            // The expiry test comes first, because the members read after it exist only while the
            // model does.
            if (alive.expired() || refresh != refreshCount_ || isLoading())
                return;
            setProgressText(std::move(notice));
        });
}

} // namespace vantrel
