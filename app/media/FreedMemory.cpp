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
    QThreadPool::globalInstance()->start([] {
        gPending = false;
        malloc_trim(0);
    });
#endif
}
