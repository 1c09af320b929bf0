#ifndef KORVANE_WCALLBACKMANAGE_H
#define KORVANE_WCALLBACKMANAGE_H

#include <cstdint>
#include <list>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "WCallbackMap.h"
#include "WCallbackRecords.h"
#include "win_product_types.h"
#include "win_types.h"

class WCallbackObject;

template <>
struct WCallbackMapTraits<WSearchDeviceCallback>
{
    static constexpr bool payloadOnly = true;
    static constexpr bool deliverAll = false;
};

template <>
struct WCallbackMapTraits<WUserPackagesInfoCallback>
{
    static constexpr bool payloadOnly = true;
    static constexpr bool deliverAll = false;
};

template <>
struct WCallbackMapTraits<WIN_Product::ProductOrderInfo>
{
    static constexpr bool payloadOnly = true;
    static constexpr bool deliverAll = false;
};

template <>
struct WCallbackMapTraits<WMediaPlayStatusCallback>
{
    static constexpr bool payloadOnly = false;
    static constexpr bool deliverAll = true;
};

// The process-wide hub between request methods and the SDK's C callbacks: one
// table per payload type, request ids and fixed monitor keys, the keys of
// each owner, and the request ids of firmware upgrades by device id.
// Creating it installs the SDK callbacks; it is never destroyed.
//
// m_mutex guards creation, the owner links and the string keys only; it is
// never held while a table is locked or a caller's function runs.
//
// An owner holds each of its keys while a registration of it waits in a
// table; the key leaves the owner's set when that registration ends (its last
// delivery returned, it timed out or was removed). Owners that live as long as
// the process thus keep no trace of finished requests.
class WCallbackManage
{
public:
    // Fixed keys of the standing monitors: negative, so they never meet a
    // request id and never time out.
    enum MonitorKey {
        LanSearchKey = -999,
        CustomDataKey = -100,
        SeverStatusKey = -101,
        DeviceStatusKey = -102,
        EventNoticeKey = -103,
        GroupUpdateKey = -104,
        DeviceConfigChangeKey = -105,
    };

    static WCallbackManage* getInstance();

    // Registration under a request id. Links the owner first (even for an
    // empty function, which is then refused); replaces, uncalled, any
    // function already under the key.
    bool addFunc(int key, const WCallbackInterface<stru_COS_LIST*>& interface);
    bool addFunc(int key, const WCallbackInterface<std::string>& interface);
    bool addFunc(int key, const WCallbackInterface<std::vector<std::string>>& interface);
    bool addFunc(int key, const WCallbackInterface<stru_ZJ_AiFaceLabel_Node*>& interface);
    bool addFunc(int key, const WCallbackInterface<std::vector<stru_ZJ_MEDIA_SLICE_NODE*>>& interface);
    bool addFunc(int key, const WCallbackInterface<int>& interface);
    bool addFunc(int key, const WCallbackInterface<WDeviceZoomCallback>& interface);
    bool addFunc(int key, const WCallbackInterface<stru_ZJ_NETWORK_INFO*>& interface);
    bool addFunc(int key, const WCallbackInterface<WDeviceWifiCallback>& interface);
    bool addFunc(int key, const WCallbackInterface<WAiIotStatusCallback>& interface);
    bool addFunc(int key, const WCallbackInterface<WTokenCallback>& interface);
    bool addFunc(int key, const WCallbackInterface<bool>& interface);
    bool addFunc(int key, const WCallbackInterface<WTfCardInfoCallback>& interface);
    bool addFunc(int key, const WCallbackInterface<WDevicePackagesInfoCallback>& interface);
    bool addFunc(int key, const WCallbackInterface<WUserPackagesInfoCallback>& interface);
    bool addFunc(int key, const WCallbackInterface<WDevCheckVersionCallback>& interface);
    bool addFunc(int key, const WCallbackInterface<WMediaPlayStatusCallback>& interface);
    bool addFunc(int key, const WCallbackInterface<WDeviceIdCallback>& interface);
    bool addFunc(int key, const WCallbackInterface<WAliveJpgCallback>& interface);
    bool addFunc(int key, const WCallbackInterface<win::UserVcardInfo>& interface);
    bool addFunc(int key, const WCallbackInterface<WMediaDownloadCallback>& interface);
    bool addFunc(int key, const WCallbackInterface<std::vector<win::DeviceEventInfo>>& interface);
    bool addFunc(int key, const WCallbackInterface<std::vector<WIN_Product::ProductOrderNode>>& interface);
    bool addFunc(int key, const WCallbackInterface<WIN_Product::ProductOrderInfo>& interface);
    bool addFunc(int key, const WCallbackInterface<WProductReportCallback>& interface);
    bool addFunc(int key, const WCallbackInterface<WProductBurnInfoCallback>& interface);

    // Monitors: the one function of its kind, replacing the previous one.
    bool addFunc(const WCallbackInterface<WSearchDeviceCallback>& interface);
    bool addFunc(const WCallbackInterface<WCustomDataCallback>& interface);
    bool addFunc(const WCallbackInterface<WSeverStateCallback>& interface);
    bool addFunc(const WCallbackInterface<WDeviceStatueCallback>& interface);
    bool addFunc(const WCallbackInterface<WDeviceConfigChangeCallback>& interface);
    bool addFunc(const WCallbackInterface<WEventNoticeCallback>& interface);
    bool addGroupUpdateFunc(const WCallbackInterface<int>& interface);

    // Firmware-upgrade reports of one device, under a fresh request id that
    // replaces the device's earlier one.
    bool addFunc(std::string deviceId, const WCallbackInterface<WDevUpgradeStatusCallback>& interface);

