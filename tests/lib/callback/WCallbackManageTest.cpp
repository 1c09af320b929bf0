/*
 * Drives one process-wide callback hub from both ends: a test registers a function with the hub,
 * then calls the matching entry of a C callback table and counts what arrives. The hub keeps each
 * registration under an integer key and links that key to an owner object, whose destruction must
 * take its registrations away. The hub outlives every test, so requests take fresh ids, and
 * registrations under fixed keys have to be ended by their owner or by key. Two lists of rows, one
 * for the hub's tables and one for the ways a registration ends, feed the broad tests; the others
 * follow replacement, time-outs, threads and follow-up requests.
 */
#include "WCallbackManage.h"
#include "WCallbackObject.h"

#include "simcloud_control.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// It declares no destructor, so any withdrawal seen when one is destroyed comes from the base
// class. Tests that need to choose that moment hold it in a unique_ptr and reset it.
struct HubOwner : WCallbackObject
{
    int payload = 0; // something for the owner to be besides its base
};

// Registered functions share this by shared_ptr, so one that the hub still holds after a test has
// ended writes to live memory. The members are atomic because a time-out is delivered on another
// thread while the test thread sleeps and polls.
struct Counter
{
    std::atomic<int> calls {0};
    std::atomic<int> lastCode {0};
};

// With the default null owner, no object's destruction ends the registration; it lasts until it is
// delivered, times out, is replaced or is removed by key.
template <typename T>
WCallbackInterface<T> counting(const std::shared_ptr<Counter>& counter, WCallbackObject* owner = nullptr)
{
    WCallbackInterface<T> interface([counter](WCallback<T> result) {
        // The code is stored before the count goes up. A test that waits for calls to leave 0 can
        // then read lastCode at once and find the code of that call.
        counter->lastCode = result.code;
        ++counter->calls;
    });
    interface.owner = owner;
    return interface;
}

class WCallbackManageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        hub = WCallbackManage::getInstance();
        // Through this table a test plays the part of the C library. Tests check their counters
        // right after calling an entry, so they rely on the delivery being finished when the call
        // returns.
        cb = simcloud_callbacks();
    }

    WCallbackManage* hub = nullptr;
    SimcloudCallbacks cb;
};

// Drops the const of a string literal to fit the C signatures. Whoever receives the pointer may
// only read through it, since writing to a literal is undefined behaviour.
unsigned char* u(const char* text)
{
    return reinterpret_cast<unsigned char*>(const_cast<char*>(text));
}

// Unlike counting(), this captures a bare pointer, so the counter must live at least as long as
// the registration. Callers have to end the registration before they free the counter.
template <typename T>
WCallbackInterface<T> arrivingAt(std::atomic<int>* arrivals, WCallbackObject* owner)
{
    WCallbackInterface<T> interface([arrivals](WCallback<T>) { ++*arrivals; });
    interface.owner = owner;
    return interface;
}

// One table of the hub: how a caller registers in it, and the C callback
// that delivers into it. Request tables take a fresh id for every
// registration; the monitors and the upgrade table have their own keys.
struct HubTable
{
    const char* name;
    // Every row is given an id so that one loop can serve all tables; the monitor and upgrade rows
    // ignore it.
    std::function<void(WCallbackManage*, int id, WCallbackObject*, std::atomic<int>*)> add;
    std::function<void(const SimcloudCallbacks&, unsigned id)> fire;
};

// T selects the addFunc overload, and with it the table. The check sits inside the returned
// function, so a refused registration fails the test that runs the row.
template <typename T>
std::function<void(WCallbackManage*, int, WCallbackObject*, std::atomic<int>*)> request()
{
    return [](WCallbackManage* hub, int id, WCallbackObject* owner, std::atomic<int>* arrivals) {
        EXPECT_TRUE(hub->addFunc(id, arrivingAt<T>(arrivals, owner)));
    };
}

// No id is passed on: the hub derives a fixed key from the type, so registering the same T again
// replaces the earlier function.
template <typename T>
std::function<void(WCallbackManage*, int, WCallbackObject*, std::atomic<int>*)> monitor()
{
    return [](WCallbackManage* hub, int, WCallbackObject* owner, std::atomic<int>* arrivals) {
        EXPECT_TRUE(hub->addFunc(arrivingAt<T>(arrivals, owner)));
    };
}

// Registration, upgrade report and clean-up must all use this same text, because the hub finds the
// entry by it.
const char* const kUpgradingDevice = "dev-upgrading";

