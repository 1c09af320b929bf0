/*
 * Keeps the library's version text and passes log lines to one replaceable sink. The two win_
 * functions forward to the single instance, while library code calls sendLog on it directly.
 */
#include "WSdkInfoManage.h"

#include "win_user.h"

#include <utility>

WSdkInfoManage* WSdkInfoManage::m_instance = nullptr;
std::mutex WSdkInfoManage::m_mutex;

WSdkInfoManage* WSdkInfoManage::getInstance()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_instance)
        m_instance = new WSdkInfoManage();
    return m_instance;
}

// The sink is a member of the instance, so clearing drops it too: after the next getInstance,
// sendLog does nothing until a monitor is registered again.
void WSdkInfoManage::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    delete m_instance;
    m_instance = nullptr;
}

void WSdkInfoManage::registerLogMonitor(LogMonitor monitor)
{
    LogMonitor previous;
    {
        std::lock_guard<std::mutex> lock(m_logMutex);
        previous = std::exchange(m_logMonitor, std::move(monitor));
    }
    // The old sink dies here, outside the lock: its captures may log.
}

void WSdkInfoManage::sendLog(int level, const std::string& text)
{
    LogMonitor monitor;
    {
        std::lock_guard<std::mutex> lock(m_logMutex);
        monitor = m_logMonitor;
    }
    if (monitor)
        monitor(level, text);
}

std::string WSdkInfoManage::getVersion() const
{
    return m_version;
}

void win_registerLogMonitor(std::function<void(int, const std::string&)> monitor)
{
    WSdkInfoManage::getInstance()->registerLogMonitor(std::move(monitor));
}

std::string win_getVersion()
{
    return WSdkInfoManage::getInstance()->getVersion();
}
