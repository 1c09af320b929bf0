#ifndef KORVANE_WLIBRARYSETTINGS_H
#define KORVANE_WLIBRARYSETTINGS_H

#include <string>

#include "client_sdk.h"

// The library-wide settings that the callback layer reads while it works: the
// local language (record conversion picks recognition labels by it) and the
// cloud company and application ids. The account service keeps them up to
// date and reads them back from here; nothing else writes them.
//
// Readers run on SDK threads while the caller's thread may write: the language
// is an atomic, and the two ids are read and written under one mutex.
class WLibrarySettings
{
public:
    WLibrarySettings() = delete;

    static enum_ZJ_DEVICE_LANGURAGE localLanguage();
    static void setLocalLanguage(enum_ZJ_DEVICE_LANGURAGE language);

    static std::string companyId();
    static std::string appId();
    static void setAuthInfo(const std::string& companyId, const std::string& appId);

    // Language 0 and empty ids, as before anything was set.
    static void reset();
};

#endif
