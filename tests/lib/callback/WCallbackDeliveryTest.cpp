// The library's boundary with the program's functions: what a function
// throws stays in the library, and an owner's withdrawal waits for the
// deliveries already under way.
#include "WCallbackDelivery.h"
#include "WCallbackManage.h"
#include "WCallbackMap.h"
#include "WCallbackObject.h"

#include "simcloud_control.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// The log lines of caught exceptions, for the length of one test.
class CapturedLog
{
public:
    CapturedLog() { WCallbackDelivery::setLogSink(&CapturedLog::append); }
    ~CapturedLog()
    {
        WCallbackDelivery::setLogSink(nullptr);
        std::lock_guard<std::mutex> lock(mutex());
        lines().clear();
    }
    std::vector<std::string> get()
    {
        std::lock_guard<std::mutex> lock(mutex());
        return lines();
    }

private:
    static std::mutex& mutex()
    {
        static std::mutex m;
        return m;
    }
    static std::vector<std::string>& lines()
    {
        static std::vector<std::string> l;
        return l;
    }
    static void append(const std::string& line)
    {
        std::lock_guard<std::mutex> lock(mutex());
        lines().push_back(line);
    }
};

struct NotAnException
{
};

// An owner with state that its functions write: the sanitizer builds see a
// write after its destruction.
struct Owner : WCallbackObject
{
    std::vector<int> seen = std::vector<int>(16, 0);
    ~Owner() { removeCallback(); }
};

// A gate that one thread waits at until another opens it.
class Gate
{
public:
    void open() { m_promise.set_value(); }
    void wait() { m_future.wait(); }
    bool opensWithin(std::chrono::milliseconds bound) { return m_future.wait_for(bound) == std::future_status::ready; }

private:
    std::promise<void> m_promise;
    std::shared_future<void> m_future = m_promise.get_future().share();
};

class WCallbackDeliveryTest : public ::testing::Test
{
protected:
    WCallbackManage* hub = WCallbackManage::getInstance();
    SimcloudCallbacks cb = simcloud_callbacks();
};

} // namespace

// What a function throws, standard or not, from a request answer, a monitor
// report or a report to every entry, is caught and logged; the table goes on
// working and the owner's key is released as after a normal return.
TEST_F(WCallbackDeliveryTest, WhatAFunctionThrowsIsCaughtAndLogged)
{
    CapturedLog log;
    Owner owner;
    const int id = ZJ_GetOneReqId();
    WCallbackInterface<int> throwing([](WCallback<int>) { throw std::runtime_error("disk full"); });
    throwing.owner = &owner;
    ASSERT_TRUE(hub->addFunc(id, throwing));
    EXPECT_NO_THROW(cb.commonRsp(id, 0));
    EXPECT_TRUE(hub->getKeyListByObj(&owner, false).empty());

    WCallbackMap<int> table;
    std::atomic<int> later {0};
    table.addFunc(1, WCallbackInterface<int>([](WCallback<int>) { throw NotAnException(); }));
    table.addFunc(2, WCallbackInterface<int>([&later](WCallback<int>) { ++later; }));
    EXPECT_NO_THROW(table.execFunc(1, WCallback<int> {}, false));
    EXPECT_NO_THROW(table.execFunc(1, WCallback<int> {}, true));
    table.execFunc(2, WCallback<int> {}, true);
    EXPECT_EQ(later, 1);

    WCallbackMap<WMediaPlayStatusCallback> all;
    std::atomic<int> reached {0};
    all.addFunc(1, WCallbackInterface<WMediaPlayStatusCallback>(
                       [](WCallback<WMediaPlayStatusCallback>) { throw std::logic_error("bad state"); }));
    all.addFunc(2, WCallbackInterface<WMediaPlayStatusCallback>(
                       [&reached](WCallback<WMediaPlayStatusCallback>) { ++reached; }));
    EXPECT_NO_THROW(all.execFuncAll(WCallback<WMediaPlayStatusCallback> {}));
    EXPECT_EQ(reached, 1);

    const std::vector<std::string> lines = log.get();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].find("disk full"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("key " + std::to_string(id)), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("non-standard"), std::string::npos) << lines[1];
    EXPECT_NE(lines[3].find("bad state"), std::string::npos) << lines[3];
}

