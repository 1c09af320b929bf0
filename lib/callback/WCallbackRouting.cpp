/*
 * Turns SDK reports into calls of the functions waiting in the hub's tables. A delivering handler
 * converts the raw arguments, pairs them with a code and hands both to a table, which runs the
 * waiting function on the SDK's thread before the handler returns. The last argument of execFunc
 * decides how long a registration lives: true ends it with this answer, false keeps it for further
 * reports. Many handlers convert their payload only when the SDK's result is 0, so that on failure
 * the function gets the code with an empty payload.
 */
#include "WCallbackRouting.h"

#include "WCallbackManage.h"
#include "WCosList.h"
#include "WInfoUtils.h"
#include "WSdkText.h"

namespace {

// Gives the payload its own std::string, so a stored text does not point into the SDK's buffer.
std::string text(const unsigned char* value)
{
    return WSdkText::readText(value);
}

// Tables are keyed by int while the SDK counts ids as unsigned. Ids up to 2147483647 keep their
// value and stay positive, which keeps them apart from the negative monitor keys and lets addFunc
// give them a time-out.
int key(unsigned int id)
{
    return static_cast<int>(id);
}

// The payload type is deduced from the argument and must match the table's T exactly, because
// execFunc takes a WCallback of that very type. Data is taken by value and moved on, so callers
// can hand over vectors and strings with std::move instead of copying them.
template <typename T>
WCallback<T> answer(int code, T data)
{
    WCallback<T> result;
    result.code = code;
    result.data = std::move(data);
    return result;
}

} // namespace

// Static members have no object, so each handler finds its table through the hub's instance. One
// handler can fill several slots where signature and payload agree: onCosListRsp stands in four.
// The request id alone then picks the waiting function, so two requests pending in the same table
// need different ids, or the later registration replaces the earlier one.
void WCallbackRouting::install()
{
    ZJ_SetDeviceCommonRspFun(onCommonRsp);
    ZJ_AI_SetGetFaceLabelRspCBFun(onCosListRsp);
    ZJ_AI_SetGetLableInfRspCBFun(onFaceLabelRsp);
    ZJ_AI_SetStartDeployRspCBFun(onCosListRsp);
    ZJ_AI_SetAddPicToLableRspCBFun(onTextRsp);
    ZJ_AI_SetFaceLabelCreateRspCBFun(onTextRsp, onCosListRsp, onCosListRsp, onTextRsp);
    ZJ_SetGetDeviceTimeAndZoneCbFunc(onTimeZoneRsp);
    ZJ_SetGetDevCurNetInfoCbFunc(onNetInfoRsp);
    ZJ_SetGetDevWifiListCbFunc(onWifiListRsp);
    ZJ_SetGetIotsStatusCbFunc(onIotsStatusRsp);
    // Slots are told apart by position only. onCalenderRsp also serves the media setter below, and
    // onEventAux fills its slot without delivering anything.
    ZJ_SetEventCbFuncs(onCalenderRsp, onEventListRsp, onEventAux, onEventNotice);
    ZJ_SetMediaAxisInfCbFuncs(onCalenderRsp, onSliceListRsp, onListAux);
    ZJ_SetGetFileInfCbFuncs(onListAux, onFileListRsp);
    ZJ_SetGetPtzStatusFuncs(onPtzStatusRsp);
    ZJ_SetGetTfcardInfCbFunc(onTfCardRsp);
    ZJ_SetUsrChargelistCbFunc(onChargeListRsp);
    // The two null arguments leave their slots without a handler; they must stay in place so that
    // on4GPackagesRsp lands in the last one.
    ZJ_SetUserOperationCbFuncs(onTokenRsp, onSmsPackagesRsp, onTextRsp, nullptr, nullptr, on4GPackagesRsp);
    ZJ_SetLanSearchCallback(onLanSearch);
    ZJ_SetDeviceCheckVersionCbFunc(onCheckVersionRsp);
    ZJ_SetDeviceUpgradeStatusCbFunc(onUpgradeStatus);
    ZJ_SetRecvCustomDataFunc(onCustomData);
    ZJ_SetSeverStatus(onServerStatus);
    ZJ_SetDeviceStatusCbFunc(onDeviceStatus, nullptr);
    ZJ_SetDeviceCfgChangeCbFunc(onConfigChange);
    ZJ_SetPlayMediaStatusCbFunc(onPlayStatus);
    ZJ_SetUserGetDIDByCTEICbFun(onDeviceIdRsp);
    ZJ_SetReqAliveJpgStatusCbFunc(onAliveJpgRsp);
    ZJ_SetGetUserVcardCbFun(onVcardRsp);
    ZJ_SetGroupStatusCbFunc(onGroupStatus);
    ZJ_SetDownFileCbFunc(onDownFile);
    ZJ_SetDownMediaProgressCallBackFun(onDownProgress);
    ZJ_SetGetOrderListRspCBFun(onOrderListRsp);
    ZJ_SetGetOrderInfoRspCBFun(onOrderInfoRsp);
    ZJ_SetBurnProductInfoRspCBFun(onBurnInfoRsp);
    ZJ_SetReportProductResultRspCBFun(onReportResultRsp);
}

