#ifndef KORVANE_WDEVICEMANAGE_H
#define KORVANE_WDEVICEMANAGE_H

#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "WCallbackInterface.h"
#include "WCallbackRecords.h"
#include "client_sdk.h"

// The device as a managed object: LAN search, device ids by device code, the
// cache of each device's last reported status, timer and alarm policies,
// firmware version and upgrade, and the device monitors.
//
// m_statusMutex guards both status functions and the cache; the
// function is called from a copy, outside the lock, on the SDK's thread.
class WDeviceManage
{
public:
    static WDeviceManage* getInstance();
    static void clear();

    bool registerDeviceDiscoveryMonitor(const WCallbackInterface<WSearchDeviceCallback>& callback);
    bool registerDeviceStatusMonitor(const WCallbackInterface<WDeviceStatueCallback>& callback);
    bool registerDeviceConfigChangeMonitor(const WCallbackInterface<WDeviceConfigChangeCallback>& callback);
    bool registerDeviceEventNoticeMonitor(const WCallbackInterface<WEventNoticeCallback>& callback);
    bool removeDeviceEventNoticeMonitor();

    enum_ZJ_DEVICE_STATUS getDeviceRealStatus(const std::string& deviceId);

    bool searchDevice();
    bool getDeviceIdByLicense(const std::string& companyId, const std::string& appId, const std::string& code,
                              const WCallbackInterface<WDeviceIdCallback>& callback);
    bool getDeviceIdByLicense(const std::string& code, const WCallbackInterface<WDeviceIdCallback>& callback);
    bool resetPeerCTEI(const std::string& deviceId, const WCallbackInterface<int>& callback);
    bool returnToFactorySettings(const std::string& deviceId, const WCallbackInterface<int>& callback);

    bool setTimerPolicy(const std::string& deviceId, str_zj_timepolicy_node* policy,
                        const WCallbackInterface<int>& callback);
    bool setTimerPolicy(const std::string& deviceId, stru_COS_LIST* policies, const WCallbackInterface<int>& callback);
    bool deleteTimerPolicy(const std::string& deviceId, int policyId, const WCallbackInterface<int>& callback);
    bool setAlarmPolicy(const std::string& deviceId, stru_ZJ_AlarmPolicy_Node* policy,
                        const WCallbackInterface<int>& callback);
    bool setMotionAllDayAlarm(const std::string& deviceId, const WCallbackInterface<int>& callback);
    bool deleteAlarmPolicy(const std::string& deviceId, int value1, long long value2, int value3,
                           const WCallbackInterface<int>& callback);

    bool checkDeviceVersion(const std::string& deviceId, const WCallbackInterface<WDevCheckVersionCallback>& callback);
    bool upgradeDeviceVersion(const std::string& deviceId,
                              const WCallbackInterface<WDevUpgradeStatusCallback>& statusCallback,
                              const WCallbackInterface<int>& resultCallback);
    bool stopUpgradeByDeviceVersion(const std::string& deviceId, const WCallbackInterface<int>& callback);

    // The output parameters of every alarm of the all-day motion alarm.
    static const char* const kAllDayAlarmOutput;

private:
    using StatusFunction = std::function<void(WCallback<WDeviceStatueCallback>)>;

    WDeviceManage() = default;

    // Runs on the SDK thread for every status report.
    static void forwardStatus(const WCallback<WDeviceStatueCallback>& report);

    static WDeviceManage* m_instance;
    static std::mutex m_mutex;

    StatusFunction m_statusForwarder;
    StatusFunction m_clientStatusCallback;
    std::map<std::string, enum_ZJ_DEVICE_STATUS> m_realStatusCache;
    std::mutex m_statusMutex;
};

#endif
