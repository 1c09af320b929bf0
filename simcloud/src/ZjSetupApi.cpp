// Request ids, ZJ_Init and the settings calls.

#include "client_sdk.h"

#include "CApiGuard.h"
#include "Request.h"
#include "RequestIds.h"
#include "RequestLog.h"
#include "SdkLog.h"
#include "SdkResult.h"
#include "Settings.h"
#include "World.h"

#include <string>

using simcloud::guarded;
using simcloud::Request;
using simcloud::RequestLog;

extern "C" {

// Runs without the guarded() wrapper and without a Request, unlike the other calls in this group.
int ZJ_GetOneReqId(void)
{
    return simcloud::RequestIds::next();
}

int ZJ_Init(const char* pcConfigPath, const char* pcCachePath)
{
    return guarded<int>(simcloud::kSdkInternalError, [&] {
        const Request request("ZJ_Init", {RequestLog::text(pcConfigPath), RequestLog::text(pcCachePath)});
        // The Request is made before the arguments are checked, so a refusal is returned ahead of
        // kSdkInvalidArgument.
        if (request.refusal() != 0) {
            return request.refusal();
        }
        // Null is tested before the first character is read. Both paths must be non-empty, and a
        // bad one returns before any setting has changed.
        if (pcConfigPath == nullptr || *pcConfigPath == '\0' || pcCachePath == nullptr || *pcCachePath == '\0') {
            // The cast keeps the lambda's deduced return type int on every path, matching
            // refusal().
            return static_cast<int>(simcloud::kSdkInvalidArgument);
        }
        simcloud::Settings::instance().setPaths(pcConfigPath, pcCachePath);
        // A fresh start is on the cloud and delivering.
        simcloud::Settings::instance().setOnline(true);
        simcloud::Settings::instance().setStopped(false);
        simcloud::SdkLog& log = simcloud::SdkLog::instance();
        // A log folder that cannot be opened does not fail the start: the problem is logged and
        // the call still returns kSdkOk.
        if (!log.openFolder(pcCachePath)) {
            log.write(__func__, __LINE__, "simcloud", 1,
                      std::string("cannot write the log in ") + pcCachePath + "; it stays on standard error");
        }
        // What users changed is read back from the configuration folder.
        simcloud::World::instance().setConfigFolder(pcConfigPath);
        return static_cast<int>(simcloud::kSdkOk);
    });
}

int ZJ_SetAuthInfo(const char* pcCompanyId, const char* pcAppId)
{
    return guarded<int>(simcloud::kSdkInternalError, [&] {
        const Request request("ZJ_SetAuthInfo", {RequestLog::text(pcCompanyId), RequestLog::text(pcAppId)});
        if (request.refusal() != 0) {
            return request.refusal();
        }
        // Only null is refused here; empty strings are stored, whereas ZJ_Init turns empty paths
        // away.
        if (pcCompanyId == nullptr || pcAppId == nullptr) {
            return static_cast<int>(simcloud::kSdkInvalidArgument);
        }
        simcloud::Settings::instance().setAuthInfo(pcCompanyId, pcAppId);
        return static_cast<int>(simcloud::kSdkOk);
    });
}

int ZJ_SetLocalLanguage(enum_ZJ_DEVICE_LANGURAGE enLanguage)
{
    return guarded<int>(simcloud::kSdkInternalError, [&] {
        // Converted first so that the log entry and the range check use the same plain number.
        const int language = static_cast<int>(enLanguage);
        const Request request("ZJ_SetLocalLanguage", {std::to_string(language)});
        if (request.refusal() != 0) {
            return request.refusal();
        }
        // Both ends are accepted, so this relies on ZH_CN being the lowest language value and
        // ZH_TW the highest.
        if (language < EN_ZJ_DEVICE_LANGURAGE_ZH_CN || language > EN_ZJ_DEVICE_LANGURAGE_ZH_TW) {
            return static_cast<int>(simcloud::kSdkInvalidArgument);
        }
        simcloud::Settings::instance().setLanguage(language);
        // Comes after setLanguage(), so the new language is already in Settings when the world is
        // told.
        simcloud::World::instance().languageChanged();
        return static_cast<int>(simcloud::kSdkOk);
    });
}

} // extern "C"
