/*
 * Hands out the callback set by value, so callers run callbacks without holding the lock.
 */
#include "CallbackRegistry.h"

#include "Settings.h"

namespace simcloud {

CallbackRegistry& CallbackRegistry::instance()
{
    // Never deleted, so it stays usable while static destructors run.
    static CallbackRegistry* const registry = new CallbackRegistry;
    return *registry;
}

SimcloudCallbacks CallbackRegistry::snapshot() const
{
    if (!Settings::instance().delivering()) {
        return SimcloudCallbacks();
    }
    return installed();
}

SimcloudCallbacks CallbackRegistry::installed() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return callbacks_;
}

} // namespace simcloud
