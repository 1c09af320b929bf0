/*
 * Passes numbered stub functions to the SDK's callback setters, then reads the registry back
 * through simcloud_callbacks() and compares function addresses, so no device, login or answer is
 * involved. The stub number joins the two halves: the number given to a setter must reappear in
 * the matching field. Registered callbacks survive simcloud_reset(), so a test sets the slots it
 * later checks instead of counting on a reset to empty them.
 */
#include "client_sdk.h"
#include "simcloud_control.h"

#include <gtest/gtest.h>

namespace {

// A distinct function of the callback type F for every N, so that each slot
// can be told apart.
template <int N, typename F>
struct Stub;
// Splits a function pointer type into its return type and parameters, so fn gets exactly the
// signature the setter expects. The primary template has no body, so a type that is not a plain
// function pointer fails to compile.
template <int N, typename R, typename... Args>
struct Stub<N, R (*)(Args...)>
{
    // R() yields a zero value for scalar results and is also valid when R is void, so one body
    // serves callbacks with and without a result. The parameters are unnamed because the tests use
    // only the address of fn.
    static R fn(Args...) { return R(); }
};

// F appears only in the return type and cannot be deduced, so callers name both arguments. The
// same N and F give the same address on each call, which lets an expectation rebuild the pointer a
// setter received.
template <int N, typename F>
F stub()
{
    return &Stub<N, F>::fn;
}

// Only its address matters: it is handed over beside the device status callback and must come back
// as the same pointer.
int dummyDeviceStatusArgument;

// A setter that stores a callback in the wrong slot (or swaps two slots of
// one setter) would deliver answers to the wrong library function.
TEST(CallbackRegistry, EachSetterFillsItsOwnSlots)
{
    // Numbers 1 to 47 follow the call order, one per callback. Where two callback types share a
    // signature, the compiler would accept a swap and only the number tells them apart.
    ZJ_SetDeviceCommonRspFun(stub<1, PFUN_ZJ_DEVICE_COMMON_RSP>());
    ZJ_AI_SetGetFaceLabelRspCBFun(stub<2, PFUN_ZJ_AI_GET_FACE_LABEL_RSP>());
    ZJ_AI_SetGetLableInfRspCBFun(stub<3, PFUN_ZJ_AI_GET_LABLE_INF_RSP>());
    ZJ_AI_SetStartDeployRspCBFun(stub<4, PFUN_ZJ_AI_START_DEPLOY_RSP>());
    ZJ_AI_SetAddPicToLableRspCBFun(stub<5, PFUN_ZJ_AI_ADD_PIC_TO_LABLE_RSP>());
    // One call fills four slots; 6 to 9 follow the argument order, so an exchange inside the
    // setter shows up as two wrong numbers.
    ZJ_AI_SetFaceLabelCreateRspCBFun(
        stub<6, PFUN_ZJ_AI_FACELABEL_CREATE_RSP>(), stub<7, PFUN_ZJ_AI_FACELABEL_LIST_RSP>(),
        stub<8, PFUN_ZJ_AI_FACELABEL_FACES_RSP>(), stub<9, PFUN_ZJ_AI_FACELABEL_UPLOAD_RSP>());
    ZJ_SetGetDeviceTimeAndZoneCbFunc(stub<10, PFUN_ZJ_GET_DEV_TIME_ZONE_RSP>());
    ZJ_SetGetDevCurNetInfoCbFunc(stub<11, PFUN_ZJ_GET_DEV_CUR_NET_INFO_RSP>());
    ZJ_SetGetDevWifiListCbFunc(stub<12, PFUN_ZJ_GET_DEV_WIFI_LIST_RSP>());
    ZJ_SetGetIotsStatusCbFunc(stub<13, PFUN_ZJ_GET_IOTS_STATUS_RSP>());
    ZJ_SetEventCbFuncs(stub<14, PFUN_ZJ_EVENT_CALENDER_RSP>(), stub<15, PFUN_ZJ_EVENT_LIST_RSP>(),
                       stub<16, PFUN_ZJ_EVENT_AUX_CB>(), stub<17, PFUN_ZJ_EVENT_NOTICE>());
    ZJ_SetMediaAxisInfCbFuncs(stub<18, PFUN_ZJ_RECORD_CALENDER_RSP>(), stub<19, PFUN_ZJ_RECORD_SLICE_LIST_RSP>(),
                              stub<20, PFUN_ZJ_MEDIA_AXIS_AUX_CB>());
    ZJ_SetGetFileInfCbFuncs(stub<21, PFUN_ZJ_FILE_INF_AUX_CB>(), stub<22, PFUN_ZJ_GET_FILE_LIST_RSP>());
    ZJ_SetGetPtzStatusFuncs(stub<23, PFUN_ZJ_GET_PTZ_STATUS_RSP>());
    ZJ_SetGetTfcardInfCbFunc(stub<24, PFUN_ZJ_GET_TFCARD_INF_RSP>());
    ZJ_SetUsrChargelistCbFunc(stub<25, PFUN_ZJ_USR_CHARGE_LIST_RSP>());
    // The fourth argument is null on purpose and must be stored as null without disturbing its
    // neighbours. The fifth takes 100, a number outside the running sequence, and the sixth
    // resumes it with 29.
    ZJ_SetUserOperationCbFuncs(stub<26, PFUN_ZJ_USER_TOKEN_RSP>(), stub<27, PFUN_ZJ_USER_SMS_PACKAGES_RSP>(),
                               stub<28, PFUN_ZJ_USER_ACCOUNT_INFO_RSP>(), nullptr,
                               stub<100, PFUN_ZJ_USER_OPERATION_RESERVED>(), stub<29, PFUN_ZJ_USER_4G_PACKAGES_RSP>());
    ZJ_SetLanSearchCallback(stub<30, PFUN_ZJ_LAN_SEARCH_NOTICE>());
    ZJ_SetDeviceCheckVersionCbFunc(stub<31, PFUN_ZJ_DEVICE_CHECK_VERSION_RSP>());
    ZJ_SetDeviceUpgradeStatusCbFunc(stub<32, PFUN_ZJ_DEVICE_UPGRADE_STATUS>());
    ZJ_SetRecvCustomDataFunc(stub<33, PFUN_ZJ_RECV_CUSTOM_DATA>());
    ZJ_SetSeverStatus(stub<34, PFUN_ZJ_SERVER_STATUS>());
    // This setter stores two things, the callback and a caller's pointer, and both are checked
    // below.
    ZJ_SetDeviceStatusCbFunc(stub<35, PFUN_ZJ_DEVICE_STATUS>(), &dummyDeviceStatusArgument);
    ZJ_SetDeviceCfgChangeCbFunc(stub<36, PFUN_ZJ_DEVICE_CFG_CHANGE>());
    ZJ_SetPlayMediaStatusCbFunc(stub<37, PFUN_ZJ_PLAY_MEDIA_STATUS>());
    ZJ_SetUserGetDIDByCTEICbFun(stub<38, PFUN_ZJ_GET_DID_BY_CTEI_RSP>());
    ZJ_SetReqAliveJpgStatusCbFunc(stub<39, PFUN_ZJ_ALIVE_JPG_RSP>());
    ZJ_SetGetUserVcardCbFun(stub<40, PFUN_ZJ_GET_USER_VCARD_RSP>());
    ZJ_SetGroupStatusCbFunc(stub<41, PFUN_ZJ_GROUP_STATUS>());
    ZJ_SetDownFileCbFunc(stub<42, PFUN_ZJ_DOWN_FILE>());
    ZJ_SetDownMediaProgressCallBackFun(stub<43, PFUN_ZJ_DOWN_MEDIA_PROGRESS>());
    ZJ_SetGetOrderListRspCBFun(stub<44, PFUN_ZJ_GET_ORDER_LIST_RSP>());
    ZJ_SetGetOrderInfoRspCBFun(stub<45, PFUN_ZJ_GET_ORDER_INFO_RSP>());
    ZJ_SetBurnProductInfoRspCBFun(stub<46, PFUN_ZJ_BURN_PRODUCT_INFO_RSP>());
    ZJ_SetReportProductResultRspCBFun(stub<47, PFUN_ZJ_REPORT_PRODUCT_RESULT_RSP>());

    // The registry is read once, after the last setter, so a setter that overwrote a slot filled
    // by an earlier one is caught too.
    const SimcloudCallbacks c = simcloud_callbacks();
    // The extra parentheses around each stub call are required: without them the preprocessor
    // would take the comma between the template arguments as a separator of macro arguments.
    EXPECT_EQ(c.commonRsp, (stub<1, PFUN_ZJ_DEVICE_COMMON_RSP>()));
    EXPECT_EQ(c.aiGetFaceLabelRsp, (stub<2, PFUN_ZJ_AI_GET_FACE_LABEL_RSP>()));
    EXPECT_EQ(c.aiGetLableInfRsp, (stub<3, PFUN_ZJ_AI_GET_LABLE_INF_RSP>()));
    EXPECT_EQ(c.aiStartDeployRsp, (stub<4, PFUN_ZJ_AI_START_DEPLOY_RSP>()));
    EXPECT_EQ(c.aiAddPicToLableRsp, (stub<5, PFUN_ZJ_AI_ADD_PIC_TO_LABLE_RSP>()));
    EXPECT_EQ(c.aiFaceLabelCreateRsp, (stub<6, PFUN_ZJ_AI_FACELABEL_CREATE_RSP>()));
    EXPECT_EQ(c.aiFaceLabelListRsp, (stub<7, PFUN_ZJ_AI_FACELABEL_LIST_RSP>()));
    EXPECT_EQ(c.aiFaceLabelFacesRsp, (stub<8, PFUN_ZJ_AI_FACELABEL_FACES_RSP>()));
    EXPECT_EQ(c.aiFaceLabelUploadRsp, (stub<9, PFUN_ZJ_AI_FACELABEL_UPLOAD_RSP>()));
    EXPECT_EQ(c.devTimeZoneRsp, (stub<10, PFUN_ZJ_GET_DEV_TIME_ZONE_RSP>()));
    EXPECT_EQ(c.devCurNetInfoRsp, (stub<11, PFUN_ZJ_GET_DEV_CUR_NET_INFO_RSP>()));
    EXPECT_EQ(c.devWifiListRsp, (stub<12, PFUN_ZJ_GET_DEV_WIFI_LIST_RSP>()));
    EXPECT_EQ(c.iotsStatusRsp, (stub<13, PFUN_ZJ_GET_IOTS_STATUS_RSP>()));
    EXPECT_EQ(c.eventCalenderRsp, (stub<14, PFUN_ZJ_EVENT_CALENDER_RSP>()));
    EXPECT_EQ(c.eventListRsp, (stub<15, PFUN_ZJ_EVENT_LIST_RSP>()));
    EXPECT_EQ(c.eventAux, (stub<16, PFUN_ZJ_EVENT_AUX_CB>()));
    EXPECT_EQ(c.eventNotice, (stub<17, PFUN_ZJ_EVENT_NOTICE>()));
    EXPECT_EQ(c.recordCalenderRsp, (stub<18, PFUN_ZJ_RECORD_CALENDER_RSP>()));
    EXPECT_EQ(c.recordSliceListRsp, (stub<19, PFUN_ZJ_RECORD_SLICE_LIST_RSP>()));
    EXPECT_EQ(c.mediaAxisAux, (stub<20, PFUN_ZJ_MEDIA_AXIS_AUX_CB>()));
    EXPECT_EQ(c.fileInfAux, (stub<21, PFUN_ZJ_FILE_INF_AUX_CB>()));
    EXPECT_EQ(c.fileListRsp, (stub<22, PFUN_ZJ_GET_FILE_LIST_RSP>()));
    EXPECT_EQ(c.ptzStatusRsp, (stub<23, PFUN_ZJ_GET_PTZ_STATUS_RSP>()));
    EXPECT_EQ(c.tfcardInfRsp, (stub<24, PFUN_ZJ_GET_TFCARD_INF_RSP>()));
    EXPECT_EQ(c.chargeListRsp, (stub<25, PFUN_ZJ_USR_CHARGE_LIST_RSP>()));
    EXPECT_EQ(c.userTokenRsp, (stub<26, PFUN_ZJ_USER_TOKEN_RSP>()));
    EXPECT_EQ(c.userSmsPackagesRsp, (stub<27, PFUN_ZJ_USER_SMS_PACKAGES_RSP>()));
    EXPECT_EQ(c.userAccountInfoRsp, (stub<28, PFUN_ZJ_USER_ACCOUNT_INFO_RSP>()));
    // Counterpart of the null passed as the fourth argument of ZJ_SetUserOperationCbFuncs; slot 5
    // next to it must still hold stub 100.
    EXPECT_EQ(c.userOperationSlot4, nullptr);
    EXPECT_EQ(c.userOperationSlot5, (stub<100, PFUN_ZJ_USER_OPERATION_RESERVED>()));
    EXPECT_EQ(c.user4GPackagesRsp, (stub<29, PFUN_ZJ_USER_4G_PACKAGES_RSP>()));
    EXPECT_EQ(c.lanSearch, (stub<30, PFUN_ZJ_LAN_SEARCH_NOTICE>()));
    EXPECT_EQ(c.checkVersionRsp, (stub<31, PFUN_ZJ_DEVICE_CHECK_VERSION_RSP>()));
    EXPECT_EQ(c.upgradeStatus, (stub<32, PFUN_ZJ_DEVICE_UPGRADE_STATUS>()));
    EXPECT_EQ(c.customData, (stub<33, PFUN_ZJ_RECV_CUSTOM_DATA>()));
    EXPECT_EQ(c.serverStatus, (stub<34, PFUN_ZJ_SERVER_STATUS>()));
    EXPECT_EQ(c.deviceStatus, (stub<35, PFUN_ZJ_DEVICE_STATUS>()));
    EXPECT_EQ(c.deviceStatusReserved, &dummyDeviceStatusArgument);
    EXPECT_EQ(c.deviceCfgChange, (stub<36, PFUN_ZJ_DEVICE_CFG_CHANGE>()));
    EXPECT_EQ(c.playMediaStatus, (stub<37, PFUN_ZJ_PLAY_MEDIA_STATUS>()));
    EXPECT_EQ(c.didByCteiRsp, (stub<38, PFUN_ZJ_GET_DID_BY_CTEI_RSP>()));
    EXPECT_EQ(c.aliveJpgRsp, (stub<39, PFUN_ZJ_ALIVE_JPG_RSP>()));
    EXPECT_EQ(c.userVcardRsp, (stub<40, PFUN_ZJ_GET_USER_VCARD_RSP>()));
    EXPECT_EQ(c.groupStatus, (stub<41, PFUN_ZJ_GROUP_STATUS>()));
    EXPECT_EQ(c.downFile, (stub<42, PFUN_ZJ_DOWN_FILE>()));
    EXPECT_EQ(c.downMediaProgress, (stub<43, PFUN_ZJ_DOWN_MEDIA_PROGRESS>()));
    EXPECT_EQ(c.orderListRsp, (stub<44, PFUN_ZJ_GET_ORDER_LIST_RSP>()));
    EXPECT_EQ(c.orderInfoRsp, (stub<45, PFUN_ZJ_GET_ORDER_INFO_RSP>()));
    EXPECT_EQ(c.burnProductInfoRsp, (stub<46, PFUN_ZJ_BURN_PRODUCT_INFO_RSP>()));
    EXPECT_EQ(c.reportProductResultRsp, (stub<47, PFUN_ZJ_REPORT_PRODUCT_RESULT_RSP>()));
}

// A slot holds one callback, not a list: stub 2 replaces stub 1, and both calls report success
// with 0.
TEST(CallbackRegistry, LaterCallReplacesAndResetKeepsCallbacks)
{
    EXPECT_EQ(ZJ_SetDeviceCommonRspFun(stub<1, PFUN_ZJ_DEVICE_COMMON_RSP>()), 0);
    EXPECT_EQ(ZJ_SetDeviceCommonRspFun(stub<2, PFUN_ZJ_DEVICE_COMMON_RSP>()), 0);
    // Resetting the simulated cloud must leave registrations alone, because a program that
    // registers its callbacks once at start would otherwise stop receiving answers.
    simcloud_reset();
    EXPECT_EQ(simcloud_callbacks().commonRsp, (stub<2, PFUN_ZJ_DEVICE_COMMON_RSP>()));
    // Null is an accepted value and is the way to clear a slot.
    EXPECT_EQ(ZJ_SetDeviceCommonRspFun(nullptr), 0);
    EXPECT_EQ(simcloud_callbacks().commonRsp, nullptr);
}

} // namespace
