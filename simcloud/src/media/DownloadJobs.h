#ifndef SIMCLOUD_MEDIA_DOWNLOADJOBS_H
#define SIMCLOUD_MEDIA_DOWNLOADJOBS_H

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace simcloud {

// One download, conversion or picture fetch: a thread of its own that makes
// the files and delivers the job's notices in order. Stopping waits for that
// thread, so once stop() returns no notice of the job runs or is due any
// more; called from the job's own thread (inside one of its notices) it only
// marks the job stopped and the thread ends after that notice.
class DownloadJob : public std::enable_shared_from_this<DownloadJob>
{
public:
    enum class Kind { Download, Conversion, Picture };
    using Body = std::function<void(DownloadJob& job)>;

    DownloadJob(Kind kind, std::uint32_t key, Body body);
    ~DownloadJob();
    DownloadJob(const DownloadJob&) = delete;
    DownloadJob& operator=(const DownloadJob&) = delete;

    Kind kind() const { return kind_; }
    std::uint32_t key() const { return key_; }

    // Starts the thread. The body waits for release() and then `delayMs`
    // before it begins, so that the start call has returned before the
    // first notice.
    void launch(int delayMs);
    void release();

    // Marks the job stopped and waits for its thread (not on that thread).
    void stop();
    // Waits until the body has run to its end (not on the job's thread).
    void waitFinished();
    bool stopping() const;
    // Sleeps up to `ms`; false when the job was stopped.
    bool pause(int ms);
    // Runs `notice` unless the job was stopped.
    bool notify(const std::function<void()>& notice);

private:
    void run(int delayMs);

    const Kind kind_;
    const std::uint32_t key_;
    Body body_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool released_ = false;
    bool stopping_ = false;
    bool launched_ = false;
    bool finished_ = false;
    std::thread::id thread_;
};

// The jobs by key. Downloads stay until ZJ_StopStream releases their handle;
// conversions and picture fetches leave when they end.
class DownloadJobs
{
public:
    static DownloadJobs& instance();

    void add(const std::shared_ptr<DownloadJob>& job);
    // Takes the job of that kind out and stops it; false when none is there.
    bool stop(DownloadJob::Kind kind, std::uint32_t key);
    // Drops a finished job without stopping it.
    void forget(const DownloadJob* job);
    void stopAll();
    int running() const;

private:
    DownloadJobs() = default;

    mutable std::mutex mutex_;
    std::map<std::uint32_t, std::shared_ptr<DownloadJob>> jobs_;
};

// ZJ_StopStream's part for download handles: true when one was stopped.
bool stopDownloadStream(std::uint64_t handle);

} // namespace simcloud

#endif // SIMCLOUD_MEDIA_DOWNLOADJOBS_H
