/*
 * Tests the device monitors and the requests made about a device as a managed object. The monitor
 * tests call the SDK callbacks directly, so the client's functions have run by the time a push
 * returns and the result can be checked at once. They replace monitors of the shared session,
 * which the fixture puts back afterwards. The request tests log in, reset simcloud and work on one
 * named camera, then read simcloud's own state to see what arrived. Where simcloud's own reports
 * would mix with played ones, its dispatcher is held.
 */
#include "SdkSession.h"
#include "WDeviceManage.h"
#include "WMotionDetectionPrivate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// The device monitors, fed by status and event pushes that the test plays as
// the SDK would, on its own thread.

namespace {

// The SDK callbacks take non-const unsigned char pointers. The cast drops const from string
// literals too, so the text may only be read through the result.
unsigned char* u(const char* text)
{
    return reinterpret_cast<unsigned char*>(const_cast<char*>(text));
}

// Keeps simcloud's dispatcher busy until it ends, so that nothing simcloud
// delivers can come between the calls a test plays on its own thread.
class DispatcherHold
{
public:
    // Posts a job that reports its start and then blocks until the destructor releases it, and
    // waits up to ten seconds for that start. Only once the job runs is the dispatcher known to be
    // busy.
    DispatcherHold()
    {
        // Shared with the job, because the job may start after the wait below has given up and
        // this constructor has returned.
        auto entered = std::make_shared<std::promise<void>>();
        std::future<void> running = entered->get_future();
        simcloud_post(0, [entered, released = m_released.get_future().share()] {
            entered->set_value();
            released.wait();
        });
        m_holding = running.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    }
    // Releases the job but does not wait for it to finish. The job keeps its own share of the
    // future, so it can still end after this object is gone. Anything that waits for simcloud's
    // answers has to come after this point.
    ~DispatcherHold() { m_released.set_value(); }
    DispatcherHold(const DispatcherHold&) = delete;
    DispatcherHold& operator=(const DispatcherHold&) = delete;

    // False when the dispatcher did not take the hold in time.
    bool holding() const { return m_holding; }

private:
    std::promise<void> m_released;
    bool m_holding = false;
};

// Plays a status report on the calling thread. The monitor's function has run and the cache is
// filled when this returns.
void pushStatus(const char* deviceId, enum_ZJ_DEVICE_STATUS status)
{
    simcloud_callbacks().deviceStatus(u(deviceId), u(""), status);
}

class DeviceMonitors : public ::testing::Test
{
protected:
    // Only makes sure that the session and its monitors exist. There is no login, so a test that
    // needs the demo account logs in itself.
    void SetUp() override { SdkSession::instance(); }
    // Give the session its own monitors back.
    void TearDown() override
    {
        SdkSession& session = SdkSession::instance();
        // Without this, later tests that read session.deviceStatus or session.eventNotices would
        // wait for reports that still go to a finished test's function.
        win_registerDeviceStatusMonitor(session.deviceStatus->interface());
        win_registerDeviceEventNoticeMonitor(session.eventNotices->interface());
    }
};

} // namespace

TEST_F(DeviceMonitors, TheStatusCacheIsFilledAfterTheClientRan)
{
    // What the client saw of its own device's cache, inside its function.
    auto seenInside = Answers<int>::create();
    // The function holds its own copy of seenInside, as it stays registered after the test body
    // has ended, until TearDown replaces it.
    ASSERT_TRUE(win_registerDeviceStatusMonitor(
        WCallbackInterface<WDeviceStatueCallback>([seenInside](WCallback<WDeviceStatueCallback> report) {
            // simcloud may report its own devices through the same monitor, and those would upset
            // the count of two below.
            if (report.data.deviceId != "CACHE-1")
                return;
            WCallback<int> seen;
            seen.data = win_getDeviceRealStatus(report.data.deviceId);
            seenInside->add(seen);
        })));

    // An id that was never reported reads as 0. The first value seen inside the function depends
    // on it.
    EXPECT_EQ(win_getDeviceRealStatus("CACHE-1"), 0);
    pushStatus("CACHE-1", EN_ZJ_DEVICE_STATUS_ONLINE);
    EXPECT_EQ(win_getDeviceRealStatus("CACHE-1"), EN_ZJ_DEVICE_STATUS_ONLINE);
    pushStatus("CACHE-1", EN_ZJ_DEVICE_STATUS_SLEEP);
    EXPECT_EQ(win_getDeviceRealStatus("CACHE-1"), EN_ZJ_DEVICE_STATUS_SLEEP);

    const auto seen = seenInside->all();
    ASSERT_EQ(seen.size(), 2u);
    // During the ONLINE report the cache still gave 0, and during the SLEEP report it gave ONLINE.
    // A client can therefore compare the new status in the report with the previous one in the
    // cache.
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

    // Counts the reports of this test's device only, since either monitor may also have received
    // reports about others.
    auto reportsOf = [](const std::vector<WCallback<WDeviceStatueCallback>>& reports) {
        return std::count_if(reports.begin(), reports.end(),
                             [](const auto& report) { return report.data.deviceId == "CACHE-2"; });
    };
    EXPECT_EQ(reportsOf(first->all()), 0);
    EXPECT_EQ(reportsOf(second->all()), 1);
    // The cache does not depend on which monitor is registered, so it is filled after the
    // replacement as well.
    EXPECT_EQ(win_getDeviceRealStatus("CACHE-2"), EN_ZJ_DEVICE_STATUS_AWAKE);
}

