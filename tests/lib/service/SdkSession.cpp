/*
 * Brings the SDK up against simcloud on the first call of instance() and keeps what each start-up
 * step returned, so that tests can check it afterwards. The monitors' pushes gather in shared
 * collectors from then on, and the status helpers read those. The same first call registers a
 * gtest environment that stops the SDK once the tests are over. The free functions look up demo
 * devices in the parsed world file and poll for conditions.
 */
#include "SdkSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

// Stops the SDK and removes the session's folder after the last test.
class SessionEnvironment : public ::testing::Environment
{
public:
    void TearDown() override { SdkSession::instance().shutdown(); }
};

} // namespace

SdkSession& SdkSession::instance()
{
    // The initialiser runs once, even with several threads calling. The session is never deleted,
    // so its clean-up hangs on the environment registered here and not on a destructor.
    static SdkSession* session = [] {
        auto* created = new SdkSession();
        ::testing::AddGlobalTestEnvironment(new SessionEnvironment());
        return created;
    }();
    return *session;
}

SdkSession::SdkSession()
{
    if (const char* folder = std::getenv("WARDEYE_TEST_SDK_FOLDER")) {
        m_folder = folder;
    } else {
        // mkdtemp writes the generated name into this array, so it has to be a writable buffer.
        // When it fails it returns null and the fixed folder is used.
        char pattern[] = "/tmp/korvane-service-XXXXXX";
        m_folder = mkdtemp(pattern) ? pattern : "/tmp/korvane-service";
        m_ownsFolder = true;
    }
    std::filesystem::create_directories(configPath());
    std::filesystem::create_directories(cachePath());

    // Only win_init is captured. gtest allows one stdout capture at a time, so the session must
    // not be created while a test is capturing stdout itself.
    testing::internal::CaptureStdout();
    m_startupResults.push_back(win_init(configPath(), cachePath()));
    m_initOutput = testing::internal::GetCapturedStdout();
    m_startupResults.push_back(win_setAuthInfo(kCompanyId, kAppId));
    m_startupResults.push_back(win_setAppVersion("2.2.2.1"));
    m_startupResults.push_back(win_setNetStatus(EN_ZJ_NETWORK_TYPE_CONNECTED));
    m_startupResults.push_back(win_setLocalLanguage(EN_ZJ_DEVICE_LANGURAGE_EN));
    // The monitors are registered before win_start, so pushes caused by the start find their
    // collectors in place.
    m_startupResults.push_back(win_registerSeverStatusMonitor(serverStatus->interface()));
    m_startupResults.push_back(win_registerDeviceDiscoveryMonitor(discoveries->interface()));
    m_startupResults.push_back(win_registerDeviceStatusMonitor(deviceStatus->interface()));
    m_startupResults.push_back(win_registerDeviceEventNoticeMonitor(eventNotices->interface()));
    m_startupResults.push_back(win_registerGroupUpdateMonitor(groupUpdates->interface()));
    m_startupResults.push_back(win_registerDeviceConfigChangeMonitor(configChanges->interface()));
    m_startupResults.push_back(win_start());

    m_authInfo = simcloud_auth_info();
    m_language = simcloud_local_language();
    m_sdkConfigPath = simcloud_config_path();
    m_sdkCachePath = simcloud_cache_path();
}

void SdkSession::shutdown()
{
    // The SDK is stopped and given up to 5 seconds to go idle before its folder is deleted. A
    // folder named by the environment variable is left alone, and a failed removal does not throw.
    win_stop();
    simcloud_wait_idle(5000);
    if (m_ownsFolder) {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
}

bool SdkSession::loginDemo()
{
    if (win_isLogin()) {
        if (win_getUserId() == kDemoUserId)
            return true;
        win_logout();
    }
    auto answers = Answers<int>::create();
    if (!win_loginAccount(kDemoMobile, kDemoPassword, answers->interface(10000)))
        return false;
    if (answers->first().code != 0)
        return false;
    // A code of 0 is not taken as proof of the login; the SDK's own state is polled until it
    // agrees.
    return waitUntil([] { return win_isLogin(); });
}

int SdkSession::serverStatusCount(int status)
{
    int count = 0;
    for (const auto& push : serverStatus->all()) {
        if (push.data.status == status)
            ++count;
    }
    return count;
}

bool SdkSession::waitServerStatus(int status, int count)
{
    // `count` is a baseline read earlier: after serverStatusCount gave 2, this waits for the third
    // push.
    return waitUntil([&] { return serverStatusCount(status) > count; });
}

const Json::Value& demoWorld()
{
    static const Json::Value world = [] {
        Json::Value root;
        std::ifstream file(WARDEYE_DEMO_WORLD);
        Json::CharReaderBuilder builder;
        std::string errors;
        Json::parseFromStream(builder, file, &root, &errors);
        return root;
    }();
    return world;
}

std::string demoDeviceId(const std::function<bool(const Json::Value&)>& match)
{
    for (const Json::Value& device : demoWorld()["devices"]) {
        if (device["owner"].asString() == "u10000001" && match(device))
            return device["id"].asString();
    }
    return std::string();
}

bool waitUntil(const std::function<bool()>& condition, int boundMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
    // The condition is tested before the deadline, so it is evaluated at least once even with a
    // bound of 0.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}
