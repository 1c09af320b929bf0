#ifndef SIMCLOUD_DEVICEREQUEST_H
#define SIMCLOUD_DEVICEREQUEST_H

#include "Request.h"
#include "WorldModel.h"

#include <functional>

namespace simcloud {

// What a request did to a device.
struct DeviceOutcome {
    int result = 0;        // answered through the request's callback
    bool changed = false;  // the configuration or abilities changed: a config-change notice follows
    int item = 0;          // enum_ZJ_DEVCFG_ITEM of the config-change notice
    int refusal = 0;       // non-zero: the call returns it and nothing is answered
};

inline DeviceOutcome ok() {
    return DeviceOutcome();
}

inline DeviceOutcome failed(int result) {
    DeviceOutcome outcome;
    outcome.result = result;
    return outcome;
}

inline DeviceOutcome refused(int code) {
    DeviceOutcome outcome;
    outcome.refusal = code;
    return outcome;
}

// The common road of requests addressed to one device of the logged-in
// account. A request is refused (never answered) when nobody is logged in
// (kSdkNotLoggedIn), the device id is null (kSdkInvalidArgument) or the
// account does not see the device (kSdkUnknownDevice). An offline device
// answers kSdkDeviceOffline, a sleeping one kSdkDeviceAsleep, unless the
// request reaches the cloud only (awake = false). A dropped request changes
// nothing.
class DeviceRequest {
public:
    enum class Reach { Device, CloudOnly };

    // Runs apply under the world lock and gives its result as the common answer;
    // a change pushes a config-change notice after the answer.
    static int change(const Request& request, unsigned reqId, const char* deviceId, Reach reach,
                      const std::function<DeviceOutcome(Device&)>& apply);

    // For requests answered through another callback: check() runs under the
    // lock and returns the device's state as a copy; *result is the error to
    // answer with (0 when the device can answer). Returns 0 to go on, or the
    // refusal.
    static int check(const Request& request, const char* deviceId, Reach reach, Device* copy, int* result);

    // When the answer of request lands, counted from now.
    static int answerDue(const Request& request);
    static bool lost(const Request& request);

    // Sets a device's status and pushes it (device-status callback), both on the dispatcher thread
    // after delayMs. Skipped when the device is gone by then.
    static void statusLater(const std::string& deviceId, int status, int delayMs);
};

}  // namespace simcloud

#endif  // SIMCLOUD_DEVICEREQUEST_H
