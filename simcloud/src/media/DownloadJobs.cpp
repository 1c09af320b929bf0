/*
 * Runs each job's body on a detached thread and keeps the jobs findable by key until they are
 * stopped or forgotten. A job goes through launch, release, a delay that can be cut short, the
 * body and the finished mark; one mutex guards its flags and one condition variable announces
 * their changes. The registry has a mutex of its own and lets go of it before waiting for a job,
 * so that the job's thread can still call the registry while it ends.
 */
#include "DownloadJobs.h"

#include <chrono>
#include <utility>
#include <vector>

namespace simcloud {

DownloadJob::DownloadJob(Kind kind, std::uint32_t key, Body body) : kind_(kind), key_(key), body_(std::move(body)) {}

DownloadJob::~DownloadJob() = default;

void DownloadJob::launch(int delayMs)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set before the thread exists, so that stop() and waitFinished() wait for finished_ from
        // here on.
        launched_ = true;
    }
    // The thread holds the job; the registry may let go of it first.
    std::shared_ptr<DownloadJob> self = shared_from_this();
    std::thread thread([self, delayMs] { self->run(delayMs); });
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Stored here and in run(), since either thread may get the mutex first. stop() must
        // recognise the job's own thread, or that thread would wait for itself.
        thread_ = thread.get_id();
    }
    thread.detach();
}

void DownloadJob::run(int delayMs)
{
    {
        std::unique_lock<std::mutex> lock(mutex_);
        thread_ = std::this_thread::get_id();
        // A stop ends this wait too, so a job that is never released can still finish, without
        // running its body.
        changed_.wait(lock, [this] { return released_ || stopping_; });
    }
    if (pause(delayMs)) {
        body_(*this);
    }
    // The body's captures go on this thread, before anyone learns that the
    // job ended.
    body_ = nullptr;
    std::lock_guard<std::mutex> lock(mutex_);
    finished_ = true;
    changed_.notify_all();
}

void DownloadJob::release()
{
    std::lock_guard<std::mutex> lock(mutex_);
    released_ = true;
    changed_.notify_all();
}

void DownloadJob::stop()
{
    std::unique_lock<std::mutex> lock(mutex_);
    stopping_ = true;
    changed_.notify_all();
    // Without a thread nothing would set finished_, and the wait below would not end.
    if (!launched_ || std::this_thread::get_id() == thread_) {
        return;
    }
    changed_.wait(lock, [this] { return finished_; });
}

void DownloadJob::waitFinished()
{
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return finished_ || !launched_; });
}

bool DownloadJob::stopping() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return stopping_;
}

bool DownloadJob::pause(int ms)
{
    std::unique_lock<std::mutex> lock(mutex_);
    if (ms > 0) {
        changed_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping_; });
    }
    return !stopping_;
}

bool DownloadJob::notify(const std::function<void()>& notice)
{
    // The notice runs outside the lock: it may stop this job or others.
    if (stopping()) {
        return false;
    }
    notice();
    return true;
}

DownloadJobs& DownloadJobs::instance()
{
    static DownloadJobs* jobs = new DownloadJobs;
    return *jobs;
}

void DownloadJobs::add(const std::shared_ptr<DownloadJob>& job)
{
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_[job->key()] = job;
}

bool DownloadJobs::stop(DownloadJob::Kind kind, std::uint32_t key)
{
    std::shared_ptr<DownloadJob> job;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto found = jobs_.find(key);
        if (found == jobs_.end() || found->second->kind() != kind) {
            return false;
        }
        job = std::move(found->second);
        jobs_.erase(found);
    }
    job->stop();
    return true;
}

void DownloadJobs::forget(const DownloadJob* job)
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = jobs_.find(job->key());
    // Another job may have taken the key since; comparing the pointer keeps that one in place.
    if (found != jobs_.end() && found->second.get() == job) {
        jobs_.erase(found);
    }
}

void DownloadJobs::stopAll()
{
    std::map<std::uint32_t, std::shared_ptr<DownloadJob>> jobs;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs.swap(jobs_);
    }
    for (auto& entry : jobs) {
        entry.second->stop();
    }
}

int DownloadJobs::running() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Counts the jobs held, including those whose thread has ended but which nobody has taken out.
    return static_cast<int>(jobs_.size());
}

} // namespace simcloud
