/*
 * Declares the handlers that connect the SDK's function-pointer callbacks to the hub's typed
 * tables. After install() has handed the private static handlers to the setters, calls come from
 * the SDK, so a parameter list must follow the setter's pointer type, even where similar handlers
 * order their arguments differently. Request answers are looked up by their id, monitors by a
 * fixed key, and upgrade reports by a key derived from the device id. The handlers keep no state
 * between calls.
 */
#ifndef KORVANE_WCALLBACKROUTING_H
#define KORVANE_WCALLBACKROUTING_H

#include "client_sdk.h"
#include "win_types.h"

// The C callbacks that the SDK calls on its own threads. Each copies what it
// receives into a WCallback and delivers it to the hub's table for its payload
// type, under the request id or monitor key the SDK reports. They hold no lock
// of their own, and every one returns 0 (the server-status one nothing).
class WCallbackRouting
{
public:
    // Installs every callback with the SDK's setters; the hub does it once.
    static void install();

private:
    static int onCommonRsp(unsigned int id, int result);
    // Fits every setter slot that reports an id, a list and a result, so a change to this
    // signature affects several setters at once.
    static int onCosListRsp(unsigned int id, stru_COS_LIST* list, int result);
    static int onFaceLabelRsp(unsigned int id, stru_ZJ_AiFaceLabel_Node* node, int result);
    static int onTextRsp(unsigned int id, unsigned char* text, int result);
    static int onTimeZoneRsp(unsigned int id, unsigned char* a, int b, int c, unsigned char* d, unsigned char* e,
                             int result);
    static int onNetInfoRsp(unsigned int id, stru_ZJ_NETWORK_INFO* info, int result);
    static int onWifiListRsp(unsigned int id, stru_ZJ_WIFI_INFO* list, unsigned int count, int result);
    static int onIotsStatusRsp(unsigned int id, stru_COS_LIST* list, int result);
    static int onCalenderRsp(unsigned int id, stru_COS_LIST* list, int result);
    static int onEventListRsp(unsigned int id, stru_COS_LIST* list, int result);
    // Occupies the slot between the event list and the event notice and delivers nothing, which is
    // why its parameters have no names.
    static int onEventAux(unsigned char*, unsigned int, unsigned char*, unsigned int);
    static int onEventNotice(unsigned char* deviceId, stru_ZJ_EVENT_NODE* node);
    static int onSliceListRsp(unsigned int id, stru_COS_LIST* list, int result);
    // Fills a list slot in both the media setter and the file setter; the lists it is given are
    // dropped.
    static int onListAux(unsigned int, stru_COS_LIST*, int);
    static int onFileListRsp(unsigned int id, stru_COS_LIST* list, int result);
    static int onPtzStatusRsp(unsigned int id, int unused, int state);
    static int onTfCardRsp(unsigned int id, unsigned int a, unsigned int b, unsigned int c, int d);
    static int onChargeListRsp(unsigned int id, unsigned int unused, stru_COS_LIST* list, int result);
    static int onTokenRsp(unsigned int id, unsigned char* a, unsigned char* b, int result);
    static int onSmsPackagesRsp(unsigned int id, int a, int b, int result);
    // The result comes second here but last in onSmsPackagesRsp, although both deliver to the same
    // table.
    static int on4GPackagesRsp(unsigned int id, int result, int a, int b, int c, unsigned char* s, int d, int e, int f);
    static int onLanSearch(unsigned char* s1, unsigned char* s2, unsigned char* s3, unsigned char* s4,
                           enum_zj_os_type os, enum_ZJ_DEV_TYPE type);
    static int onCheckVersionRsp(unsigned int id, int result, unsigned int a, unsigned char* s1, unsigned char* s2);
    // Carries no request id: the device id text leads to the key, and the progress decides whether
    // the registration ends.
    static int onUpgradeStatus(unsigned char* deviceId, unsigned int status, int progress);
    static int onCustomData(unsigned char* deviceId, unsigned char* data, unsigned int length);
    static void onServerStatus(enum_ZJ_SERVER_STATUS status, int value);
    static int onDeviceStatus(unsigned char* deviceId, unsigned char* text, enum_ZJ_DEVICE_STATUS status);
    static int onConfigChange(unsigned char* deviceId, enum_ZJ_DEVCFG_ITEM item);
    // The one handler that delivers to a whole table instead of a single key.
    static int onPlayStatus(unsigned int streamId, enum_ZJ_VOD_TYPE type, int status);
    static int onDeviceIdRsp(unsigned int id, unsigned char* a, unsigned char* b, int result);
    static int onAliveJpgRsp(unsigned int id, unsigned char* data, unsigned int length, int result);
    static int onVcardRsp(unsigned int id, stru_ZJ_USER_VCARD* card, int result);
    static int onGroupStatus();
    // May run many times for one id, so a function registered for it must accept repeated calls.
    static int onDownFile(unsigned int id, unsigned char* path, int result);
    static int onDownProgress(unsigned int id, unsigned int done, unsigned int total);
    // Neither order handler receives a result from the SDK.
    static int onOrderListRsp(unsigned int id, stru_COS_LIST* list);
    static int onOrderInfoRsp(unsigned int id, str_PRODUCT_ORDERINFO* info);
    static int onBurnInfoRsp(unsigned int id, unsigned char* a, unsigned char* b, int result);
    static int onReportResultRsp(unsigned int id, unsigned int a, unsigned int b, unsigned int c, unsigned int d,
                                 unsigned int e, unsigned int f);
};

#endif
