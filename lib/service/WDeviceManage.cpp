/*
 * Turns device requests into SDK calls and routes the SDK's answers through the callback hub.
 * Requests with a single callback go through sendServiceRequest, whose lambda makes one ZJ_ call
 * with the request id it is given; upgradeDeviceVersion, which registers two functions, draws its
 * own id. Status reports take a detour: forwardStatus sits in the hub in place of the client's
 * function, calls the client from a copy and then records the status that getDeviceRealStatus
 * reads. The win_ functions at the end forward to the one instance, which is created on first use
 * and ended by clear().
 */
#include "WDeviceManage.h"

#include "WCallbackManage.h"
#include "WMotionDetectionPrivate.h"
#include "WServiceRequest.h"
#include "WUserInfo.h"
#include "win_device_manage.h"

#include <cstdlib>
#include <vector>

WDeviceManage* WDeviceManage::m_instance = nullptr;
// Guards m_instance alone. The state inside the instance has its own mutex, m_statusMutex;
// forwardStatus takes the two one after the other, never nested.
std::mutex WDeviceManage::m_mutex;

// Check and creation share the lock, so two threads that both come first still get the same
// object.
WDeviceManage* WDeviceManage::getInstance()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_instance)
        m_instance = new WDeviceManage();
    return m_instance;
}

// Pointers obtained earlier from getInstance() must not be used after this. The next getInstance()
// builds a fresh instance with an empty status cache and no client status function, so a client
// that wants status reports has to register again. A second call in a row does nothing, since
// deleting null has no effect.
void WDeviceManage::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    delete m_instance;
    m_instance = nullptr;
}

// The type of the descriptor selects the addFunc that runs. That is why the discovery, config
// change and event notice methods have the same body and still register different things.
bool WDeviceManage::registerDeviceDiscoveryMonitor(const WCallbackInterface<WSearchDeviceCallback>& callback)
{
    return WCallbackManage::getInstance()->addFunc(callback);
}

// The hub gets a descriptor of our own that calls forwardStatus, while the client's function stays
// in the instance. Registering again replaces the client's function. It is stored before the hub
// is asked, so it is in place for the first report, and it stays stored even if addFunc returns
// false.
bool WDeviceManage::registerDeviceStatusMonitor(const WCallbackInterface<WDeviceStatueCallback>& callback)
{
    WCallbackInterface<WDeviceStatueCallback> forwarder;
    // Timeout and owner are passed on as the client set them; only the function is exchanged.
    forwarder.timeout = callback.timeout;
    forwarder.owner = callback.owner;
    {
        // The lock ends before addFunc, so the hub is not entered with m_statusMutex held.
        std::lock_guard<std::mutex> lock(m_statusMutex);
        m_clientStatusCallback = callback.func;
        if (!m_statusForwarder)
            m_statusForwarder = &WDeviceManage::forwardStatus;
        forwarder.func = m_statusForwarder;
    }
    // Installed also for a descriptor without a function: the cache fills
    // from every report.
    return WCallbackManage::getInstance()->addFunc(forwarder);
}

void WDeviceManage::forwardStatus(const WCallback<WDeviceStatueCallback>& report)
{
    // The service is looked up on every report rather than bound once: the
    // hub keeps this function for the life of the process, longer than an
    // instance that clear() ends.
    StatusFunction client;
    {
        // Only the copy is made under the lock. The client may call getDeviceRealStatus from its
        // function, which takes the same non-recursive mutex and would block forever if it were
        // still held here.
        WDeviceManage* self = getInstance();
        std::lock_guard<std::mutex> lock(self->m_statusMutex);
        client = self->m_clientStatusCallback;
    }
    // Empty when the client registered a descriptor without a function, or when clear() has
    // replaced the instance since the registration. The status is recorded all the same.
    if (client)
        client(report);

    // Stored after the client ran: inside its function the client still sees
    // the previous status.
    WDeviceManage* self = getInstance();
    // Looked up a second time because the client's function may have called clear(); the status
    // then goes into the new instance.
    std::lock_guard<std::mutex> lock(self->m_statusMutex);
    // Adds the device on its first report and overwrites its status on later ones, so the map
    // holds one entry for each device id. Entries stay until clear().
    self->m_realStatusCache[report.data.deviceId] = report.data.status;
}