// Answers under request ids -----------------------------------------------

int WCallbackRouting::onCommonRsp(unsigned int id, int result)
{
    // The result travels as both code and data: a result of -3 arrives as code -3 with data -3. A
    // time-out differs, since it sets just the code, to -1001.
    WCallbackManage::getInstance()->m_commonMap.execFunc(key(id), answer(result, result), true);
    return 0;
}

int WCallbackRouting::onCosListRsp(unsigned int id, stru_COS_LIST* list, int result)
{
    // The list pointer is passed on as received whatever the result, so the function has to look
    // at the code before it walks the list. onFileListRsp feeds the same table but passes null on
    // failure.
    WCallbackManage::getInstance()->m_cosListMap.execFunc(key(id), answer(result, list), true);
    return 0;
}

int WCallbackRouting::onFaceLabelRsp(unsigned int id, stru_ZJ_AiFaceLabel_Node* node, int result)
{
    WCallbackManage::getInstance()->m_faceLabelMap.execFunc(key(id), answer(result, node), true);
    return 0;
}

int WCallbackRouting::onTextRsp(unsigned int id, unsigned char* value, int result)
{
    // The text is read for every result, so a failed answer can still carry one.
    WCallbackManage::getInstance()->m_stringMap.execFunc(key(id), answer(result, text(value)), true);
    return 0;
}

int WCallbackRouting::onTimeZoneRsp(unsigned int id, unsigned char* a, int b, int c, unsigned char* d,
                                    unsigned char* e, int result)
{
    // On failure the zone stays as constructed and none of the text pointers is read.
    WDeviceZoomCallback zone;
    if (result == 0)
        zone = WDeviceZoomCallback{text(a), b, c, text(d), text(e)};
    WCallbackManage::getInstance()->m_deviceZoomMap.execFunc(key(id), answer(result, std::move(zone)), true);
    return 0;
}

int WCallbackRouting::onNetInfoRsp(unsigned int id, stru_ZJ_NETWORK_INFO* info, int result)
{
    // The one answer that replaces the SDK's result: any failure reads -1.
    const bool ok = result == 0 && info;
    // A result of 0 with a null info also counts as failure, giving code -1 and null data, so code
    // 0 guarantees a non-null pointer. The conditional keeps the pointer type for answer() even
    // when it yields null.
    WCallbackManage::getInstance()->m_networkInfoMap.execFunc(key(id), answer(ok ? 0 : -1, ok ? info : nullptr),
                                                              true);
    return 0;
}

int WCallbackRouting::onWifiListRsp(unsigned int id, stru_ZJ_WIFI_INFO* list, unsigned int count, int result)
{
    WDeviceWifiCallback wifi;
    // The payload takes the count before the list, the reverse of the argument order.
    if (result == 0)
        wifi = WDeviceWifiCallback{count, list};
    WCallbackManage::getInstance()->m_wifiMap.execFunc(key(id), answer(result, wifi), true);
    return 0;
}

int WCallbackRouting::onIotsStatusRsp(unsigned int id, stru_COS_LIST* list, int result)
{
    WAiIotStatusCallback statuses;
    // The nodes are collected before the result is looked at, and the outcome goes into the failed
    // flag instead of the code. A result of 5 thus arrives as code 0 with failed true; a non-zero
    // code here comes from the table's time-out.
    statuses.statuses = WCosList::nodes<void, std::list<void*>>(list);
    statuses.failed = result != 0;
    WCallbackManage::getInstance()->m_iotStatusMap.execFunc(key(id), answer(0, std::move(statuses)), true);
    return 0;
}

