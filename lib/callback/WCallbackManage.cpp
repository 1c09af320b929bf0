/*
 * Registers callers' functions in one table per payload type and withdraws them by key or by
 * owner. A registration first counts its key for the owner, then goes into the table; when it
 * ends, the table reports back through the release hook and the count drops. Withdrawing an owner
 * takes its keys and its link in one step, clears the tables, then waits for deliveries under way
 * on other threads. Registrations are added and removed with m_mutex free, because the hook takes
 * that mutex itself.
 */
#include "WCallbackManage.h"

#include "WCallbackDelivery.h"
#include "WCallbackRouting.h"
#include "client_sdk.h"

WCallbackManage* WCallbackManage::m_instance = nullptr;
std::mutex WCallbackManage::m_mutex;

WCallbackManage* WCallbackManage::getInstance()
{
    // The constructor runs under this lock, so nothing it calls on this thread may call
    // getInstance() or take m_mutex. Another thread asking for the instance meanwhile waits until
    // the tables are set up.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_instance)
        m_instance = new WCallbackManage();
    return m_instance;
}

WCallbackManage::WCallbackManage()
{
    // The release hooks must be in place before the SDK callbacks are installed, since a delivery
    // may come as soon as they are.
    initCallMapList();
    initCallback();
}

void WCallbackManage::initCallMapList()
{
    // removeFunc(key) walks this list, so a new table must be added here too; left out, it would
    // keep its registrations on withdrawal and have no release hook.
    m_mapList = {
        &m_cosListMap,      &m_stringMap,       &m_calenderMap,      &m_faceLabelMap,      &m_mediaSliceMap,
        &m_commonMap,       &m_deviceZoomMap,   &m_networkInfoMap,   &m_wifiMap,           &m_iotStatusMap,
        &m_tokenMap,        &m_ptzStatusMap,    &m_tfCardMap,        &m_devicePackagesMap, &m_userPackagesMap,
        &m_searchDeviceMap, &m_checkVersionMap, &m_upgradeStatusMap, &m_customDataMap,     &m_severStateMap,
        &m_deviceStatusMap, &m_configChangeMap, &m_playStatusMap,    &m_deviceIdMap,       &m_aliveJpgMap,
        &m_vcardMap,        &m_eventNoticeMap,  &m_groupUpdateMap,   &m_downloadMap,       &m_eventListMap,
        &m_orderListMap,    &m_orderInfoMap,    &m_productReportMap, &m_burnInfoMap,
    };
    for (WCallbackMapBase* table : m_mapList)
        table->setOwnerRelease([this](WCallbackObject* owner, int key) { releaseKey(owner, key); });
}

void WCallbackManage::initCallback()
{
    WCallbackRouting::install();
}

template <typename T>
bool WCallbackManage::addRequest(WCallbackMap<T>& table, int key, const WCallbackInterface<T>& interface)
{
    // Counted before storing, because a stored registration can be delivered and released at once
    // on another thread. In the opposite order releaseKey() could find no count to lower, and the
    // late increment would outlive the request.
    connectObj(interface.owner, key);
    return table.addFunc(key, interface);
}

// The payload type picks the overload and with it the table, so the same request id can wait in
// several tables at once.
bool WCallbackManage::addFunc(int key, const WCallbackInterface<stru_COS_LIST*>& interface)
{
    return addRequest(m_cosListMap, key, interface);
}

bool WCallbackManage::addFunc(int key, const WCallbackInterface<std::string>& interface)
{
    return addRequest(m_stringMap, key, interface);
}

bool WCallbackManage::addFunc(int key, const WCallbackInterface<std::vector<std::string>>& interface)
{
    return addRequest(m_calenderMap, key, interface);
}

bool WCallbackManage::addFunc(int key, const WCallbackInterface<stru_ZJ_AiFaceLabel_Node*>& interface)
{
    return addRequest(m_faceLabelMap, key, interface);
}

bool WCallbackManage::addFunc(int key, const WCallbackInterface<std::vector<stru_ZJ_MEDIA_SLICE_NODE*>>& interface)
{
    return addRequest(m_mediaSliceMap, key, interface);
}

bool WCallbackManage::addFunc(int key, const WCallbackInterface<int>& interface)
{
    return addRequest(m_commonMap, key, interface);
}

bool WCallbackManage::addFunc(int key, const WCallbackInterface<WDeviceZoomCallback>& interface)
{
    return addRequest(m_deviceZoomMap, key, interface);
}

bool WCallbackManage::addFunc(int key, const WCallbackInterface<stru_ZJ_NETWORK_INFO*>& interface)
{
    return addRequest(m_networkInfoMap, key, interface);
}

bool WCallbackManage::addFunc(int key, const WCallbackInterface<WDeviceWifiCallback>& interface)
{
    return addRequest(m_wifiMap, key, interface);
}

bool WCallbackManage::addFunc(int key, const WCallbackInterface<WAiIotStatusCallback>& interface)
{
    return addRequest(m_iotStatusMap, key, interface);
}

