/*
 * Exercises a timer group keyed by int in real time, counting callbacks through a WaitCount that
 * the callback shares by shared_ptr. Each test sets the callback before adding timers, then waits
 * for hits or sleeps past the deadline. The constructor argument selects single-shot (true) or
 * repeating (false) timers.
 */
#include "WCallbackTimerGroup.h"

#include "WaitCount.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

using namespace std::chrono;

TEST(WCallbackTimerGroup, TimeoutsBelowOneCreateNothing)
{
    WCallbackTimerGroup group(true);
    group.setCallbackFunc([](int) {});
    group.addTimer(5, 0);
    group.addTimer(5, -3);
    EXPECT_FALSE(group.existTimer(5));
}

TEST(WCallbackTimerGroup, SingleShotDropsTheTimerBeforeTheCallbackWhichMayStartAnother)
{
    auto fired = std::make_shared<WaitCount>();
    auto group = std::make_shared<WCallbackTimerGroup>(true);
    std::atomic<bool> existedInCallback {true};
    std::atomic<bool> restarted {false};
    WCallbackTimerGroup* raw = group.get();
    group->setCallbackFunc([raw, fired, &existedInCallback, &restarted](int key) {
        // Only the first call starts the timer again; a later one would just be counted.
        if (fired->count() == 0) {
            existedInCallback = raw->existTimer(key);
            raw->addTimer(key, 60000);
            restarted = raw->existTimer(key);
        }
        // Counted last, so both flags are already set when waitFor(1) lets the test continue.
        fired->hit(key);
    });
    group->addTimer(5, 20);
    ASSERT_TRUE(fired->waitFor(1));
    EXPECT_FALSE(existedInCallback);
    EXPECT_TRUE(restarted);
    EXPECT_EQ(fired->values().front(), 5);
    EXPECT_NE(fired->threads().front(), std::this_thread::get_id());
    group.reset(); // stops the restarted timer uncalled
    EXPECT_EQ(fired->count(), 1);
}

TEST(WCallbackTimerGroup, SecondAddKeepsTheFirstDeadline)
{
    auto fired = std::make_shared<WaitCount>();
    WCallbackTimerGroup group(true);
    group.setCallbackFunc([fired](int key) { fired->hit(key); });
    const auto start = steady_clock::now();
    group.addTimer(5, 300);
    std::this_thread::sleep_for(milliseconds(100));
    group.addTimer(5, 60000);
    ASSERT_TRUE(fired->waitFor(1));
    // Had the second add replaced the deadline, 60000 would apply instead of 300. The 30 s limit
    // lies far from both, which leaves room for a slow machine.
    EXPECT_LT(steady_clock::now() - start, seconds(30));
    EXPECT_FALSE(group.existTimer(5));
}

TEST(WCallbackTimerGroup, RemovedAndClearedTimersNeverCallBack)
{
    auto fired = std::make_shared<WaitCount>();
    WCallbackTimerGroup group(true);
    group.setCallbackFunc([fired](int key) { fired->hit(key); });
    group.addTimer(5, 100);
    group.removeTimer(5);
    group.removeTimer(42); // nothing there
    for (int key : {9, 3, 6})
        group.addTimer(key, 100);
    group.clear();
    for (int key : {9, 3, 6, 5})
        EXPECT_FALSE(group.existTimer(key));
    // Three times the delay given to the timers, so one that survived its removal would have been
    // counted by now.
    std::this_thread::sleep_for(milliseconds(300));
    EXPECT_EQ(fired->count(), 0);
}

TEST(WCallbackTimerGroup, RepeatingGroupKeepsItsTimer)
{
    auto fired = std::make_shared<WaitCount>();
    WCallbackTimerGroup group(false);
    group.setCallbackFunc([fired](int key) { fired->hit(key); });
    group.addTimer(1, 15);
    ASSERT_TRUE(fired->waitFor(3));
    EXPECT_TRUE(group.existTimer(1));
}
