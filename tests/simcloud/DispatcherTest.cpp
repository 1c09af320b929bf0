/*
 * Checks the dispatcher's queue from outside: on which thread items run, in what order, and what
 * waiting, throwing and stopping do to it. Tests post lambdas through simcloud_post or postAt,
 * wait with simcloud_wait_idle, then read what the items left in a Trace, an atomic or the
 * callback log. The wait has to come before the reading, because items run on another thread and
 * write to the test's locals by reference. A Gate keeps the dispatcher busy while a test builds up
 * a queue.
 */
#include "Dispatcher.h"
#include "client_sdk.h"
#include "simcloud_control.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using simcloud::Dispatcher;
using namespace std::chrono_literals;

// An upper limit, not a delay: a wait given this ends as soon as its condition holds, so a passing
// test does not spend it.
constexpr int kBoundMs = 10000;

// Collects strings from any thread.
class Trace
{
public:
    void add(std::string entry)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        entries_.push_back(std::move(entry));
    }
    std::vector<std::string> entries()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return entries_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> entries_;
};

// Holds the dispatcher inside one item until opened, so that everything
// posted meanwhile is queued together. Opens itself and waits for the item
// to leave when destroyed, so a failed assertion cannot leave it dangling.
class Gate
{
public:
    ~Gate()
    {
        open();
        std::unique_lock<std::mutex> lock(mutex_);
        // If no item has entered, the predicate is true at once; otherwise the item must have set
        // left_, since it uses this object's mutex and flags.
        changed_.wait_for(lock, std::chrono::milliseconds(kBoundMs), [this] { return !entered_ || left_; });
    }
    // Returns once the item is running, or when the bound runs out. Posts made after that pile up
    // behind it until open() is called.
    void holdDispatcher()
    {
        simcloud_post(0, [this] {
            std::unique_lock<std::mutex> lock(mutex_);
            entered_ = true;
            changed_.notify_all();
            // Waiting releases the mutex, which lets open() take it from the test's thread.
            changed_.wait_for(lock, std::chrono::milliseconds(kBoundMs), [this] { return open_; });
            left_ = true;
            changed_.notify_all();
        });
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait_for(lock, std::chrono::milliseconds(kBoundMs), [this] { return entered_; });
    }
    void open()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool entered_ = false;
    bool open_ = false;
    bool left_ = false;
};

struct CommonRspCall
{
    unsigned int id = 0;
    int result = 0;
    std::thread::id thread;
    bool onDispatcher = false;
};

// The SDK callback is a plain function without a context argument, so its records go to globals;
// gCallMutex guards gCalls.
std::mutex gCallMutex;
std::condition_variable gCallArrived;
std::vector<CommonRspCall> gCalls;

int recordCommonRsp(unsigned int id, int result)
{
    std::lock_guard<std::mutex> lock(gCallMutex);
    gCalls.push_back({id, result, std::this_thread::get_id(), simcloud_is_dispatcher_thread()});
    gCallArrived.notify_all();
    return 0;
}

TEST(Dispatcher, PostedCallbackRunsOnTheDispatcherThreadNotTheCallers)
{
    {
        std::lock_guard<std::mutex> lock(gCallMutex);
        gCalls.clear();
    }
    ASSERT_EQ(ZJ_SetDeviceCommonRspFun(&recordCommonRsp), 0);

    simcloud_post(0, [] { simcloud_callbacks().commonRsp(7, -3); });
    {
        std::unique_lock<std::mutex> lock(gCallMutex);
        ASSERT_TRUE(gCallArrived.wait_for(lock, std::chrono::milliseconds(kBoundMs), [] { return !gCalls.empty(); }));
        EXPECT_EQ(gCalls[0].id, 7u);
        EXPECT_EQ(gCalls[0].result, -3);
        EXPECT_NE(gCalls[0].thread, std::this_thread::get_id());
        EXPECT_TRUE(gCalls[0].onDispatcher);
    }

    // Fired directly, the same callback runs on the caller's thread.
    simcloud_callbacks().commonRsp(8, 0);
    // Taken only after the direct call: recordCommonRsp locks the same non-recursive mutex on this
    // thread and would deadlock otherwise.
    std::lock_guard<std::mutex> lock(gCallMutex);
    ASSERT_EQ(gCalls.size(), 2u);
    EXPECT_EQ(gCalls[1].thread, std::this_thread::get_id());
    EXPECT_FALSE(gCalls[1].onDispatcher);
    EXPECT_FALSE(simcloud_is_dispatcher_thread());
}

