/*
 * Checks the timer's start, stop and destruction by counting callback runs in a TickLog. Long
 * intervals of 60 seconds show that something does not fire or that a wait is interrupted; short
 * ones show that ticks arrive. Ticks run on detached threads and may finish after stop, so
 * callbacks own their state through a shared_ptr captured by value.
 */
#include "WTimer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

using namespace std::chrono;

namespace {

// Counts callback runs and remembers on which threads they ran.
struct TickLog
{
    // Guards count and threads. It is not recursive, so a test that holds it to look at threads
    // must not call value() or waitFor().
    std::mutex mutex;
    std::condition_variable changed;
    int count = 0;
    std::set<std::thread::id> threads;

    void tick()
    {
        std::lock_guard<std::mutex> lock(mutex);
        ++count;
        threads.insert(std::this_thread::get_id());
        changed.notify_all();
    }
    bool waitFor(int n, milliseconds bound = seconds(10))
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The condition is tested before the first wait, so ticks that came earlier count too. The
        // result is false when the bound passes first.
        return changed.wait_for(lock, bound, [&] { return count >= n; });
    }
    int value()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return count;
    }
};

} // namespace

class WTimerRefused : public ::testing::TestWithParam<unsigned int>
{
};

TEST_P(WTimerRefused, StartsNoThreadAndStopReturnsAtOnce)
{
    auto log = std::make_shared<TickLog>();
    WTimer timer([log] { log->tick(); });
    timer.start(GetParam(), true);
    std::this_thread::sleep_for(milliseconds(50));
    EXPECT_EQ(log->value(), 0); // run-now would have fired on a started thread
    timer.stop();
}

INSTANTIATE_TEST_SUITE_P(ZeroAndMax, WTimerRefused, ::testing::Values(0u, std::numeric_limits<unsigned int>::max()));

TEST(WTimer, RunNowCallsOnTheTimerThreadThenTicksOnNewThreads)
{
    auto log = std::make_shared<TickLog>();
    WTimer timer([log] { log->tick(); });
    timer.start(30, true);
    // One run-now call and at least three interval ticks.
    ASSERT_TRUE(log->waitFor(4));
    timer.stop();
    std::lock_guard<std::mutex> lock(log->mutex);
    EXPECT_NE(log->threads.count(std::this_thread::get_id()), 1u);
    // Only two are asked for, because the id of a finished thread may be used again for a later
    // tick.
    EXPECT_GE(log->threads.size(), 2u); // the run-now call and detached ticks
}

TEST(WTimer, SecondStartWhileRunningKeepsTheFirstInterval)
{
    auto log = std::make_shared<TickLog>();
    WTimer timer([log] { log->tick(); });
    timer.start(60000, false);
    timer.start(10, false); // refused: the first thread has not been joined
    // At an interval of 10 ms this would be long enough for several ticks, so a count of zero
    // shows that the second start had no effect.
    std::this_thread::sleep_for(milliseconds(150));
    EXPECT_EQ(log->value(), 0);
    timer.stop();
}

TEST(WTimer, StopInterruptsTheWaitAndTheTimerCanStartAgain)
{
    auto log = std::make_shared<TickLog>();
    WTimer timer([log] { log->tick(); });
    timer.start(60000, false);
    const auto before = steady_clock::now();
    timer.stop();
    // Half the interval: a stop that waited for the tick would take about 60 seconds.
    EXPECT_LT(steady_clock::now() - before, seconds(30));
    EXPECT_EQ(log->value(), 0);

    timer.start(10, false);
    EXPECT_TRUE(log->waitFor(1));
    timer.stop();
}

TEST(WTimer, SlowCallbacksOverlapLaterTicks)
{
    struct Overlap
    {
        std::atomic<int> running {0};
        std::atomic<int> mostAtOnce {0};
        std::atomic<int> started {0};
    };
    // Shared with the detached ticks, which may outlive this test body.
    auto state = std::make_shared<Overlap>();
    WTimer timer([state] {
        int now = ++state->running;
        int seen = state->mostAtOnce.load();
        // Raises the maximum without a lock. A failed exchange loads the current value into seen,
        // and the loop ends once this value is stored or another thread has stored one at least as
        // large.
        while (now > seen && !state->mostAtOnce.compare_exchange_weak(seen, now)) {}
        ++state->started;
        // Much longer than the 40 ms interval: ticks due at about 80 and 120 ms start while the
        // first still sleeps.
        std::this_thread::sleep_for(milliseconds(250));
        --state->running;
    });
    timer.start(40, false);
    while (state->started < 3)
        std::this_thread::sleep_for(milliseconds(5));
    timer.stop();
    EXPECT_GE(state->mostAtOnce.load(), 2);
}

TEST(WTimer, DestroyingARunningTimerJoinsIt)
{
    auto log = std::make_shared<TickLog>();
    {
        WTimer timer([log] { log->tick(); });
        // The wait is still running when the scope ends, so the destructor has to interrupt it.
        timer.start(60000, false);
    }
    EXPECT_EQ(log->value(), 0);
}
