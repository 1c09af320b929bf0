// Device configuration requests.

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

int ZJ_GetPeerZoneAndTime(unsigned int uiReqId, const char* pcDeviceId) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_GetPeerZoneAndTime", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId)});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_GetPeerCurNetInfo(unsigned int uiReqId, const char* pcDeviceId) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_GetPeerCurNetInfo", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId)});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_GetPeerWifiList(unsigned int uiReqId, const char* pcDeviceId) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_GetPeerWifiList", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId)});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_GetIotsStatus(unsigned int uiReqId, const char* pcDeviceId) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_GetIotsStatus", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId)});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_SetPeerZoneAndTime(unsigned int uiReqId, const char* pcDeviceId, const char* pcZone, int iValue1, int iValue2, int iFlag, const char* pcText, int iValue3) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetPeerZoneAndTime", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId), RequestLog::text(pcZone), std::to_string(static_cast<long long>(iValue1)), std::to_string(static_cast<long long>(iValue2)), std::to_string(static_cast<long long>(iFlag)), RequestLog::text(pcText), std::to_string(static_cast<long long>(iValue3))});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_SetPeerWaitSleepTime(unsigned int uiReqId, const char* pcDeviceId, int iSeconds) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetPeerWaitSleepTime", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId), std::to_string(static_cast<long long>(iSeconds))});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_SetPeerReboot(unsigned int uiReqId, const char* pcDeviceId) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetPeerReboot", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId)});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_ReturnToFactorySettings(unsigned int uiReqId, const char* pcDeviceId) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_ReturnToFactorySettings", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId)});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_SetPeerDevName(unsigned int uiReqId, const char* pcDeviceId, const char* pcName) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetPeerDevName", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId), RequestLog::text(pcName)});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_SetPeerCamOsdInf(unsigned int uiReqId, const char* pcDeviceId, const char* pcText, int iValue) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetPeerCamOsdInf", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId), RequestLog::text(pcText), std::to_string(static_cast<long long>(iValue))});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_SetPeerMicPhoneStatus(unsigned int uiReqId, const char* pcDeviceId, int iCameraIndex, int iStatus) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetPeerMicPhoneStatus", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId), std::to_string(static_cast<long long>(iCameraIndex)), std::to_string(static_cast<long long>(iStatus))});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_SetPeerCamStatus(unsigned int uiReqId, const char* pcDeviceId, int iCameraIndex, int iStatus) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetPeerCamStatus", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId), std::to_string(static_cast<long long>(iCameraIndex)), std::to_string(static_cast<long long>(iStatus))});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_SwitchCamFlash(unsigned int uiReqId, const char* pcDeviceId, int iCameraIndex, int iStatus) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SwitchCamFlash", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId), std::to_string(static_cast<long long>(iCameraIndex)), std::to_string(static_cast<long long>(iStatus))});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_SetPeerCamIrRedWorkMode(unsigned int uiReqId, const char* pcDeviceId, int iCameraIndex, int iMode) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetPeerCamIrRedWorkMode", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId), std::to_string(static_cast<long long>(iCameraIndex)), std::to_string(static_cast<long long>(iMode))});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_SetPeerCamInversionType(unsigned int uiReqId, const char* pcDeviceId, int iCameraIndex, int iRotateType) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetPeerCamInversionType", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId), std::to_string(static_cast<long long>(iCameraIndex)), std::to_string(static_cast<long long>(iRotateType))});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_SetPeerCamEncParam(unsigned int uiReqId, const char* pcDeviceId, int iCameraIndex, int iStreamIndex, stru_ZJ_VIDEO_PARAM* pstParam) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetPeerCamEncParam", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId), std::to_string(static_cast<long long>(iCameraIndex)), std::to_string(static_cast<long long>(iStreamIndex)), pointerText(pstParam)});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_SetAudioParam(unsigned int uiReqId, const char* pcDeviceId, stru_ZJ_AUDIO_PARAM* pstParam) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetAudioParam", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId), pointerText(pstParam)});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_SwitchPeerCamLen(unsigned int uiReqId, const char* pcDeviceId, int iLensId) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SwitchPeerCamLen", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId), std::to_string(static_cast<long long>(iLensId))});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_SetDefaultLenId(unsigned int uiReqId, const char* pcDeviceId, int iLensId, int iFlag) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetDefaultLenId", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId), std::to_string(static_cast<long long>(iLensId)), std::to_string(static_cast<long long>(iFlag))});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_SetLenFocalLenth(unsigned int uiReqId, const char* pcDeviceId, int iCameraIndex, int iValue, int iAction, int iDirection, double dStep) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetLenFocalLenth", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId), std::to_string(static_cast<long long>(iCameraIndex)), std::to_string(static_cast<long long>(iValue)), std::to_string(static_cast<long long>(iAction)), std::to_string(static_cast<long long>(iDirection)), std::to_string(dStep)});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_SetPeerRecordProp(unsigned int uiReqId, const char* pcDeviceId, int iFlag, int iValue1, int iValue2, int iValue3) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetPeerRecordProp", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId), std::to_string(static_cast<long long>(iFlag)), std::to_string(static_cast<long long>(iValue1)), std::to_string(static_cast<long long>(iValue2)), std::to_string(static_cast<long long>(iValue3))});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_SetPeerRelayWorkMode(unsigned int uiReqId, const char* pcDeviceId, int iOpenFlag) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetPeerRelayWorkMode", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId), std::to_string(static_cast<long long>(iOpenFlag))});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_SetCurrSceneMode(unsigned int uiReqId, const char* pcDeviceId, int iMode) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetCurrSceneMode", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId), std::to_string(static_cast<long long>(iMode))});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_SetSceneModeParam(unsigned int uiReqId, const char* pcDeviceId, const char* pcParam) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetSceneModeParam", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId), RequestLog::text(pcParam)});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_SetAiIotPropInHub(unsigned int uiReqId, const char* pcDeviceId, int iIotType, long long llIotId, const char* pcProp) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetAiIotPropInHub", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId), std::to_string(static_cast<long long>(iIotType)), std::to_string(static_cast<long long>(llIotId)), RequestLog::text(pcProp)});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_AddAiIotToHub(unsigned int uiReqId, const char* pcDeviceId, int iIotType, long long llIotId) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_AddAiIotToHub", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId), std::to_string(static_cast<long long>(iIotType)), std::to_string(static_cast<long long>(llIotId))});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_RemoveAiIotFromHub(unsigned int uiReqId, const char* pcDeviceId, int iIotType, long long llIotId) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_RemoveAiIotFromHub", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId), std::to_string(static_cast<long long>(iIotType)), std::to_string(static_cast<long long>(llIotId))});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_RemoveAllAiIotsFromHub(unsigned int uiReqId, const char* pcDeviceId) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_RemoveAllAiIotsFromHub", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId)});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_SetAiIotOpenFlagInHub(unsigned int uiReqId, const char* pcDeviceId, int iIotType, long long llIotId, int iOpenFlag) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetAiIotOpenFlagInHub", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId), std::to_string(static_cast<long long>(iIotType)), std::to_string(static_cast<long long>(llIotId)), std::to_string(static_cast<long long>(iOpenFlag))});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_SetAiIotNameInHub(unsigned int uiReqId, const char* pcDeviceId, int iIotType, long long llIotId, const char* pcName) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetAiIotNameInHub", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId), std::to_string(static_cast<long long>(iIotType)), std::to_string(static_cast<long long>(llIotId)), RequestLog::text(pcName)});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_CtrlPeerAiIotDev(unsigned int uiReqId, const char* pcDeviceId, int iIotType, int iIotId, const char* pcCtrl) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_CtrlPeerAiIotDev", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId), std::to_string(static_cast<long long>(iIotType)), std::to_string(static_cast<long long>(iIotId)), RequestLog::text(pcCtrl)});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_SetPeerInIotOpenFlag(unsigned int uiReqId, const char* pcDeviceId, int iIotType, int iIotId, int iOpenFlag) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetPeerInIotOpenFlag", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId), std::to_string(static_cast<long long>(iIotType)), std::to_string(static_cast<long long>(iIotId)), std::to_string(static_cast<long long>(iOpenFlag))});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_SetPeerInIotProp(unsigned int uiReqId, const char* pcDeviceId, int iIotType, int iIotId, const char* pcProp) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetPeerInIotProp", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId), std::to_string(static_cast<long long>(iIotType)), std::to_string(static_cast<long long>(iIotId)), RequestLog::text(pcProp)});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_PlayPeerSoundFile(unsigned int uiReqId, const char* pcDeviceId, const char* pcFile) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_PlayPeerSoundFile", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId), RequestLog::text(pcFile)});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_GetPeerSoundFileList(unsigned int uiReqId, const char* pcDeviceId, int iValue) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_GetPeerSoundFileList", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId), std::to_string(static_cast<long long>(iValue))});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_DeletePeerSoundFile(unsigned int uiReqId, const char* pcDeviceId, const char* pcFile) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_DeletePeerSoundFile", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId), RequestLog::text(pcFile)});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_SetLowPowerDevAwake(unsigned int uiReqId, const char* pcDeviceId) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetLowPowerDevAwake", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId)});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_SetDevVolume(unsigned int uiReqId, const char* pcDeviceId, int iVolume) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetDevVolume", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId), std::to_string(static_cast<long long>(iVolume))});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_SetMaxSessionCount(unsigned int uiReqId, const char* pcDeviceId, int iCount) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetMaxSessionCount", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId), std::to_string(static_cast<long long>(iCount))});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_SetAcceptDevCallStatus(unsigned int uiReqId, const char* pcDeviceId, int iAccept) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetAcceptDevCallStatus", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId), std::to_string(static_cast<long long>(iAccept))});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

}  // extern "C"