// Every table of the hub, in the hub's order. The records handed to the
// callbacks are empty: only whether something arrives matters here.
std::vector<HubTable> hubTables()
{
    // These records are static because the functions returned below use them without capturing
    // them, and run long after this function has returned. Locals would be gone by then.
    static stru_COS_LIST emptyList {};
    static stru_ZJ_AiFaceLabel_Node faceLabel {};
    static stru_ZJ_NETWORK_INFO network {};
    static stru_ZJ_WIFI_INFO wifi[1] {};
    static stru_ZJ_EVENT_NODE event {};
    static str_PRODUCT_ORDERINFO orderInfo {};
    static unsigned char bytes[2] = {1, 2};
    return {
        {"CosList", request<stru_COS_LIST*>(),
         [](const SimcloudCallbacks& cb, unsigned id) { cb.aiGetFaceLabelRsp(id, &emptyList, 0); }},
        {"Text", request<std::string>(),
         [](const SimcloudCallbacks& cb, unsigned id) { cb.aiAddPicToLableRsp(id, u("text"), 0); }},
        {"Calendar", request<std::vector<std::string>>(),
         [](const SimcloudCallbacks& cb, unsigned id) { cb.eventCalenderRsp(id, &emptyList, 0); }},
        {"FaceLabel", request<stru_ZJ_AiFaceLabel_Node*>(),
         [](const SimcloudCallbacks& cb, unsigned id) { cb.aiGetLableInfRsp(id, &faceLabel, 0); }},
        {"MediaSlices", request<std::vector<stru_ZJ_MEDIA_SLICE_NODE*>>(),
         [](const SimcloudCallbacks& cb, unsigned id) { cb.recordSliceListRsp(id, &emptyList, 0); }},
        {"Common", request<int>(), [](const SimcloudCallbacks& cb, unsigned id) { cb.commonRsp(id, 0); }},
        {"TimeZone", request<WDeviceZoomCallback>(),
         [](const SimcloudCallbacks& cb, unsigned id) { cb.devTimeZoneRsp(id, u("a"), 1, 2, u("d"), u("e"), 0); }},
        {"NetworkInfo", request<stru_ZJ_NETWORK_INFO*>(),
         [](const SimcloudCallbacks& cb, unsigned id) { cb.devCurNetInfoRsp(id, &network, 0); }},
        {"WifiList", request<WDeviceWifiCallback>(),
         [](const SimcloudCallbacks& cb, unsigned id) { cb.devWifiListRsp(id, wifi, 1, 0); }},
        {"IotStatus", request<WAiIotStatusCallback>(),
         [](const SimcloudCallbacks& cb, unsigned id) { cb.iotsStatusRsp(id, &emptyList, 0); }},
        {"Token", request<WTokenCallback>(),
         [](const SimcloudCallbacks& cb, unsigned id) { cb.userTokenRsp(id, u("a"), u("b"), 0); }},
        {"PtzStatus", request<bool>(), [](const SimcloudCallbacks& cb, unsigned id) { cb.ptzStatusRsp(id, 0, 1); }},
        {"TfCard", request<WTfCardInfoCallback>(),
         [](const SimcloudCallbacks& cb, unsigned id) { cb.tfcardInfRsp(id, 1, 2, 3, 4); }},
        {"DevicePackages", request<WDevicePackagesInfoCallback>(),
         [](const SimcloudCallbacks& cb, unsigned id) { cb.chargeListRsp(id, 0, &emptyList, 0); }},
        {"UserPackages", request<WUserPackagesInfoCallback>(),
         [](const SimcloudCallbacks& cb, unsigned id) { cb.userSmsPackagesRsp(id, 3, 2, 0); }},
        {"LanSearchMonitor", monitor<WSearchDeviceCallback>(),
         [](const SimcloudCallbacks& cb, unsigned) {
             cb.lanSearch(u("code"), u("model"), u("dev-lan"), u("192.0.2.1"), static_cast<enum_zj_os_type>(1),
                          static_cast<enum_ZJ_DEV_TYPE>(1));
         }},
        {"CheckVersion", request<WDevCheckVersionCallback>(),
         [](const SimcloudCallbacks& cb, unsigned id) { cb.checkVersionRsp(id, 0, 0, u("1.0"), u("1.0")); }},
        {"UpgradeByDevice",
         [](WCallbackManage* hub, int, WCallbackObject* owner, std::atomic<int>* arrivals) {
             // The upgrade table is keyed by device name. The hub assigns an integer key to the
             // name, which getStrKey looks up, so the row's own id plays no part.
             EXPECT_TRUE(
                 hub->addFunc(std::string(kUpgradingDevice), arrivingAt<WDevUpgradeStatusCallback>(arrivals, owner)));
         },
         // Not the last report, which would end the device's key by itself.
         [](const SimcloudCallbacks& cb, unsigned) { cb.upgradeStatus(u(kUpgradingDevice), 1, 50); }},
        {"CustomDataMonitor", monitor<WCustomDataCallback>(),
         [](const SimcloudCallbacks& cb, unsigned) { cb.customData(u("dev-custom"), bytes, sizeof(bytes)); }},
        {"ServerStatusMonitor", monitor<WSeverStateCallback>(),
         [](const SimcloudCallbacks& cb, unsigned) { cb.serverStatus(static_cast<enum_ZJ_SERVER_STATUS>(4), 0); }},
        {"DeviceStatusMonitor", monitor<WDeviceStatueCallback>(),
         [](const SimcloudCallbacks& cb, unsigned) {
             cb.deviceStatus(u("dev-status"), u(""), static_cast<enum_ZJ_DEVICE_STATUS>(1));
         }},
        {"ConfigChangeMonitor", monitor<WDeviceConfigChangeCallback>(),
         [](const SimcloudCallbacks& cb, unsigned) {
             cb.deviceCfgChange(u("dev-config"), static_cast<enum_ZJ_DEVCFG_ITEM>(1));
         }},
        {"PlayStatus", request<WMediaPlayStatusCallback>(),
         [](const SimcloudCallbacks& cb, unsigned id) { cb.playMediaStatus(id, static_cast<enum_ZJ_VOD_TYPE>(0), 1); }},
        {"DeviceId", request<WDeviceIdCallback>(),
         [](const SimcloudCallbacks& cb, unsigned id) { cb.didByCteiRsp(id, u("dev-id"), u("owner"), 0); }},
        {"AliveJpg", request<WAliveJpgCallback>(),
         [](const SimcloudCallbacks& cb, unsigned id) { cb.aliveJpgRsp(id, bytes, sizeof(bytes), 0); }},
        {"Vcard", request<win::UserVcardInfo>(),
         [](const SimcloudCallbacks& cb, unsigned id) { cb.userVcardRsp(id, nullptr, 0); }},
        {"EventNoticeMonitor", monitor<WEventNoticeCallback>(),
         [](const SimcloudCallbacks& cb, unsigned) { cb.eventNotice(u("dev-event"), &event); }},
        {"GroupUpdateMonitor",
         [](WCallbackManage* hub, int, WCallbackObject* owner, std::atomic<int>* arrivals) {
             // Group updates carry a plain int, the same type as the common answers, so this row
             // calls the method named for its table instead of going through monitor().
             EXPECT_TRUE(hub->addGroupUpdateFunc(arrivingAt<int>(arrivals, owner)));
         },
         [](const SimcloudCallbacks& cb, unsigned) { cb.groupStatus(); }},
        // A download job's two notices share its id, in the text table and
        // the progress table: the withdrawal takes the id out of both.
        {"DownloadProgressAndFile",
         [](WCallbackManage* hub, int id, WCallbackObject* owner, std::atomic<int>* arrivals) {
             // Both registrations count into the same counter, so one firing of this row can add 2
             // where other rows add 1.
             EXPECT_TRUE(hub->addFunc(id, arrivingAt<WMediaDownloadCallback>(arrivals, owner)));
             EXPECT_TRUE(hub->addFunc(id, arrivingAt<std::string>(arrivals, owner)));
         },
         [](const SimcloudCallbacks& cb, unsigned id) {
             cb.downMediaProgress(id, 1, 2);
             cb.downFile(id, u("/tmp/job.mp4"), 0);
         }},
        {"EventList", request<std::vector<win::DeviceEventInfo>>(),
         [](const SimcloudCallbacks& cb, unsigned id) { cb.eventListRsp(id, &emptyList, 0); }},
        {"OrderList", request<std::vector<WIN_Product::ProductOrderNode>>(),
         [](const SimcloudCallbacks& cb, unsigned id) { cb.orderListRsp(id, &emptyList); }},
        {"OrderInfo", request<WIN_Product::ProductOrderInfo>(),
         [](const SimcloudCallbacks& cb, unsigned id) { cb.orderInfoRsp(id, &orderInfo); }},
        {"ProductReport", request<WProductReportCallback>(),
         [](const SimcloudCallbacks& cb, unsigned id) { cb.reportProductResultRsp(id, 1, 2, 3, 4, 5, 6); }},
        {"BurnInfo", request<WProductBurnInfoCallback>(),
         [](const SimcloudCallbacks& cb, unsigned id) { cb.burnProductInfoRsp(id, u("a"), u("b"), 0); }},
    };
}