    // Two-step requests: the second step registers on an SDK thread, when the
    // first step's answer arrives, for an owner that may have withdrawn
    // meanwhile. Take the owner's link before the first step registers (0 for
    // no owner) and hand it to addFollowUp, which registers the second step
    // only while the owner still has that link, that is, has not withdrawn
    // since. False, with nothing registered, when it has.
    std::uint64_t ownerLink(WCallbackObject* owner);
    bool addFollowUp(std::uint64_t link, int key, const WCallbackInterface<int>& interface);
    bool addFollowUp(std::uint64_t link, int key, const WCallbackInterface<win::UserVcardInfo>& interface);

    // Links one more registration of the owner under the key.
    void connectObj(WCallbackObject* owner, int key);
    // The keys under which registrations of the owner wait.
    std::set<int> getKeyListByObj(WCallbackObject* owner, bool erase);
    // Withdraws every registration of the owner, then waits until the
    // deliveries to the owner that already took their copy of a function
    // have returned; later ones find nothing. So once it returns, no function
    // of the owner runs or will run, and the owner may go. Deliveries on the
    // calling thread are not waited for: an owner may withdraw from inside
    // one of its own functions. A function must therefore never wait for a
    // thread that may be withdrawing its owner.
    void removeFunc(WCallbackObject* owner);
    // Withdraws the key from every table that holds it.
    void removeFunc(int key);

    int connectStrKey(const std::string& deviceId);
    // The device's upgrade request id, 0 when none.
    int getStrKey(const std::string& deviceId, bool erase);

    // Ends a download, conversion or picture job: drops its finished-file and
    // progress registrations. Always true.
    bool removeMediaDownloadFunc(int key);
    void removeEventNoticeCallback();

private:
    friend class WCallbackRouting;

    WCallbackManage();
    ~WCallbackManage() = delete;

    void initCallMapList();
    void initCallback();

    template <typename T>
    bool addRequest(WCallbackMap<T>& table, int key, const WCallbackInterface<T>& interface);
    template <typename T>
    bool addFollowUp(WCallbackMap<T>& table, std::uint64_t link, int key, const WCallbackInterface<T>& interface);
    bool hasLink(WCallbackObject* owner, std::uint64_t link);
    // One registration of the owner under the key has ended.
    void releaseKey(WCallbackObject* owner, int key);

    struct OwnerKeys
    {
        std::uint64_t link = 0;
        // Key -> registrations of the owner still waiting under it.
        std::map<int, int> keys;
    };

    static WCallbackManage* m_instance;
    static std::mutex m_mutex;

    std::list<WCallbackMapBase*> m_mapList;
    std::map<WCallbackObject*, OwnerKeys> m_objKeys;
    std::uint64_t m_lastLink = 0;
    std::map<std::string, int> m_strKeys;

    WCallbackMap<stru_COS_LIST*> m_cosListMap;
    WCallbackMap<std::string> m_stringMap;
    WCallbackMap<std::vector<std::string>> m_calenderMap;
    WCallbackMap<stru_ZJ_AiFaceLabel_Node*> m_faceLabelMap;
    WCallbackMap<std::vector<stru_ZJ_MEDIA_SLICE_NODE*>> m_mediaSliceMap;
    WCallbackMap<int> m_commonMap;
    WCallbackMap<WDeviceZoomCallback> m_deviceZoomMap;
    WCallbackMap<stru_ZJ_NETWORK_INFO*> m_networkInfoMap;
    WCallbackMap<WDeviceWifiCallback> m_wifiMap;
    WCallbackMap<WAiIotStatusCallback> m_iotStatusMap;
    WCallbackMap<WTokenCallback> m_tokenMap;
    WCallbackMap<bool> m_ptzStatusMap;
    WCallbackMap<WTfCardInfoCallback> m_tfCardMap;
    WCallbackMap<WDevicePackagesInfoCallback> m_devicePackagesMap;
    WCallbackMap<WUserPackagesInfoCallback> m_userPackagesMap;
    WCallbackMap<WSearchDeviceCallback> m_searchDeviceMap;
    WCallbackMap<WDevCheckVersionCallback> m_checkVersionMap;
    WCallbackMap<WDevUpgradeStatusCallback> m_upgradeStatusMap;
    WCallbackMap<WCustomDataCallback> m_customDataMap;
    WCallbackMap<WSeverStateCallback> m_severStateMap;
    WCallbackMap<WDeviceStatueCallback> m_deviceStatusMap;
    WCallbackMap<WDeviceConfigChangeCallback> m_configChangeMap;
    WCallbackMap<WMediaPlayStatusCallback> m_playStatusMap;
    WCallbackMap<WDeviceIdCallback> m_deviceIdMap;
    WCallbackMap<WAliveJpgCallback> m_aliveJpgMap;
    WCallbackMap<win::UserVcardInfo> m_vcardMap;
    WCallbackMap<WEventNoticeCallback> m_eventNoticeMap;
    WCallbackMap<int> m_groupUpdateMap;
    WCallbackMap<WMediaDownloadCallback> m_downloadMap;
    WCallbackMap<std::vector<win::DeviceEventInfo>> m_eventListMap;
    WCallbackMap<std::vector<WIN_Product::ProductOrderNode>> m_orderListMap;
    WCallbackMap<WIN_Product::ProductOrderInfo> m_orderInfoMap;
    WCallbackMap<WProductReportCallback> m_productReportMap;
    WCallbackMap<WProductBurnInfoCallback> m_burnInfoMap;
};

#endif
