/*
 * Keeps the client's paths, ids and language in one object shared by the process, with a lock
 * taken inside each getter and setter. Getters return copies, so a caller keeps no reference into
 * the guarded strings.
 */
#include "Settings.h"

namespace simcloud {

Settings& Settings::instance()
{
    // Allocated once and not deleted, so threads still running at process exit can use it.
    static Settings* const settings = new Settings;
    return *settings;
}

void Settings::setPaths(const std::string& configPath, const std::string& cachePath)
{
    std::lock_guard<std::mutex> lock(mutex_);
    configPath_ = configPath;
    cachePath_ = cachePath;
}

std::string Settings::configPath() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return configPath_;
}

std::string Settings::cachePath() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return cachePath_;
}

void Settings::setAuthInfo(const std::string& companyId, const std::string& appId)
{
    std::lock_guard<std::mutex> lock(mutex_);
    companyId_ = companyId;
    appId_ = appId;
}

// Both ids are copied under one lock, so they come from the same setAuthInfo call.
std::pair<std::string, std::string> Settings::authInfo() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return {companyId_, appId_};
}

void Settings::setLanguage(int language)
{
    std::lock_guard<std::mutex> lock(mutex_);
    language_ = language;
}

int Settings::language() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return language_;
}

} // namespace simcloud
