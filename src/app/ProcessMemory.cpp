#include "app/ProcessMemory.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace vantrel {

namespace {

// Above the largest backing store of a full-screen window at twice the pixel density.
constexpr int mappedBlockBytes = 64 << 20;
// What the heap may keep of freed memory at its top before it gives it back.
constexpr int keptFreeBytes = 128 << 20;

} // namespace

void keepLargeBlocksForReuse()
{
#if defined(M_MMAP_THRESHOLD) && defined(M_TRIM_THRESHOLD)
    mallopt(M_MMAP_THRESHOLD, mappedBlockBytes);
    mallopt(M_TRIM_THRESHOLD, keptFreeBytes);
#endif
}

} // namespace vantrel
