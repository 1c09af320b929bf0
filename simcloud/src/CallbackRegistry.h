#ifndef SIMCLOUD_CALLBACKREGISTRY_H
#define SIMCLOUD_CALLBACKREGISTRY_H

#include "simcloud_control.h"

#include <mutex>

namespace simcloud {

// The callbacks the ZJ_Set* setters installed. They stay for the life of the
// process; a later setter call replaces its slots. Deliveries take a snapshot
// and call outside the lock, so a callback may install callbacks itself.
class CallbackRegistry
{
public:
    static CallbackRegistry& instance();

    // Runs change on the stored set under the lock.
    template <typename Change>
    void update(Change&& change)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        change(callbacks_);
    }

    // What deliveries call: nothing (all null) while the client is off the
    // cloud or stopped (Settings::delivering), so queued answers and pushes
    // fall silent then.
    SimcloudCallbacks snapshot() const;
    // What is installed, whatever the client's state.
    SimcloudCallbacks installed() const;

private:
    CallbackRegistry() = default;

    mutable std::mutex mutex_;
    SimcloudCallbacks callbacks_;
};

// What deliveries call now (CallbackRegistry::snapshot).
inline SimcloudCallbacks callbacks()
{
    return CallbackRegistry::instance().snapshot();
}

} // namespace simcloud

#endif // SIMCLOUD_CALLBACKREGISTRY_H
