#include "FreedMemory.h"

#include <QThreadPool>

#include <atomic>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

std::atomic<bool> gPending {false};

} // namespace

void FreedMemory::release()
{
#if defined(__GLIBC__)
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
