#pragma once

// Small text helpers shared by the report texts of the analyzers.

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::ReportText {

// The items written by `write` joined by `separator`; an empty range gives the empty text.
template <class Range, class Write>
std::string joined(const Range& items, std::string_view separator, Write&& write)
{
    std::string text;
    bool first = true;
    for (const auto& item : items) {
        if (!first)
            text += separator;
        first = false;
        text += write(item);
    }
    return text;
}

// The texts joined by `separator`.
inline std::string joined(const std::vector<std::string>& texts, std::string_view separator)
{
    return joined(
        texts, separator, [](const std::string& text) -> const std::string& { return text; });
}

// A view of the first `count` elements of a list (all of them when it is shorter).
template <class T>
std::span<const T> first(const std::vector<T>& items, std::size_t count)
{
    return std::span<const T>(items).first(std::min(count, items.size()));
}

// A view of the last `count` elements of a list (all of them when it is shorter).
template <class T>
std::span<const T> last(const std::vector<T>& items, std::size_t count)
{
    return std::span<const T>(items).last(std::min(count, items.size()));
}

// The length in bytes of the first character of a non-empty text (a code point of the UTF-8 text;
// a byte that starts no valid sequence is a character of its own).
std::size_t characterLength(std::string_view text);

// The last `count` characters of the text (all of it when it is shorter).
std::string_view lastCharacters(std::string_view text, std::size_t count);

} // namespace vantrel::ReportText