// A withdrawal on another thread returns only after the delivery that had
// already taken the owner's function has returned.
TEST_F(WCallbackDeliveryTest, WithdrawalWaitsForTheDeliveryUnderWay)
{
    Owner owner;
    Gate entered;
    Gate release;
    std::atomic<bool> returned {false};
    const int id = ZJ_GetOneReqId();
    WCallbackInterface<int> slow([&](WCallback<int>) {
        entered.open();
        release.wait();
        returned = true;
    });
    slow.owner = &owner;
    ASSERT_TRUE(hub->addFunc(id, slow));
    std::thread delivery([&] { cb.commonRsp(id, 0); });
    entered.wait();

    std::atomic<bool> functionReturnedFirst {false};
    Gate withdrawn;
    std::thread withdrawal([&] {
        owner.removeCallback();
        functionReturnedFirst = returned.load();
        withdrawn.open();
    });
    // Deliberately a bounded wait for something that must not happen: the
    // withdrawal may not return while the function still runs.
    EXPECT_FALSE(withdrawn.opensWithin(100ms));
    release.open();
    EXPECT_TRUE(withdrawn.opensWithin(10s));
    delivery.join();
    withdrawal.join();
    EXPECT_TRUE(functionReturnedFirst);
}

// An owner that withdraws, or is deleted, from inside its own function does
// not wait for itself; a delivery to every entry lets its other owners go
// once their own call is over.
TEST_F(WCallbackDeliveryTest, AnOwnerWithdrawsFromInsideItsOwnDelivery)
{
    Owner owner;
    const int first = ZJ_GetOneReqId();
    std::atomic<int> calls {0};
    WCallbackInterface<int> withdrawing([&](WCallback<int>) {
        owner.removeCallback();
        ++calls;
    });
    withdrawing.owner = &owner;
    hub->addFunc(first, withdrawing);
    const int second = ZJ_GetOneReqId();
    WCallbackInterface<int> other([&](WCallback<int>) { ++calls; });
    other.owner = &owner;
    hub->addFunc(second, other);
    auto done = std::async(std::launch::async, [&] { cb.commonRsp(first, 0); });
    ASSERT_EQ(done.wait_for(10s), std::future_status::ready);
    cb.commonRsp(second, 0);
    EXPECT_EQ(calls, 1);

    auto* doomed = new Owner;
    const int third = ZJ_GetOneReqId();
    WCallbackInterface<int> deleting([doomed](WCallback<int>) { delete doomed; });
    deleting.owner = doomed;
    hub->addFunc(third, deleting);
    auto deleted = std::async(std::launch::async, [&] { cb.commonRsp(third, 0); });
    ASSERT_EQ(deleted.wait_for(10s), std::future_status::ready);

    // The same inside a report to every entry: the first owner deletes itself
    // from its own call, and the report goes on to the next entry.
    WCallbackMap<WMediaPlayStatusCallback> all;
    auto* a = new Owner;
    WCallbackInterface<WMediaPlayStatusCallback> selfDeleting([a](WCallback<WMediaPlayStatusCallback>) { delete a; });
    selfDeleting.owner = a;
    all.addFunc(1, selfDeleting);
    Owner b;
    std::atomic<int> bCalls {0};
    WCallbackInterface<WMediaPlayStatusCallback> counting([&bCalls](WCallback<WMediaPlayStatusCallback>) { ++bCalls; });
    counting.owner = &b;
    all.addFunc(2, counting);
    auto reported = std::async(std::launch::async, [&] { all.execFuncAll(WCallback<WMediaPlayStatusCallback> {}); });
    ASSERT_EQ(reported.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(bCalls, 1);
}

// Owners die while SDK threads deliver to them without pause: no function
// may touch an owner after its destructor's withdrawal returned. The
// sanitizer builds (ASan, TSan) check the memory; the late-call count checks
// the rest.
TEST_F(WCallbackDeliveryTest, OwnerDestroyedWhileADeliveryIsInFlight)
{
    constexpr int kThreads = 4;
    constexpr int kKeys = 64;
    for (int round = 0; round < 40; ++round) {
        auto* owner = new Owner;
        std::atomic<bool> gone {false};
        std::atomic<int> lateCalls {0};
        std::atomic<int> calls {0};
        std::vector<int> keys;
        for (int i = 0; i < kKeys; ++i) {
            const int key = ZJ_GetOneReqId();
            keys.push_back(key);
            // Progress reports: delivered again and again under one key.
            WCallbackInterface<WMediaDownloadCallback> progress(
                [owner, &gone, &lateCalls, &calls, i](WCallback<WMediaDownloadCallback>) {
                    ++calls;
                    // Long enough for the destructor to land inside the call.
                    std::this_thread::sleep_for(200us);
                    if (gone)
                        ++lateCalls;
                    else
                        ++owner->seen[i % owner->seen.size()];
                });
            progress.owner = owner;
            hub->addFunc(key, progress);
        }
        std::atomic<bool> stop {false};
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                for (int i = t; !stop; i = (i + kThreads) % kKeys)
                    cb.downMediaProgress(keys[i], 1, 2);
            });
        }
        while (calls < kThreads * 2)
            std::this_thread::yield();
        delete owner;
        gone = true;
        stop = true;
        for (auto& thread : threads)
            thread.join();
        EXPECT_EQ(lateCalls, 0) << "round " << round;
        for (int key : keys)
            hub->removeMediaDownloadFunc(key);
    }
}