bool WDeviceManage::registerDeviceConfigChangeMonitor(const WCallbackInterface<WDeviceConfigChangeCallback>& callback)
{
    return WCallbackManage::getInstance()->addFunc(callback);
}

bool WDeviceManage::registerDeviceEventNoticeMonitor(const WCallbackInterface<WEventNoticeCallback>& callback)
{
    return WCallbackManage::getInstance()->addFunc(callback);
}

// Takes no descriptor and reports true whether or not a monitor was registered.
bool WDeviceManage::removeDeviceEventNoticeMonitor()
{
    WCallbackManage::getInstance()->removeEventNoticeCallback();
    return true;
}

// Answers from the cache and sends no request. A device without a report gives 0, which the caller
// cannot tell from a reported status of 0. The cache is filled by forwardStatus alone, so
// registerDeviceStatusMonitor has to run first. Using find rather than operator[] keeps queries
// for unknown ids from adding entries.
enum_ZJ_DEVICE_STATUS WDeviceManage::getDeviceRealStatus(const std::string& deviceId)
{
    std::lock_guard<std::mutex> lock(m_statusMutex);
    auto it = m_realStatusCache.find(deviceId);
    return it == m_realStatusCache.end() ? static_cast<enum_ZJ_DEVICE_STATUS>(0) : it->second;
}

// The SDK signals success with 0, which becomes true here. That covers the start of the search
// only, not whether a device was found.
bool WDeviceManage::searchDevice()
{
    return ZJ_StartLanSearch() == 0;
}

// The lambda captures the strings by reference and passes pointers into them, as the other
// requests do. It is therefore valid only while this function runs and must not be kept for later.
bool WDeviceManage::getDeviceIdByLicense(const std::string& companyId, const std::string& appId,
                                         const std::string& code, const WCallbackInterface<WDeviceIdCallback>& callback)
{
    return sendServiceRequest(callback, [&](unsigned int reqId) {
        return ZJ_GetDeviceIdByCTEI(reqId, companyId.c_str(), appId.c_str(), code.c_str());
    });
}

// Takes the company and app ids from WUserInfo at each call and keeps no copy in this class, so a
// change there applies from the next request on.
bool WDeviceManage::getDeviceIdByLicense(const std::string& code, const WCallbackInterface<WDeviceIdCallback>& callback)
{
    WUserInfo* user = WUserInfo::getInstance();
    return getDeviceIdByLicense(user->getCompanyId(), user->getAppId(), code, callback);
}

bool WDeviceManage::resetPeerCTEI(const std::string& deviceId, const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(callback, [&](unsigned int reqId) { return ZJ_ResetPeerCTEI(reqId, deviceId.c_str()); });
}

bool WDeviceManage::returnToFactorySettings(const std::string& deviceId, const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(callback,
                              [&](unsigned int reqId) { return ZJ_ReturnToFactorySettings(reqId, deviceId.c_str()); });
}

// The two overloads differ only in the pointer type and lead to different SDK calls: a single node
// goes to ZJ_SetTimerPolicy, a list to ZJ_SetOldTimerRecord. A bare nullptr is ambiguous between
// them and does not compile.
bool WDeviceManage::setTimerPolicy(const std::string& deviceId, str_zj_timepolicy_node* policy,
                                   const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(callback,
                              [&](unsigned int reqId) { return ZJ_SetTimerPolicy(reqId, deviceId.c_str(), policy); });
}

