// Device records and device management.
//
// Getters return the records of the device's current snapshot (see World).
// LAN search, device codes and firmware upgrades are not served yet: they record the request and refuse it.

#include "client_sdk.h"

#include "CApiGuard.h"
#include "DeviceRecords.h"
#include "Request.h"
#include "RequestLog.h"
#include "SdkResult.h"
#include "World.h"

#include <string>

using simcloud::DeviceRecords;
using simcloud::guarded;
using simcloud::pointerText;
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
    -> decltype(fn(static_cast<DeviceRecords*>(nullptr))) {
    std::vector<std::string> args{RequestLog::text(deviceId)};
    args.insert(args.end(), extra.begin(), extra.end());
    const Request request(function, std::move(args));
    if (request.refusal() != 0 || deviceId == nullptr) {
        return nullptr;
    }
    return World::instance().locked([&](WorldData&, Session&) -> decltype(fn(static_cast<DeviceRecords*>(nullptr))) {
        DeviceRecords* r = World::instance().recordsLocked(deviceId);
        return r != nullptr ? fn(r) : nullptr;
    });
}

// A number about a visible device, or fallback.
template <typename Read>
int readDevice(const char* function, const char* deviceId, int fallback, Read&& read) {
    const Request request(function, {RequestLog::text(deviceId)});
    if (request.refusal() != 0) {
        return request.refusal();
    }
    if (deviceId == nullptr) {
        return fallback;
    }
    return World::instance().locked([&](WorldData&, Session&) -> int {
        const simcloud::Device* d = World::instance().visibleDeviceLocked(deviceId);
        return d != nullptr ? read(*d) : fallback;
    });
}

// Not served yet: recorded, then refused (never answered).
int refuse(const Request& request) {
    return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
}

}  // namespace

extern "C" {

stru_ZJ_DEVICE_INFO* ZJ_GetDevInfo(const char* pcDeviceId) {
    return guarded<stru_ZJ_DEVICE_INFO*>(nullptr, [&] {
        return pick("ZJ_GetDevInfo", pcDeviceId, [](DeviceRecords* r) { return r->device; });
    });
}

int ZJ_GetCameraCnt(const char* pcDeviceId) {
    return guarded<int>(0, [&] {
        return readDevice("ZJ_GetCameraCnt", pcDeviceId, 0,
                          [](const simcloud::Device& d) { return static_cast<int>(d.cameras.size()); });
    });
}

stru_ZJ_CAMERA_INFO* ZJ_GetCameraInfo(const char* pcDeviceId, int iCameraIndex) {
    return guarded<stru_ZJ_CAMERA_INFO*>(nullptr, [&] {
        return pick(
            "ZJ_GetCameraInfo", pcDeviceId,
            [iCameraIndex](DeviceRecords* r) -> stru_ZJ_CAMERA_INFO* {
                return iCameraIndex >= 0 && static_cast<std::size_t>(iCameraIndex) < r->cameras.size()
                           ? r->cameras[static_cast<std::size_t>(iCameraIndex)]
                           : nullptr;
            },
            {std::to_string(iCameraIndex)});
    });
}

stru_ZJ_AI_INFO* ZJ_GetAiInfo(const char* pcDeviceId) {
    return guarded<stru_ZJ_AI_INFO*>(nullptr, [&] {
        return pick("ZJ_GetAiInfo", pcDeviceId, [](DeviceRecords* r) { return r->ai; });
    });
}

stru_ZJ_FENCE_INFO* ZJ_GetFenceInf(const char* pcDeviceId) {
    return guarded<stru_ZJ_FENCE_INFO*>(nullptr, [&] {
        return pick("ZJ_GetFenceInf", pcDeviceId, [](DeviceRecords* r) { return r->fence; });
    });
}

stru_ZJ_PTZ_PRESET_INFO* ZJ_GetPtzPresetInfo(const char* pcDeviceId) {
    return guarded<stru_ZJ_PTZ_PRESET_INFO*>(nullptr, [&] {
        return pick("ZJ_GetPtzPresetInfo", pcDeviceId, [](DeviceRecords* r) { return r->presets; });
    });
}

stru_ZJ_INNER_IOT_INFO* ZJ_GetInnerIotInfo(const char* pcDeviceId) {
    return guarded<stru_ZJ_INNER_IOT_INFO*>(nullptr, [&] {
        return pick("ZJ_GetInnerIotInfo", pcDeviceId, [](DeviceRecords* r) { return r->innerIot; });
    });
}

stru_ZJ_IOT_HUB_INFO* ZJ_GetIotHubInfo(const char* pcDeviceId) {
    return guarded<stru_ZJ_IOT_HUB_INFO*>(nullptr, [&] {
        return pick("ZJ_GetIotHubInfo", pcDeviceId, [](DeviceRecords* r) { return r->iotHub; });
    });
}

stru_COS_LIST* ZJ_GetAlgorithmEvents(const char* pcDeviceId) {
    return guarded<stru_COS_LIST*>(nullptr, [&] {
        return pick("ZJ_GetAlgorithmEvents", pcDeviceId, [](DeviceRecords* r) { return r->eventTypes; });
    });
}

int ZJ_CheckBoolOldDevice(const char* pcDeviceId) {
    return guarded<int>(0, [&] {
        return readDevice("ZJ_CheckBoolOldDevice", pcDeviceId, 0,
                          [](const simcloud::Device& d) { return d.old ? 1 : 0; });
    });
}

int ZJ_GetPeerRelayModeOpenFlag(const char* pcDeviceId) {
    return guarded<int>(simcloud::kSdkInternalError, [&] {
        return readDevice("ZJ_GetPeerRelayModeOpenFlag", pcDeviceId, simcloud::kSdkUnknownDevice,
                          [](const simcloud::Device& d) { return d.config.relayOpenFlag != 0 ? 0 : 1; });
    });
}

int ZJ_GetSceneMode(const char* pcDeviceId) {
    return guarded<int>(0, [&] {
        return readDevice("ZJ_GetSceneMode", pcDeviceId, 0,
                          [](const simcloud::Device& d) { return d.config.sceneMode; });
    });
}

int ZJ_SendCustomData(const char* pcDeviceId, const char* pcData, int iLen) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SendCustomData",
                              {RequestLog::text(pcDeviceId), pointerText(pcData), std::to_string(iLen)});
        if (request.refusal() != 0) {
            return request.refusal();
        }
        if (pcDeviceId == nullptr || (pcData == nullptr && iLen != 0) || iLen < 0) {
            return simcloud::kSdkInvalidArgument;
        }
        // The device takes the bytes and has nothing to say back.
        return World::instance().locked([&](WorldData&, Session& s) -> int {
            if (!s.loggedIn) {
                return simcloud::kSdkNotLoggedIn;
            }
            return World::instance().visibleDeviceLocked(pcDeviceId) != nullptr ? simcloud::kSdkOk
                                                                                 : simcloud::kSdkUnknownDevice;
        });
    });
}