TEST(Dispatcher, RunsByDueTimeThenInPostingOrder)
{
    Trace trace;
    // Declared after trace and so destroyed first, which lets a held item leave before trace goes.
    Gate gate;
    gate.holdDispatcher();
    // One base for all five posts makes equal offsets equal due times, so "first" and "second" tie
    // at 0 ms and only posting order separates them.
    const auto base = Dispatcher::Clock::now();
    auto post = [&](std::chrono::milliseconds offset, const char* name) {
        Dispatcher::instance().postAt(base + offset, [&trace, name] { trace.add(name); });
    };
    post(60ms, "late");
    post(0ms, "first");
    post(20ms, "middle");
    post(0ms, "second");
    post(20ms, "middle2");
    gate.open();
    ASSERT_TRUE(simcloud_wait_idle(kBoundMs));
    EXPECT_EQ(trace.entries(), (std::vector<std::string> {"first", "second", "middle", "middle2", "late"}));
}

TEST(Dispatcher, DelayedPostRunsAfterLaterUndelayedOne)
{
    Trace trace;
    simcloud_post(200, [&] { trace.add("delayed"); });
    simcloud_post(0, [&] { trace.add("prompt"); });
    ASSERT_TRUE(simcloud_wait_idle(kBoundMs));
    EXPECT_EQ(trace.entries(), (std::vector<std::string> {"prompt", "delayed"}));
}

TEST(Dispatcher, PostFromTheDispatcherThreadIsQueuedNotRunInline)
{
    Trace trace;
    simcloud_post(0, [&] {
        // Run inline, this would put "inner" before "outer done".
        simcloud_post(0, [&] { trace.add("inner"); });
        trace.add("outer done");
    });
    ASSERT_TRUE(simcloud_wait_idle(kBoundMs));
    EXPECT_EQ(trace.entries(), (std::vector<std::string> {"outer done", "inner"}));
}

TEST(Dispatcher, WaitIdleWaitsForRunningAndQueuedWork)
{
    Gate gate;
    gate.holdDispatcher();
    std::atomic<bool> ran {false};
    simcloud_post(0, [&] { ran = true; });
    // The gate still holds one item and another is queued, so the 20 ms must run out.
    EXPECT_FALSE(simcloud_wait_idle(20));

    // Starts as true, so a false at the end proves that the item ran and its wait was refused.
    std::atomic<bool> fromDispatcher {true};
    simcloud_post(0, [&] { fromDispatcher = simcloud_wait_idle(kBoundMs); });
    gate.open();
    ASSERT_TRUE(simcloud_wait_idle(kBoundMs));
    EXPECT_TRUE(ran);
    EXPECT_FALSE(fromDispatcher) << "waiting for itself must fail at once";
}

TEST(Dispatcher, ThrowingItemDoesNotEndTheThread)
{
    std::atomic<bool> ran {false};
    simcloud_post(0, [] { throw std::runtime_error("delivery failed"); });
    simcloud_post(0, [&] { ran = true; });
    ASSERT_TRUE(simcloud_wait_idle(kBoundMs));
    EXPECT_TRUE(ran);
}

TEST(Dispatcher, StopDropsQueuedWorkAndALaterPostStartsAgain)
{
    std::atomic<bool> dropped {false};
    simcloud_post(60000, [&] { dropped = true; });
    Dispatcher::instance().stop();
    // With a limit of 0 this can only succeed if stop() emptied the queue; the dropped item was
    // due in 60 s.
    EXPECT_TRUE(simcloud_wait_idle(0));

    // Stopping from a delivery must not wait for itself.
    std::atomic<bool> stoppedInside {false};
    simcloud_post(0, [&] {
        Dispatcher::instance().stop();
        stoppedInside = true;
    });
    ASSERT_TRUE(simcloud_wait_idle(kBoundMs));
    EXPECT_TRUE(stoppedInside);

    std::atomic<bool> onDispatcher {false};
    simcloud_post(0, [&] { onDispatcher = simcloud_is_dispatcher_thread(); });
    ASSERT_TRUE(simcloud_wait_idle(kBoundMs));
    EXPECT_TRUE(onDispatcher);
    EXPECT_FALSE(dropped);
}

} // namespace
