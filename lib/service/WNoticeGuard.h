#ifndef KORVANE_WNOTICEGUARD_H
#define KORVANE_WNOTICEGUARD_H

#include <memory>
#include <mutex>

#include "WCallbackInterface.h"

class WCallbackObject;

// The life of a job's private part (a download, a conversion, a picture
// fetch), shared with the notices registered for it. The destructor takes the
// lock and clears `alive`, so it waits for a notice running on another
// thread; a notice whose override destroys the object itself (same thread)
// passes the recursive lock and finds `alive` false afterwards.
struct WNoticeLife
{
    std::recursive_mutex mutex;
    bool alive = true;
};

// A notice registration that runs `handler` only while the job is alive.
template <typename T, typename Handler>
WCallbackInterface<T> guardedNotice(const std::shared_ptr<WNoticeLife>& life, WCallbackObject* owner, Handler handler)
{
    WCallbackInterface<T> callback([life, handler](WCallback<T> answer) {
        std::lock_guard<std::recursive_mutex> lock(life->mutex);
        if (life->alive)
            handler(answer);
    });
    callback.timeout = -1;
    callback.owner = owner;
    return callback;
}

#endif