// One registration per table under one owner, and the ids they were made
// under; firing fires every table's callback once with its row's id.
struct OneKeyPerTable
{
    std::vector<HubTable> tables = hubTables();
    // Runs parallel to tables and arrivals: index i means the same row in all three.
    std::vector<int> ids;
    // The hub's functions keep the address of each counter. Holding the counters by pointer lets
    // the vector grow without moving them, and an atomic could not be moved anyway.
    std::vector<std::unique_ptr<std::atomic<int>>> arrivals;

    // Meant to be called once per object. A second call would append more ids and counters, while
    // fireAll only uses the first tables.size() of them.
    void registerAll(WCallbackManage* hub, WCallbackObject* owner)
    {
        for (const HubTable& table : tables) {
            ids.push_back(ZJ_GetOneReqId());
            // The counter is stored before the row registers, so that back() already names this
            // row's counter when its address is handed out.
            arrivals.push_back(std::make_unique<std::atomic<int>>(0));
            table.add(hub, ids.back(), owner, arrivals.back().get());
        }
    }

    void fireAll(const SimcloudCallbacks& cb)
    {
        for (size_t i = 0; i < tables.size(); ++i)
            tables[i].fire(cb, static_cast<unsigned>(ids[i]));
    }
};

} // namespace

// SetUp has already asked for the instance once, so equal pointers show that a second request
// creates nothing new.
TEST_F(WCallbackManageTest, IsOneHubForTheProcess)
{
    EXPECT_EQ(WCallbackManage::getInstance(), hub);
}

