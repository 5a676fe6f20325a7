#pragma once

// Stable ordering of report lists whose records are large (several texts and lists): the order is
// found on an index permutation, then each record moves once into place.

#include <algorithm>
#include <cstddef>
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
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return before(items[a], items[b]); });
    std::vector<T> sorted;
    sorted.reserve(items.size());
    for (const auto index : order)
        sorted.push_back(std::move(items[index]));
    items = std::move(sorted);
}

} // namespace vantrel::ListOrder
