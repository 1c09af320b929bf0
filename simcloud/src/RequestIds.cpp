/*
 * Steps one atomic counter by compare-and-swap, so racing callers cannot take the same step.
 */
#include "RequestIds.h"

#include <climits>

namespace simcloud {

std::atomic<int> RequestIds::last_ {0};

int RequestIds::next()
{
    int current = last_.load(std::memory_order_relaxed);
    int following;
    // A failed exchange reloads current, so the successor is worked out again from the newer
    // value.
    do {
        following = (current <= 0 || current == INT_MAX) ? 1 : current + 1;
    } while (!last_.compare_exchange_weak(current, following, std::memory_order_relaxed));
    return following;
}

void RequestIds::setLast(int lastId)
{
    last_.store(lastId < 0 ? 0 : lastId, std::memory_order_relaxed);
}

} // namespace simcloud