TEST_F(DeviceMonitors, AStatusMonitorWithoutFunctionStillFillsTheCache)
{
    // An empty function is accepted here, unlike in the monitors that refuse it below, because the
    // registration also serves the cache.
    EXPECT_TRUE(win_registerDeviceStatusMonitor(WCallbackInterface<WDeviceStatueCallback>()));
    pushStatus("CACHE-3", EN_ZJ_DEVICE_STATUS_OFFLINE);
    EXPECT_EQ(win_getDeviceRealStatus("CACHE-3"), EN_ZJ_DEVICE_STATUS_OFFLINE);
}

TEST_F(DeviceMonitors, TheEventNoticeMonitorCanBeRemoved)
{
    auto notices = Answers<WEventNoticeCallback>::create();
    ASSERT_TRUE(win_registerDeviceEventNoticeMonitor(notices->interface()));
    // Works on a fresh copy of the notices at each call, so the same lambda gives the count before
    // and after the removal.
    auto noticesOfTheTest = [&] {
        const auto all = notices->all();
        return std::count_if(all.begin(), all.end(),
                             [](const auto& notice) { return notice.data.deviceId == "EVENT-1"; });
    };
    stru_ZJ_EVENT_NODE event;
    // Clears the whole node, so that the fields the test does not set are zero or null when the
    // callback reads them.
    memset(&event, 0, sizeof(event));
    event.iEventType = 100000;
    simcloud_callbacks().eventNotice(u("EVENT-1"), &event);
    EXPECT_EQ(noticesOfTheTest(), 1);

    EXPECT_TRUE(win_removeDeviceEventNoticeMonitor());
    simcloud_callbacks().eventNotice(u("EVENT-1"), &event);
    // The push ran on this thread, so a notice that still got through would already be counted
    // here.
    EXPECT_EQ(noticesOfTheTest(), 1);
    // Removing a monitor that is no longer there also counts as success.
    EXPECT_TRUE(win_removeDeviceEventNoticeMonitor());
}

TEST_F(DeviceMonitors, MonitorsWithoutFunctionAreRefused)
{
    // TearDown does not put these four monitors back, so a refusal has to leave the session's own
    // registrations in place for the tests that follow.
    EXPECT_FALSE(win_registerDeviceDiscoveryMonitor(WCallbackInterface<WSearchDeviceCallback>()));
    EXPECT_FALSE(win_registerDeviceConfigChangeMonitor(WCallbackInterface<WDeviceConfigChangeCallback>()));
    EXPECT_FALSE(win_registerGroupUpdateMonitor(WCallbackInterface<int>()));
    EXPECT_FALSE(win_registerSeverStatusMonitor(WCallbackInterface<WSeverStateCallback>()));
}

TEST_F(DeviceMonitors, SessionMonitorsReceiveTheirPushes)
{
    SdkSession& session = SdkSession::instance();
    // The session collects over the whole run, so the tests wait for one more than the count taken
    // before the push.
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
    // The fixture does not log in, and this test needs a device of the demo account.
    ASSERT_TRUE(session.loginDemo());
    const std::string battery = demoDeviceId([](const Json::Value& device) { return device["lowPower"].asBool(); });
    ASSERT_FALSE(battery.empty());

    auto woken = Answers<int>::create();
    ASSERT_TRUE(win_awakeLowPowerDevice(battery, woken->interface(10000)));
    EXPECT_EQ(woken->first().code, 0);
    // The new status is waited for separately from the answer to the request. Either ONLINE or
    // AWAKE will do, as both mean that the camera has left its sleep.
    EXPECT_TRUE(waitUntil([&] {
        const int status = win_getDeviceRealStatus(battery);
        return status == EN_ZJ_DEVICE_STATUS_ONLINE || status == EN_ZJ_DEVICE_STATUS_AWAKE;
    }));
    bool reported = false;
    for (const auto& report : session.deviceStatus->all())
        reported = reported || report.data.deviceId == battery;
    EXPECT_TRUE(reported);
}