TEST_F(WCallbackManageTest, DestroyingAnOwnerWithdrawsItsKeysInEveryTable)
{
    OneKeyPerTable withdrawn;
    auto owner = std::make_unique<HubOwner>();
    withdrawn.registerAll(hub, owner.get());
    // The counters stay alive past this point. A function that wrongly survived the withdrawal
    // would therefore show as a nonzero count under its row's name instead of writing to freed
    // memory.
    owner.reset();
    withdrawn.fireAll(cb);
    for (size_t i = 0; i < withdrawn.tables.size(); ++i)
        EXPECT_EQ(*withdrawn.arrivals[i], 0) << withdrawn.tables[i].name;

    // The same registrations under a live owner do arrive: each row's
    // callback reaches its table, so the silence above was the withdrawal.
    OneKeyPerTable live;
    // Declared after live, so it is also destroyed first if the test leaves early. Its
    // registrations point at the counters in live and must end before those do.
    auto liveOwner = std::make_unique<HubOwner>();
    live.registerAll(hub, liveOwner.get());
    live.fireAll(cb);
    // At least 1, not exactly 1, because the download row is delivered twice into one counter: a
    // progress notice and a file notice give 2.
    for (size_t i = 0; i < live.tables.size(); ++i)
        EXPECT_GE(*live.arrivals[i], 1) << live.tables[i].name;
    liveOwner.reset();
    // Passing true drops the device name from the hub if it is still known there, so that later
    // tests do not inherit it.
    hub->getStrKey(kUpgradingDevice, true);
}

TEST_F(WCallbackManageTest, WithdrawingAnOwnerWithoutKeysDoesNothing)
{
    // This owner never registers, so the hub has to accept a withdrawal from an object it holds no
    // keys for, and accept it twice.
    HubOwner other;
    other.removeCallback();
    other.removeCallback();
    // With false the query leaves the owner's keys in place, so a test can ask again later and
    // compare.
    EXPECT_TRUE(hub->getKeyListByObj(&other, false).empty());
}

// An owner that withdrew has no keys left: its destruction must not take
// away what another owner registered under the same keys since.
TEST_F(WCallbackManageTest, AnOwnerThatWithdrewLeavesLaterRegistrationsOfItsKeys)
{
    auto firstCalls = std::make_shared<Counter>();
    auto secondCalls = std::make_shared<Counter>();
    auto first = std::make_unique<HubOwner>();
    HubOwner second;
    // Both owners use this one id in turn, as they do the fixed server-status key. That shared use
    // is what a stale key set of the first owner would damage.
    const int id = ZJ_GetOneReqId();
    hub->addFunc(counting<WSeverStateCallback>(firstCalls, first.get()));
    hub->addFunc(id, counting<int>(firstCalls, first.get()));
    // Withdraws while the object lives on, so its destruction further down is a second withdrawal
    // that comes after another owner has taken over the keys.
    first->removeCallback();
    EXPECT_TRUE(hub->getKeyListByObj(first.get(), false).empty());

    hub->addFunc(counting<WSeverStateCallback>(secondCalls, &second));
    hub->addFunc(id, counting<int>(secondCalls, &second));
    // If the hub still listed the old keys for this owner, this would remove the second owner's
    // registrations and both the key set and the counts below would be wrong.
    first.reset();
    EXPECT_EQ(hub->getKeyListByObj(&second, false), (std::set<int> {WCallbackManage::SeverStatusKey, id}));

    // The monitor outlasts its first delivery, so two status calls give 2; the request is answered
    // once and gives 1. Together that makes the 3 expected below, all for the second owner.
    cb.serverStatus(static_cast<enum_ZJ_SERVER_STATUS>(4), 0);
    cb.serverStatus(static_cast<enum_ZJ_SERVER_STATUS>(4), 0);
    cb.commonRsp(id, 0);
    EXPECT_EQ(firstCalls->calls, 0);
    EXPECT_EQ(secondCalls->calls, 3);
    second.removeCallback();
}

// Replacing is not a refusal: both registrations return true. The single answer then reaches only
// the function registered last, which gives counts of 0 and 1.
TEST_F(WCallbackManageTest, RegistrationUnderTheSameIdReplacesTheFirst)
{
    auto first = std::make_shared<Counter>();
    auto second = std::make_shared<Counter>();
    const int id = ZJ_GetOneReqId();
    EXPECT_TRUE(hub->addFunc(id, counting<int>(first)));
    EXPECT_TRUE(hub->addFunc(id, counting<int>(second)));
    cb.commonRsp(id, 0);
    EXPECT_EQ(first->calls, 0);
    EXPECT_EQ(second->calls, 1);
}

// A false result does not mean that nothing changed: the id is in the owner's key set although no
// function waits under it. Code that reacts to the result must allow for that link.
TEST_F(WCallbackManageTest, EmptyFunctionIsRefusedButItsOwnerIsLinked)
{
    HubOwner owner;
    WCallbackInterface<int> empty;
    empty.owner = &owner;
    empty.timeout = 20;
    const int id = ZJ_GetOneReqId();
    EXPECT_FALSE(hub->addFunc(id, empty));
    EXPECT_EQ(hub->getKeyListByObj(&owner, false), std::set<int> {id});
}

