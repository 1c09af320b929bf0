// The control surface for tests and tools; see simcloud_control.h.

#include "simcloud_control.h"

#include "CallbackRegistry.h"
#include "Dispatcher.h"
#include "Faults.h"
#include "RequestIds.h"
#include "RequestLog.h"
#include "SdkLog.h"
#include "Settings.h"

#include <utility>

using simcloud::Fault;
using simcloud::Faults;

void simcloud_reset() {
    Faults::instance().clear();
    simcloud::RequestLog::instance().clear();
}

void simcloud_fail_next(const std::string& function, int result, int count) {
    Fault fault;
    fault.kind = Fault::Kind::Fail;
    fault.result = result != 0 ? result : -1;
    Faults::instance().arm(function, fault, count);
}

void simcloud_drop_next(const std::string& function, int count) {
    Fault fault;
    fault.kind = Fault::Kind::Drop;
    Faults::instance().arm(function, fault, count);
}

void simcloud_delay_next(const std::string& function, int ms, int count) {
    Fault fault;
    fault.kind = Fault::Kind::Delay;
    fault.delayMs = ms < 0 ? 0 : ms;
    Faults::instance().arm(function, fault, count);
}

std::vector<SimcloudRequest> simcloud_requests(const std::string& function) {
    return simcloud::RequestLog::instance().entries(function);
}

SimcloudCallbacks simcloud_callbacks() {
    return simcloud::CallbackRegistry::instance().snapshot();
}

void simcloud_post(int delayMs, std::function<void()> fn) {
    simcloud::Dispatcher::instance().post(delayMs, std::move(fn));
}

bool simcloud_wait_idle(int timeoutMs) {
    return simcloud::Dispatcher::instance().waitIdle(timeoutMs);
}

bool simcloud_is_dispatcher_thread() {
    return simcloud::Dispatcher::isDispatcherThread();
}

SimcloudAuthInfo simcloud_auth_info() {
    auto [companyId, appId] = simcloud::Settings::instance().authInfo();
    return SimcloudAuthInfo{std::move(companyId), std::move(appId)};
}

int simcloud_local_language() {
    return simcloud::Settings::instance().language();
}

std::string simcloud_config_path() {
    return simcloud::Settings::instance().configPath();
}

std::string simcloud_cache_path() {
    return simcloud::Settings::instance().cachePath();
}

std::string simcloud_log_path() {
    return simcloud::SdkLog::instance().path();
}

void simcloud_set_last_request_id(int lastId) {
    simcloud::RequestIds::setLast(lastId);
}