TEST_F(DeviceMonitors, TheStatusCacheTakesReportsAndReadsFromSeveralThreads)
{
    // Reports from two SDK threads while two application threads read the
    // cache and the device lists built from it.
    std::atomic<bool> done {false};
    std::vector<std::thread> threads;
    for (int writer = 0; writer < 2; ++writer) {
        // The writer's number is captured by value, because the loop variable changes while the
        // thread is running.
        threads.emplace_back([writer] {
            const std::string id = "RACE-" + std::to_string(writer);
            for (int i = 0; i < 2000; ++i)
                pushStatus(id.c_str(), i % 2 ? EN_ZJ_DEVICE_STATUS_ONLINE : EN_ZJ_DEVICE_STATUS_SLEEP);
            // The loop ends on ONLINE, as its last i is 1999. This last report makes the final
            // status one that the loop never pushes, so the check at the end shows that the latest
            // report won.
            pushStatus(id.c_str(), EN_ZJ_DEVICE_STATUS_AWAKE);
        });
    }
    for (int reader = 0; reader < 2; ++reader) {
        threads.emplace_back([&done] {
            while (!done) {
                const int status = win_getDeviceRealStatus("RACE-0");
                // 0 is allowed because a reader may look before the first report about RACE-0 has
                // come.
                EXPECT_TRUE(status == 0 || status == EN_ZJ_DEVICE_STATUS_ONLINE || status == EN_ZJ_DEVICE_STATUS_SLEEP
                            || status == EN_ZJ_DEVICE_STATUS_AWAKE);
                // The result is not looked at. The call is here to read the cache through the
                // device lists while reports come in.
                win_getDeviceListAll();
            }
        });
    }
    // The threads were added as writers first, then readers. The readers stop only when done is
    // set, so the writers are joined before that. Joining a reader first would never return.
    threads[0].join();
    threads[1].join();
    done = true;
    threads[2].join();
    threads[3].join();
    EXPECT_EQ(win_getDeviceRealStatus("RACE-0"), EN_ZJ_DEVICE_STATUS_AWAKE);
    EXPECT_EQ(win_getDeviceRealStatus("RACE-1"), EN_ZJ_DEVICE_STATUS_AWAKE);
}

// Requests about a device as a managed object, on a plain camera of the demo
// account.
namespace {

class DeviceRequests : public ::testing::Test
{
protected:
    // The camera is picked by its name, so each test of this fixture works on the same device. The
    // reset matters to tests that count requests, such as the two expected for a device code.
    void SetUp() override
    {
        ASSERT_TRUE(SdkSession::instance().loginDemo());
        simcloud_reset();
        m_camera = demoDeviceId(
            [](const Json::Value& device) { return device["name"].asString() == "Parking Lot East"; });
        ASSERT_FALSE(m_camera.empty());
    }

    std::string m_camera;
};

// Written out a second time instead of taken from WDeviceManage, so that a change to the constant
// there fails the test. The text is compared character by character, including the order of the
// keys. The end time 86400 is 24 * 3600, the seconds of a day.
const char* const kAllDayOutput =
    R"({"EmailFlag":"0","PushFlag":"3","SMSFlag":"0","Interval":"30","StartTime":"0","EndTime":"86400","SpanFlag":"0"})";

} // namespace