TEST_F(WCallbackManageTest, MonitorsAreWithdrawnByKeyNotByFunction)
{
    auto first = std::make_shared<Counter>();
    auto second = std::make_shared<Counter>();
    auto custom = std::make_shared<Counter>();
    auto firstOwner = std::make_unique<HubOwner>();
    HubOwner secondOwner;
    HubOwner customOwner;
    // The first two registrations have the same type and so the same key. The second replaces the
    // function, yet the first owner keeps the key in its set, since it did not withdraw before the
    // takeover. That order is the difference from the test where an owner withdraws first.
    hub->addFunc(counting<WSeverStateCallback>(first, firstOwner.get()));
    hub->addFunc(counting<WSeverStateCallback>(second, &secondOwner));
    hub->addFunc(counting<WCustomDataCallback>(custom, &customOwner));

    cb.serverStatus(static_cast<enum_ZJ_SERVER_STATUS>(4), 0);
    EXPECT_EQ(first->calls, 0);
    EXPECT_EQ(second->calls, 1);

    // The first owner's withdrawal takes key -101 with it, and so the second
    // monitor too; the custom-data monitor of another owner stays.
    firstOwner.reset();
    cb.serverStatus(static_cast<enum_ZJ_SERVER_STATUS>(4), 0);
    EXPECT_EQ(second->calls, 1);
    unsigned char data = 1;
    cb.customData(reinterpret_cast<unsigned char*>(const_cast<char*>("dev")), &data, 1);
    EXPECT_EQ(custom->calls, 1);
}

TEST_F(WCallbackManageTest, RequestTimesOutButMonitorKeysNever)
{
    auto request = std::make_shared<Counter>();
    auto monitor = std::make_shared<Counter>();
    WCallbackInterface<int> timed = counting<int>(request);
    // Nobody answers this request, so the time-out is the only thing that can call its function.
    timed.timeout = 30;
    hub->addFunc(ZJ_GetOneReqId(), timed);
    // A group update is registered with the same time-out value as the request, so the only
    // difference left between the two is the kind of key.
    WCallbackInterface<int> group = counting<int>(monitor);
    group.timeout = 30;
    hub->addGroupUpdateFunc(group);
    // Polls for up to 500 times 10 ms, about 5 seconds, but goes on as soon as the call arrives. A
    // slow machine gets time without slowing the usual run.
    for (int i = 0; i < 500 && request->calls == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Waits a little longer before checking, so that a second call of the request or a wrong
    // time-out of the monitor would have the chance to show.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(request->calls, 1);
    // The hub itself delivers the time-out, with -1001 as the code in place of an answer's code.
    EXPECT_EQ(request->lastCode, -1001);
    EXPECT_EQ(monitor->calls, 0);
    // Shows that the monitor is still registered, and not merely silent because the time-out had
    // removed it.
    cb.groupStatus();
    EXPECT_EQ(monitor->calls, 1);
    // This monitor has no owner whose end could take it away, so without this line it would stay
    // in the hub for the tests that follow.
    hub->removeFunc(WCallbackManage::GroupUpdateKey);
}

TEST_F(WCallbackManageTest, StringKeysOfUpgrades)
{
    auto counter = std::make_shared<Counter>();
    // An unknown name gives 0, so 0 is never a usable key here and real ones are expected to be
    // above it.
    EXPECT_EQ(hub->getStrKey("dev-none", true), 0);
    hub->addFunc(std::string("dev-a"), counting<WDevUpgradeStatusCallback>(counter));
    // False only looks the name up; true returns the key and then forgets the name. The four
    // lookups from here on therefore give id, id, id and 0.
    const int id = hub->getStrKey("dev-a", false);
    EXPECT_GT(id, 0);
    EXPECT_EQ(hub->getStrKey("dev-a", false), id);
    EXPECT_EQ(hub->getStrKey("dev-a", true), id);
    EXPECT_EQ(hub->getStrKey("dev-a", true), 0);
    // No owner is attached, so the registration is removed by its key, which had to be read before
    // the name was forgotten.
    hub->removeFunc(id);
}

// Nothing was registered under the fresh id, so the true result does not tell a caller that a
// download was actually removed.
TEST_F(WCallbackManageTest, RemovingAbsentMediaDownloadIsHarmless)
{
    EXPECT_TRUE(hub->removeMediaDownloadFunc(ZJ_GetOneReqId()));
}

// Answers delivered from several threads race the owner's destruction: once
// the withdrawal has returned, no answer that starts afterwards reaches a
// function of the owner.
TEST_F(WCallbackManageTest, NoDeliveryStartsAfterTheOwnerWithdrew)
{
    constexpr int kKeys = 200;
    constexpr int kThreads = 4;
    // Where the withdrawal falls among the deliveries differs from run to run, so the race is
    // repeated with new keys and a new owner each round.
    for (int round = 0; round < 10; ++round) {
        // Held by shared_ptr in every registered function, so the counters live as long as any
        // function that may still touch them.
        struct Shared
        {
            std::atomic<bool> withdrawn {false};
            std::atomic<int> lateCalls {0};
            std::atomic<int> calls {0};
        };
        auto shared = std::make_shared<Shared>();
        // Each thread has its own copy. A function runs on the thread that fired it, so it reads
        // the flag its own thread set just before and can tell whether this very delivery began
        // after the withdrawal.
        static thread_local bool firedAfterWithdrawal = false;

        auto owner = std::make_unique<HubOwner>();
        std::vector<int> keys;
        for (int i = 0; i < kKeys; ++i) {
            const int key = ZJ_GetOneReqId();
            keys.push_back(key);
            WCallbackInterface<WMediaDownloadCallback> progress([shared](WCallback<WMediaDownloadCallback>) {
                ++shared->calls;
                if (firedAfterWithdrawal)
                    ++shared->lateCalls;
            });
            progress.owner = owner.get();
            hub->addFunc(key, progress);
            // Goes under the same key as the progress function but into the text table, so the
            // withdrawal has to clear two tables for each key while both are in use.
            WCallbackInterface<std::string> file([shared](WCallback<std::string>) {
                ++shared->calls;
                if (firedAfterWithdrawal)
                    ++shared->lateCalls;
            });
            file.owner = owner.get();
            hub->addFunc(key, file);
        }

        std::atomic<bool> stop {false};
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            // The thread number is copied because the loop variable changes while the threads
            // start. The rest is taken by reference, which holds because every thread is joined
            // before the round ends.
            threads.emplace_back([&, t] {
                unsigned char path[] = "/tmp/file.mp4";
                // Since 200 is a multiple of 4, a thread stays on its own keys: thread 1 takes 1,
                // 5, up to 197, then (197 + 4) % 200 = 1 again. Each step keeps the parity too, so
                // threads 0 and 2 only send files and threads 1 and 3 only send progress.
                for (int i = t; !stop; i = (i + kThreads) % kKeys) {
                    // Must be read before firing. A delivery that starts before the withdrawal and
                    // ends after it is allowed, and read this way it is not counted as late.
                    firedAfterWithdrawal = shared->withdrawn.load();
                    if (i % 2)
                        cb.downMediaProgress(keys[i], 1, 2);
                    else
                        cb.downFile(keys[i], path, 0);
                }
            });
        }
        // Lets 200 deliveries happen first, so that the withdrawal falls into running traffic and
        // not before the threads have started.
        while (shared->calls < kKeys)
            std::this_thread::yield();
        owner.reset();
        // Set only after the reset has returned. Setting it earlier would count deliveries that
        // overlap the withdrawal, which are permitted.
        shared->withdrawn = true;
        // The threads keep firing at the withdrawn keys during this pause; without it there might
        // be no late attempt to catch.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        stop = true;
        for (auto& thread : threads)
            thread.join();
        EXPECT_EQ(shared->lateCalls, 0) << "round " << round;
    }
}

