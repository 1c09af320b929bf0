#ifndef KORVANE_WTIMER_H
#define KORVANE_WTIMER_H

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// A periodic timer with a thread of its own. Every tick runs a copy of the
// callback on a new detached thread, so a tick never touches the timer and the
// callback may stop and destroy the very timer that fired it.
//
// A tick whose thread has not begun yet holds back the next one: on a starved
// machine the timer skips late ticks instead of piling up threads (which ends
// in a failed thread start). Ticks that have begun still overlap freely.
class WTimer
{
public:
    explicit WTimer(std::function<void()> callback);
    ~WTimer();

    WTimer(const WTimer&) = delete;
    WTimer& operator=(const WTimer&) = delete;

    // Refused (no change at all) for an interval of 0 or UINT_MAX, and while
    // the thread of an earlier start has not been joined by stop(). With
    // `runNow` the callback runs once on the timer thread before the first wait.
    void start(unsigned int interval, bool runNow);
    // Wakes the timer thread and joins it; a tick already started runs on.
    void stop();

private:
    void run();

    std::atomic<bool> m_exit {true};
    std::atomic<bool> m_runNow {false};
    unsigned int m_interval = 1000;
    std::function<void()> m_callback;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wakeUp;
    // Shared with the tick threads, which must never touch the timer itself.
    std::shared_ptr<std::atomic<bool>> m_tickPending = std::make_shared<std::atomic<bool>>(false);
};

#endif
