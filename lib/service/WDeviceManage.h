#ifndef KORVANE_WDEVICEMANAGE_H
#define KORVANE_WDEVICEMANAGE_H

#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "WCallbackInterface.h"
#include "WCallbackRecords.h"
#include "client_sdk.h"

// The device as a managed object. So far: the device monitors and the cache
// of each device's last reported status.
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