bool WCallbackManage::addFunc(int key, const WCallbackInterface<WTokenCallback>& interface)
{
    return addRequest(m_tokenMap, key, interface);
}

bool WCallbackManage::addFunc(int key, const WCallbackInterface<bool>& interface)
{
    return addRequest(m_ptzStatusMap, key, interface);
}

bool WCallbackManage::addFunc(int key, const WCallbackInterface<WTfCardInfoCallback>& interface)
{
    return addRequest(m_tfCardMap, key, interface);
}

bool WCallbackManage::addFunc(int key, const WCallbackInterface<WDevicePackagesInfoCallback>& interface)
{
    return addRequest(m_devicePackagesMap, key, interface);
}

bool WCallbackManage::addFunc(int key, const WCallbackInterface<WUserPackagesInfoCallback>& interface)
{
    return addRequest(m_userPackagesMap, key, interface);
}

bool WCallbackManage::addFunc(int key, const WCallbackInterface<WDevCheckVersionCallback>& interface)
{
    return addRequest(m_checkVersionMap, key, interface);
}

bool WCallbackManage::addFunc(int key, const WCallbackInterface<WMediaPlayStatusCallback>& interface)
{
    return addRequest(m_playStatusMap, key, interface);
}

bool WCallbackManage::addFunc(int key, const WCallbackInterface<WDeviceIdCallback>& interface)
{
    return addRequest(m_deviceIdMap, key, interface);
}

bool WCallbackManage::addFunc(int key, const WCallbackInterface<WAliveJpgCallback>& interface)
{
    return addRequest(m_aliveJpgMap, key, interface);
}

bool WCallbackManage::addFunc(int key, const WCallbackInterface<win::UserVcardInfo>& interface)
{
    return addRequest(m_vcardMap, key, interface);
}

bool WCallbackManage::addFunc(int key, const WCallbackInterface<WMediaDownloadCallback>& interface)
{
    return addRequest(m_downloadMap, key, interface);
}

bool WCallbackManage::addFunc(int key, const WCallbackInterface<std::vector<win::DeviceEventInfo>>& interface)
{
    return addRequest(m_eventListMap, key, interface);
}

bool WCallbackManage::addFunc(int key, const WCallbackInterface<std::vector<WIN_Product::ProductOrderNode>>& interface)
{
    return addRequest(m_orderListMap, key, interface);
}

bool WCallbackManage::addFunc(int key, const WCallbackInterface<WIN_Product::ProductOrderInfo>& interface)
{
    return addRequest(m_orderInfoMap, key, interface);
}

bool WCallbackManage::addFunc(int key, const WCallbackInterface<WProductReportCallback>& interface)
{
    return addRequest(m_productReportMap, key, interface);
}

bool WCallbackManage::addFunc(int key, const WCallbackInterface<WProductBurnInfoCallback>& interface)
{
    return addRequest(m_burnInfoMap, key, interface);
}

bool WCallbackManage::addFunc(const WCallbackInterface<WSearchDeviceCallback>& interface)
{
    return addRequest(m_searchDeviceMap, LanSearchKey, interface);
}

bool WCallbackManage::addFunc(const WCallbackInterface<WCustomDataCallback>& interface)
{
    return addRequest(m_customDataMap, CustomDataKey, interface);
}

bool WCallbackManage::addFunc(const WCallbackInterface<WSeverStateCallback>& interface)
{
    return addRequest(m_severStateMap, SeverStatusKey, interface);
}

bool WCallbackManage::addFunc(const WCallbackInterface<WDeviceStatueCallback>& interface)
{
    return addRequest(m_deviceStatusMap, DeviceStatusKey, interface);
}

bool WCallbackManage::addFunc(const WCallbackInterface<WDeviceConfigChangeCallback>& interface)
{
    return addRequest(m_configChangeMap, DeviceConfigChangeKey, interface);
}

bool WCallbackManage::addFunc(const WCallbackInterface<WEventNoticeCallback>& interface)
{
    return addRequest(m_eventNoticeMap, EventNoticeKey, interface);
}

bool WCallbackManage::addGroupUpdateFunc(const WCallbackInterface<int>& interface)
{
    return addRequest(m_groupUpdateMap, GroupUpdateKey, interface);
}

bool WCallbackManage::addFunc(std::string deviceId, const WCallbackInterface<WDevUpgradeStatusCallback>& interface)
{
    // The id is stored under the device first, so once the function is in the table, getStrKey()
    // already leads to it.
    const int key = connectStrKey(deviceId);
    return addRequest(m_upgradeStatusMap, key, interface);
}

std::uint64_t WCallbackManage::ownerLink(WCallbackObject* owner)
{
    if (!owner)
        return 0;
    std::lock_guard<std::mutex> lock(m_mutex);
    OwnerKeys& entry = m_objKeys[owner];
    // Links count up from 1, so 0 never matches an owner's entry. An owner with link 5 that
    // withdraws and registers again gets a higher number, and a follow-up still carrying 5 is
    // refused.
    if (entry.link == 0)
        entry.link = ++m_lastLink;
    return entry.link;
}

