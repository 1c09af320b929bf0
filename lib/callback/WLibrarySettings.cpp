/*
 * Keeps one process-wide language number and a pair of id strings behind static accessors. The
 * getters return copies, so no caller holds a reference into the guarded strings.
 */
#include "WLibrarySettings.h"

#include <atomic>
#include <mutex>

namespace {

std::atomic<int> g_localLanguage{0};

struct Ids
{
    std::mutex mutex;
    // Guarded by mutex.
    std::string companyId;
    std::string appId;
};

// Never destroyed: an SDK thread may still read during the process's exit.
Ids& ids()
{
    // C++ runs this initialisation once, even when several threads arrive first together.
    static Ids* const instance = new Ids();
    return *instance;
}

} // namespace

enum_ZJ_DEVICE_LANGURAGE WLibrarySettings::localLanguage()
{
    return static_cast<enum_ZJ_DEVICE_LANGURAGE>(g_localLanguage.load());
}

void WLibrarySettings::setLocalLanguage(enum_ZJ_DEVICE_LANGURAGE language)
{
    g_localLanguage.store(static_cast<int>(language));
}

std::string WLibrarySettings::companyId()
{
    std::lock_guard<std::mutex> lock(ids().mutex);
    return ids().companyId;
}

std::string WLibrarySettings::appId()
{
    std::lock_guard<std::mutex> lock(ids().mutex);
    return ids().appId;
}

void WLibrarySettings::setAuthInfo(const std::string& companyId, const std::string& appId)
{
    // One lock spans both writes, but companyId() and appId() lock separately, so two calls may
    // see different updates.
    std::lock_guard<std::mutex> lock(ids().mutex);
    ids().companyId = companyId;
    ids().appId = appId;
}

void WLibrarySettings::reset()
{
    g_localLanguage.store(0);
    std::lock_guard<std::mutex> lock(ids().mutex);
    ids().companyId.clear();
    ids().appId.clear();
}
