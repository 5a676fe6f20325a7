#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace vantrel {

// Numbers 0, 1, 2 … for distinct texts in order of first sight, so that working tables can be
// plain vectors indexed by number. The texts are not copied: they must outlive the numbering
// (the analyzers number texts of their input records).
class TextNumbering {
public:
    // The number of the text, a new one when it is new.
    std::size_t add(std::string_view text)
    {
        return numbers_.try_emplace(text, numbers_.size()).first->second;
    }

    std::optional<std::size_t> find(std::string_view text) const
    {
        const auto found = numbers_.find(text);
        return found == numbers_.end() ? std::nullopt : std::optional(found->second);
    }

    std::size_t size() const { return numbers_.size(); }

private:
    std::unordered_map<std::string_view, std::size_t> numbers_;
};

} // namespace vantrel
