#include "WCallbackManage.h"
#include "WCallbackObject.h"

#include "simcloud_control.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

struct Owner : WCallbackObject
{
    int payload = 0; // something for the owner to be besides its base
};

struct Counter
{
    std::atomic<int> calls{0};
    std::atomic<int> lastCode{0};
};

template <typename T>
WCallbackInterface<T> counting(const std::shared_ptr<Counter>& counter, WCallbackObject* owner = nullptr)
{
    WCallbackInterface<T> interface([counter](WCallback<T> result) {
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
        cb = simcloud_callbacks();
    }

    WCallbackManage* hub = nullptr;
    SimcloudCallbacks cb;
};

} // namespace

TEST_F(WCallbackManageTest, IsOneHubForTheProcess)
{
    EXPECT_EQ(WCallbackManage::getInstance(), hub);
}

TEST_F(WCallbackManageTest, DestroyingAnOwnerWithdrawsItsKeysInEveryTable)
{
    auto counter = std::make_shared<Counter>();
    auto owner = std::make_unique<Owner>();
    const int common = ZJ_GetOneReqId();
    const int file = ZJ_GetOneReqId();
    const int vcard = ZJ_GetOneReqId();
    hub->addFunc(common, counting<int>(counter, owner.get()));
    hub->addFunc(file, counting<std::string>(counter, owner.get()));
    hub->addFunc(file, counting<WMediaDownloadCallback>(counter, owner.get()));
    hub->addFunc(vcard, counting<win::UserVcardInfo>(counter, owner.get()));
    hub->addFunc(counting<WSeverStateCallback>(counter, owner.get()));
    EXPECT_EQ(hub->getKeyListByObj(owner.get(), false),
              (std::set<int>{WCallbackManage::SeverStatusKey, common, file, vcard}));

    owner.reset();
    cb.commonRsp(common, 0);
    cb.downFile(file, reinterpret_cast<unsigned char*>(const_cast<char*>("/tmp/x")), 0);
    cb.downMediaProgress(file, 1, 2);
    cb.userVcardRsp(vcard, nullptr, 0);
    cb.serverStatus(static_cast<enum_ZJ_SERVER_STATUS>(4), 0);
    EXPECT_EQ(counter->calls, 0);

    // A second withdrawal of the same (now gone) owner finds nothing.
    Owner other;
    other.removeCallback();
    other.removeCallback();
    EXPECT_TRUE(hub->getKeyListByObj(&other, false).empty());
}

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

TEST_F(WCallbackManageTest, EmptyFunctionIsRefusedButItsOwnerIsLinked)
{
    Owner owner;
    WCallbackInterface<int> empty;
    empty.owner = &owner;
    empty.timeout = 20;
    const int id = ZJ_GetOneReqId();
    EXPECT_FALSE(hub->addFunc(id, empty));
    EXPECT_EQ(hub->getKeyListByObj(&owner, false), std::set<int>{id});
}

TEST_F(WCallbackManageTest, MonitorsAreWithdrawnByKeyNotByFunction)
{
    auto first = std::make_shared<Counter>();
    auto second = std::make_shared<Counter>();
    auto custom = std::make_shared<Counter>();
    auto firstOwner = std::make_unique<Owner>();
    Owner secondOwner;
    Owner customOwner;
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
    timed.timeout = 30;
    hub->addFunc(ZJ_GetOneReqId(), timed);
    WCallbackInterface<int> group = counting<int>(monitor);
    group.timeout = 30;
    hub->addGroupUpdateFunc(group);
    for (int i = 0; i < 500 && request->calls == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(request->calls, 1);
    EXPECT_EQ(request->lastCode, -1001);
    EXPECT_EQ(monitor->calls, 0);
    cb.groupStatus();
    EXPECT_EQ(monitor->calls, 1);
    hub->removeFunc(WCallbackManage::GroupUpdateKey);
}

TEST_F(WCallbackManageTest, StringKeysOfUpgrades)
{
    auto counter = std::make_shared<Counter>();
    EXPECT_EQ(hub->getStrKey("dev-none", true), 0);
    hub->addFunc(std::string("dev-a"), counting<WDevUpgradeStatusCallback>(counter));
    const int id = hub->getStrKey("dev-a", false);
    EXPECT_GT(id, 0);
    EXPECT_EQ(hub->getStrKey("dev-a", false), id);
    EXPECT_EQ(hub->getStrKey("dev-a", true), id);
    EXPECT_EQ(hub->getStrKey("dev-a", true), 0);
    hub->removeFunc(id);
}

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
    for (int round = 0; round < 10; ++round) {
        struct Shared
        {
            std::atomic<bool> withdrawn{false};
            std::atomic<int> lateCalls{0};
            std::atomic<int> calls{0};
        };
        auto shared = std::make_shared<Shared>();
        static thread_local bool firedAfterWithdrawal = false;

        auto owner = std::make_unique<Owner>();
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
            WCallbackInterface<std::string> file([shared](WCallback<std::string>) {
                ++shared->calls;
                if (firedAfterWithdrawal)
                    ++shared->lateCalls;
            });
            file.owner = owner.get();
            hub->addFunc(key, file);
        }

        std::atomic<bool> stop{false};
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                unsigned char path[] = "/tmp/file.mp4";
                for (int i = t; !stop; i = (i + kThreads) % kKeys) {
                    firedAfterWithdrawal = shared->withdrawn.load();
                    if (i % 2)
                        cb.downMediaProgress(keys[i], 1, 2);
                    else
                        cb.downFile(keys[i], path, 0);
                }
            });
        }
        while (shared->calls < kKeys)
            std::this_thread::yield();
        owner.reset();
        shared->withdrawn = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        stop = true;
        for (auto& thread : threads)
            thread.join();
        EXPECT_EQ(shared->lateCalls, 0) << "round " << round;
    }
}
