// Keeps C++ exceptions (allocation failures, thread creation) from crossing
// the C interface: every exported entry point runs its body through these.
#ifndef SIMCLOUD_CAPIGUARD_H
#define SIMCLOUD_CAPIGUARD_H

#include <utility>

namespace simcloud {

template <typename Result, typename Body>
Result guarded(Result onError, Body&& body) noexcept
{
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        return onError;
    }
}

template <typename Body>
void guardedVoid(Body&& body) noexcept
{
    try {
        std::forward<Body>(body)();
    } catch (...) {
    }
}

} // namespace simcloud

#endif // SIMCLOUD_CAPIGUARD_H
