/*
 * Keeps observers in a registry that the model owns, while each subscription holds only a weak
 * pointer to it and an id. Registering hands out the next id, and cancelling erases the entry with
 * that id. Nothing here locks, so registration, cancelling and notification have to stay on one
 * thread.
 */
#include "models/Observable.h"

#include <algorithm>
#include <utility>

namespace vantrel {

struct Observable::Subscription::Registry {
    struct Entry {
        std::uint64_t id;
        Observer observer;
    };
    std::vector<Entry> entries;
    // Ids start at 1, so the 0 of an empty or moved-from subscription matches no entry.
    std::uint64_t nextId = 1;

    void remove(std::uint64_t id)
    {
        std::erase_if(
            entries, [id](const Entry& entry) { return entry.id == id; });
    }
};

Observable::Subscription::Subscription(std::weak_ptr<Registry> registry, std::uint64_t id)
    : registry_(std::move(registry)), id_(id)
{}

Observable::Subscription::Subscription(Subscription&& other) noexcept
    : registry_(std::move(other.registry_)), id_(std::exchange(other.id_, 0))
{}

Observable::Subscription& Observable::Subscription::operator=(Subscription&& other) noexcept
{
    if (this != &other) {
        // Without this, the observer held so far would stay registered with no handle left to
        // remove it.
        cancel();
        registry_ = std::move(other.registry_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

Observable::Subscription::~Subscription()
{
    cancel();
}

void Observable::Subscription::cancel()
{
    if (const auto registry = registry_.lock())
        registry->remove(id_);
    registry_.reset();
    id_ = 0;
}

Observable::Observable() : registry_(std::make_shared<Subscription::Registry>()) {}

Observable::~Observable() = default;

Observable::Subscription Observable::observe(Observer observer)
{
    const auto id = registry_->nextId++;
    registry_->entries.push_back({id, std::move(observer)});
    return Subscription(registry_, id);
}

void Observable::notifyObservers()
{
    // Keep the registry alive for the round: an observer may destroy the model it observes.
    const auto registry = registry_;
    // Observers may add or remove entries, which would invalidate iterators, so the round walks
    // copied ids. With ids 1 and 2, an entry 3 added by observer 1 is left out of this round.
    std::vector<std::uint64_t> ids;
    ids.reserve(registry->entries.size());
    for (const auto& entry : registry->entries)
        ids.push_back(entry.id);
    for (const auto id : ids) {
        const auto found = std::find_if(registry->entries.begin(), registry->entries.end(),
                                        [id](const auto& entry) { return entry.id == id; });
        if (found == registry->entries.end())
            continue;
        const auto observer = found->observer; // the entry may go while it runs
        observer();
    }
}

} // namespace vantrel
