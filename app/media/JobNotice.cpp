/*
 * Holds the process-wide table of job gates, guarded by one mutex, and the silence limit. A Pass
 * counts itself in and out of its job's gate, and close() blocks until that count is zero.
 */
#include "JobNotice.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <unordered_map>

namespace {

struct Gate
{
    // Passes now held; close() waits for zero.
    int inside = 0;
    bool closing = false;
};

// The gates of the living jobs.
struct Gates
{
    std::mutex mutex;
    std::condition_variable left;
    std::unordered_map<const void*, Gate> gate;
};

Gates& gates()
{
    // Never destroyed: a notice may still ask while the process exits.
    static Gates* const all = new Gates;
    return *all;
}

} // namespace

void JobNoticeGate::open(const void* job)
{
    Gates& all = gates();
    std::lock_guard<std::mutex> lock(all.mutex);
    all.gate[job] = Gate();
}

void JobNoticeGate::close(const void* job)
{
    Gates& all = gates();
    std::unique_lock<std::mutex> lock(all.mutex);
    auto found = all.gate.find(job);
    if (found == all.gate.end())
        return;
    found->second.closing = true;
    // The wait unlocks the mutex so that passes can leave. Other jobs may open gates meanwhile and
    // rehash the map, which invalidates `found`, hence the fresh lookup. Closing from inside the
    // job's own pass would wait forever.
    all.left.wait(lock, [&] { return all.gate.at(job).inside == 0; });
    all.gate.erase(job);
}

JobNoticeGate::Pass::Pass(const void* job)
{
    Gates& all = gates();
    std::lock_guard<std::mutex> lock(all.mutex);
    auto found = all.gate.find(job);
    if (found == all.gate.end() || found->second.closing)
        return;
    ++found->second.inside;
    m_job = job;
}

JobNoticeGate::Pass::~Pass()
{
    if (!m_job)
        return;
    Gates& all = gates();
    std::lock_guard<std::mutex> lock(all.mutex);
    --all.gate.at(m_job).inside;
    // One condition variable serves every gate, so each waiting close() is woken and checks its
    // own count.
    all.left.notify_all();
}

namespace {

std::atomic<int> silenceLimitMs {JobSilence::kDefaultLimitMs};

} // namespace

int JobSilence::limitMs()
{
    return silenceLimitMs.load();
}

void JobSilence::setLimitMs(int ms)
{
    silenceLimitMs = ms > 0 ? ms : kDefaultLimitMs;
}
