// Groups and sharing. Not served yet: every request is recorded, then
// refused (never answered).

#include "client_sdk.h"

#include "CApiGuard.h"
#include "Request.h"
#include "RequestLog.h"
#include "SdkResult.h"

#include <string>
#include <vector>

using simcloud::guarded;
using simcloud::Request;
using simcloud::RequestLog;

namespace {

int refuse(const char* function, std::vector<std::string> args) {
    const Request request(function, std::move(args));
    return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkNotSupported);
}

std::string id(unsigned int reqId) {
    return std::to_string(reqId);
}

std::string t(const char* text) {
    return RequestLog::text(text);
}

}  // namespace

extern "C" {

stru_COS_LIST* ZJ_GetGroupInfoList(void) {
    return guarded<stru_COS_LIST*>(nullptr, [] {
        const Request request("ZJ_GetGroupInfoList", {});
        return static_cast<stru_COS_LIST*>(nullptr);
    });
}

int ZJ_CreateNewGroup(unsigned int uiReqId, const char* pcParentId, const char* pcName, const char* pcText) {
    return guarded<int>(simcloud::kSdkInternalError,
                        [&] { return refuse("ZJ_CreateNewGroup", {id(uiReqId), t(pcParentId), t(pcName), t(pcText)}); });
}

int ZJ_UserSetGroupInf(unsigned int uiReqId, const char* pcGroupId, const char* pcName, const char* pcText) {
    return guarded<int>(simcloud::kSdkInternalError,
                        [&] { return refuse("ZJ_UserSetGroupInf", {id(uiReqId), t(pcGroupId), t(pcName), t(pcText)}); });
}

int ZJ_UserSelfExitGroup(unsigned int uiReqId, const char* pcGroupId) {
    return guarded<int>(simcloud::kSdkInternalError,
                        [&] { return refuse("ZJ_UserSelfExitGroup", {id(uiReqId), t(pcGroupId)}); });
}

int ZJ_UserCreatOrModifyRoleInf(unsigned int uiReqId, const char* pcGroupId, const char* pcRoleId, int iValue,
                                const char* pcText) {
    return guarded<int>(simcloud::kSdkInternalError, [&] {
        return refuse("ZJ_UserCreatOrModifyRoleInf",
                      {id(uiReqId), t(pcGroupId), t(pcRoleId), std::to_string(iValue), t(pcText)});
    });
}

int ZJ_UserDeleteRoleId(unsigned int uiReqId, const char* pcGroupId, const char* pcRoleId) {
    return guarded<int>(simcloud::kSdkInternalError,
                        [&] { return refuse("ZJ_UserDeleteRoleId", {id(uiReqId), t(pcGroupId), t(pcRoleId)}); });
}

int ZJ_ChangeUserRoleIdInGroup(unsigned int uiReqId, const char* pcGroupId, const char* pcUserId, const char* pcRoleId) {
    return guarded<int>(simcloud::kSdkInternalError, [&] {
        return refuse("ZJ_ChangeUserRoleIdInGroup", {id(uiReqId), t(pcGroupId), t(pcUserId), t(pcRoleId)});
    });
}

int ZJ_RemoveUserFromGroup(unsigned int uiReqId, const char* pcGroupId, const char* pcUserId) {
    return guarded<int>(simcloud::kSdkInternalError,
                        [&] { return refuse("ZJ_RemoveUserFromGroup", {id(uiReqId), t(pcGroupId), t(pcUserId)}); });
}

int ZJ_UserSelfJoinGroup(unsigned int uiReqId, const char* pcText1, const char* pcText2, const char* pcText3) {
    return guarded<int>(simcloud::kSdkInternalError, [&] {
        return refuse("ZJ_UserSelfJoinGroup", {id(uiReqId), t(pcText1), t(pcText2), t(pcText3)});
    });
}

int ZJ_AddUserToGroupByUserId(unsigned int uiReqId, const char* pcGroupId, const char* pcUserId, const char* pcRoleId) {
    return guarded<int>(simcloud::kSdkInternalError, [&] {
        return refuse("ZJ_AddUserToGroupByUserId", {id(uiReqId), t(pcGroupId), t(pcUserId), t(pcRoleId)});
    });
}

int ZJ_AddUserToGroupByAccout(unsigned int uiReqId, const char* pcGroupId, const char* pcAccount, int iValue,
                              const char* pcRoleId) {
    return guarded<int>(simcloud::kSdkInternalError, [&] {
        return refuse("ZJ_AddUserToGroupByAccout",
                      {id(uiReqId), t(pcGroupId), t(pcAccount), std::to_string(iValue), t(pcRoleId)});
    });
}

int ZJ_AddDeviceinGroup(unsigned int uiReqId, const char* pcGroupId, const char* pcDeviceId) {
    return guarded<int>(simcloud::kSdkInternalError,
                        [&] { return refuse("ZJ_AddDeviceinGroup", {id(uiReqId), t(pcGroupId), t(pcDeviceId)}); });
}

int ZJ_RemoveDevice(unsigned int uiReqId, const char* pcGroupId, const char* pcDeviceId) {
    return guarded<int>(simcloud::kSdkInternalError,
                        [&] { return refuse("ZJ_RemoveDevice", {id(uiReqId), t(pcGroupId), t(pcDeviceId)}); });
}

}  // extern "C"
