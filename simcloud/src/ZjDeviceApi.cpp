// Device records and device management.
//
// Getters return the records of the device's current snapshot (see World).
// LAN search answers with the unbound devices (or those a test set), device
// codes with the device and its owner, and upgrades run a scripted progress.

#include "client_sdk.h"

#include "ApiHelpers.h"
#include "CApiGuard.h"
#include "CallbackRegistry.h"
#include "DeviceManagement.h"
#include "DeviceRequest.h"
#include "Dispatcher.h"
#include "Push.h"
#include "DeviceRecords.h"
#include "Request.h"
#include "RequestLog.h"
#include "SdkResult.h"
#include "World.h"

#include <string>

using simcloud::bytes;
using simcloud::DeviceRecords;
using simcloud::DeviceRequest;
using simcloud::guarded;
using simcloud::pointerText;
using simcloud::Push;
using simcloud::Request;
using simcloud::RequestLog;
using simcloud::Session;
using simcloud::World;
using simcloud::WorldData;

namespace {

// The current records of a device the logged-in account sees, or null. The
// pointers stay valid until ZJ_Destroy.
template <typename Pick>
auto pick(const char* function, const char* deviceId, Pick&& fn, std::vector<std::string> extra = {})
    -> decltype(fn(static_cast<DeviceRecords*>(nullptr)))
{
    // The id goes first and extra after it, so the request carries its arguments in the order of
    // the C call; ZJ_GetCameraInfo adds its index this way.
    std::vector<std::string> args {RequestLog::text(deviceId)};
    args.insert(args.end(), extra.begin(), extra.end());
    const Request request(function, std::move(args));
    // A pointer getter has no room for an error code, so a refused request, a null id and a device
    // that is not visible all come back as nullptr. readDevice, by contrast, passes the refusal
    // code on.
    if (request.refusal() != 0 || deviceId == nullptr) {
        return nullptr;
    }
    // The decltype only asks for the return type of fn and never runs it with the null pointer.
    // The real call comes after r has been checked, so the lambdas given to pick may use r without
    // a test of their own.
    return World::instance().locked([&](WorldData&, Session&) -> decltype(fn(static_cast<DeviceRecords*>(nullptr))) {
        DeviceRecords* r = World::instance().recordsLocked(deviceId);
        return r != nullptr ? fn(r) : nullptr;
    });
}

// A number about a visible device, or fallback.
template <typename Read>
int readDevice(const char* function, const char* deviceId, int fallback, Read&& read)
{
    const Request request(function, {RequestLog::text(deviceId)});
    // The refusal code takes the place of the number, so callers of the int getters can receive it
    // where they expect a count or a mode.
    if (request.refusal() != 0) {
        return request.refusal();
    }
    // A null id reads like an unknown device: ZJ_GetCameraCnt(nullptr) gives 0, and
    // ZJ_GetPeerRelayModeOpenFlag(nullptr) gives kSdkUnknownDevice.
    if (deviceId == nullptr) {
        return fallback;
    }
    return World::instance().locked([&](WorldData&, Session&) -> int {
        // d is used only while the world is locked; read turns it into a plain int, so no pointer
        // to the device leaves this call.
        const simcloud::Device* d = World::instance().visibleDeviceLocked(deviceId);
        return d != nullptr ? read(*d) : fallback;
    });
}

} // namespace