bool WDeviceManage::setTimerPolicy(const std::string& deviceId, stru_COS_LIST* policies,
                                   const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(
        callback, [&](unsigned int reqId) { return ZJ_SetOldTimerRecord(reqId, deviceId.c_str(), policies); });
}

bool WDeviceManage::deleteTimerPolicy(const std::string& deviceId, int policyId,
                                      const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(
        callback, [&](unsigned int reqId) { return ZJ_DeleteTimerPolicy(reqId, deviceId.c_str(), policyId); });
}

// Passes the caller's tree on as it is, without copying or checking it. setMotionAllDayAlarm ends
// in this call too.
bool WDeviceManage::setAlarmPolicy(const std::string& deviceId, stru_ZJ_AlarmPolicy_Node* policy,
                                   const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(callback,
                              [&](unsigned int reqId) { return ZJ_SetAlarmPolicy(reqId, deviceId.c_str(), policy); });
}

// The values are JSON strings, numbers included. StartTime and EndTime repeat the 0 and 86400 that
// setMotionAllDayAlarm writes into each event, so a change to the time span has to be made in both
// places.
const char* const WDeviceManage::kAllDayAlarmOutput =
    "{\"EmailFlag\":\"0\",\"PushFlag\":\"3\",\"SMSFlag\":\"0\",\"Interval\":\"30\",\"StartTime\":\"0\","
    "\"EndTime\":\"86400\",\"SpanFlag\":\"0\"}";

// Builds one policy whose property text switches on motion, human and face detection at
// sensitivity 80. Below it hangs one event for each of the three types, and below each event one
// output carrying kAllDayAlarmOutput. The finished tree goes out through setAlarmPolicy.
bool WDeviceManage::setMotionAllDayAlarm(const std::string& deviceId, const WCallbackInterface<int>& callback)
{
    static const win::AlarmType kTypes[] = {win::AlarmMotion, win::AlarmHuman, win::AlarmFace};

    WMotionDetectionPrivate settings(deviceId);
    for (win::AlarmType type : kTypes)
        settings.setStatus(type, true);
    for (win::AlarmType type : kTypes)
        settings.setSensitive(type, 80);

    // The texts stay ours: the SDK reads them during the call only, and they
    // are released when this function returns. The nodes are Cos_MallocClr
    // blocks that the SDK takes over with the tree.
    std::string document = settings.toJson();
    // One writable copy for each entry of kTypes. The nodes point into these strings, so the
    // vector must not be resized, nor a string changed, once the loop below has begun.
    std::vector<std::string> outputs(3, std::string(kAllDayAlarmOutput));

    auto* policy = static_cast<stru_ZJ_AlarmPolicy_Node*>(Cos_MallocClr(sizeof(stru_ZJ_AlarmPolicy_Node)));
    // Nothing has been sent or registered at this point, so the callback will not be called for
    // this failure.
    if (!policy)
        return false;
    policy->iFlag = 1;
    policy->iOpenFlag = 1;
    policy->iIotType = WMotionDetectionPrivate::kDetectionIotType;
    policy->llIotId = 0;
    policy->iValue24 = 0;
    // The length leaves out the terminating null. document must stay unchanged from here on,
    // because pcProp points into its buffer.
    policy->iPropLen = static_cast<int>(document.size());
    policy->pcProp = &document[0];

    // Added at the head: the list reads face, human, motion.
    for (size_t i = 0; i < 3; ++i) {
        auto* event = static_cast<stru_ZJ_ALARM_EVENT_NODE*>(Cos_MallocClr(sizeof(stru_ZJ_ALARM_EVENT_NODE)));
        auto* output = static_cast<stru_ZJ_ALARM_OUTPUT_NODE*>(Cos_MallocClr(sizeof(stru_ZJ_ALARM_OUTPUT_NODE)));
        // Either allocation may have failed alone; free ignores null, so whichever block exists is
        // released. The type is then left out and the policy goes out with the remaining events.
        if (!event || !output) {
            free(event);
            free(output);
            continue;
        }
        event->iFlag = 1;
        event->iAlarmType = kTypes[i];
        event->iOpenFlag = 1;
        event->iWeekFlag = 127; // every day of the week
        event->iStartTime = 0;
        // 24 * 60 * 60 = 86400, so together with a start of 0 the span covers the whole day in
        // seconds.
        event->iEndTime = 86400;
        event->iValue24 = 0;

        output->iFlag = 1;
        output->iIotType = 1013;
        output->llIotId = 0;
        output->iPropLen = static_cast<int>(outputs[i].size());
        output->pcProp = &outputs[i][0];
        // The link is a member of the node, and the node itself is passed as the second argument.
        // The output joins its event first, then the complete event joins the policy.
        Cos_list_NodeInit(&output->stNode, output);
        Cos_List_NodeAddHead(&event->stOutputList, &output->stNode);

        Cos_list_NodeInit(&event->stNode, event);
        Cos_List_NodeAddHead(&policy->stEventList, &event->stNode);
    }
    return setAlarmPolicy(deviceId, policy, callback);
}

