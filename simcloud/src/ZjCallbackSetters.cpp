// The 35 callback setters. Each stores its slots in the registry and
// returns 0; a later call replaces them.

#include "client_sdk.h"

#include "CApiGuard.h"
#include "CallbackRegistry.h"
#include "SdkResult.h"

namespace {

// Runs one change on the callback table held by the registry's single instance and reports
// success. The setters below all come through here, so a failure inside is handled in one place,
// and a setter only has to name its slots. The lambdas they pass capture their parameters by
// reference, so the change has to run before install returns; keeping it to run later would leave
// it reading arguments that no longer exist.
template <typename Change>
int install(Change&& change)
{
    // kSdkInternalError is handed to guarded as the result for a call that fails inside. Callers
    // of these functions use a C interface, where a C++ exception must not pass through.
    return simcloud::guarded<int>(simcloud::kSdkInternalError, [&] {
        simcloud::CallbackRegistry::instance().update(change);
        // The cast makes the lambda return int, the same type that guarded is asked for.
        return static_cast<int>(simcloud::kSdkOk);
    });
}

} // namespace

extern "C" {

// Takes one function pointer and writes one slot; the other slots keep what they had. The pointer
// is stored without a check, so a null replaces an earlier callback as well.
int ZJ_SetDeviceCommonRspFun(PFUN_ZJ_DEVICE_COMMON_RSP pfunRsp)
{
    return install([&](SimcloudCallbacks& c) { c.commonRsp = pfunRsp; });
}

int ZJ_AI_SetGetFaceLabelRspCBFun(PFUN_ZJ_AI_GET_FACE_LABEL_RSP pfunRsp)
{
    return install([&](SimcloudCallbacks& c) { c.aiGetFaceLabelRsp = pfunRsp; });
}

int ZJ_AI_SetGetLableInfRspCBFun(PFUN_ZJ_AI_GET_LABLE_INF_RSP pfunRsp)
{
    return install([&](SimcloudCallbacks& c) { c.aiGetLableInfRsp = pfunRsp; });
}

int ZJ_AI_SetStartDeployRspCBFun(PFUN_ZJ_AI_START_DEPLOY_RSP pfunRsp)
{
    return install([&](SimcloudCallbacks& c) { c.aiStartDeployRsp = pfunRsp; });
}

int ZJ_AI_SetAddPicToLableRspCBFun(PFUN_ZJ_AI_ADD_PIC_TO_LABLE_RSP pfunRsp)
{
    return install([&](SimcloudCallbacks& c) { c.aiAddPicToLableRsp = pfunRsp; });
}

// Sets four slots together. There is no way to leave one as it was: a null for pfunList, for
// example, overwrites the list callback set earlier, so a caller who wants to change one has to
// pass the other three again.
int ZJ_AI_SetFaceLabelCreateRspCBFun(PFUN_ZJ_AI_FACELABEL_CREATE_RSP pfunCreate, PFUN_ZJ_AI_FACELABEL_LIST_RSP pfunList,
                                     PFUN_ZJ_AI_FACELABEL_FACES_RSP pfunFaces,
                                     PFUN_ZJ_AI_FACELABEL_UPLOAD_RSP pfunUpload)
{
    // The four assignments travel in one update call instead of four, so the group is handed to
    // the registry as a single change.
    return install([&](SimcloudCallbacks& c) {
        c.aiFaceLabelCreateRsp = pfunCreate;
        c.aiFaceLabelListRsp = pfunList;
        c.aiFaceLabelFacesRsp = pfunFaces;
        c.aiFaceLabelUploadRsp = pfunUpload;
    });
}

// ZJ_GetPeerZoneAndTime reads this slot when its answer is delivered, not when the request is
// made. A callback set in between is therefore the one that gets called, and with a null here the
// answer is dropped quietly.
int ZJ_SetGetDeviceTimeAndZoneCbFunc(PFUN_ZJ_GET_DEV_TIME_ZONE_RSP pfunRsp)
{
    return install([&](SimcloudCallbacks& c) { c.devTimeZoneRsp = pfunRsp; });
}

int ZJ_SetGetDevCurNetInfoCbFunc(PFUN_ZJ_GET_DEV_CUR_NET_INFO_RSP pfunRsp)
{
    return install([&](SimcloudCallbacks& c) { c.devCurNetInfoRsp = pfunRsp; });
}

int ZJ_SetGetDevWifiListCbFunc(PFUN_ZJ_GET_DEV_WIFI_LIST_RSP pfunRsp)
{
    return install([&](SimcloudCallbacks& c) { c.devWifiListRsp = pfunRsp; });
}

// ZJ_GetIotsStatus delivers its node list through this slot and tests it for null first.
int ZJ_SetGetIotsStatusCbFunc(PFUN_ZJ_GET_IOTS_STATUS_RSP pfunRsp)
{
    return install([&](SimcloudCallbacks& c) { c.iotsStatusRsp = pfunRsp; });
}

// Replaces four slots at once, so a null argument clears its slot instead of leaving the old
// callback in place.
int ZJ_SetEventCbFuncs(PFUN_ZJ_EVENT_CALENDER_RSP pfunCalender, PFUN_ZJ_EVENT_LIST_RSP pfunList,
                       PFUN_ZJ_EVENT_AUX_CB pfunAux, PFUN_ZJ_EVENT_NOTICE pfunNotice)
{
    return install([&](SimcloudCallbacks& c) {
        c.eventCalenderRsp = pfunCalender;
        c.eventListRsp = pfunList;
        c.eventAux = pfunAux;
        c.eventNotice = pfunNotice;
    });
}

// The auxiliary callback comes last here, while ZJ_SetGetFileInfCbFuncs takes it first. Check the
// order when moving arguments from one call to the other.
int ZJ_SetMediaAxisInfCbFuncs(PFUN_ZJ_RECORD_CALENDER_RSP pfunCalender, PFUN_ZJ_RECORD_SLICE_LIST_RSP pfunSlices,
                              PFUN_ZJ_MEDIA_AXIS_AUX_CB pfunAux)
{
    return install([&](SimcloudCallbacks& c) {
        c.recordCalenderRsp = pfunCalender;
        c.recordSliceListRsp = pfunSlices;
        c.mediaAxisAux = pfunAux;
    });
}

// Both slots are written, with the auxiliary callback as the first argument and the list callback
// as the second.
int ZJ_SetGetFileInfCbFuncs(PFUN_ZJ_FILE_INF_AUX_CB pfunAux, PFUN_ZJ_GET_FILE_LIST_RSP pfunList)
{
    return install([&](SimcloudCallbacks& c) {
        c.fileInfAux = pfunAux;
        c.fileListRsp = pfunList;
    });
}

int ZJ_SetGetPtzStatusFuncs(PFUN_ZJ_GET_PTZ_STATUS_RSP pfunRsp)
{
    return install([&](SimcloudCallbacks& c) { c.ptzStatusRsp = pfunRsp; });
}

int ZJ_SetGetTfcardInfCbFunc(PFUN_ZJ_GET_TFCARD_INF_RSP pfunRsp)
{
    return install([&](SimcloudCallbacks& c) { c.tfcardInfRsp = pfunRsp; });
}

int ZJ_SetUsrChargelistCbFunc(PFUN_ZJ_USR_CHARGE_LIST_RSP pfunRsp)
{
    return install([&](SimcloudCallbacks& c) { c.chargeListRsp = pfunRsp; });
}

// Writes six slots in one change, in the order of the parameters. Leaving one out with a null
// clears it.
int ZJ_SetUserOperationCbFuncs(PFUN_ZJ_USER_TOKEN_RSP pfunToken, PFUN_ZJ_USER_SMS_PACKAGES_RSP pfunSmsPackages,
                               PFUN_ZJ_USER_ACCOUNT_INFO_RSP pfunAccountInfo,
                               PFUN_ZJ_USER_OPERATION_RESERVED pfunReserved4,
                               PFUN_ZJ_USER_OPERATION_RESERVED pfunReserved5,
                               PFUN_ZJ_USER_4G_PACKAGES_RSP pfun4GPackages)
{
    return install([&](SimcloudCallbacks& c) {
        c.userTokenRsp = pfunToken;
        c.userSmsPackagesRsp = pfunSmsPackages;
        c.userAccountInfoRsp = pfunAccountInfo;
        // Slots 4 and 5 share one function type, so the compiler would not notice if these two
        // were swapped; the order has to be kept by hand.
        c.userOperationSlot4 = pfunReserved4;
        c.userOperationSlot5 = pfunReserved5;
        c.user4GPackagesRsp = pfun4GPackages;
    });
}

int ZJ_SetLanSearchCallback(PFUN_ZJ_LAN_SEARCH_NOTICE pfunNotice)
{
    return install([&](SimcloudCallbacks& c) { c.lanSearch = pfunNotice; });
}

int ZJ_SetDeviceCheckVersionCbFunc(PFUN_ZJ_DEVICE_CHECK_VERSION_RSP pfunRsp)
{
    return install([&](SimcloudCallbacks& c) { c.checkVersionRsp = pfunRsp; });
}

int ZJ_SetDeviceUpgradeStatusCbFunc(PFUN_ZJ_DEVICE_UPGRADE_STATUS pfunNotice)
{
    return install([&](SimcloudCallbacks& c) { c.upgradeStatus = pfunNotice; });
}

int ZJ_SetRecvCustomDataFunc(PFUN_ZJ_RECV_CUSTOM_DATA pfunNotice)
{
    return install([&](SimcloudCallbacks& c) { c.customData = pfunNotice; });
}

int ZJ_SetSeverStatus(PFUN_ZJ_SERVER_STATUS pfunNotice)
{
    return install([&](SimcloudCallbacks& c) { c.serverStatus = pfunNotice; });
}

// Stores a plain pointer next to the callback, and both are replaced together.
int ZJ_SetDeviceStatusCbFunc(PFUN_ZJ_DEVICE_STATUS pfunNotice, void* pvReserved)
{
    return install([&](SimcloudCallbacks& c) {
        c.deviceStatus = pfunNotice;
        // Only the pointer value is kept. Nothing here reads, copies or frees what it points to,
        // so that memory stays the caller's concern.
        c.deviceStatusReserved = pvReserved;
    });
}

int ZJ_SetDeviceCfgChangeCbFunc(PFUN_ZJ_DEVICE_CFG_CHANGE pfunNotice)
{
    return install([&](SimcloudCallbacks& c) { c.deviceCfgChange = pfunNotice; });
}

int ZJ_SetPlayMediaStatusCbFunc(PFUN_ZJ_PLAY_MEDIA_STATUS pfunNotice)
{
    return install([&](SimcloudCallbacks& c) { c.playMediaStatus = pfunNotice; });
}

int ZJ_SetUserGetDIDByCTEICbFun(PFUN_ZJ_GET_DID_BY_CTEI_RSP pfunRsp)
{
    return install([&](SimcloudCallbacks& c) { c.didByCteiRsp = pfunRsp; });
}

int ZJ_SetReqAliveJpgStatusCbFunc(PFUN_ZJ_ALIVE_JPG_RSP pfunRsp)
{
    return install([&](SimcloudCallbacks& c) { c.aliveJpgRsp = pfunRsp; });
}

int ZJ_SetGetUserVcardCbFun(PFUN_ZJ_GET_USER_VCARD_RSP pfunRsp)
{
    return install([&](SimcloudCallbacks& c) { c.userVcardRsp = pfunRsp; });
}

int ZJ_SetGroupStatusCbFunc(PFUN_ZJ_GROUP_STATUS pfunNotice)
{
    return install([&](SimcloudCallbacks& c) { c.groupStatus = pfunNotice; });
}

int ZJ_SetDownFileCbFunc(PFUN_ZJ_DOWN_FILE pfunNotice)
{
    return install([&](SimcloudCallbacks& c) { c.downFile = pfunNotice; });
}

int ZJ_SetDownMediaProgressCallBackFun(PFUN_ZJ_DOWN_MEDIA_PROGRESS pfunNotice)
{
    return install([&](SimcloudCallbacks& c) { c.downMediaProgress = pfunNotice; });
}

int ZJ_SetGetOrderListRspCBFun(PFUN_ZJ_GET_ORDER_LIST_RSP pfunRsp)
{
    return install([&](SimcloudCallbacks& c) { c.orderListRsp = pfunRsp; });
}

int ZJ_SetGetOrderInfoRspCBFun(PFUN_ZJ_GET_ORDER_INFO_RSP pfunRsp)
{
    return install([&](SimcloudCallbacks& c) { c.orderInfoRsp = pfunRsp; });
}

int ZJ_SetBurnProductInfoRspCBFun(PFUN_ZJ_BURN_PRODUCT_INFO_RSP pfunRsp)
{
    return install([&](SimcloudCallbacks& c) { c.burnProductInfoRsp = pfunRsp; });
}

int ZJ_SetReportProductResultRspCBFun(PFUN_ZJ_REPORT_PRODUCT_RESULT_RSP pfunRsp)
{
    return install([&](SimcloudCallbacks& c) { c.reportProductResultRsp = pfunRsp; });
}

} // extern "C"
