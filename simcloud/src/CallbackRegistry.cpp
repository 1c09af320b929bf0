#include "CallbackRegistry.h"

namespace simcloud {

CallbackRegistry& CallbackRegistry::instance() {
    static CallbackRegistry* const registry = new CallbackRegistry;
    return *registry;
}

SimcloudCallbacks CallbackRegistry::snapshot() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return callbacks_;
}

}  // namespace simcloud
