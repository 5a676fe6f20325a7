#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vantrel {

// The change notification of a main-thread model: every assignment of an observed property tells
// every observer, also when the value did not change. Observers read the new state themselves.
//
// observe() returns a Subscription; the observer stays registered exactly as long as it lives. Either
// side may go first: a Subscription that outlives its model does nothing when destroyed.
class Observable {
public:
    using Observer = std::function<void()>;

    class [[nodiscard]] Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription&& other) noexcept;
        Subscription& operator=(Subscription&& other) noexcept;
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        ~Subscription();

        void cancel();

    private:
        friend class Observable;
        struct Registry;
        Subscription(std::weak_ptr<Registry> registry, std::uint64_t id);

        std::weak_ptr<Registry> registry_;
        std::uint64_t id_ = 0;
    };

    Observable();
    Observable(const Observable&) = delete;
    Observable& operator=(const Observable&) = delete;
    virtual ~Observable();

    Subscription observe(Observer observer);

protected:
    // Calls every observer registered now, in registration order. An observer may subscribe or
    // unsubscribe others (or itself) while it runs; one removed during the round is not called.
    void notifyObservers();

    // Assigns and notifies: the one way a model writes an observed property.
    template <class T, class V>
    void assign(T& property, V&& value)
    {
        property = std::forward<V>(value);
        notifyObservers();
    }

private:
    std::shared_ptr<Subscription::Registry> registry_;
};

} // namespace vantrel
