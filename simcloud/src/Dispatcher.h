#ifndef SIMCLOUD_DISPATCHER_H
#define SIMCLOUD_DISPATCHER_H

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace simcloud {

// The SDK thread that delivers answers and pushes. Work runs one item at a
// time, in order of due time, then of posting. It is never run inside the
// post call, so a request never answers from within itself.
//
// The instance is created on first use and never destroyed: a joinable
// std::thread must not meet static destruction, and callers may still post
// while the process exits. stop() is the orderly end (for ZJ_Destroy).
class Dispatcher
{
public:
    using Clock = std::chrono::steady_clock;

    static Dispatcher& instance();

    // Queues fn to run at least delayMs from now (negative = 0). Starts the
    // thread when none runs.
    void post(int delayMs, std::function<void()> fn);
    void postAt(Clock::time_point due, std::function<void()> fn);

    // True once nothing is queued or running; false after timeoutMs, and at
    // once on the dispatcher thread (it would wait for itself).
    bool waitIdle(int timeoutMs);

    static bool isDispatcherThread();

    // Drops what is queued, lets the running item finish and joins the
    // thread (detaches it when called from that thread). A later post starts
    // a new thread.
    void stop();

private:
    Dispatcher() = default;
    void run(std::uint64_t generation);
    bool idleLocked() const { return queue_.empty() && active_ == 0; }

    using Key = std::pair<Clock::time_point, std::uint64_t>;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::map<Key, std::function<void()>> queue_;
    std::uint64_t nextSequence_ = 0;
    // A thread runs while its generation is current; stop() advances it, so
    // a thread detached by a stop from its own item ends after that item.
    std::uint64_t generation_ = 0;
    int active_ = 0;
    std::thread thread_;
};

} // namespace simcloud

#endif // SIMCLOUD_DISPATCHER_H