// An owner holds a key only while a registration waits under it: owners that
// live as long as the process must not gather the keys of finished requests.
TEST_F(WCallbackManageTest, CompletedRequestsLeaveTheOwnersKeySetEmpty)
{
    constexpr int kRequests = 100000;
    auto counter = std::make_shared<Counter>();
    HubOwner owner;
    for (int i = 0; i < kRequests; ++i) {
        const int id = ZJ_GetOneReqId();
        hub->addFunc(id, counting<int>(counter, &owner));
        cb.commonRsp(static_cast<unsigned>(id), 0);
    }
    // Shows that every request was really delivered. Without it, an empty key set could also mean
    // that nothing had been registered.
    EXPECT_EQ(counter->calls, kRequests);
    EXPECT_TRUE(hub->getKeyListByObj(&owner, false).empty());
}

namespace {

// One way a registration of an owner ends, or goes on after a delivery.
struct KeyEnd
{
    const char* name;
    // Registers for the owner; returns the key it waits under.
    std::function<int(WCallbackManage*, WCallbackObject*, std::shared_ptr<Counter>)> add;
    // Gets the key that the row's registration returned. It may leave everything to the hub, as
    // the time-out row does.
    std::function<void(WCallbackManage*, const SimcloudCallbacks&, int key)> end;
    // Whether the owner must still hold the key after end has run.
    bool stays;
};

// Registers one request of the owner, with a time-out when given one.
template <typename T>
int addRequestFor(WCallbackManage* hub, WCallbackObject* owner, std::shared_ptr<Counter> c, int timeout = -1)
{
    const int id = ZJ_GetOneReqId();
    WCallbackInterface<T> interface = counting<T>(c, owner);
    interface.timeout = timeout;
    hub->addFunc(id, interface);
    return id;
}

// Registers the owner's monitor of that kind; returns its fixed key.
template <typename T>
int addMonitorFor(WCallbackManage* hub, WCallbackObject* owner, std::shared_ptr<Counter> c, int key)
{
    // Registering by type does not report the key, so the caller supplies it. A key that does not
    // belong to T shows up when the test compares the owner's key set.
    hub->addFunc(counting<T>(c, owner));
    return key;
}

// A media job's two registrations, under one id.
int addMediaJob(WCallbackManage* hub, WCallbackObject* owner, std::shared_ptr<Counter> c)
{
    // The second registration reuses this id. The owner's keys form a set, so the job counts as
    // one key although two functions wait under it.
    const int id = addRequestFor<std::string>(hub, owner, c);
    hub->addFunc(id, counting<WMediaDownloadCallback>(c, owner));
    return id;
}

std::vector<KeyEnd> keyEnds()
{
    // Captured by value in the rows below. It points at a string literal, which lives as long as
    // the program, so the rows may outlive this function.
    unsigned char* const file = u("/tmp/job.mp4");
    return {
        {"Delivered",
         [](WCallbackManage* hub, WCallbackObject* owner, std::shared_ptr<Counter> c) {
             return addRequestFor<int>(hub, owner, c);
         },
         [](WCallbackManage*, const SimcloudCallbacks& cb, int id) { cb.commonRsp(id, 0); }, false},
        {"TimedOut",
         [](WCallbackManage* hub, WCallbackObject* owner, std::shared_ptr<Counter> c) {
             // The hub ends this one by itself, so its end function is empty. The test recognises
             // the row by its name to wait for the time-out, so the name and the comparison there
             // must stay equal.
             return addRequestFor<int>(hub, owner, c, 10);
         },
         [](WCallbackManage*, const SimcloudCallbacks&, int) {}, false},
        {"RemovedByKey",
         [](WCallbackManage* hub, WCallbackObject* owner, std::shared_ptr<Counter> c) {
             // removeFunc is given a key and no type, so it has to find the registration in
             // whichever table holds it, here the one for this record type.
             return addRequestFor<win::UserVcardInfo>(hub, owner, c);
         },
         [](WCallbackManage* hub, const SimcloudCallbacks&, int id) { hub->removeFunc(id); }, false},
        {"MediaJobEnded", addMediaJob,
         [file](WCallbackManage* hub, const SimcloudCallbacks& cb, int id) {
             // Progress reaches 2 of 2, the file arrives, and the job is then removed explicitly;
             // after that neither table may keep the owner linked.
             cb.downMediaProgress(id, 2, 2);
             cb.downFile(id, file, 0);
             hub->removeMediaDownloadFunc(id);
         },
         false},
        {"MediaJobRunning", addMediaJob,
         [file](WCallbackManage*, const SimcloudCallbacks& cb, int id) {
             // The same two notices, but progress stops at 1 of 2 and nobody removes the job. The
             // key must stay, although the file notice has already been delivered.
             cb.downMediaProgress(id, 1, 2);
             cb.downFile(id, file, 0);
         },
         true},
        {"CustomDataDeliveredOnce",
         [](WCallbackManage* hub, WCallbackObject* owner, std::shared_ptr<Counter> c) {
             // Registered like a monitor under a fixed key, yet a single delivery ends it. The
             // config-change row below shows the opposite, a monitor that stays after its
             // delivery.
             return addMonitorFor<WCustomDataCallback>(hub, owner, c, WCallbackManage::CustomDataKey);
         },
         [](WCallbackManage*, const SimcloudCallbacks& cb, int) {
             static unsigned char data = 1;
             cb.customData(u("dev-custom"), &data, 1);
         },
         false},
        {"MonitorDelivered",
         [](WCallbackManage* hub, WCallbackObject* owner, std::shared_ptr<Counter> c) {
             return addMonitorFor<WDeviceConfigChangeCallback>(hub, owner, c, WCallbackManage::DeviceConfigChangeKey);
         },
         [](WCallbackManage*, const SimcloudCallbacks& cb, int) {
             cb.deviceCfgChange(u("dev-config"), static_cast<enum_ZJ_DEVCFG_ITEM>(1));
         },
         true},
        {"UpgradeLastReport",
         [](WCallbackManage* hub, WCallbackObject* owner, std::shared_ptr<Counter> c) {
             // The hub picks the key for a device name, so it is read back with a lookup that
             // keeps the name. The report of 2 and 100 then ends the registration, while the 1 and
             // 50 used in the table rows does not.
             hub->addFunc(std::string("dev-ending"), counting<WDevUpgradeStatusCallback>(c, owner));
             return hub->getStrKey("dev-ending", false);
         },
         [](WCallbackManage*, const SimcloudCallbacks& cb, int) { cb.upgradeStatus(u("dev-ending"), 2, 100); }, false},
    };
}

} // namespace

