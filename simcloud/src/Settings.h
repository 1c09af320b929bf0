#ifndef SIMCLOUD_SETTINGS_H
#define SIMCLOUD_SETTINGS_H

#include <mutex>
#include <string>
#include <utility>

namespace simcloud {

// What the lifecycle and settings calls stored: the folders of ZJ_Init, the
// auth ids and the local language. One mutex; any thread.
class Settings {
public:
    static Settings& instance();

    void setPaths(const std::string& configPath, const std::string& cachePath);
    std::string configPath() const;
    std::string cachePath() const;

    void setAuthInfo(const std::string& companyId, const std::string& appId);
    // (company id, application id).
    std::pair<std::string, std::string> authInfo() const;

    void setLanguage(int language);
    // 0 until set.
    int language() const;

private:
    Settings() = default;

    mutable std::mutex mutex_;
    std::string configPath_;
    std::string cachePath_;
    std::string companyId_;
    std::string appId_;
    int language_ = 0;
};

}  // namespace simcloud

#endif  // SIMCLOUD_SETTINGS_H
