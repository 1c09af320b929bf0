#ifndef TESTS_SDKSESSION_H
#define TESTS_SDKSESSION_H

#include "Answers.h"
#include "korvane.h"
#include "simcloud_control.h"

#include <json/json.h>

#include <functional>

#include <string>
#include <vector>

// The program's start-up, run once per test process against simcloud in a
// folder of its own: win_init, win_setAuthInfo, win_setAppVersion,
// win_setNetStatus(2), win_setLocalLanguage, the six monitors, win_start.
//
// The SDK folders are a fresh temporary folder, removed at the end of the
// process, unless WARDEYE_TEST_SDK_FOLDER names one (a child process that
// must see what an earlier process left there).
class SdkSession
{
public:
    static constexpr const char* kDemoMobile = "13800000001";
    static constexpr const char* kDemoPassword = "Wardeye_2026";
    static constexpr const char* kDemoUserId = "u10000001";
    static constexpr const char* kViewerEmail = "viewer@wardeye.test";
    static constexpr const char* kCompanyId = "82539d62f0f54b78";
    static constexpr const char* kAppId = "4031872265904418";

    // Starts on first use.
    static SdkSession& instance();

    std::string folder() const { return m_folder; }
    std::string configPath() const { return m_folder + "/config"; }
    std::string cachePath() const { return m_folder + "/cache"; }

    // What the start-up calls returned, in call order, and what win_init
    // printed.
    std::vector<bool> startupResults() const { return m_startupResults; }
    std::string initOutput() const { return m_initOutput; }
    // What simcloud held right after the start-up.
    SimcloudAuthInfo startupAuthInfo() const { return m_authInfo; }
    int startupLanguage() const { return m_language; }
    std::string startupConfigPath() const { return m_sdkConfigPath; }
    std::string startupCachePath() const { return m_sdkCachePath; }

    // Logs in with the demo account unless it is logged in already; true once
    // the SDK holds its token.
    bool loginDemo();

    // Pushes of the monitors, in arrival order.
    std::shared_ptr<Answers<WSeverStateCallback>> serverStatus = Answers<WSeverStateCallback>::create();
    std::shared_ptr<Answers<WSearchDeviceCallback>> discoveries = Answers<WSearchDeviceCallback>::create();
    std::shared_ptr<Answers<WDeviceStatueCallback>> deviceStatus = Answers<WDeviceStatueCallback>::create();
    std::shared_ptr<Answers<WEventNoticeCallback>> eventNotices = Answers<WEventNoticeCallback>::create();
    std::shared_ptr<Answers<int>> groupUpdates = Answers<int>::create();
    std::shared_ptr<Answers<WDeviceConfigChangeCallback>> configChanges =
        Answers<WDeviceConfigChangeCallback>::create();

    // Number of server-status pushes with this status so far.
    int serverStatusCount(int status);
    // Waits until more than `count` pushes with this status have arrived.
    bool waitServerStatus(int status, int count);

    void shutdown();

private:
    SdkSession();

    std::string m_folder;
    bool m_ownsFolder = false;
    std::vector<bool> m_startupResults;
    std::string m_initOutput;
    SimcloudAuthInfo m_authInfo;
    int m_language = 0;
    std::string m_sdkConfigPath;
    std::string m_sdkCachePath;
};

// simcloud's demo world file, parsed.
const Json::Value& demoWorld();

// A device of simcloud's demo world (simcloud/worlds/demo.json) owned by the
// demo account, the first that `match` accepts; empty when none does.
std::string demoDeviceId(const std::function<bool(const Json::Value&)>& match);

// Bounded polling for a condition that no callback reports.
bool waitUntil(const std::function<bool()>& condition, int boundMs = 10000);

#endif
