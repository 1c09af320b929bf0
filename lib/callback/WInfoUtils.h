#ifndef KORVANE_WINFOUTILS_H
#define KORVANE_WINFOUTILS_H

#include <string>
#include <vector>

#include "client_sdk.h"
#include "WCallbackRecords.h"
#include "win_product_types.h"
#include "win_types.h"

// Converts SDK records and Cos lists into the library's plain records, builds
// the Cos lists that some SDK requests take, and formats times.
//
// Every function takes no lock and keeps no state; any thread may call it.
// Converters read the SDK's memory only while they run: a null list or record
// gives an empty result, and a text is read up to its zero byte but never
// beyond its field (WSdkText). Lists keep the SDK's order unless a sort is
// named.
class WInfoUtils
{
public:
    WInfoUtils() = delete;

    // SDK to library ------------------------------------------------------

    static win::DeviceEventInfo getDeviceEventInfo(const stru_ZJ_EVENT_NODE* node);
    // Nodes are stru_ZJ_EVENT_NODE; every node gives one record.
    static std::vector<win::DeviceEventInfo> getDeviceEventInfoList(const stru_COS_LIST* list);
    // Nodes are stru_ZJ_EVENT_RECON_NODE.
    static std::vector<win::EventAiReconInfo> getEventAiReconList(const stru_COS_LIST* list);
    // Nodes are stru_ZJ_EVENT_IDENTIFY_NODE. Sorted by score, highest first.
    // Each label is picked by the local language of WLibrarySettings.
    static std::vector<win::EventAiIdentifyInfo> getEventAiIdentifyInfo(const stru_COS_LIST* list);

    // Nodes are stru_ZJ_LENS_NODE. Sorted by value1, lowest first.
    static std::vector<win::LensProp> getLensPropList(const stru_COS_LIST& list);
    static win::LensPropInfo getLensPropListInfo(const stru_ZJ_SERSORS* sensor);

    // Nodes are stru_ZJ_SIM_NODE (also the order info's second list).
    static std::vector<win::SimCardInfo> getSimCardInfoList(const stru_COS_LIST* list);
    // Nodes are stru_ZJ_EVENT_TYPE_NODE. Face recognition (100002) is left out
    // unless withFace is true.
    static std::vector<win::DeviceEventTypeInfo> getDeviceEventTypeInfoList(const stru_COS_LIST* list,
                                                                             bool withFace);
    // Nodes are stru_ZJ_CHARGE_NODE.
    static WDevicePackagesInfoCallback getDevicePackagesInfo(const stru_COS_LIST* list);
    // Each element of the list is a zero-terminated "yyyy-MM-dd" text.
    static std::vector<std::string> getCalenderList(const stru_COS_LIST* list);
    // The SDK's own nodes, not copies: they live only as long as the list the
    // SDK handed over.
    static std::vector<stru_ZJ_MEDIA_SLICE_NODE*> getMediaSliceList(const stru_COS_LIST* list);

    // Nodes are stru_ZJ_PRODUCT_TEST_ITEM.
    static std::vector<WIN_Product::ProductTestItem> getTestItemListByCosList(const stru_COS_LIST* list);
    // Nodes are stru_ZJ_PRODUCT_ORDER_NODE.
    static std::vector<WIN_Product::ProductOrderNode> getOrderListByCosList(const stru_COS_LIST* list);
    static WIN_Product::ProductOrderInfo getOrderInfo(const str_PRODUCT_ORDERINFO* info);
    // Nodes are str_PRODUCT_ORDERINFO.
    static std::vector<WIN_Product::ProductOrderInfo> getOrderInfoListByCosList(const stru_COS_LIST* list);

    // A user's card; the record's unnamed text between text 4 and text 5 is
    // not carried.
    static win::UserVcardInfo getUserVcardInfo(const stru_ZJ_USER_VCARD* card);

    // Library to SDK --------------------------------------------------------
    // Each builder returns a new list (an empty one for an empty input) that
    // belongs to the caller, who hands it to the SDK request. Texts longer
    // than their field are cut, never inside a UTF-8 character, so that the
    // field ends with a zero byte. When
    // Cos_MallocClr (or malloc) fails, nothing built is kept and the result is
    // null.

    // Nodes are stru_ZJ_EVENT_NODE; the event id goes to the field it came
    // from (idKind).
    static stru_COS_LIST* getDeviceEventInfoCos(const std::vector<win::DeviceEventInfo>& events);
    // Nodes are stru_ZJ_FILE_PATH_NODE.
    static stru_COS_LIST* getFilePathCosList(const std::vector<std::string>& paths);
    // Nodes are stru_ZJ_PRODUCT_FAILED_ITEM of the report's failed items; each
    // text is a malloc block. Release with freeProductFailedItemCosList.
    static stru_COS_LIST* getCosList(const WIN_Product::ProductReportDevTestResultInfo& report);
    // Unlinks and frees every node and its text, then the head. Null does
    // nothing.
    static void freeProductFailedItemCosList(stru_COS_LIST* list);

    // Times -----------------------------------------------------------------

    // Local time as "yyyy-MM-dd HH:mm:ss"; empty when the time cannot be
    // converted.
    static std::string getTimeStrByTimestamp(long seconds);
};

#endif