extern "C" {

// Hands out the pointer held in the records, not a copy made for the caller.
stru_ZJ_DEVICE_INFO* ZJ_GetDevInfo(const char* pcDeviceId)
{
    return guarded<stru_ZJ_DEVICE_INFO*>(
        nullptr, [&] { return pick("ZJ_GetDevInfo", pcDeviceId, [](DeviceRecords* r) { return r->device; }); });
}

// 0 can mean a device without cameras, an unknown device or a null id. The count is read from the
// device itself, while ZJ_GetCameraInfo checks its index against the records.
int ZJ_GetCameraCnt(const char* pcDeviceId)
{
    return guarded<int>(0, [&] {
        return readDevice("ZJ_GetCameraCnt", pcDeviceId, 0,
                          [](const simcloud::Device& d) { return static_cast<int>(d.cameras.size()); });
    });
}

stru_ZJ_CAMERA_INFO* ZJ_GetCameraInfo(const char* pcDeviceId, int iCameraIndex)
{
    return guarded<stru_ZJ_CAMERA_INFO*>(nullptr, [&] {
        return pick("ZJ_GetCameraInfo", pcDeviceId,
                    [iCameraIndex](DeviceRecords* r) -> stru_ZJ_CAMERA_INFO* {
                        // With two cameras, 0 and 1 give a record, while 2 and -1 give nullptr.
                        // The index is tested for a negative value before it is cast to the
                        // unsigned size type.
                        return iCameraIndex >= 0 && static_cast<std::size_t>(iCameraIndex) < r->cameras.size()
                                   ? r->cameras[static_cast<std::size_t>(iCameraIndex)]
                                   : nullptr;
                    },
                    {std::to_string(iCameraIndex)});
    });
}

// A record whose ai pointer is null looks the same to the caller as a device that was not found;
// the same holds for the getters below that return one field of the records.
stru_ZJ_AI_INFO* ZJ_GetAiInfo(const char* pcDeviceId)
{
    return guarded<stru_ZJ_AI_INFO*>(
        nullptr, [&] { return pick("ZJ_GetAiInfo", pcDeviceId, [](DeviceRecords* r) { return r->ai; }); });
}

stru_ZJ_FENCE_INFO* ZJ_GetFenceInf(const char* pcDeviceId)
{
    return guarded<stru_ZJ_FENCE_INFO*>(
        nullptr, [&] { return pick("ZJ_GetFenceInf", pcDeviceId, [](DeviceRecords* r) { return r->fence; }); });
}

stru_ZJ_PTZ_PRESET_INFO* ZJ_GetPtzPresetInfo(const char* pcDeviceId)
{
    return guarded<stru_ZJ_PTZ_PRESET_INFO*>(
        nullptr, [&] { return pick("ZJ_GetPtzPresetInfo", pcDeviceId, [](DeviceRecords* r) { return r->presets; }); });
}

stru_ZJ_INNER_IOT_INFO* ZJ_GetInnerIotInfo(const char* pcDeviceId)
{
    return guarded<stru_ZJ_INNER_IOT_INFO*>(
        nullptr, [&] { return pick("ZJ_GetInnerIotInfo", pcDeviceId, [](DeviceRecords* r) { return r->innerIot; }); });
}

stru_ZJ_IOT_HUB_INFO* ZJ_GetIotHubInfo(const char* pcDeviceId)
{
    return guarded<stru_ZJ_IOT_HUB_INFO*>(
        nullptr, [&] { return pick("ZJ_GetIotHubInfo", pcDeviceId, [](DeviceRecords* r) { return r->iotHub; }); });
}

stru_COS_LIST* ZJ_GetAlgorithmEvents(const char* pcDeviceId)
{
    return guarded<stru_COS_LIST*>(nullptr, [&] {
        return pick("ZJ_GetAlgorithmEvents", pcDeviceId, [](DeviceRecords* r) { return r->eventTypes; });
    });
}

// 0 is also the answer for a device that is not visible, so it does not prove that the device
// exists.
int ZJ_CheckBoolOldDevice(const char* pcDeviceId)
{
    return guarded<int>(0, [&] {
        return readDevice("ZJ_CheckBoolOldDevice", pcDeviceId, 0,
                          [](const simcloud::Device& d) { return d.old ? 1 : 0; });
    });
}

// The answer is turned round from the config: a relayOpenFlag of 1 gives 0, and a relayOpenFlag of
// 0 gives 1. As 0 already says that the flag is set, an unknown device has to get an error code as
// its fallback.
int ZJ_GetPeerRelayModeOpenFlag(const char* pcDeviceId)
{
    return guarded<int>(simcloud::kSdkInternalError, [&] {
        return readDevice("ZJ_GetPeerRelayModeOpenFlag", pcDeviceId, simcloud::kSdkUnknownDevice,
                          [](const simcloud::Device& d) { return d.config.relayOpenFlag != 0 ? 0 : 1; });
    });
}

int ZJ_GetSceneMode(const char* pcDeviceId)
{
    return guarded<int>(0, [&] {
        return readDevice("ZJ_GetSceneMode", pcDeviceId, 0,
                          [](const simcloud::Device& d) { return d.config.sceneMode; });
    });
}

int ZJ_SendCustomData(const char* pcDeviceId, const char* pcData, int iLen)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        // The data comes with a length and need not end in a zero byte, so it is noted with
        // pointerText and not as text like the id.
        const Request request("ZJ_SendCustomData",
                              {RequestLog::text(pcDeviceId), pointerText(pcData), std::to_string(iLen)});
        if (request.refusal() != 0) {
            return request.refusal();
        }
        // An empty message is allowed: null data with length 0 passes. Null data with length 5, or
        // a length of -1, is invalid whatever the device is.
        if (pcDeviceId == nullptr || (pcData == nullptr && iLen != 0) || iLen < 0) {
            return simcloud::kSdkInvalidArgument;
        }
        // The device takes the bytes and has nothing to say back.
        return World::instance().locked([&](WorldData&, Session& s) -> int {
            // Tested before the lookup, so that a logged-out caller learns the real reason
            // whatever id was given.
            if (!s.loggedIn) {
                return simcloud::kSdkNotLoggedIn;
            }
            return World::instance().visibleDeviceLocked(pcDeviceId) != nullptr ? simcloud::kSdkOk
                                                                                : simcloud::kSdkUnknownDevice;
        });
    });
}

