#pragma once

#include <stdexcept>

namespace vantrel {

// A full-market snapshot that the service delivered without a single row the breadth can count (a
// row with a positive last price and a change). No trading day has no such stocks, so a refresh
// fails with it rather than save an empty snapshot and breadth over the last good ones.
class EmptySnapshotError : public std::runtime_error {
public:
    EmptySnapshotError() : std::runtime_error("全市场快照为空(0 只股票),本次刷新没有写入缓存,稍后再试") {}
};

} // namespace vantrel
