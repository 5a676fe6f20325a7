#pragma once

#include "data/JsonDecoder.h"
#include "data/ValueRange.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vantrel {

// The list payload of the API. One element that cannot be decoded fails the whole list.
template <class T>
struct TolvaList {
    std::optional<std::int64_t> timestamp;
    std::vector<T> item;

    static TolvaList fromJson(const json::JsonNode& node)
    {
        TolvaList list;
        list.timestamp = IntegerRanges::time.read(node, "timestamp");
        list.item = node.listOrEmpty<T>("item");
        return list;
    }
};

// The paging block of a paged list.
struct TolvaPagination {
    std::optional<std::int64_t> total;
    std::optional<int> pages;
    std::optional<int> size;
    std::optional<int> page;

    bool operator==(const TolvaPagination&) const = default;

    static TolvaPagination fromJson(const json::JsonNode& node)
    {
        TolvaPagination pagination;
        pagination.total = node.optional<std::int64_t>("total");
        pagination.pages = node.optional<int>("pages");
        pagination.size = node.optional<int>("size");
        pagination.page = node.optional<int>("page");
        return pagination;
    }
};

// A page of a paged list; its items are one group of rows (json::RowGroup).
template <class T>
struct TolvaPagedList {
    std::optional<std::int64_t> timestamp;
    std::optional<TolvaPagination> pagination;
    std::vector<T> item;

    static TolvaPagedList fromJson(const json::JsonNode& node)
    {
        TolvaPagedList list;
        list.timestamp = IntegerRanges::time.read(node, "timestamp");
        list.pagination = node.optional<TolvaPagination>("pagination");
        static constexpr std::array<std::string_view, 1> rowLists{"item"};
        json::RowGroup rows(node, rowLists);
        list.item = rows.list<T>("item");
        return list;
    }
};

} // namespace vantrel