int ZJ_StartLanSearch(void)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_StartLanSearch", {});
        if (request.refusal() != 0) {
            return request.refusal();
        }
        // The devices answer one by one, a little apart.
        int delay = Push::kAnswerMs;
        // Answers follow the order of the list: with three devices they are due at kAnswerMs,
        // kAnswerMs + 20 and kAnswerMs + 40. With no devices the call still returns kSdkOk and no
        // callback ever comes.
        for (const simcloud::LanDevice& d : simcloud::DeviceManagement::instance().lanDevices()) {
            // d is captured by value because the answer can run after this loop and its list are
            // gone.
            request.answer(delay, [d] {
                // The callback is looked up when the answer runs, not when the search starts, so
                // the one set at that moment is used; if none is set, the answer is dropped.
                if (auto fn = simcloud::CallbackRegistry::instance().snapshot().lanSearch) {
                    // Local copies are made because the captured d is const in this lambda. They
                    // end with the answer, so the callback has to copy any text it wants to keep.
                    std::string code = d.code;
                    std::string model = d.model;
                    std::string id = d.deviceId;
                    std::string ip = d.ip;
                    fn(bytes(code), bytes(model), bytes(id), bytes(ip), static_cast<enum_zj_os_type>(d.osType),
                       static_cast<enum_ZJ_DEV_TYPE>(d.deviceType));
                }
            });
            delay += 20;
        }
        return simcloud::kSdkOk;
    });
}

