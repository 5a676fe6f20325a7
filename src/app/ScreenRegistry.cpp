#include "app/ScreenRegistry.h"

#include <algorithm>
#include <array>
#include <vector>

namespace vantrel {
namespace {

// The live registrations of one slot, oldest first, each keyed by its registration object.
class Slot {
public:
    void add(const void* owner, ViewFactory factory) { entries_.push_back({owner, std::move(factory)}); }

    void remove(const void* owner)
    {
        std::erase_if(
            entries_, [owner](const Entry& entry) { return entry.owner == owner; });
    }

    ViewFactory current() const { return entries_.empty() ? ViewFactory() : entries_.back().factory; }

private:
    struct Entry {
        const void* owner;
        ViewFactory factory;
    };
    std::vector<Entry> entries_;
};

// Built on first use, so that registrations in other files' static objects find it ready.
std::array<Slot, allAgentModules.size()>& screenSlots()
{
    static std::array<Slot, allAgentModules.size()> moduleSlots;
    return moduleSlots;
}

Slot& settingsSlot()
{
    static Slot slot;
    return slot;
}

Slot& screenSlot(AgentModule module)
{
    return screenSlots()[static_cast<std::size_t>(module)];
}

} // namespace

ScreenRegistration::ScreenRegistration(AgentModule module, ViewFactory factory) : module_(module)
{
    screenSlot(module_).add(this, std::move(factory));
}

ScreenRegistration::~ScreenRegistration()
{
    screenSlot(module_).remove(this);
}

SettingsViewRegistration::SettingsViewRegistration(ViewFactory factory)
{
    settingsSlot().add(this, std::move(factory));
}

SettingsViewRegistration::~SettingsViewRegistration()
{
    settingsSlot().remove(this);
}

ViewFactory screenFactory(AgentModule module)
{
    return screenSlot(module).current();
}

ViewFactory settingsViewFactory()
{
    return settingsSlot().current();
}

} // namespace vantrel