TEST_F(DeviceRequests, TheAllDayMotionAlarmHandsOverTheWholeTree)
{
    // The document the alarm must carry: the device's own settings with
    // motion, human and face on at sensitivity 80.
    WMotionDetectionPrivate expected(m_camera);
    // The expected document is built before the request goes out, from the device's settings as
    // they are at that time.
    for (win::AlarmType type : {win::AlarmMotion, win::AlarmHuman, win::AlarmFace}) {
        expected.setStatus(type, true);
        expected.setSensitive(type, 80);
    }

    auto answers = Answers<int>::create();
    ASSERT_TRUE(win_setMotionAllDayAlarm(m_camera, answers->interface(10000)));
    EXPECT_EQ(answers->first().code, 0);

    const SimcloudAlarmPolicy policy = simcloud_alarm_policy(m_camera);
    ASSERT_TRUE(policy.set);
    EXPECT_EQ(policy.flag, 1);
    EXPECT_EQ(policy.openFlag, 1);
    EXPECT_EQ(policy.iotType, 1000);
    EXPECT_EQ(policy.iotId, 0);
    EXPECT_EQ(policy.value24, 0);
    // Compares the whole text, so settings that the alarm should not touch have to arrive
    // unchanged too.
    EXPECT_EQ(policy.document, expected.toJson());
    Json::Value document;
    ASSERT_TRUE(Json::Reader().parse(policy.document, document));
    // Parsed again to check the values apart from the class that built them. Both are strings,
    // "80" and "1", not numbers.
    for (const char* kind : {"Motion", "Human", "Face"}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(document[kind]["Sensitive"], "80");
        EXPECT_EQ(document[kind]["Status"], "1");
    }

    ASSERT_EQ(policy.events.size(), 3u);
    // The events are compared by position, so their order counts: the types go down from 100002 to
    // 100000.
    const int types[] = {100002, 100001, 100000};
    for (size_t i = 0; i < 3; ++i) {
        const SimcloudAlarmEvent& event = policy.events[i];
        SCOPED_TRACE(event.alarmType);
        EXPECT_EQ(event.alarmType, types[i]);
        EXPECT_EQ(event.flag, 1);
        EXPECT_EQ(event.openFlag, 1);
        // 127 has its seven low bits set, one for each day of the week.
        EXPECT_EQ(event.weekFlag, 127);
        EXPECT_EQ(event.startTime, 0);
        EXPECT_EQ(event.endTime, 86400);
        EXPECT_EQ(event.value24, 0);
        ASSERT_EQ(event.outputs.size(), 1u);
        EXPECT_EQ(event.outputs[0].flag, 1);
        EXPECT_EQ(event.outputs[0].iotType, 1013);
        EXPECT_EQ(event.outputs[0].iotId, 0);
        EXPECT_EQ(event.outputs[0].prop, kAllDayOutput);
        EXPECT_EQ(event.outputs[0].prop.size(), 111u);
    }
    // Compares the text and not the pointers, and ties the product's constant to the copy used
    // above.
    EXPECT_STREQ(WDeviceManage::kAllDayAlarmOutput, kAllDayOutput);

    auto deleted = Answers<int>::create();
    ASSERT_TRUE(win_deleteAlarmPolicy(m_camera, 1, 0, 1000, deleted->interface(10000)));
    EXPECT_EQ(deleted->first().code, 0);
    EXPECT_FALSE(simcloud_alarm_policy(m_camera).set);
}

TEST_F(DeviceRequests, ARefusedAlarmPolicyIsFalseAndLeavesNothingSet)
{
    // The SDK takes the tree over also when it refuses: the leak check of the
    // sanitizer build sees every node freed.
    simcloud_fail_next("ZJ_SetAlarmPolicy", -6);
    // The request has no function to answer to, so the refusal shows only in the return value and
    // in the policy that is not set.
    EXPECT_FALSE(win_setMotionAllDayAlarm(m_camera, WCallbackInterface<int>()));
    EXPECT_FALSE(simcloud_alarm_policy(m_camera).set);
}

TEST_F(DeviceRequests, TimerPoliciesAreSetOneByOneOrAsAList)
{
    // A single policy is passed by the address of a local variable, so unlike the nodes of the
    // list below it stays the caller's.
    str_zj_timepolicy_node single;
    memset(&single, 0, sizeof(single));
    single.iPolicyId = 7;
    single.uiWeekFlag = 127;
    single.uiEndTime = 3600;
    auto set = Answers<int>::create();
    ASSERT_TRUE(win_setTimerPolicy(m_camera, &single, set->interface(10000)));
    EXPECT_EQ(set->first().code, 0);
    EXPECT_EQ(simcloud_timer_policy_ids(m_camera), (std::vector<int> {7}));

    // The list's nodes go to the SDK; its head stays ours.
    stru_COS_LIST list;
    // A cleared head is an empty list, which the nodes are then added to.
    memset(&list, 0, sizeof(list));
    for (int id : {11, 12}) {
        // Each node is allocated on its own because the SDK takes the list's nodes over. Nodes on
        // the stack could not be handed on like that.
        auto* node = static_cast<str_zj_timepolicy_node*>(Cos_MallocClr(sizeof(str_zj_timepolicy_node)));
        node->iPolicyId = id;
        // Ties the embedded list node to the policy that holds it, and has to be done before the
        // node is added to the list.
        Cos_list_NodeInit(&node->stNode, node);
        Cos_List_NodeAddTail(&list, &node->stNode);
    }
    auto replaced = Answers<int>::create();
    ASSERT_TRUE(win_setTimerPolicy(m_camera, &list, replaced->interface(10000)));
    EXPECT_EQ(replaced->first().code, 0);
    // A list replaces what was set before: policy 7 from the single call is gone and only 11 and
    // 12 remain.
    EXPECT_EQ(simcloud_timer_policy_ids(m_camera), (std::vector<int> {11, 12}));

    auto deleted = Answers<int>::create();
    ASSERT_TRUE(win_deleteTimerPolicy(m_camera, 11, deleted->interface(10000)));
    EXPECT_EQ(deleted->first().code, 0);
    EXPECT_EQ(simcloud_timer_policy_ids(m_camera), (std::vector<int> {12}));
}

