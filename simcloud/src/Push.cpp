#include "Push.h"

#include "CallbackRegistry.h"
#include "Dispatcher.h"

#include <vector>

namespace simcloud {

namespace {

unsigned char* bytes(std::string& text) {
    return reinterpret_cast<unsigned char*>(&text[0]);
}

}  // namespace

void Push::common(const Request& request, unsigned reqId, int result, int delayMs) {
    request.answer(delayMs, [reqId, result] {
        if (auto fn = CallbackRegistry::instance().snapshot().commonRsp) {
            fn(reqId, result);
        }
    });
}

void Push::serverStatus(int status, int value, int delayMs) {
    Dispatcher::instance().post(delayMs, [status, value] {
        if (auto fn = CallbackRegistry::instance().snapshot().serverStatus) {
            fn(static_cast<enum_ZJ_SERVER_STATUS>(status), value);
        }
    });
}

void Push::deviceStatus(const std::string& deviceId, int status, int delayMs) {
    Dispatcher::instance().post(delayMs, [deviceId, status] {
        if (auto fn = CallbackRegistry::instance().snapshot().deviceStatus) {
            std::string id = deviceId;
            std::string text;
            fn(bytes(id), bytes(text), static_cast<enum_ZJ_DEVICE_STATUS>(status));
        }
    });
}

void Push::configChange(const std::string& deviceId, int item, int delayMs) {
    Dispatcher::instance().post(delayMs, [deviceId, item] {
        if (auto fn = CallbackRegistry::instance().snapshot().deviceCfgChange) {
            std::string id = deviceId;
            fn(bytes(id), static_cast<enum_ZJ_DEVCFG_ITEM>(item));
        }
    });
}

}  // namespace simcloud
