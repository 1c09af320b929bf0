/*
 * Keeps a process-wide list of which thread is delivering to which owner. Scope adds an entry in
 * begin() and erases it in end(); waitForOthers() sleeps until the entries left for an owner
 * belong to the calling thread. Caught exceptions become one line for the sink or standard error.
 */
#include "WCallbackDelivery.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>

namespace {

struct Registry
{
    std::mutex mutex;
    std::condition_variable ended;
    // One entry per delivery in flight.
    std::multimap<WCallbackObject*, std::thread::id> inFlight;
};

// Never destroyed: deliveries may still end on SDK threads while the process
// exits.
Registry& registry()
{
    static Registry* const instance = new Registry;
    return *instance;
}

std::atomic<WCallbackDelivery::LogSink> logSink {nullptr};

} // namespace

void WCallbackDelivery::Scope::begin(WCallbackObject* owner)
{
    // A Scope holds one mark at a time; without this, a second begin() would leave the first entry
    // behind.
    end();
    if (!owner)
        return;
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.inFlight.emplace(owner, std::this_thread::get_id());
    m_owner = owner;
}

void WCallbackDelivery::Scope::end()
{
    if (!m_owner)
        return;
    Registry& r = registry();
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        const std::thread::id self = std::this_thread::get_id();
        auto range = r.inFlight.equal_range(m_owner);
        for (auto it = range.first; it != range.second; ++it) {
            // Erases a single entry, so ending a nested delivery leaves the outer one marked.
            // end() must run on the thread that called begin().
            if (it->second == self) {
                r.inFlight.erase(it);
                break;
            }
        }
    }
    m_owner = nullptr;
    // Waiters for different owners share this condition, so waking just one could pick the wrong
    // thread.
    r.ended.notify_all();
}

void WCallbackDelivery::waitForOthers(WCallbackObject* owner)
{
    if (!owner)
        return;
    Registry& r = registry();
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock<std::mutex> lock(r.mutex);
    r.ended.wait(lock, [&] {
        auto range = r.inFlight.equal_range(owner);
        for (auto it = range.first; it != range.second; ++it) {
            if (it->second != self)
                return false;
        }
        return true;
    });
}

void WCallbackDelivery::setLogSink(LogSink sink)
{
    logSink.store(sink);
}

void WCallbackDelivery::logThrown(const char* what, int key, const char* message) noexcept
{
    try {
        std::string line = "korvane: a callback of ";
        line += what ? what : "?";
        line += " (key " + std::to_string(key) + ") threw";
        line += message ? std::string(": ") + message : std::string(" a non-standard exception");
        if (LogSink sink = logSink.load())
            sink(line);
        else
            std::fprintf(stderr, "%s\n", line.c_str());
    } catch (...) {
        // Building the line or running the sink can throw; this fixed text needs no allocated
        // string.
        std::fputs("korvane: a callback threw\n", stderr);
    }
}
