#include "WGroupManage.h"

#include "WCallbackManage.h"
#include "win_group.h"

WGroupManage* WGroupManage::m_instance = nullptr;
std::mutex WGroupManage::m_mutex;

WGroupManage* WGroupManage::getInstance()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_instance)
        m_instance = new WGroupManage();
    return m_instance;
}

void WGroupManage::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    delete m_instance;
    m_instance = nullptr;
}

bool WGroupManage::registerGroupUpdateMonitor(const WCallbackInterface<int>& callback)
{
    return WCallbackManage::getInstance()->addGroupUpdateFunc(callback);
}

bool win_registerGroupUpdateMonitor(const WCallbackInterface<int>& callback)
{
    return WGroupManage::getInstance()->registerGroupUpdateMonitor(callback);
}
