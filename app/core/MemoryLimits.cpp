#include "MemoryLimits.h"

// Any C library header tells whether this is glibc.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace MemoryLimits {

void capMallocArenas()
{
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 2);
#endif
}

void mapLargeBlocks()
{
#if defined(__GLIBC__)
    // Setting it also fixes the trim threshold at its default (128 KiB of
    // free memory at the top of the heap is given back).
    mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
#endif
}

} // namespace MemoryLimits
