#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// Numbers 0, 1, 2 … for distinct texts in order of first sight, so that working tables can be
// plain vectors indexed by number. An open-addressing table over one flat array: a look-up touches
// one slot and the stored copy of the text, which matters when the analyzers stream through input
// far larger than the processor's caches.
class TextNumbering {
public:
    // The number of the text, a new one when it is new.
    std::size_t add(std::string_view text);

    std::optional<std::size_t> find(std::string_view text) const;

    std::size_t size() const { return texts_.size(); }

    // The text of a number.
    const std::string& text(std::size_t number) const { return texts_[number]; }

private:
    struct Slot {
        std::uint64_t hash = 0;
        std::uint32_t number = empty;
    };
    static constexpr std::uint32_t empty = UINT32_MAX;

    // The slot holding the text, or the empty slot where it would go.
    std::size_t slotOf(std::string_view text, std::uint64_t hash) const;
    void grow();

    std::vector<Slot> slots_;
    std::vector<std::string> texts_;
};

} // namespace vantrel
