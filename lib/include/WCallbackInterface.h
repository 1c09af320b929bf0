#ifndef KORVANE_WCALLBACKINTERFACE_H
#define KORVANE_WCALLBACKINTERFACE_H

#include <functional>
#include <utility>

#include "WCallback.h"

class WCallbackObject;

// What a caller hands to an asynchronous operation. The library keeps its own
// copy, so the caller's instance may die right after the call.
//
// `func` runs exactly once (or, for a monitor, on every push) on the thread
// that delivers the answer: an SDK thread, or a time-out tick thread. No lock
// of the library is held while it runs, so it may call the library again.
template <typename T>
struct WCallbackInterface
{
    // Milliseconds to wait for the answer; below 1 means no time-out.
    int timeout = -1;
    // Whose destruction withdraws this registration; null for none.
    WCallbackObject* owner = nullptr;
    std::function<void(WCallback<T>)> func;

    WCallbackInterface() = default;
    WCallbackInterface(std::function<void(WCallback<T>)> function) : func(std::move(function)) {}
};

#endif