bool WCallbackManage::hasLink(WCallbackObject* owner, std::uint64_t link)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_objKeys.find(owner);
    return it != m_objKeys.end() && it->second.link == link;
}

template <typename T>
bool WCallbackManage::addFollowUp(WCallbackMap<T>& table, std::uint64_t link, int key,
                                  const WCallbackInterface<T>& interface)
{
    WCallbackObject* owner = interface.owner;
    if (!interface.func)
        return false;
    if (owner) {
        // Checking the link and counting the key under one lock means that a withdrawal either
        // comes first and is seen here, or comes later and finds the key in the owner's set.
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_objKeys.find(owner);
        if (it == m_objKeys.end() || it->second.link != link)
            return false;
        ++it->second.keys[key];
    }
    table.addFunc(key, interface);
    // A withdrawal between the check and the store did not find the entry in
    // the table: take it back out.
    if (owner && !hasLink(owner, link)) {
        // Example: key 40 is counted, the withdrawal takes 40 and finds no table holding it, then
        // addFunc() stores it. The link is gone by now, so the entry must not stay to reach a
        // departed owner.
        table.remove(key);
        return false;
    }
    return true;
}

bool WCallbackManage::addFollowUp(std::uint64_t link, int key, const WCallbackInterface<int>& interface)
{
    return addFollowUp(m_commonMap, link, key, interface);
}

bool WCallbackManage::addFollowUp(std::uint64_t link, int key, const WCallbackInterface<win::UserVcardInfo>& interface)
{
    return addFollowUp(m_vcardMap, link, key, interface);
}

void WCallbackManage::connectObj(WCallbackObject* owner, int key)
{
    if (!owner)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    OwnerKeys& entry = m_objKeys[owner];
    if (entry.link == 0)
        entry.link = ++m_lastLink;
    ++entry.keys[key];
}

void WCallbackManage::releaseKey(WCallbackObject* owner, int key)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_objKeys.find(owner);
    // The entry is gone once the owner has withdrawn; clearing its keys from the tables then
    // leaves nothing to lower here.
    if (it == m_objKeys.end())
        return;
    auto found = it->second.keys.find(key);
    // Two registrations under key 7 count 2: the first to end leaves 1, the second erases the key.
    // The owner's entry stays even without keys, because erasing it would end the link and make a
    // pending follow-up fail.
    if (found != it->second.keys.end() && --found->second <= 0)
        it->second.keys.erase(found);
}

std::set<int> WCallbackManage::getKeyListByObj(WCallbackObject* owner, bool erase)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_objKeys.find(owner);
    if (it == m_objKeys.end())
        return {};
    std::set<int> keys;
    // The map is in ascending order, so each key belongs at the end of the set. Counts are
    // dropped: {7: 2, 9: 1} gives {7, 9}.
    for (const auto& entry : it->second.keys)
        keys.insert(keys.end(), entry.first);
    // Erasing the entry also ends the link, so addFollowUp() refuses the owner's old link before
    // any table has been cleared.
    if (erase)
        m_objKeys.erase(it);
    return keys;
}

void WCallbackManage::removeFunc(WCallbackObject* owner)
{
    // Works on a copy of the keys, with m_mutex free again, because remove() leads back into
    // releaseKey(). A null owner has no entry, so both the loop and the wait do nothing.
    for (int key : getKeyListByObj(owner, true))
        removeFunc(key);
    // Every delivery that took its function before the removal is marked in
    // flight by now; later ones find nothing.
    WCallbackDelivery::waitForOthers(owner);
}

void WCallbackManage::removeFunc(int key)
{
    // The list is filled once during construction, so it is read without a lock. The walk goes on
    // after a match, as several tables may hold the key.
    for (WCallbackMapBase* table : m_mapList) {
        if (table->existKey(key))
            table->remove(key);
    }
}

int WCallbackManage::connectStrKey(const std::string& deviceId)
{
    // Fetched before locking, so the SDK is not called with m_mutex held.
    const int id = ZJ_GetOneReqId();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_strKeys[deviceId] = id;
    return id;
}

int WCallbackManage::getStrKey(const std::string& deviceId, bool erase)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_strKeys.find(deviceId);
    if (it == m_strKeys.end())
        return 0;
    const int id = it->second;
    // With erase the id is handed out once; the next lookup returns 0 until the device is
    // connected again.
    if (erase)
        m_strKeys.erase(it);
    return id;
}

bool WCallbackManage::removeMediaDownloadFunc(int key)
{
    // Unlike removeFunc(key), this touches two tables only; a registration under the same key
    // elsewhere stays.
    m_stringMap.remove(key);
    m_downloadMap.remove(key);
    return true;
}

void WCallbackManage::removeEventNoticeCallback()
{
    // Withdraws the function whoever registered it; the owner keeps its link and its other
    // registrations, unlike with removeFunc(owner).
    m_eventNoticeMap.remove(EventNoticeKey);
}
