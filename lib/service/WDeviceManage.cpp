#include "WDeviceManage.h"

#include "WCallbackManage.h"
#include "win_device_manage.h"

WDeviceManage* WDeviceManage::m_instance = nullptr;
std::mutex WDeviceManage::m_mutex;

WDeviceManage* WDeviceManage::getInstance()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_instance)
        m_instance = new WDeviceManage();
    return m_instance;
}

void WDeviceManage::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    delete m_instance;
    m_instance = nullptr;
}

bool WDeviceManage::registerDeviceDiscoveryMonitor(const WCallbackInterface<WSearchDeviceCallback>& callback)
{
    return WCallbackManage::getInstance()->addFunc(callback);
}

bool WDeviceManage::registerDeviceStatusMonitor(const WCallbackInterface<WDeviceStatueCallback>& callback)
{
    WCallbackInterface<WDeviceStatueCallback> forwarder;
    forwarder.timeout = callback.timeout;
    forwarder.owner = callback.owner;
    {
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
        WDeviceManage* self = getInstance();
        std::lock_guard<std::mutex> lock(self->m_statusMutex);
        client = self->m_clientStatusCallback;
    }
    if (client)
        client(report);

    // Stored after the client ran: inside its function the client still sees
    // the previous status.
    WDeviceManage* self = getInstance();
    std::lock_guard<std::mutex> lock(self->m_statusMutex);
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

bool WDeviceManage::removeDeviceEventNoticeMonitor()
{
    WCallbackManage::getInstance()->removeEventNoticeCallback();
    return true;
}

enum_ZJ_DEVICE_STATUS WDeviceManage::getDeviceRealStatus(const std::string& deviceId)
{
    std::lock_guard<std::mutex> lock(m_statusMutex);
    auto it = m_realStatusCache.find(deviceId);
    return it == m_realStatusCache.end() ? static_cast<enum_ZJ_DEVICE_STATUS>(0) : it->second;
}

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

enum_ZJ_DEVICE_STATUS win_getDeviceRealStatus(const std::string& deviceId)
{
    return WDeviceManage::getInstance()->getDeviceRealStatus(deviceId);
}
