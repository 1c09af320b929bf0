#include "WUserInfo.h"

#include "win_user.h"

WUserInfo* WUserInfo::m_instance = nullptr;
std::mutex WUserInfo::m_mutex;

WUserInfo* WUserInfo::getInstance()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_instance)
        m_instance = new WUserInfo();
    return m_instance;
}

void WUserInfo::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    delete m_instance;
    m_instance = nullptr;
}

bool WUserInfo::setAuthInfo(const std::string& companyId, const std::string& appId)
{
    if (ZJ_SetAuthInfo(companyId.c_str(), appId.c_str()) != 0)
        return false;
    m_companyId = companyId;
    m_appId = appId;
    return true;
}

bool WUserInfo::setLocalLanguage(enum_ZJ_DEVICE_LANGURAGE language)
{
    m_localLanguage = language;
    return ZJ_SetLocalLanguage(language) == 0;
}

enum_ZJ_DEVICE_LANGURAGE WUserInfo::getLocalLanguage() const
{
    return m_localLanguage;
}

std::string WUserInfo::getCompanyId() const
{
    return m_companyId;
}

std::string WUserInfo::getAppId() const
{
    return m_appId;
}

bool win_setAuthInfo(const std::string& companyId, const std::string& appId)
{
    return WUserInfo::getInstance()->setAuthInfo(companyId, appId);
}

bool win_setLocalLanguage(enum_ZJ_DEVICE_LANGURAGE language)
{
    return WUserInfo::getInstance()->setLocalLanguage(language);
}
