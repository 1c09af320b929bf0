// Lifecycle and account requests.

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

int ZJ_SetAppVersion(const char* pcVersion) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetAppVersion", {RequestLog::text(pcVersion)});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_SetNetStatus(enum_ZJ_NETWORK_TYPE enNetType) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetNetStatus", {std::to_string(static_cast<long long>(enNetType))});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_SetLocalSignAddr(const char* pcHost) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetLocalSignAddr", {RequestLog::text(pcHost)});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_SetLocalProduceUsrToken(const char* pcToken) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetLocalProduceUsrToken", {RequestLog::text(pcToken)});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_Start(void) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_Start", {});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_Stop(void) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_Stop", {});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_Destroy(void) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_Destroy", {});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_GetVerifyCodeByMobile(unsigned int uiReqId, const char* pcMobile, enum_ZJ_VERIFYCODE_TYPE enType, enum_ZJ_VERIFYCODE_PLATTYPE enPlatType) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_GetVerifyCodeByMobile", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcMobile), std::to_string(static_cast<long long>(enType)), std::to_string(static_cast<long long>(enPlatType))});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_GetVerifyCodeByEmail(unsigned int uiReqId, const char* pcEmail, enum_ZJ_VERIFYCODE_TYPE enType) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_GetVerifyCodeByEmail", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcEmail), std::to_string(static_cast<long long>(enType))});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_RegistByMobile(unsigned int uiReqId, const char* pcMobile, const char* pcPassword, const char* pcCode, enum_ZJ_VERIFYCODE_PLATTYPE enPlatType) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_RegistByMobile", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcMobile), RequestLog::text(pcPassword), RequestLog::text(pcCode), std::to_string(static_cast<long long>(enPlatType))});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_RegistByEmail(unsigned int uiReqId, const char* pcEmail, const char* pcPassword, const char* pcCode, enum_ZJ_VERIFYCODE_PLATTYPE enPlatType) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_RegistByEmail", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcEmail), RequestLog::text(pcPassword), RequestLog::text(pcCode), std::to_string(static_cast<long long>(enPlatType))});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_LoginByMobile(unsigned int uiReqId, const char* pcMobile, const char* pcPassword) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_LoginByMobile", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcMobile), RequestLog::text(pcPassword)});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_LoginByEmail(unsigned int uiReqId, const char* pcEmail, const char* pcPassword) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_LoginByEmail", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcEmail), RequestLog::text(pcPassword)});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_LoginByThirdParty(unsigned int uiReqId, enum_ZJ_ACCOUNT_TYPE enAccountType, const char* pcText1, const char* pcText2) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_LoginByThirdParty", {std::to_string(static_cast<long long>(uiReqId)), std::to_string(static_cast<long long>(enAccountType)), RequestLog::text(pcText1), RequestLog::text(pcText2)});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_SetUserLoginInfByQrcode(const char* pcAccessToken, const char* pcUserId) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetUserLoginInfByQrcode", {RequestLog::text(pcAccessToken), RequestLog::text(pcUserId)});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_RestPasswordByMobile(unsigned int uiReqId, const char* pcMobile, const char* pcNewPassword, const char* pcCode, enum_ZJ_VERIFYCODE_PLATTYPE enPlatType) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_RestPasswordByMobile", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcMobile), RequestLog::text(pcNewPassword), RequestLog::text(pcCode), std::to_string(static_cast<long long>(enPlatType))});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_RestPasswordByEmail(unsigned int uiReqId, const char* pcEmail, const char* pcNewPassword, const char* pcCode) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_RestPasswordByEmail", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcEmail), RequestLog::text(pcNewPassword), RequestLog::text(pcCode)});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_BindMobile(unsigned int uiReqId, const char* pcMobile, const char* pcText, enum_ZJ_VERIFYCODE_PLATTYPE enPlatType) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_BindMobile", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcMobile), RequestLog::text(pcText), std::to_string(static_cast<long long>(enPlatType))});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_BindEmail(unsigned int uiReqId, const char* pcEmail, const char* pcText) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_BindEmail", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcEmail), RequestLog::text(pcText)});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_LogOut(void) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_LogOut", {});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

const char* ZJ_GetUserToken(void) {
    return guarded<const char*>(nullptr, [&]() -> const char* {
        const Request request("ZJ_GetUserToken", {});
        return nullptr;
    });
}

stru_ZJ_OWNER_ACCOUNT_INFO* ZJ_GetOwnerAccountInfo(void) {
    return guarded<stru_ZJ_OWNER_ACCOUNT_INFO*>(nullptr, [&]() -> stru_ZJ_OWNER_ACCOUNT_INFO* {
        const Request request("ZJ_GetOwnerAccountInfo", {});
        return nullptr;
    });
}

stru_ZJ_USER_VCARD* ZJ_GetOwnerVCardInfo(void) {
    return guarded<stru_ZJ_USER_VCARD*>(nullptr, [&]() -> stru_ZJ_USER_VCARD* {
        const Request request("ZJ_GetOwnerVCardInfo", {});
        return nullptr;
    });
}

int ZJ_SetOwnerVCardInfo(const stru_ZJ_USER_VCARD* pstCard) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetOwnerVCardInfo", {pointerText(pstCard)});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_GetUserVCardInfoFromServer(unsigned int uiReqId, const char* pcUserId) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_GetUserVCardInfoFromServer", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcUserId)});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_GetAccountInfoByMobile(unsigned int uiReqId, const char* pcMobile) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_GetAccountInfoByMobile", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcMobile)});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_GetAccountInfoByEmail(const char* pcEmail, unsigned int uiReqId) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_GetAccountInfoByEmail", {RequestLog::text(pcEmail), std::to_string(static_cast<long long>(uiReqId))});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_UsrGetDevPackages(unsigned int uiReqId, const char* pcDeviceId, int iValue, int iLanguage) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_UsrGetDevPackages", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId), std::to_string(static_cast<long long>(iValue)), std::to_string(static_cast<long long>(iLanguage))});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_GetUsrSMSPackages(unsigned int uiReqId) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_GetUsrSMSPackages", {std::to_string(static_cast<long long>(uiReqId))});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

int ZJ_UsrGet4GCardPackages(unsigned int uiReqId, const char* pcDeviceId) {
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_UsrGet4GCardPackages", {std::to_string(static_cast<long long>(uiReqId)), RequestLog::text(pcDeviceId)});
        return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
    });
}

}  // extern "C"
