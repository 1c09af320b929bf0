// Device records and device management.

#include "client_sdk.h"

#include "CApiGuard.h"
#include "Request.h"
#include "RequestLog.h"
#include "SdkResult.h"

#include <string>

using simcloud::guarded;
using simcloud::pointerText;
using simcloud::Request;
using simcloud::RequestLog;

extern "C" {

stru_ZJ_DEVICE_INFO* ZJ_GetDevInfo(const char* pcDeviceId) {
    return guarded<stru_ZJ_DEVICE_INFO*>(nullptr, [&]() -> stru_ZJ_DEVICE_INFO* {
        const Request request("ZJ_GetDevInfo", {RequestLog::text(pcDeviceId)});
        return nullptr;
    });
}

int ZJ_GetCameraCnt(const char* pcDeviceId) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_GetCameraCnt", {RequestLog::text(pcDeviceId)});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

stru_ZJ_CAMERA_INFO* ZJ_GetCameraInfo(const char* pcDeviceId, int iCameraIndex) {
    return guarded<stru_ZJ_CAMERA_INFO*>(nullptr, [&]() -> stru_ZJ_CAMERA_INFO* {
        const Request request("ZJ_GetCameraInfo", {RequestLog::text(pcDeviceId), std::to_string(static_cast<long long>(iCameraIndex))});
        return nullptr;
    });
}

stru_ZJ_AI_INFO* ZJ_GetAiInfo(const char* pcDeviceId) {
    return guarded<stru_ZJ_AI_INFO*>(nullptr, [&]() -> stru_ZJ_AI_INFO* {
        const Request request("ZJ_GetAiInfo", {RequestLog::text(pcDeviceId)});
        return nullptr;
    });
}

stru_ZJ_FENCE_INFO* ZJ_GetFenceInf(const char* pcDeviceId) {
    return guarded<stru_ZJ_FENCE_INFO*>(nullptr, [&]() -> stru_ZJ_FENCE_INFO* {
        const Request request("ZJ_GetFenceInf", {RequestLog::text(pcDeviceId)});
        return nullptr;
    });
}

stru_ZJ_PTZ_PRESET_INFO* ZJ_GetPtzPresetInfo(const char* pcDeviceId) {
    return guarded<stru_ZJ_PTZ_PRESET_INFO*>(nullptr, [&]() -> stru_ZJ_PTZ_PRESET_INFO* {
        const Request request("ZJ_GetPtzPresetInfo", {RequestLog::text(pcDeviceId)});
        return nullptr;
    });
}

stru_ZJ_INNER_IOT_INFO* ZJ_GetInnerIotInfo(const char* pcDeviceId) {
    return guarded<stru_ZJ_INNER_IOT_INFO*>(nullptr, [&]() -> stru_ZJ_INNER_IOT_INFO* {
        const Request request("ZJ_GetInnerIotInfo", {RequestLog::text(pcDeviceId)});
        return nullptr;
    });
}

stru_ZJ_IOT_HUB_INFO* ZJ_GetIotHubInfo(const char* pcDeviceId) {
    return guarded<stru_ZJ_IOT_HUB_INFO*>(nullptr, [&]() -> stru_ZJ_IOT_HUB_INFO* {
        const Request request("ZJ_GetIotHubInfo", {RequestLog::text(pcDeviceId)});
        return nullptr;
    });
}

stru_COS_LIST* ZJ_GetAlgorithmEvents(const char* pcDeviceId) {
    return guarded<stru_COS_LIST*>(nullptr, [&]() -> stru_COS_LIST* {
        const Request request("ZJ_GetAlgorithmEvents", {RequestLog::text(pcDeviceId)});
        return nullptr;
    });
}

int ZJ_CheckBoolOldDevice(const char* pcDeviceId) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_CheckBoolOldDevice", {RequestLog::text(pcDeviceId)});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_GetPeerRelayModeOpenFlag(const char* pcDeviceId) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_GetPeerRelayModeOpenFlag", {RequestLog::text(pcDeviceId)});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_GetSceneMode(const char* pcDeviceId) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_GetSceneMode", {RequestLog::text(pcDeviceId)});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_StartLanSearch(void) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_StartLanSearch", {});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_GetDeviceIdByCTEI(unsigned int uiReqId, const char* pcCompanyId, const char* pcAppId, const char* pcDeviceCode) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_GetDeviceIdByCTEI", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcCompanyId), RequestLog::text(pcAppId), RequestLog::text(pcDeviceCode)});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_ResetPeerCTEI(unsigned int uiReqId, const char* pcDeviceId) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_ResetPeerCTEI", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId)});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_SetTimerPolicy(unsigned int uiReqId, const char* pcDeviceId, str_zj_timepolicy_node* pstPolicy) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetTimerPolicy", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId), pointerText(pstPolicy)});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_SetOldTimerRecord(unsigned int uiReqId, const char* pcDeviceId, stru_COS_LIST* pstList) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetOldTimerRecord", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId), pointerText(pstList)});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_DeleteTimerPolicy(unsigned int uiReqId, const char* pcDeviceId, int iPolicyId) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_DeleteTimerPolicy", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId), std::to_string(static_cast<long long>(iPolicyId))});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_SetAlarmPolicy(unsigned int uiReqId, const char* pcDeviceId, stru_ZJ_AlarmPolicy_Node* pstPolicy) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetAlarmPolicy", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId), pointerText(pstPolicy)});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_DeleteAlarmPolicy(unsigned int uiReqId, const char* pcDeviceId, int iValue1, long long llValue2, int iValue3) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_DeleteAlarmPolicy", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId), std::to_string(static_cast<long long>(iValue1)), std::to_string(static_cast<long long>(llValue2)), std::to_string(static_cast<long long>(iValue3))});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_CheckPeerDevVersion(unsigned int uiReqId, const char* pcDeviceId) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_CheckPeerDevVersion", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId)});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_SetPeerStartUpgrade(unsigned int uiReqId, const char* pcDeviceId) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetPeerStartUpgrade", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId)});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_SetPeerStopUpgrade(unsigned int uiReqId, const char* pcDeviceId) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetPeerStopUpgrade", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId)});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_SendCustomData(const char* pcDeviceId, const char* pcData, int iLen) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SendCustomData", {RequestLog::text(pcDeviceId), RequestLog::text(pcData), std::to_string(static_cast<long long>(iLen))});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

}  // extern "C"
