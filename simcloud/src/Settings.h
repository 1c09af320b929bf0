#ifndef SIMCLOUD_SETTINGS_H
#define SIMCLOUD_SETTINGS_H

#include <atomic>
#include <mutex>
#include <string>
#include <utility>

namespace simcloud {

// What the lifecycle and settings calls stored: the folders of ZJ_Init, the
// auth ids and the local language. One mutex; any thread.
class Settings
{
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

    // ZJ_SetNetStatus(0) takes the client off the cloud: requests that need
    // it are refused and nothing is delivered, until another type is set.
    void setOnline(bool online) { online_ = online; }
    bool online() const { return online_; }
    // ZJ_Stop ends all deliveries until the next ZJ_Start.
    void setStopped(bool stopped) { stopped_ = stopped; }
    bool stopped() const { return stopped_; }
    // Answers and pushes reach the installed callbacks.
    bool delivering() const { return online_ && !stopped_; }

private:
    Settings() = default;

    mutable std::mutex mutex_;
    std::string configPath_;
    std::string cachePath_;
    std::string companyId_;
    std::string appId_;
    int language_ = 0;
    // Read on every delivery: atomics, not under mutex_.
    std::atomic<bool> online_ {true};
    std::atomic<bool> stopped_ {false};
};

} // namespace simcloud

#endif // SIMCLOUD_SETTINGS_H