int WCallbackRouting::onCalenderRsp(unsigned int id, stru_COS_LIST* list, int result)
{
    // An empty vector alone does not mean failure: with code 0 the SDK's list gave no days, with
    // another code the list was not read.
    std::vector<std::string> days;
    if (result == 0)
        days = WInfoUtils::getCalenderList(list);
    WCallbackManage::getInstance()->m_calenderMap.execFunc(key(id), answer(result, std::move(days)), true);
    return 0;
}

int WCallbackRouting::onEventListRsp(unsigned int id, stru_COS_LIST* list, int result)
{
    std::vector<win::DeviceEventInfo> events;
    if (result == 0)
        events = WInfoUtils::getDeviceEventInfoList(list);
    WCallbackManage::getInstance()->m_eventListMap.execFunc(key(id), answer(result, std::move(events)), true);
    return 0;
}

int WCallbackRouting::onEventAux(unsigned char*, unsigned int, unsigned char*, unsigned int)
{
    return 0;
}

int WCallbackRouting::onSliceListRsp(unsigned int id, stru_COS_LIST* list, int result)
{
    // The vector holds raw node pointers and frees none of them, unlike the event list above,
    // whose elements are values.
    std::vector<stru_ZJ_MEDIA_SLICE_NODE*> slices;
    if (result == 0)
        slices = WInfoUtils::getMediaSliceList(list);
    WCallbackManage::getInstance()->m_mediaSliceMap.execFunc(key(id), answer(result, std::move(slices)), true);
    return 0;
}

int WCallbackRouting::onListAux(unsigned int, stru_COS_LIST*, int)
{
    return 0;
}

int WCallbackRouting::onFileListRsp(unsigned int id, stru_COS_LIST* list, int result)
{
    // Null replaces the list on any failure, so the function can test either the code or the
    // pointer.
    WCallbackManage::getInstance()->m_cosListMap.execFunc(key(id), answer(result, result == 0 ? list : nullptr),
                                                          true);
    return 0;
}

int WCallbackRouting::onPtzStatusRsp(unsigned int id, int, int state)
{
    // The SDK gives no result here, so the code is fixed at 0 and the state is reduced to a bool:
    // 0 becomes false, 1 or 7 becomes true. The middle argument is ignored.
    WCallbackManage::getInstance()->m_ptzStatusMap.execFunc(key(id), answer(0, state != 0), true);
    return 0;
}

int WCallbackRouting::onTfCardRsp(unsigned int id, unsigned int a, unsigned int b, unsigned int c, int d)
{
    // With no result argument to forward, the code is 0 for every answer; a function sees another
    // code only when the entry times out.
    WCallbackManage::getInstance()->m_tfCardMap.execFunc(key(id), answer(0, WTfCardInfoCallback{a, b, c, d}), true);
    return 0;
}

int WCallbackRouting::onChargeListRsp(unsigned int id, unsigned int, stru_COS_LIST* list, int result)
{
    WDevicePackagesInfoCallback packages;
    if (result == 0)
        packages = WInfoUtils::getDevicePackagesInfo(list);
    WCallbackManage::getInstance()->m_devicePackagesMap.execFunc(key(id), answer(result, std::move(packages)), true);
    return 0;
}

int WCallbackRouting::onTokenRsp(unsigned int id, unsigned char* a, unsigned char* b, int result)
{
    WCallbackManage::getInstance()->m_tokenMap.execFunc(key(id), answer(result, WTokenCallback{text(a), text(b)}),
                                                        true);
    return 0;
}

int WCallbackRouting::onSmsPackagesRsp(unsigned int id, int a, int b, int result)
{
    WUserPackagesInfoCallback packages;
    if (result == 0) {
        packages.total = a;
        packages.remaining = b;
    }
    // Uses the payload-only execFunc, which delivers code 0. The SDK's result is therefore not
    // visible to the function; after a failure it receives the payload as constructed.
    WCallbackManage::getInstance()->m_userPackagesMap.execFunc(key(id), packages, true);
    return 0;
}

