/*
 * Passes a request for a device's log file to the ZJ SDK through sendServiceRequest, using a
 * single lazily created instance.
 */
#include "WLogManage.h"

#include "WServiceRequest.h"
#include "win_device_log.h"

WLogManage* WLogManage::m_instance = nullptr;
std::mutex WLogManage::m_mutex;

WLogManage* WLogManage::getInstance()
{
    // Check and creation share one lock, so two first calls at once cannot make two instances.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_instance)
        m_instance = new WLogManage();
    return m_instance;
}

void WLogManage::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    delete m_instance;
    // The null lets the next getInstance() create a fresh instance.
    m_instance = nullptr;
}

bool WLogManage::downloadDeviceLogFile(const std::string& deviceId, const std::string& text,
                                       const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(
        callback, [&](unsigned int id) { return ZJ_CollectPeerLogFile(id, deviceId.c_str(), text.c_str()); });
}

bool win_downloadDeviceLogFile(const std::string& deviceId, const std::string& text,
                               const WCallbackInterface<int>& callback)
{
    return WLogManage::getInstance()->downloadDeviceLogFile(deviceId, text, callback);
}
