// PTZ, storage card and device log requests.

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

int ZJ_StartPeerPtz(unsigned int uiReqId, const char* pcDeviceId, enum_ZJ_PTZ_CONTROL_TYPE enType, int iStep, int iSpeed) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_StartPeerPtz", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId), std::to_string(static_cast<long long>(enType)), std::to_string(static_cast<long long>(iStep)), std::to_string(static_cast<long long>(iSpeed))});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_StopPtzOption(unsigned int uiReqId, const char* pcDeviceId) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_StopPtzOption", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId)});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_AddPeerPtzPresetPoint(unsigned int uiReqId, const char* pcDeviceId, int iPresetId, const char* pcName, const char* pcPicture) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_AddPeerPtzPresetPoint", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId), std::to_string(static_cast<long long>(iPresetId)), RequestLog::text(pcName), RequestLog::text(pcPicture)});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_DeletePeerPtzPresetPoint(unsigned int uiReqId, const char* pcDeviceId, int iPresetId) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_DeletePeerPtzPresetPoint", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId), std::to_string(static_cast<long long>(iPresetId))});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_TurnPeerPtzToPresetPoint(unsigned int uiReqId, const char* pcDeviceId, int iPresetId) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_TurnPeerPtzToPresetPoint", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId), std::to_string(static_cast<long long>(iPresetId))});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_AddPeerPtzCruise(unsigned int uiReqId, const char* pcDeviceId, stru_ZJ_CRUISE_NODE* pstCruise) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_AddPeerPtzCruise", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId), pointerText(pstCruise)});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_DeletePeerPtzCruise(unsigned int uiReqId, const char* pcDeviceId, int iCruiseId) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_DeletePeerPtzCruise", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId), std::to_string(static_cast<long long>(iCruiseId))});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_TurnPeerPtzToCruise(unsigned int uiReqId, const char* pcDeviceId, int iCruiseId) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_TurnPeerPtzToCruise", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId), std::to_string(static_cast<long long>(iCruiseId))});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_SetPeerPtzWatchPoint(unsigned int uiReqId, const char* pcDeviceId, int iPresetId, int iSeconds) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetPeerPtzWatchPoint", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId), std::to_string(static_cast<long long>(iPresetId)), std::to_string(static_cast<long long>(iSeconds))});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_DeletePeerPtzWatchPoint(unsigned int uiReqId, const char* pcDeviceId) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_DeletePeerPtzWatchPoint", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId)});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_SetPtzSelfCheck(unsigned int uiReqId, const char* pcDeviceId) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetPtzSelfCheck", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId)});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_GetPeerPtzStatus(unsigned int uiReqId, const char* pcDeviceId) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_GetPeerPtzStatus", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId)});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_FormatPeerTfCard(unsigned int uiReqId, const char* pcDeviceId) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_FormatPeerTfCard", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId)});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_GetPeerTfCardInf(unsigned int uiReqId, const char* pcDeviceId) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_GetPeerTfCardInf", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId)});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_CollectPeerLogFile(unsigned int uiReqId, const char* pcDeviceId, const char* pcText) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_CollectPeerLogFile", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId), RequestLog::text(pcText)});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

}  // extern "C"