int WCallbackRouting::on4GPackagesRsp(unsigned int id, int result, int a, int b, int c, unsigned char* s, int d,
                                      int e, int f)
{
    WUserPackagesInfoCallback packages;
    if (result == 0) {
        // The amounts come from b and c, because the result and a stand before them in this
        // signature.
        packages.total = b;
        packages.remaining = c;
        // Inverted on purpose of the mapping: a of 0 gives 1, and a of 7 gives 0. The flags below
        // go the other way, with non-zero giving true.
        packages.value3 = a == 0 ? 1 : 0;
        packages.platformCard = d != 0;
        packages.flag2 = e != 0;
        packages.flag3 = f != 0;
        packages.text = text(s);
    }
    WCallbackManage::getInstance()->m_userPackagesMap.execFunc(key(id), packages, true);
    return 0;
}

int WCallbackRouting::onCheckVersionRsp(unsigned int id, int result, unsigned int a, unsigned char* s1,
                                        unsigned char* s2)
{
    WCallbackManage::getInstance()->m_checkVersionMap.execFunc(
        key(id), answer(result, WDevCheckVersionCallback{a, text(s1), text(s2)}), true);
    return 0;
}

int WCallbackRouting::onDeviceIdRsp(unsigned int id, unsigned char* a, unsigned char* b, int result)
{
    WCallbackManage::getInstance()->m_deviceIdMap.execFunc(key(id), answer(result, WDeviceIdCallback{text(a), text(b)}),
                                                           true);
    return 0;
}

int WCallbackRouting::onAliveJpgRsp(unsigned int id, unsigned char* data, unsigned int length, int result)
{
    // Length and data are forwarded for every result, so the function must check the code before
    // reading the bytes.
    WCallbackManage::getInstance()->m_aliveJpgMap.execFunc(key(id), answer(result, WAliveJpgCallback{length, data}),
                                                           true);
    return 0;
}

int WCallbackRouting::onVcardRsp(unsigned int id, stru_ZJ_USER_VCARD* card, int result)
{
    win::UserVcardInfo info;
    if (result == 0)
        info = WInfoUtils::getUserVcardInfo(card);
    WCallbackManage::getInstance()->m_vcardMap.execFunc(key(id), answer(result, std::move(info)), true);
    return 0;
}

int WCallbackRouting::onOrderListRsp(unsigned int id, stru_COS_LIST* list)
{
    // The SDK reports no result for order lists, so the list is converted unconditionally and the
    // code is 0.
    WCallbackManage::getInstance()->m_orderListMap.execFunc(key(id), answer(0, WInfoUtils::getOrderListByCosList(list)),
                                                            true);
    return 0;
}

int WCallbackRouting::onOrderInfoRsp(unsigned int id, str_PRODUCT_ORDERINFO* info)
{
    WCallbackManage::getInstance()->m_orderInfoMap.execFunc(key(id), WInfoUtils::getOrderInfo(info), true);
    return 0;
}

int WCallbackRouting::onBurnInfoRsp(unsigned int id, unsigned char* a, unsigned char* b, int result)
{
    WCallbackManage::getInstance()->m_burnInfoMap.execFunc(
        key(id), answer(result, WProductBurnInfoCallback{text(a), text(b)}), true);
    return 0;
}

int WCallbackRouting::onReportResultRsp(unsigned int id, unsigned int a, unsigned int b, unsigned int c,
                                        unsigned int d, unsigned int e, unsigned int f)
{
    WCallbackManage::getInstance()->m_productReportMap.execFunc(
        key(id), answer(0, WProductReportCallback{a, b, c, d, e, f}), true);
    return 0;
}

// Jobs that report many times under one id: kept until the job ends ----------

int WCallbackRouting::onDownFile(unsigned int id, unsigned char* path, int result)
{
    // Shares the string table with onTextRsp, which removes its entry, while this one keeps it.
    // The path is read only on success and when it is not null; otherwise the function gets an
    // empty string with the SDK's code.
    WCallbackManage::getInstance()->m_stringMap.execFunc(
        key(id), answer(result, result == 0 && path ? text(path) : std::string()), false);
    return 0;
}

int WCallbackRouting::onDownProgress(unsigned int id, unsigned int done, unsigned int total)
{
    // Reaching the total does not end the registration here: a report of 500 out of 500 is
    // delivered like the others. A kept delivery also leaves the entry's time-out running, so a
    // registration made with one still ends at its first deadline.
    WCallbackManage::getInstance()->m_downloadMap.execFunc(key(id), answer(0, WMediaDownloadCallback{done, total}),
                                                           false);
    return 0;
}