int ZJ_GetDeviceIdByCTEI(unsigned int uiReqId, const char* pcCompanyId, const char* pcAppId, const char* pcDeviceCode)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_GetDeviceIdByCTEI", {std::to_string(uiReqId), RequestLog::text(pcCompanyId),
                                                       RequestLog::text(pcAppId), RequestLog::text(pcDeviceCode)});
        if (request.refusal() != 0) {
            return request.refusal();
        }
        // Only the device code is required. The company and app ids are recorded with the request
        // but play no part in the lookup.
        if (pcDeviceCode == nullptr) {
            return simcloud::kSdkInvalidArgument;
        }
        // Any account may look a code up; the owner tells whether the device
        // can be added (empty = unbound).
        std::string deviceId;
        std::string owner;
        // The lookup happens now and its strings are copied out under the lock, so the later
        // answer needs no device pointer and reports the owner as it was at the time of the call.
        const int result = World::instance().locked([&](WorldData& w, Session&) -> int {
            const simcloud::Device* d = w.deviceByCode(pcDeviceCode);
            if (d == nullptr) {
                // An unknown code does not fail the call itself: the function returns kSdkOk, and
                // the callback gets this result with an empty id and owner.
                return simcloud::kSdkNoSuchDeviceCode;
            }
            deviceId = d->id;
            owner = d->owner;
            return simcloud::kSdkOk;
        });
        request.answer(Push::kAnswerMs, [uiReqId, deviceId, owner, result] {
            if (auto fn = simcloud::CallbackRegistry::instance().snapshot().didByCteiRsp) {
                std::string id = deviceId;
                std::string who = owner;
                fn(uiReqId, bytes(id), bytes(who), result);
            }
        });
        return simcloud::kSdkOk;
    });
}

int ZJ_ResetPeerCTEI(unsigned int uiReqId, const char* pcDeviceId)
{
    return guarded<int>(simcloud::kSdkInternalError, [&] {
        const Request request("ZJ_ResetPeerCTEI", {std::to_string(uiReqId), RequestLog::text(pcDeviceId)});
        // The change leaves the device as it is and returns a default outcome, so
        // DeviceRequest::change does all the work of checking and answering.
        return DeviceRequest::change(request, uiReqId, pcDeviceId, DeviceRequest::Reach::CloudOnly,
                                     [](simcloud::Device&) { return simcloud::DeviceOutcome(); });
    });
}

// The check-version answer: a flag (1 = a newer firmware exists), the current version and the
// newest one (the current again when there is none newer).
int ZJ_CheckPeerDevVersion(unsigned int uiReqId, const char* pcDeviceId)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_CheckPeerDevVersion", {std::to_string(uiReqId), RequestLog::text(pcDeviceId)});
        simcloud::Device copy;
        int result = 0;
        // copy and result are filled in here and count only when nothing was refused. result does
        // not stop the answer; it travels to the callback beside the versions.
        const int refused = DeviceRequest::check(request, pcDeviceId, DeviceRequest::Reach::CloudOnly, &copy, &result);
        if (refused != 0) {
            return refused;
        }
        // An empty latestFirmware means there is nothing newer. Firmware "1.0" with latest "1.1"
        // answers 1, "1.0", "1.1"; with an empty latest it answers 0, "1.0", "1.0".
        const unsigned newer = copy.latestFirmware.empty() ? 0 : 1;
        const std::string current = copy.firmware;
        const std::string latest = newer != 0 ? copy.latestFirmware : copy.firmware;
        request.answer(Push::kAnswerMs, [uiReqId, result, newer, current, latest] {
            if (auto fn = simcloud::CallbackRegistry::instance().snapshot().checkVersionRsp) {
                std::string a = current;
                std::string b = latest;
                fn(uiReqId, result, newer, bytes(a), bytes(b));
            }
        });
        return simcloud::kSdkOk;
    });
}

