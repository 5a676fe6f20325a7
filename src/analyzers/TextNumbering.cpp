#include "analyzers/TextNumbering.h"

#include <functional>

namespace vantrel {

namespace {

std::uint64_t hashOf(std::string_view text) { return std::hash<std::string_view>{}(text); }

} // namespace

std::size_t TextNumbering::slotOf(std::string_view text, std::uint64_t hash) const
{
    const auto mask = slots_.size() - 1;
    for (auto at = static_cast<std::size_t>(hash) & mask;; at = (at + 1) & mask) {
        const auto& slot = slots_[at];
        if (slot.number == empty || (slot.hash == hash && texts_[slot.number] == text))
            return at;
    }
}

void TextNumbering::grow()
{
    std::vector<Slot> old(slots_.empty() ? 0 : slots_.size());
    old.swap(slots_);
    slots_.assign(old.empty() ? 16 : old.size() * 2, Slot{});
    const auto mask = slots_.size() - 1;
    for (const auto& slot : old) {
        if (slot.number == empty)
            continue;
        auto at = static_cast<std::size_t>(slot.hash) & mask;
        while (slots_[at].number != empty)
            at = (at + 1) & mask;
        slots_[at] = slot;
    }
}

std::size_t TextNumbering::add(std::string_view text)
{
    if ((texts_.size() + 1) * 2 > slots_.size())
        grow();
    const auto hash = hashOf(text);
    auto& slot = slots_[slotOf(text, hash)];
    if (slot.number == empty) {
        slot = {hash, static_cast<std::uint32_t>(texts_.size())};
        texts_.emplace_back(text);
    }
    return slot.number;
}

std::optional<std::size_t> TextNumbering::find(std::string_view text) const
{
    if (slots_.empty())
        return std::nullopt;
    const auto& slot = slots_[slotOf(text, hashOf(text))];
    return slot.number == empty ? std::nullopt : std::optional<std::size_t>(slot.number);
}

} // namespace vantrel
