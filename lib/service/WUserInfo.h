#ifndef KORVANE_WUSERINFO_H
#define KORVANE_WUSERINFO_H

#include <mutex>
#include <string>

#include "client_sdk.h"

// The library-wide settings that other parts read while they work: the local
// language (record conversion picks recognition labels by it) and the cloud
// company and application ids (device look-up by code sends them).
//
// The fields are not locked: the program sets them once at start-up, before
// the SDK runs, and SDK threads only read them afterwards.
class WUserInfo
{
public:
    static WUserInfo* getInstance();
    static void clear();

    // Keeps both ids only when the SDK accepts them.
    bool setAuthInfo(const std::string& companyId, const std::string& appId);
    // Stores the language whatever the SDK answers; true when the SDK accepted it.
    bool setLocalLanguage(enum_ZJ_DEVICE_LANGURAGE language);

    enum_ZJ_DEVICE_LANGURAGE getLocalLanguage() const;
    std::string getCompanyId() const;
    std::string getAppId() const;

private:
    WUserInfo() = default;

    static WUserInfo* m_instance;
    static std::mutex m_mutex;

    enum_ZJ_DEVICE_LANGURAGE m_localLanguage = static_cast<enum_ZJ_DEVICE_LANGURAGE>(0);
    std::string m_companyId;
    std::string m_appId;
};

#endif