// value1 and value3 are both int, so swapping them at a call would compile unnoticed. All three
// values reach the SDK in the order given.
bool WDeviceManage::deleteAlarmPolicy(const std::string& deviceId, int value1, long long value2, int value3,
                                      const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(callback, [&](unsigned int reqId) {
        return ZJ_DeleteAlarmPolicy(reqId, deviceId.c_str(), value1, value2, value3);
    });
}

bool WDeviceManage::checkDeviceVersion(const std::string& deviceId,
                                       const WCallbackInterface<WDevCheckVersionCallback>& callback)
{
    return sendServiceRequest(callback,
                              [&](unsigned int reqId) { return ZJ_CheckPeerDevVersion(reqId, deviceId.c_str()); });
}

// Registers two functions under different keys: the result function under the request id, the
// progress function under the device id. True means that the SDK accepted the request, not that
// the upgrade has succeeded.
bool WDeviceManage::upgradeDeviceVersion(const std::string& deviceId,
                                         const WCallbackInterface<WDevUpgradeStatusCallback>& statusCallback,
                                         const WCallbackInterface<int>& resultCallback)
{
    WCallbackManage* hub = WCallbackManage::getInstance();
    // Drawn here because the id is needed for addFunc before the SDK call is made.
    const int reqId = ZJ_GetOneReqId();
    hub->addFunc(reqId, resultCallback);
    // The progress reports are registered before the request goes out: the
    // first may come as soon as the SDK has accepted it. A refusal withdraws
    // them again, so that nothing stays registered for the device.
    hub->addFunc(deviceId, statusCallback);
    if (ZJ_SetPeerStartUpgrade(static_cast<unsigned int>(reqId), deviceId.c_str()) == 0)
        return true;
    // removeFunc wants the hub's integer key, not the device id, so the key is looked up first. A
    // key of 0 means there is nothing to remove.
    if (const int statusKey = hub->getStrKey(deviceId, true))
        hub->removeFunc(statusKey);
    return false;
}

bool WDeviceManage::stopUpgradeByDeviceVersion(const std::string& deviceId, const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(callback,
                              [&](unsigned int reqId) { return ZJ_SetPeerStopUpgrade(reqId, deviceId.c_str()); });
}

// Like the win_ functions below, this fetches the instance on every call. Callers hold no pointer
// that clear() could leave dangling, and the first call creates the service.
bool win_registerDeviceDiscoveryMonitor(const WCallbackInterface<WSearchDeviceCallback>& callback)
{
    return WDeviceManage::getInstance()->registerDeviceDiscoveryMonitor(callback);
}

bool win_registerDeviceStatusMonitor(const WCallbackInterface<WDeviceStatueCallback>& callback)
{
    return WDeviceManage::getInstance()->registerDeviceStatusMonitor(callback);
}