int WCallbackRouting::onUpgradeStatus(unsigned char* deviceId, unsigned int status, int progress)
{
    // A report above 98 is the device's last: it ends the registration and
    // the device's string key together.
    const bool last = progress > 98;
    WCallbackManage* hub = WCallbackManage::getInstance();
    // The report names a device and not a request, so the key has to be looked up from the
    // device's text. At progress 98 the entry and string key stay; at 99 both go, and the id
    // returned by that same lookup still serves the final delivery.
    const std::string device = text(deviceId);
    const int id = hub->getStrKey(device, last);
    hub->m_upgradeStatusMap.execFunc(id, answer(0, WDevUpgradeStatusCallback{status, progress, device}), last);
    return 0;
}

// Monitors and pushes -----------------------------------------------------

int WCallbackRouting::onEventNotice(unsigned char* deviceId, stru_ZJ_EVENT_NODE* node)
{
    // The entry stays registered, so one registration under the fixed key receives the notices of
    // all devices and tells them apart by the device id in the payload.
    WCallbackManage::getInstance()->m_eventNoticeMap.execFunc(
        WCallbackManage::EventNoticeKey, answer(0, WEventNoticeCallback{text(deviceId), WInfoUtils::getDeviceEventInfo(node)}),
        false);
    return 0;
}

int WCallbackRouting::onLanSearch(unsigned char* s1, unsigned char* s2, unsigned char* s3, unsigned char* s4,
                                  enum_zj_os_type os, enum_ZJ_DEV_TYPE type)
{
    WSearchDeviceCallback found{text(s1), text(s2), text(s3), text(s4), os, type};
    // Each device found is one call with code 0 through the payload-only form. The entry stays,
    // since a search can report several devices.
    WCallbackManage::getInstance()->m_searchDeviceMap.execFunc(WCallbackManage::LanSearchKey, found, false);
    return 0;
}

int WCallbackRouting::onCustomData(unsigned char* deviceId, unsigned char* data, unsigned int length)
{
    // Checked before the delivery, so a report without a device id does not use up the
    // registration.
    if (!deviceId)
        return 0;
    // One registration receives one message.
    WCallbackManage::getInstance()->m_customDataMap.execFunc(
        WCallbackManage::CustomDataKey, answer(0, WCustomDataCallback{length, text(deviceId), data}), true);
    return 0;
}

void WCallbackRouting::onServerStatus(enum_ZJ_SERVER_STATUS status, int value)
{
    WCallbackManage::getInstance()->m_severStateMap.execFunc(WCallbackManage::SeverStatusKey,
                                                             answer(0, WSeverStateCallback{status, value}), false);
}

int WCallbackRouting::onDeviceStatus(unsigned char* deviceId, unsigned char* value, enum_ZJ_DEVICE_STATUS status)
{
    // The last payload field is a constant false for every status that arrives by this route.
    WCallbackManage::getInstance()->m_deviceStatusMap.execFunc(
        WCallbackManage::DeviceStatusKey, answer(0, WDeviceStatueCallback{text(deviceId), text(value), status, false}),
        false);
    return 0;
}

int WCallbackRouting::onConfigChange(unsigned char* deviceId, enum_ZJ_DEVCFG_ITEM item)
{
    WCallbackManage::getInstance()->m_configChangeMap.execFunc(
        WCallbackManage::DeviceConfigChangeKey, answer(0, WDeviceConfigChangeCallback{text(deviceId), item}), false);
    return 0;
}

// The stream id is payload here and not a table key, so no single entry can be looked up. The
// functions run one after another on the SDK's thread, and a slow one delays those behind it.
int WCallbackRouting::onPlayStatus(unsigned int streamId, enum_ZJ_VOD_TYPE type, int status)
{
    // Every player gets every report and picks its own stream.
    WCallbackManage::getInstance()->m_playStatusMap.execFuncAll(
        answer(0, WMediaPlayStatusCallback{streamId, type, status}));
    return 0;
}

int WCallbackRouting::onGroupStatus()
{
    // The notice has no content of its own; the zero data only fills the int payload, and the call
    // itself is the message.
    WCallbackManage::getInstance()->m_groupUpdateMap.execFunc(WCallbackManage::GroupUpdateKey, answer(0, 0), false);
    return 0;
}
