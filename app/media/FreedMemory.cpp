#include "FreedMemory.h"

#include "MemoryLimits.h"

#include <QThreadPool>

#include <atomic>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

// Under a sanitizer the sanitizer's own allocator serves every allocation,
// and the C library's arenas stay unused and uninitialised until a pass
// initialises them; a pass that met another one doing so on a pool thread
// read half-made bins and crashed. There is nothing of ours to give back
// there, so no pass is made.
#if defined(__GLIBC__) && !defined(WARDEYE_SANITIZER_ALLOCATOR)
#define WARDEYE_TRIM_ARENAS 1
#endif

namespace {

std::atomic<bool> gPending {false};

} // namespace

void FreedMemory::release()
{
#if defined(WARDEYE_TRIM_ARENAS)
    if (gPending.exchange(true))
        return;
    // Off the GUI thread: a pass over every arena takes a few milliseconds.
    // The pool is gone only while the process ends.
    QThreadPool* pool = QThreadPool::globalInstance();
    if (!pool) {
        gPending = false;
        return;
    }
    pool->start([] {
        gPending = false;
        malloc_trim(0);
    });
#endif
}