bool win_registerDeviceConfigChangeMonitor(const WCallbackInterface<WDeviceConfigChangeCallback>& callback)
{
    return WDeviceManage::getInstance()->registerDeviceConfigChangeMonitor(callback);
}

bool win_registerDeviceEventNoticeMonitor(const WCallbackInterface<WEventNoticeCallback>& callback)
{
    return WDeviceManage::getInstance()->registerDeviceEventNoticeMonitor(callback);
}

bool win_removeDeviceEventNoticeMonitor()
{
    return WDeviceManage::getInstance()->removeDeviceEventNoticeMonitor();
}

// Never waits for the device: it returns the last recorded status, or 0 for a device without one.
enum_ZJ_DEVICE_STATUS win_getDeviceRealStatus(const std::string& deviceId)
{
    return WDeviceManage::getInstance()->getDeviceRealStatus(deviceId);
}

bool win_searchDevice()
{
    return WDeviceManage::getInstance()->searchDevice();
}

bool win_getDeviceIdByLicense(const std::string& companyId, const std::string& appId, const std::string& code,
                              const WCallbackInterface<WDeviceIdCallback>& callback)
{
    return WDeviceManage::getInstance()->getDeviceIdByLicense(companyId, appId, code, callback);
}

bool win_getDeviceIdByLicense(const std::string& code, const WCallbackInterface<WDeviceIdCallback>& callback)
{
    return WDeviceManage::getInstance()->getDeviceIdByLicense(code, callback);
}

// The pointer type picks the member overload, just as it picks this function over the one taking a
// list.
bool win_setTimerPolicy(const std::string& deviceId, str_zj_timepolicy_node* policy,
                        const WCallbackInterface<int>& callback)
{
    return WDeviceManage::getInstance()->setTimerPolicy(deviceId, policy, callback);
}

bool win_setTimerPolicy(const std::string& deviceId, stru_COS_LIST* policies, const WCallbackInterface<int>& callback)
{
    return WDeviceManage::getInstance()->setTimerPolicy(deviceId, policies, callback);
}

bool win_deleteTimerPolicy(const std::string& deviceId, int policyId, const WCallbackInterface<int>& callback)
{
    return WDeviceManage::getInstance()->deleteTimerPolicy(deviceId, policyId, callback);
}

bool win_setAlarmPolicy(const std::string& deviceId, stru_ZJ_AlarmPolicy_Node* policy,
                        const WCallbackInterface<int>& callback)
{
    return WDeviceManage::getInstance()->setAlarmPolicy(deviceId, policy, callback);
}

bool win_setMotionAllDayAlarm(const std::string& deviceId, const WCallbackInterface<int>& callback)
{
    return WDeviceManage::getInstance()->setMotionAllDayAlarm(deviceId, callback);
}

bool win_deleteAlarmPolicy(const std::string& deviceId, int value1, long long value2, int value3,
                           const WCallbackInterface<int>& callback)
{
    return WDeviceManage::getInstance()->deleteAlarmPolicy(deviceId, value1, value2, value3, callback);
}

bool win_checkDeviceVersion(const std::string& deviceId, const WCallbackInterface<WDevCheckVersionCallback>& callback)
{
    return WDeviceManage::getInstance()->checkDeviceVersion(deviceId, callback);
}

// The progress callback comes before the result callback; their differing types keep them from
// being swapped by mistake.
bool win_upgradeDeviceVersion(const std::string& deviceId,
                              const WCallbackInterface<WDevUpgradeStatusCallback>& statusCallback,
                              const WCallbackInterface<int>& resultCallback)
{
    return WDeviceManage::getInstance()->upgradeDeviceVersion(deviceId, statusCallback, resultCallback);
}

bool win_stopUpgradeByDeviceVersion(const std::string& deviceId, const WCallbackInterface<int>& callback)
{
    return WDeviceManage::getInstance()->stopUpgradeByDeviceVersion(deviceId, callback);
}
