/*
 * Runs a callback at intervals from a waiting thread. start stores the settings and launches run,
 * which sleeps on the condition variable and gives each tick its own detached thread; stop raises
 * the exit flag, wakes the sleeper and joins it.
 */
#include "WTimer.h"

#include <chrono>
#include <cstdio>
#include <limits>
#include <system_error>
#include <utility>

WTimer::WTimer(std::function<void()> callback) : m_callback(std::move(callback)) {}

WTimer::~WTimer()
{
    stop();
}

void WTimer::start(unsigned int interval, bool runNow)
{
    if (interval == 0 || interval == std::numeric_limits<unsigned int>::max())
        return;
    if (m_thread.joinable())
        return;
    m_exit = false;
    m_interval = interval;
    m_runNow = runNow;
    // Launched last, because run reads the plain m_interval without a lock.
    m_thread = std::thread(&WTimer::run, this);
}

void WTimer::stop()
{
    {
        // Set under the mutex so a thread between its flag test and its wait
        // cannot miss the wake-up.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_exit = true;
    }
    m_wakeUp.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void WTimer::run()
{
    if (m_runNow && m_callback)
        m_callback();
    for (;;) {
        if (m_exit)
            return;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // The interval is in milliseconds, counted afresh on each round.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_interval);
            m_wakeUp.wait_until(lock, deadline, [this] { return m_exit.load(); });
        }
        if (m_exit)
            return;
        // exchange returns the old value: true means the previous tick's thread has not begun, so
        // this tick is dropped.
        if (!m_callback || m_tickPending->exchange(true))
            continue;
        try {
            std::thread([callback = m_callback, pending = m_tickPending] {
                // Cleared before the callback, so a slow callback does not hold back later ticks.
                pending->store(false);
                callback();
            }).detach();
        } catch (const std::system_error&) {
            // Out of threads for now: this tick is skipped, the next interval tries again.
            m_tickPending->store(false);
            std::fputs("WTimer: could not start a tick thread\n", stderr);
        }
    }
}