TEST_F(DeviceRequests, ADeviceCodeGivesTheDeviceAndItsOwner)
{
    // The pointer is used after the loop, so demoWorld() has to return a reference to a document
    // that lives on.
    const Json::Value* device = nullptr;
    for (const Json::Value& candidate : demoWorld()["devices"]) {
        if (candidate["id"].asString() == m_camera)
            device = &candidate;
    }
    ASSERT_NE(device, nullptr);
    const std::string code = (*device)["code"].asString();

    auto shortForm = Answers<WDeviceIdCallback>::create();
    // The short form takes only the code. The answer names both the device and the account that
    // owns it.
    ASSERT_TRUE(win_getDeviceIdByLicense(code, shortForm->interface(10000)));
    const auto answer = shortForm->first();
    EXPECT_EQ(answer.code, 0);
    EXPECT_EQ(answer.data.deviceId, m_camera);
    EXPECT_EQ(answer.data.ownerId, SdkSession::kDemoUserId);

    auto longForm = Answers<WDeviceIdCallback>::create();
    ASSERT_TRUE(win_getDeviceIdByLicense(SdkSession::kCompanyId, SdkSession::kAppId, code, longForm->interface(10000)));
    EXPECT_EQ(longForm->first().data.deviceId, m_camera);

    // The short form sends the ids given at start-up.
    const auto requests = simcloud_requests("ZJ_GetDeviceIdByCTEI");
    // Both forms end in the same SDK request. After the request id come the company id, the app id
    // and the code, so the two entries differ only in the request id.
    ASSERT_EQ(requests.size(), 2u);
    for (const SimcloudRequest& request : requests) {
        ASSERT_EQ(request.args.size(), 4u);
        EXPECT_EQ(request.args[1], SdkSession::kCompanyId);
        EXPECT_EQ(request.args[2], SdkSession::kAppId);
        EXPECT_EQ(request.args[3], code);
    }
}

TEST_F(DeviceRequests, ALanSearchPushesTheDevicesFound)
{
    SdkSession& session = SdkSession::instance();
    // Earlier searches may have left entries in the session's list, so only a growing count shows
    // that this search found something.
    const size_t before = session.discoveries->count();
    ASSERT_TRUE(win_searchDevice());
    ASSERT_TRUE(session.discoveries->waitFor(before + 1));
    EXPECT_FALSE(session.discoveries->all().back().data.deviceId.empty());
}

TEST_F(DeviceRequests, TheVersionCheckIsAnswered)
{
    auto answers = Answers<WDevCheckVersionCallback>::create();
    ASSERT_TRUE(win_checkDeviceVersion(m_camera, answers->interface(10000)));
    EXPECT_EQ(answers->first().code, 0);
}