// The common answer, then upgrade status pushes of progress 0, 10, ... 100 (status 1 while it runs,
// 2 at 100). At the end the device runs the new firmware.
int ZJ_SetPeerStartUpgrade(unsigned int uiReqId, const char* pcDeviceId)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetPeerStartUpgrade", {std::to_string(uiReqId), RequestLog::text(pcDeviceId)});
        // Both are set inside the change below and read after it, to tell whether pushes are due
        // and which run they belong to.
        unsigned run = 0;
        bool started = false;
        const int refused = DeviceRequest::change(request, uiReqId, pcDeviceId, DeviceRequest::Reach::Device,
                                                  [&](simcloud::Device& d) {
                                                      simcloud::DeviceOutcome o;
                                                      // The outcome carries kSdkNoUpgrade and started
                                                      // stays false, so no progress is scheduled.
                                                      if (d.latestFirmware.empty()) {
                                                          o.result = simcloud::kSdkNoUpgrade;
                                                          return o;
                                                      }
                                                      d.upgrading = true;
                                                      // The new number marks this run. If run 4 is still
                                                      // going when a second start makes it 5, the pending
                                                      // pushes of run 4 no longer match and fall silent.
                                                      run = ++d.upgradeRun;
                                                      started = true;
                                                      return o;
                                                  });
        if (refused != 0 || !started) {
            return refused;
        }
        // The pushes outlive this call, so they need their own copy of the id and not the caller's
        // buffer.
        const std::string deviceId = pcDeviceId;
        const int step = simcloud::DeviceManagement::instance().upgradeStepMs();
        // Counted from when the common answer is due, so that the first progress push comes after
        // it.
        const int first = DeviceRequest::answerDue(request) + Push::kFollowMs;
        // All eleven pushes are set up at once, which is why each must check for itself that its
        // run is still current. With a step of 500 ms, progress 30 is due at first + 1500 and
        // progress 100 at first + 5000.
        for (int progress = 0; progress <= 100; progress += 10) {
            auto report = [deviceId, run, progress] {
                // A stopped or restarted upgrade reports nothing more.
                const bool current = World::instance().locked([&](WorldData& w, Session&) {
                    // The device is looked up afresh by id each time, since it may be gone by
                    // then; in that case the push is dropped.
                    simcloud::Device* d = w.deviceById(deviceId);
                    if (d == nullptr || d->upgradeRun != run || !d->upgrading) {
                        return false;
                    }
                    // The firmware must be taken over before latestFirmware is cleared. This comes
                    // before the final push and does not depend on a callback being set, so a
                    // client asking for the version from that push already finds the new one, and
                    // another start gets kSdkNoUpgrade.
                    if (progress == 100) {
                        d->upgrading = false;
                        d->firmware = d->latestFirmware;
                        d->latestFirmware.clear();
                    }
                    return true;
                });
                if (!current) {
                    return;
                }
                // Called once the lock has been released, so client code does not run while the
                // world is held.
                if (auto fn = simcloud::CallbackRegistry::instance().snapshot().upgradeStatus) {
                    std::string id = deviceId;
                    fn(bytes(id), progress == 100 ? 2u : 1u, progress);
                }
            };
            // Only progress 0 can be delivered within the call; the later steps keep their timed
            // places even then.
            if (progress == 0 && request.answersBeforeReturn()) {
                simcloud::deliverBeforeReturn(report);
            } else {
                simcloud::Dispatcher::instance().post(first + progress / 10 * step, report);
            }
        }
        return simcloud::kSdkOk;
    });
}

int ZJ_SetPeerStopUpgrade(unsigned int uiReqId, const char* pcDeviceId)
{
    return guarded<int>(simcloud::kSdkInternalError, [&] {
        const Request request("ZJ_SetPeerStopUpgrade", {std::to_string(uiReqId), RequestLog::text(pcDeviceId)});
        return DeviceRequest::change(request, uiReqId, pcDeviceId, DeviceRequest::Reach::CloudOnly,
                                     [](simcloud::Device& d) {
                                         d.upgrading = false;
                                         // Clearing upgrading already silences the pending pushes;
                                         // the new number keeps them silent after a later start
                                         // sets upgrading again. latestFirmware is left alone, so
                                         // that start can begin again from 0. Stopping when
                                         // nothing runs gives the same default outcome.
                                         ++d.upgradeRun;
                                         return simcloud::DeviceOutcome();
                                     });
    });
}

} // extern "C"
