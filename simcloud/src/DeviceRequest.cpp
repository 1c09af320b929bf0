/*
 * Takes requests for one device through a fixed series of checks, then applies them or hands back
 * a copy of the device. Problems with the call itself are returned at once, while a device that
 * cannot be reached lets the call succeed and puts the error in the answer. World state is touched
 * only under the world lock; pushes and callbacks come after it is released.
 */
#include "DeviceRequest.h"

#include "CallbackRegistry.h"
#include "Dispatcher.h"
#include "Push.h"
#include "SdkResult.h"
#include "World.h"

namespace simcloud {

namespace {

bool awake(int status)
{
    return status == EN_ZJ_DEVICE_STATUS_ONLINE || status == EN_ZJ_DEVICE_STATUS_AWAKE;
}

int reachResult(const Device& d, DeviceRequest::Reach reach)
{
    if (reach == DeviceRequest::Reach::CloudOnly || awake(d.status)) {
        return kSdkOk;
    }
    // Any status other than online, awake or asleep counts as offline.
    return d.status == EN_ZJ_DEVICE_STATUS_SLEEP ? kSdkDeviceAsleep : kSdkDeviceOffline;
}

} // namespace

bool DeviceRequest::lost(const Request& request)
{
    return request.fault().kind == Fault::Kind::Drop;
}

int DeviceRequest::answerDue(const Request& request)
{
    // A delay fault adds to the usual answer time: with delayMs 500 the answer lands at kAnswerMs
    // + 500.
    return Push::kAnswerMs + (request.fault().kind == Fault::Kind::Delay ? request.fault().delayMs : 0);
}

int DeviceRequest::change(const Request& request, unsigned reqId, const char* deviceId, Reach reach,
                          const std::function<DeviceOutcome(Device&)>& apply)
{
    if (request.refusal() != 0) {
        return request.refusal();
    }
    if (deviceId == nullptr) {
        return kSdkInvalidArgument;
    }
    DeviceOutcome outcome;
    const int refused = World::instance().locked([&](WorldData&, Session& s) -> int {
        if (!s.loggedIn) {
            return kSdkNotLoggedIn;
        }
        Device* d = World::instance().visibleDeviceLocked(deviceId);
        if (d == nullptr) {
            return kSdkUnknownDevice;
        }
        // Tested after the login and visibility checks, so a request to be dropped can still be
        // refused. The outcome keeps its defaults and apply never runs.
        if (lost(request)) {
            return kSdkOk;
        }
        outcome.result = reachResult(*d, reach);
        if (outcome.result == kSdkOk) {
            // Replaces the whole outcome. An apply that refuses must do so before it alters the
            // device, as nothing is rolled back and the world is not told of the change.
            outcome = apply(*d);
            if (outcome.refusal != 0) {
                return outcome.refusal;
            }
            if (outcome.result == kSdkOk && outcome.changed) {
                World::instance().deviceChangedLocked(*d);
            }
        }
        return kSdkOk;
    });
    if (refused != kSdkOk) {
        return refused;
    }
    Push::common(request, reqId, outcome.result);
    if (outcome.result == kSdkOk && outcome.changed && !lost(request)) {
        // Counted from the answer's due time, so a delayed answer pushes the notice back as well
        // and the order holds.
        Push::configChange(deviceId, outcome.item, answerDue(request) + Push::kFollowMs);
    }
    return kSdkOk;
}

// Fills copy and result only when it returns kSdkOk. It does not look at a drop fault, so callers
// have to ask lost() themselves.
int DeviceRequest::check(const Request& request, const char* deviceId, Reach reach, Device* copy, int* result)
{
    if (request.refusal() != 0) {
        return request.refusal();
    }
    if (deviceId == nullptr) {
        return kSdkInvalidArgument;
    }
    return World::instance().locked([&](WorldData&, Session& s) -> int {
        if (!s.loggedIn) {
            return kSdkNotLoggedIn;
        }
        Device* d = World::instance().visibleDeviceLocked(deviceId);
        if (d == nullptr) {
            return kSdkUnknownDevice;
        }
        *copy = *d;
        *result = reachResult(*d, reach);
        return kSdkOk;
    });
}

void DeviceRequest::statusLater(const std::string& deviceId, int status, int delayMs)
{
    Dispatcher::instance().post(delayMs, [deviceId, status] {
        // The device is looked up again by id when the delay is over, since a pointer taken
        // earlier might no longer be valid.
        const bool known = World::instance().locked([&](WorldData& w, Session&) -> bool {
            Device* d = w.deviceById(deviceId);
            if (d == nullptr) {
                return false;
            }
            d->status = status;
            return true;
        });
        if (!known) {
            return;
        }
        if (auto fn = CallbackRegistry::instance().snapshot().deviceStatus) {
            // The callback takes writable pointers, so it gets local copies that live only for the
            // length of the call.
            std::string id = deviceId;
            std::string text;
            fn(reinterpret_cast<unsigned char*>(&id[0]), reinterpret_cast<unsigned char*>(&text[0]),
               static_cast<enum_ZJ_DEVICE_STATUS>(status));
        }
    });
}

} // namespace simcloud
