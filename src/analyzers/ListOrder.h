#pragma once

// Stable ordering of report lists whose records are large (several texts and lists): the order is
// found on indices or pointers, and each record is moved or copied once.

#include <algorithm>
#include <cstddef>
#include <limits>
#include <numeric>
#include <utility>
#include <vector>

namespace vantrel::ListOrder {

// Sorts the list stably by `before` (a strict weak order on the records).
template <class T, class Before>
void stableSort(std::vector<T>& items, Before&& before)
{
    std::vector<std::size_t> order(items.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return before(items[a], items[b]); });
    std::vector<T> sorted;
    sorted.reserve(items.size());
    for (const auto index : order)
        sorted.push_back(std::move(items[index]));
    items = std::move(sorted);
}

// Copies of the records that `keep` accepts, ordered stably by `before`, at most `limit` of them.
template <class T, class Keep, class Before>
std::vector<T> sortedCopies(const std::vector<T>& items, Keep&& keep, Before&& before,
                            std::size_t limit = std::numeric_limits<std::size_t>::max())
{
    std::vector<const T*> kept;
    for (const auto& item : items)
        if (keep(item))
            kept.push_back(&item);
    std::stable_sort(kept.begin(), kept.end(), [&](const T* a, const T* b) { return before(*a, *b); });
    std::vector<T> result;
    result.reserve(std::min(limit, kept.size()));
    for (std::size_t i = 0; i < kept.size() && i < limit; ++i)
        result.push_back(*kept[i]);
    return result;
}

// Keeps every record.
inline constexpr auto everyRecord = [](const auto&) { return true; };

} // namespace vantrel::ListOrder