int ZJ_StartLanSearch(void) {
    return guarded<int>(simcloud::kSdkInternalError, [&] { return refuse(Request("ZJ_StartLanSearch", {})); });
}

int ZJ_GetDeviceIdByCTEI(unsigned int uiReqId, const char* pcCompanyId, const char* pcAppId, const char* pcDeviceCode) {
    return guarded<int>(simcloud::kSdkInternalError, [&] {
        return refuse(Request("ZJ_GetDeviceIdByCTEI", {std::to_string(uiReqId), RequestLog::text(pcCompanyId),
                                                        RequestLog::text(pcAppId), RequestLog::text(pcDeviceCode)}));
    });
}

int ZJ_ResetPeerCTEI(unsigned int uiReqId, const char* pcDeviceId) {
    return guarded<int>(simcloud::kSdkInternalError, [&] {
        return refuse(Request("ZJ_ResetPeerCTEI", {std::to_string(uiReqId), RequestLog::text(pcDeviceId)}));
    });
}

int ZJ_CheckPeerDevVersion(unsigned int uiReqId, const char* pcDeviceId) {
    return guarded<int>(simcloud::kSdkInternalError, [&] {
        return refuse(Request("ZJ_CheckPeerDevVersion", {std::to_string(uiReqId), RequestLog::text(pcDeviceId)}));
    });
}

int ZJ_SetPeerStartUpgrade(unsigned int uiReqId, const char* pcDeviceId) {
    return guarded<int>(simcloud::kSdkInternalError, [&] {
        return refuse(Request("ZJ_SetPeerStartUpgrade", {std::to_string(uiReqId), RequestLog::text(pcDeviceId)}));
    });
}

int ZJ_SetPeerStopUpgrade(unsigned int uiReqId, const char* pcDeviceId) {
    return guarded<int>(simcloud::kSdkInternalError, [&] {
        return refuse(Request("ZJ_SetPeerStopUpgrade", {std::to_string(uiReqId), RequestLog::text(pcDeviceId)}));
    });
}

}  // extern "C"
