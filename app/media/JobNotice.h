#pragma once

#include <QMap>
#include <QtGlobal>

#include <atomic>
#include <condition_variable>
#include <mutex>

// What the background jobs (recording downloads, MP4 conversions, event
// picture fetches) share about the notices the library gives them on its
// threads.

// A job's serial: never reused in the process, unlike the ids users see,
// which restart at 100. A notice carries its job's serial to the GUI thread
// and is dropped there unless the job filed under its id is still the same.
inline quint64 nextJobSerial()
{
    static std::atomic<quint64> last {0};
    return ++last;
}

// The id for the next job of a queue: 100 when the queue is empty, otherwise
// one more than the greatest id filed. Ids restart at 100 once it emptied.
template <typename Job>
int nextJobId(const QMap<int, Job*>& table)
{
    if (table.isEmpty())
        return 100;
    int id = table.lastKey() + 1;
    while (table.contains(id))
        ++id;
    return id;
}

// The job filed under `id` when it is the one with `serial`, else null: what
// a notice arriving on the GUI thread may touch.
template <typename Job>
Job* filedJob(const QMap<int, Job*>& table, int id, quint64 serial)
{
    Job* job = table.value(id);
    return job && job->serial() == serial ? job : nullptr;
}

// Keeps the library's notices out of a job that is being destroyed. A stop of
// the library does not always wait for a notice that is running (the last
// notice of a conversion that has just finished), and one may even begin while
// the job's members go. A job opens its gate when it is built; each override
// passes the gate before it touches the job and does nothing when it is
// closed; the destructor closes it first, which waits for the overrides
// inside. The gates live outside the jobs, so a late notice may ask about a
// job that is half destroyed (and then reaches the base's empty overrides).
class JobNoticeGate
{
public:
    static void open(const void* job);
    static void close(const void* job);

    // Held by an override for its whole run; false when the gate is closed.
    class Pass
    {
    public:
        explicit Pass(const void* job);
        ~Pass();
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;
        explicit operator bool() const { return m_job != nullptr; }

    private:
        const void* m_job = nullptr;
    };
};

// Marks that a request's one answer is still to come. Armed before the
// request goes out, released as the last step of the answer's notice (or when
// a cancel took the request back); wait() returns once nothing is to come.
class JobNoticeLatch
{
public:
    void arm()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_armed = true;
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_armed = false;
        m_changed.notify_all();
    }
    void wait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_armed; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_armed = false;
};

// How long a running job (a recording download, an MP4 conversion) may hear
// nothing of the library before its queue fails it. The library sets no time
// limit, and a notice it loses (to an outage of the network, say) would
// otherwise leave the job shown as running for good. A job's watch restarts
// with each notice it gets.
class JobSilence
{
public:
    static constexpr int kDefaultLimitMs = 2 * 60 * 1000;
    static int limitMs();
    // For tests: the limit of the watches (re)started from now on; 0 or less
    // restores the default.
    static void setLimitMs(int ms);
};

// Coalesces a job's progress notices: one GUI-thread call is queued at a time,
// and it reads the newest figures when it runs.
class ProgressFlag
{
public:
    // On the library thread: true when a call must be queued now.
    bool raise() { return !m_queued.exchange(true); }
    // On the GUI thread, before the figures are read.
    void lower() { m_queued = false; }

private:
    std::atomic<bool> m_queued {false};
};
