/*
 * Turns counted changes into file writes by comparing two counters: changes_ grows with each
 * change, and written_ moves up to the count that the last good snapshot covered. The writer
 * thread, flush and commit all end in commitOn, where writeMutex_ puts their writes in sequence.
 * The counters and flags are guarded by mutex_. One condition variable serves the thread, the
 * holds and the waiting tests, so notifications go to all waiters.
 */
#include "StateWriter.h"

#include "SdkLog.h"
#include "WorldState.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace simcloud {

namespace {

// How long the writer lets a burst of changes gather before it takes its
// snapshot; later changes of the burst wait for the next write anyway.
constexpr std::chrono::milliseconds kGather(20);
// The shortest time between two failed tries of the writer thread.
constexpr std::chrono::milliseconds kRetryGap(1000);

} // namespace

StateWriter::StateWriter(std::function<void(Snapshot*)> take) : take_(std::move(take)) {}

StateWriter::~StateWriter()
{
    stop();
}

void StateWriter::changed()
{
    std::lock_guard<std::mutex> lock(mutex_);
    ++changes_;
    // While stop() is joining the old thread no new one starts. The change is still counted, so a
    // flush or the next change picks it up.
    if (!thread_.joinable() && !stopping_) {
        thread_ = std::thread([this] { run(); });
    }
    wake_.notify_all();
}

unsigned long long StateWriter::changes() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return changes_;
}

bool StateWriter::pending() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return written_ < changes_;
}

void StateWriter::flush()
{
    if (!pending()) {
        return;
    }
    Snapshot s;
    // Taken before commitOn locks writeMutex_: take_ locks the owner, and the owner's lock comes
    // first.
    take_(&s);
    commitOn(s, false);
}

void StateWriter::commit(const Snapshot& s)
{
    commitOn(s, false);
}

void StateWriter::commitOn(const Snapshot& s, bool writerThread)
{
    std::lock_guard<std::mutex> writing(writeMutex_);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Keeps an old snapshot from overwriting a newer file: if a flush has written up to change
        // 7, a thread arriving with covers 5 leaves here.
        if (s.covers <= written_) {
            return;
        }
    }
    // Stays true for an empty path, so those changes count as done without a file.
    bool written = true;
    std::string message;
    if (!s.path.empty()) {
        std::function<void()> beforeRename;
        if (writerThread) {
            // This parks with writeMutex_ held, so a flush with pending changes waits until the
            // hold is released.
            beforeRename = [this] { park(Hold::BeforeRename); };
        }
        written = WorldState::write(s.path, s.text, &message, beforeRename);
    }
    bool logFailure = false;
    bool logRecovery = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!s.path.empty()) {
            ++writes_;
        }
        if (written) {
            logRecovery = failed_;
            failed_ = false;
            // Set to covers and not to changes_: with covers 5 and two changes made during the
            // write, 7 is still ahead and the thread goes round again.
            written_ = s.covers;
        } else {
            // The changes stay pending: the next change, the retry delay or
            // a flush writes them.
            logFailure = !failed_;
            failed_ = true;
            failedChanges_ = changes_;
            failedAt_ = std::chrono::steady_clock::now();
            retryAt_ = failedAt_ + retryDelay_;
        }
        wake_.notify_all();
    }
    if (logFailure) {
        SdkLog::instance().write("StateWriter", 0, "simcloud", 1,
                                 "cannot save the world's state, kept to write again: " + message);
    } else if (logRecovery) {
        SdkLog::instance().write("StateWriter", 0, "simcloud", 1, "the world's state is saved again");
    }
}

void StateWriter::run()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || written_ < changes_; });
        if (stopping_) {
            return;
        }
        if (failed_) {
            // After a failed write: wait for the retry delay, or for a new
            // change once the gap has passed, so that a disk that stays full
            // is not written (and logged) at every gathering.
            const auto gapEnd = failedAt_ + std::min<std::chrono::milliseconds>(kRetryGap, retryDelay_);
            const auto now = std::chrono::steady_clock::now();
            // With a 3000 ms delay and a failure at 0, the retry is due at 3000; a change at 400
            // brings it forward to 1000.
            const bool due = now >= retryAt_ || (changes_ > failedChanges_ && now >= gapEnd);
            if (!due) {
                const auto until = changes_ > failedChanges_ ? gapEnd : retryAt_;
                wake_.wait_until(lock, until);
                // Start over after any wakeup, since a stop, a change, a flush or a new delay may
                // have altered the decision.
                continue;
            }
        }
        busy_ = true;
        wake_.wait_for(lock, kGather, [this] { return stopping_; });
        // take_ locks the owner, and owners call changed() with that lock held; keeping mutex_
        // here could deadlock.
        lock.unlock();
        Snapshot s;
        take_(&s);
        park(Hold::BeforeWrite);
        commitOn(s, true);
        lock.lock();
        busy_ = false;
        wake_.notify_all();
    }
}

void StateWriter::park(Hold where)
{
    std::unique_lock<std::mutex> lock(mutex_);
    if (hold_ != where) {
        return;
    }
    parked_ = true;
    wake_.notify_all();
    wake_.wait(lock, [&] { return hold_ != where || stopping_; });
    parked_ = false;
    wake_.notify_all();
}

void StateWriter::stop()
{
    std::thread thread;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        // Moved out so that the join happens without mutex_, which run() needs in order to see
        // stopping_ and leave.
        thread = std::move(thread_);
        wake_.notify_all();
    }
    if (thread.joinable()) {
        thread.join();
    }
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = false;
    busy_ = false;
}

void StateWriter::hold(Hold where)
{
    std::unique_lock<std::mutex> lock(mutex_);
    hold_ = where;
    wake_.notify_all();
    if (where == Hold::None) {
        wake_.wait(lock, [this] { return !busy_; });
    }
}

bool StateWriter::waitHeld(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(mutex_);
    return wake_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return parked_; });
}

void StateWriter::setRetryDelay(int ms)
{
    std::lock_guard<std::mutex> lock(mutex_);
    retryDelay_ = std::chrono::milliseconds(ms);
    if (failed_) {
        retryAt_ = failedAt_ + retryDelay_;
    }
    wake_.notify_all();
}

unsigned long long StateWriter::writes() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return writes_;
}

} // namespace simcloud