TEST_F(WCallbackManageTest, AnOwnerKeepsAKeyOnlyWhileItsRegistrationWaits)
{
    for (const KeyEnd& end : keyEnds()) {
        auto counter = std::make_shared<Counter>();
        // Created anew for each row, so that its destruction takes away what the staying rows
        // leave behind before the next row registers.
        HubOwner owner;
        const int key = end.add(hub, &owner, counter);
        // Makes sure the key was linked in the first place; otherwise an empty set after the end
        // would prove nothing.
        ASSERT_EQ(hub->getKeyListByObj(&owner, false), std::set<int> {key}) << end.name;
        end.end(hub, cb, key);
        if (std::string(end.name) == "TimedOut") {
            for (int i = 0; i < 500 && counter->calls == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            EXPECT_EQ(counter->lastCode, -1001);
        }
        // A time-out releases the key once its delivery has returned.
        for (int i = 0; i < 500 && !end.stays && !hub->getKeyListByObj(&owner, false).empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // Rows that stay skip the wait above and are checked at once, as their key must not
        // disappear at all.
        EXPECT_EQ(hub->getKeyListByObj(&owner, false).empty(), !end.stays) << end.name;
    }
}

// A function that registers its own key again for the same owner keeps it
// linked: the owner's withdrawal still reaches the new registration.
TEST_F(WCallbackManageTest, AKeyRegisteredAgainInsideItsCallStaysLinked)
{
    auto again = std::make_shared<Counter>();
    auto owner = std::make_unique<HubOwner>();
    const int id = ZJ_GetOneReqId();
    // Captures locals by reference, which holds because the only call that runs this function is
    // made below, while they are all alive.
    WCallbackInterface<int> first([&](WCallback<int>) { hub->addFunc(id, counting<int>(again, owner.get())); });
    first.owner = owner.get();
    hub->addFunc(id, first);
    // The function puts a new registration under the id while the hub is still busy with the old
    // one. If the hub then unlinked the key without noticing, the new registration would have lost
    // its owner.
    cb.commonRsp(id, 0);
    EXPECT_EQ(hub->getKeyListByObj(owner.get(), false), std::set<int> {id});
    // Only works on the new registration if the link survived; the answer sent next must therefore
    // reach nobody and leave the count at 0.
    owner.reset();
    cb.commonRsp(id, 0);
    EXPECT_EQ(again->calls, 0);
}

namespace {

// What happens to the owner between its first step's registration and the
// moment that step's answer registers the second step.
enum class Meanwhile { Nothing, Withdrew, WithdrewAndRegisteredAgain, NoOwner };

// WCallbackManageTest already derives from ::testing::Test, so only the parameter interface is
// added. Deriving from TestWithParam as well would bring in a second Test base.
class FollowUp : public WCallbackManageTest, public ::testing::WithParamInterface<Meanwhile>
{
};

} // namespace

TEST_P(FollowUp, RegistersOnlyForAnOwnerThatDidNotWithdraw)
{
    auto second = std::make_shared<Counter>();
    auto owner = std::make_unique<HubOwner>();
    // Without an owner the hub is given null throughout, although the object itself exists in
    // every case.
    WCallbackObject* const named = GetParam() == Meanwhile::NoOwner ? nullptr : owner.get();
    // Taken before the first step is registered, so it stands for the owner as it was then. A
    // withdrawal makes it outdated for good, which a look at the owner's current keys could not
    // show.
    const std::uint64_t link = hub->ownerLink(named);
    const int firstId = ZJ_GetOneReqId();
    const int secondId = ZJ_GetOneReqId();
    bool registered = false;
    WCallbackInterface<std::string> firstStep([&](WCallback<std::string>) {
        // The owner's withdrawal lands while the first answer is delivered,
        // as a destruction on another thread can.
        if (GetParam() == Meanwhile::Withdrew || GetParam() == Meanwhile::WithdrewAndRegisteredAgain)
            owner->removeCallback();
        // Gives the owner a key again after its withdrawal. The old link must still be refused, so
        // having keys is not enough for a follow-up to be accepted.
        if (GetParam() == Meanwhile::WithdrewAndRegisteredAgain)
            hub->addFunc(ZJ_GetOneReqId(), counting<int>(std::make_shared<Counter>(), owner.get()));
        // Runs inside the first answer, after any withdrawal above. The result is kept in a local
        // that is checked once the answer has returned.
        registered = hub->addFollowUp(link, secondId, counting<int>(second, named));
    });
    firstStep.owner = named;
    hub->addFunc(firstId, firstStep);
    cb.aiAddPicToLableRsp(firstId, u("user"), 0);

    const bool expected = GetParam() == Meanwhile::Nothing || GetParam() == Meanwhile::NoOwner;
    EXPECT_EQ(registered, expected);
    // An accepted follow-up leaves secondId for a named owner; a refused one, or one without an
    // owner, leaves nothing. The case that registered again is left out, because its extra request
    // still holds a key whose id was not kept.
    if (GetParam() != Meanwhile::WithdrewAndRegisteredAgain)
        EXPECT_EQ(hub->getKeyListByObj(owner.get(), false),
                  expected && named ? std::set<int> {secondId} : std::set<int> {});
    // Sent in all four cases: where the follow-up was refused, nothing waits under this id and the
    // count has to stay 0.
    cb.commonRsp(secondId, 0);
    EXPECT_EQ(second->calls, expected ? 1 : 0);
    // The extra request of the case that registered again is never answered, so one key may remain
    // there.
    EXPECT_TRUE(hub->getKeyListByObj(named, false).size() <= 1u);
}

// Test names need unique suffixes of letters and digits, so each case is spelled out. NoOwner
// leaves the switch and shares the final return, which gives the function a result on every path.
std::string meanwhileName(const ::testing::TestParamInfo<Meanwhile>& info)
{
    switch (info.param) {
    case Meanwhile::Nothing:
        return "Nothing";
    case Meanwhile::Withdrew:
        return "Withdrew";
    case Meanwhile::WithdrewAndRegisteredAgain:
        return "WithdrewAndRegisteredAgain";
    case Meanwhile::NoOwner:
        break;
    }
    return "NoOwner";
}

// Runs the test once per case, under names such as
// HubOwner/FollowUp.RegistersOnlyForAnOwnerThatDidNotWithdraw/Withdrew. A new enumerator has to be
// added here and in meanwhileName, or it is not run or carries the wrong name.
INSTANTIATE_TEST_SUITE_P(HubOwner, FollowUp,
                         ::testing::Values(Meanwhile::Nothing, Meanwhile::Withdrew,
                                           Meanwhile::WithdrewAndRegisteredAgain, Meanwhile::NoOwner),
                         meanwhileName);
