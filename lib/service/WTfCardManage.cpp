/*
 * Sends the format and information requests for a device's TF card. Both go through
 * sendServiceRequest, so the returned bool means only that the SDK accepted the request; the
 * result comes with the callback.
 */
#include "WTfCardManage.h"

#include "WServiceRequest.h"
#include "win_tf_card.h"

WTfCardManage* WTfCardManage::m_instance = nullptr;
std::mutex WTfCardManage::m_mutex;

WTfCardManage* WTfCardManage::getInstance()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_instance)
        m_instance = new WTfCardManage();
    return m_instance;
}

// Callable at any time, even before first use, since deleting null does nothing. A later
// getInstance starts with a new object.
void WTfCardManage::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    delete m_instance;
    m_instance = nullptr;
}

// A true return doesn't mean that the card is formatted: wait for the callback before relying on
// it.
bool WTfCardManage::formatTFCard(const std::string& deviceId, const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(callback, [&](unsigned int id) { return ZJ_FormatPeerTfCard(id, deviceId.c_str()); });
}

bool WTfCardManage::getTFCardInfo(const std::string& deviceId, const WCallbackInterface<WTfCardInfoCallback>& callback)
{
    return sendServiceRequest(callback, [&](unsigned int id) { return ZJ_GetPeerTfCardInf(id, deviceId.c_str()); });
}

bool win_formatTFCard(const std::string& deviceId, const WCallbackInterface<int>& callback)
{
    return WTfCardManage::getInstance()->formatTFCard(deviceId, callback);
}

bool win_getTFCardInfo(const std::string& deviceId, const WCallbackInterface<WTfCardInfoCallback>& callback)
{
    return WTfCardManage::getInstance()->getTFCardInfo(deviceId, callback);
}