TEST_F(DeviceRequests, AnUpgradeReportsUntilItsEnd)
{
    ASSERT_TRUE(simcloud_set_upgrade_available(m_camera, "V9.0.0.1"));
    // With 10 ms between steps, the eleven reports take about a tenth of a second.
    simcloud_set_upgrade_step_ms(10);
    auto reports = Answers<WDevUpgradeStatusCallback>::create();
    auto started = Answers<int>::create();
    ASSERT_TRUE(win_upgradeDeviceVersion(m_camera, reports->interface(), started->interface(10000)));
    EXPECT_EQ(started->first().code, 0);
    // The count is checked first, because back() on an empty list is undefined.
    ASSERT_TRUE(waitUntil([&] { return reports->count() > 0 && reports->all().back().data.progress == 100; }));
    // Waits until simcloud has nothing left to deliver, so that a report after 100 would show up
    // in the exact list below.
    ASSERT_TRUE(simcloud_wait_idle(5000));

    std::vector<int> progress;
    for (const auto& report : reports->all()) {
        EXPECT_EQ(report.data.deviceId, m_camera);
        progress.push_back(report.data.progress);
    }
    EXPECT_EQ(progress, (std::vector<int> {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    // Once the upgrade is through, simcloud no longer offers a newer firmware for the camera.
    EXPECT_TRUE(simcloud_device_state(m_camera).latestFirmware.empty());
}

// The answer and the first report may come before the request's call
// returns: both were registered before it went out.
TEST_F(DeviceRequests, AnUpgradeAnsweredBeforeItsCallReturnsIsHeardWhole)
{
    ASSERT_TRUE(simcloud_set_upgrade_available(m_camera, "V9.0.0.1"));
    simcloud_set_upgrade_step_ms(10);
    auto reports = Answers<WDevUpgradeStatusCallback>::create();
    auto started = Answers<int>::create();
    simcloud_answer_before_return_next("ZJ_SetPeerStartUpgrade");
    ASSERT_TRUE(win_upgradeDeviceVersion(m_camera, reports->interface(), started->interface(10000)));
    // Reads the count without waiting. The answer has to be there already when the call returns,
    // which shows that the callbacks were registered before the request went out.
    ASSERT_EQ(started->count(), 1u);
    EXPECT_EQ(started->all()[0].code, 0);
    ASSERT_EQ(reports->count(), 1u);
    EXPECT_EQ(reports->all()[0].data.progress, 0);
    ASSERT_TRUE(waitUntil([&] { return reports->count() > 0 && reports->all().back().data.progress == 100; }));
    // Eleven are the steps 0, 10 and so on up to 100. The early report is therefore neither lost
    // nor delivered twice.
    EXPECT_EQ(reports->count(), 11u);
}

TEST_F(DeviceRequests, AReportAbove98EndsTheUpgradeRegistration)
{
    ASSERT_TRUE(simcloud_set_upgrade_available(m_camera, "V9.0.0.1"));
    simcloud_set_upgrade_step_ms(10);
    auto reports = Answers<WDevUpgradeStatusCallback>::create();
    auto started = Answers<int>::create();
    {
        // Reports played as the SDK would, 50 then 100, while simcloud's own
        // wait behind the hold: nothing of simcloud's comes before or between.
        DispatcherHold hold;
        // Without the hold, simcloud's first report of 0 could come in before or between the two
        // played ones.
        ASSERT_TRUE(hold.holding());
        ASSERT_TRUE(win_upgradeDeviceVersion(m_camera, reports->interface(), started->interface(10000)));
        // 50 is not above 98, so the registration stays. The 100 on the next line is above it: it
        // is still delivered and then ends the registration.
        simcloud_callbacks().upgradeStatus(u(m_camera.c_str()), 1, 50);
        simcloud_callbacks().upgradeStatus(u(m_camera.c_str()), 2, 100);
    }
    // Read only after the hold's block has closed, as simcloud's answer to the request waits
    // behind the hold as well.
    EXPECT_EQ(started->first().code, 0);
    ASSERT_TRUE(simcloud_wait_idle(5000));

    // simcloud's reports, 0 to 100, came after the end and reached nobody.
    std::vector<int> progress;
    for (const auto& report : reports->all())
        progress.push_back(report.data.progress);
    EXPECT_EQ(progress, (std::vector<int> {50, 100}));
}

TEST_F(DeviceRequests, ARefusedUpgradeLeavesNoReportRegistration)
{
    simcloud_fail_next("ZJ_SetPeerStartUpgrade", -4);
    auto reports = Answers<WDevUpgradeStatusCallback>::create();
    EXPECT_FALSE(win_upgradeDeviceVersion(m_camera, reports->interface(), WCallbackInterface<int>()));
    // Played on this thread, so a registration left behind would have raised the count before the
    // next line reads it.
    simcloud_callbacks().upgradeStatus(u(m_camera.c_str()), 1, 50);
    EXPECT_EQ(reports->count(), 0u);

    auto stopped = Answers<int>::create();
    // Stopping is answered with 0 even though the upgrade was refused and never started.
    ASSERT_TRUE(win_stopUpgradeByDeviceVersion(m_camera, stopped->interface(10000)));
    EXPECT_EQ(stopped->first().code, 0);
}
