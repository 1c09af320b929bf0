/*
 * Runs posted functions one at a time on a single background thread, in order of due time. The
 * first post starts the thread. Queue, counters and generation share one mutex, which is released
 * while a function runs, so that function may post more work. stop() drops what is queued, and a
 * later post starts afresh.
 */
#include "Dispatcher.h"

#include "SdkLog.h"

#include <exception>
#include <string>
#include <system_error>

namespace simcloud {

namespace {
thread_local bool tlsDispatcherThread = false;
}

Dispatcher& Dispatcher::instance()
{
    static Dispatcher* const dispatcher = new Dispatcher;
    return *dispatcher;
}

void Dispatcher::post(int delayMs, std::function<void()> fn)
{
    postAt(Clock::now() + std::chrono::milliseconds(delayMs < 0 ? 0 : delayMs), std::move(fn));
}

void Dispatcher::postAt(Clock::time_point due, std::function<void()> fn)
{
    if (!fn) {
        return;
    }
    bool started = true;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The sequence number makes each key unique and keeps posting order: two items due at the
        // same instant run first come, first served.
        queue_.emplace(Key {due, nextSequence_++}, std::move(fn));
        if (!thread_.joinable()) {
            try {
                thread_ = std::thread(&Dispatcher::run, this, generation_);
            } catch (const std::system_error&) {
                // The item stays queued, and the next post tries to start the thread again.
                started = false;
            }
        }
    }
    wake_.notify_one();
    if (!started) {
        SdkLog::instance().write(__func__, __LINE__, "simcloud", 1,
                                 "cannot start the dispatcher thread; deliveries stay queued");
    }
}

bool Dispatcher::waitIdle(int timeoutMs)
{
    // On the dispatcher thread the wait would include the very item that is calling, so it gives
    // up at once.
    if (tlsDispatcherThread) {
        return false;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    return idle_.wait_for(lock, std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs),
                          [this] { return idleLocked(); });
}

bool Dispatcher::isDispatcherThread()
{
    return tlsDispatcherThread;
}

void Dispatcher::stop()
{
    std::thread thread;
    std::map<Key, std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The thread carries the generation it was started with, so raising the number ends its
        // loop after the current item.
        ++generation_;
        dropped.swap(queue_);
        thread = std::move(thread_);
    }
    wake_.notify_all();
    if (thread.joinable()) {
        if (thread.get_id() == std::this_thread::get_id()) {
            thread.detach();
        } else {
            // Waits for a running item to finish, so the caller must not hold a lock that item
            // needs.
            thread.join();
        }
    }
    // The dropped items' captures are destroyed here, outside the lock, in
    // case they post or stop in their destructors.
    dropped.clear();
    idle_.notify_all();
}

void Dispatcher::run(std::uint64_t generation)
{
    tlsDispatcherThread = true;
    std::unique_lock<std::mutex> lock(mutex_);
    while (generation == generation_) {
        if (queue_.empty()) {
            wake_.wait(lock);
            continue;
        }
        auto first = queue_.begin();
        if (first->first.first > Clock::now()) {
            // The loop looks at the queue again after waking, as an earlier item may have been
            // posted meanwhile.
            wake_.wait_until(lock, first->first.first);
            continue;
        }
        // Taken out of the queue before unlocking, because stop() may swap the queue away while
        // the function runs.
        std::function<void()> fn = std::move(first->second);
        queue_.erase(first);
        ++active_;
        lock.unlock();
        // An exception must not end the SDK thread: the item is lost, the
        // thread goes on.
        try {
            fn();
        } catch (const std::exception& error) {
            SdkLog::instance().write(__func__, __LINE__, "simcloud", 1,
                                     std::string("a delivery threw: ") + error.what());
        } catch (...) {
            SdkLog::instance().write(__func__, __LINE__, "simcloud", 1, "a delivery threw");
        }
        // Destroys the captures while unlocked, as their destructors may post, and before the item
        // stops counting as active.
        fn = nullptr;
        lock.lock();
        --active_;
        if (idleLocked()) {
            idle_.notify_all();
        }
    }
}

} // namespace simcloud
