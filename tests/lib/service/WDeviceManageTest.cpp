#include "SdkSession.h"
#include "WDeviceManage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

// The device monitors, fed by status and event pushes that the test plays as
// the SDK would, on its own thread.

namespace {

unsigned char* u(const char* text)
{
    return reinterpret_cast<unsigned char*>(const_cast<char*>(text));
}

void pushStatus(const char* deviceId, enum_ZJ_DEVICE_STATUS status)
{
    simcloud_callbacks().deviceStatus(u(deviceId), u(""), status);
}

class DeviceMonitors : public ::testing::Test
{
protected:
    void SetUp() override { SdkSession::instance(); }
    // Give the session its own monitors back.
    void TearDown() override
    {
        SdkSession& session = SdkSession::instance();
        win_registerDeviceStatusMonitor(session.deviceStatus->interface());
        win_registerDeviceEventNoticeMonitor(session.eventNotices->interface());
    }
};

} // namespace

TEST_F(DeviceMonitors, TheStatusCacheIsFilledAfterTheClientRan)
{
    // What the client saw of its own device's cache, inside its function.
    auto seenInside = Answers<int>::create();
    ASSERT_TRUE(win_registerDeviceStatusMonitor(
        WCallbackInterface<WDeviceStatueCallback>([seenInside](WCallback<WDeviceStatueCallback> report) {
            if (report.data.deviceId != "CACHE-1")
                return;
            WCallback<int> seen;
            seen.data = win_getDeviceRealStatus(report.data.deviceId);
            seenInside->add(seen);
        })));

    EXPECT_EQ(win_getDeviceRealStatus("CACHE-1"), 0);
    pushStatus("CACHE-1", EN_ZJ_DEVICE_STATUS_ONLINE);
    EXPECT_EQ(win_getDeviceRealStatus("CACHE-1"), EN_ZJ_DEVICE_STATUS_ONLINE);
    pushStatus("CACHE-1", EN_ZJ_DEVICE_STATUS_SLEEP);
    EXPECT_EQ(win_getDeviceRealStatus("CACHE-1"), EN_ZJ_DEVICE_STATUS_SLEEP);

    const auto seen = seenInside->all();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].data, 0);
    EXPECT_EQ(seen[1].data, EN_ZJ_DEVICE_STATUS_ONLINE);
}

TEST_F(DeviceMonitors, ASecondStatusMonitorReplacesTheFirst)
{
    auto first = Answers<WDeviceStatueCallback>::create();
    auto second = Answers<WDeviceStatueCallback>::create();
    ASSERT_TRUE(win_registerDeviceStatusMonitor(first->interface()));
    ASSERT_TRUE(win_registerDeviceStatusMonitor(second->interface()));
    pushStatus("CACHE-2", EN_ZJ_DEVICE_STATUS_AWAKE);

    auto reportsOf = [](const std::vector<WCallback<WDeviceStatueCallback>>& reports) {
        return std::count_if(reports.begin(), reports.end(),
                             [](const auto& report) { return report.data.deviceId == "CACHE-2"; });
    };
    EXPECT_EQ(reportsOf(first->all()), 0);
    EXPECT_EQ(reportsOf(second->all()), 1);
    EXPECT_EQ(win_getDeviceRealStatus("CACHE-2"), EN_ZJ_DEVICE_STATUS_AWAKE);
}

TEST_F(DeviceMonitors, AStatusMonitorWithoutFunctionStillFillsTheCache)
{
    EXPECT_TRUE(win_registerDeviceStatusMonitor(WCallbackInterface<WDeviceStatueCallback>()));
    pushStatus("CACHE-3", EN_ZJ_DEVICE_STATUS_OFFLINE);
    EXPECT_EQ(win_getDeviceRealStatus("CACHE-3"), EN_ZJ_DEVICE_STATUS_OFFLINE);
}

TEST_F(DeviceMonitors, TheEventNoticeMonitorCanBeRemoved)
{
    auto notices = Answers<WEventNoticeCallback>::create();
    ASSERT_TRUE(win_registerDeviceEventNoticeMonitor(notices->interface()));
    auto noticesOfTheTest = [&] {
        const auto all = notices->all();
        return std::count_if(all.begin(), all.end(),
                             [](const auto& notice) { return notice.data.deviceId == "EVENT-1"; });
    };
    stru_ZJ_EVENT_NODE event;
    memset(&event, 0, sizeof(event));
    event.iEventType = 100000;
    simcloud_callbacks().eventNotice(u("EVENT-1"), &event);
    EXPECT_EQ(noticesOfTheTest(), 1);

    EXPECT_TRUE(win_removeDeviceEventNoticeMonitor());
    simcloud_callbacks().eventNotice(u("EVENT-1"), &event);
    EXPECT_EQ(noticesOfTheTest(), 1);
    EXPECT_TRUE(win_removeDeviceEventNoticeMonitor());
}

TEST_F(DeviceMonitors, MonitorsWithoutFunctionAreRefused)
{
    EXPECT_FALSE(win_registerDeviceDiscoveryMonitor(WCallbackInterface<WSearchDeviceCallback>()));
    EXPECT_FALSE(win_registerDeviceConfigChangeMonitor(WCallbackInterface<WDeviceConfigChangeCallback>()));
    EXPECT_FALSE(win_registerGroupUpdateMonitor(WCallbackInterface<int>()));
    EXPECT_FALSE(win_registerSeverStatusMonitor(WCallbackInterface<WSeverStateCallback>()));
}

TEST_F(DeviceMonitors, SessionMonitorsReceiveTheirPushes)
{
    SdkSession& session = SdkSession::instance();
    const size_t changes = session.configChanges->count();
    const size_t groups = session.groupUpdates->count();
    simcloud_callbacks().deviceCfgChange(u("CFG-1"), EN_ZJ_DEVCFG_ITEM_NAME);
    simcloud_callbacks().groupStatus();
    ASSERT_TRUE(session.configChanges->waitFor(changes + 1));
    EXPECT_EQ(session.configChanges->all().back().data.deviceId, "CFG-1");
    EXPECT_TRUE(session.groupUpdates->waitFor(groups + 1));
}

TEST_F(DeviceMonitors, AWokenBatteryCameraIsReportedAwake)
{
    SdkSession& session = SdkSession::instance();
    ASSERT_TRUE(session.loginDemo());
    const std::string battery = demoDeviceId([](const Json::Value& device) { return device["lowPower"].asBool(); });
    ASSERT_FALSE(battery.empty());

    auto woken = Answers<int>::create();
    ASSERT_TRUE(win_awakeLowPowerDevice(battery, woken->interface(10000)));
    EXPECT_EQ(woken->first().code, 0);
    EXPECT_TRUE(waitUntil([&] {
        const int status = win_getDeviceRealStatus(battery);
        return status == EN_ZJ_DEVICE_STATUS_ONLINE || status == EN_ZJ_DEVICE_STATUS_AWAKE;
    }));
    bool reported = false;
    for (const auto& report : session.deviceStatus->all())
        reported = reported || report.data.deviceId == battery;
    EXPECT_TRUE(reported);
}
