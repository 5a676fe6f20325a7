/*
 * Gives each distinct text a number by way of a hash table with linear probing. Slots hold only a
 * hash and a number, which is also the text's index in texts_. Both add and find go through
 * slotOf, whose probe ends only at a match or an empty slot; add therefore grows the table before
 * it can pass half full.
 */
#include "analyzers/TextNumbering.h"

#include <cstring>

namespace vantrel {

namespace {

template <class Word>
std::uint64_t load(const char* at)
{
    Word word;
    // Copying the bytes allows any alignment, which a cast pointer would not.
    std::memcpy(&word, at, sizeof word);
    return word;
}

// The texts are short codes and names; mixing whole words keeps hashing cheaper than the library's
// byte-wise hash, which cost more than the rest of a look-up. Overlapping loads read the tail; the
// length mixed in first keeps texts whose words overlap differently apart.
std::uint64_t hashOf(std::string_view text)
{
    constexpr std::uint64_t multiplier = 0x9E3779B97F4A7C15u;
    const auto mix = [](std::uint64_t hash, std::uint64_t word) {
        hash = (hash ^ word) * multiplier;
        // Folds the high bits into the low ones, which are the bits the slot mask uses.
        return hash ^ (hash >> 32);
    };
    const char* at = text.data();
    const auto size = text.size();
    auto hash = mix(0, size);
    std::uint64_t tail = 0;
    if (size >= 8) {
        // Stops short of the last word, which the tail load covers: 16 bytes are read as 0–7 and
        // 8–15, 11 bytes as 0–7 and 3–10.
        for (const char* end = at + size - 8; at < end; at += 8)
            hash = mix(hash, load<std::uint64_t>(at));
        tail = load<std::uint64_t>(text.data() + size - 8);
    } else if (size >= 4) {
        tail = load<std::uint32_t>(at) << 32 | load<std::uint32_t>(at + size - 4);
    } else if (size > 0) {
        const auto byte = [&](std::size_t i) { return static_cast<std::uint64_t>(static_cast<unsigned char>(at[i])); };
        tail = byte(0) << 16 | byte(size / 2) << 8 | byte(size - 1);
    }
    hash = mix(hash, tail) * multiplier;
    return hash ^ (hash >> 29);
}

} // namespace

inline std::size_t TextNumbering::slotOf(std::string_view text, std::uint64_t hash) const
{
    // Works as a modulus only for a non-zero power of two, hence the start at 16 slots and the
    // doubling. Callers must make sure the table is not empty.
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
        // Stored texts are distinct, so reinsertion needs the saved hash and a free slot but no
        // text comparison.
        auto at = static_cast<std::size_t>(slot.hash) & mask;
        while (slots_[at].number != empty)
            at = (at + 1) & mask;
        slots_[at] = slot;
    }
}

std::size_t TextNumbering::add(std::string_view text)
{
    // With 16 slots the ninth text triggers growth, as 9 * 2 exceeds 16. This must precede slotOf,
    // because growing replaces the array that the slot reference points into.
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
