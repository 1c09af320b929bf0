#ifndef SIMCLOUD_STATEWRITER_H
#define SIMCLOUD_STATEWRITER_H

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace simcloud {

// Keeps the world's state file current behind the callers that change it.
// A change only counts itself and wakes one writer thread; the writer takes
// a snapshot of the latest state through its owner (under the owner's lock)
// and writes it outside that lock, atomically. Changes made while a write is
// under way are covered together by the next one, so a burst costs a few
// writes, and no caller waits for the disk unless it asks to (flush).
//
// A write that fails (a full disk) leaves its changes pending: the writer
// thread tries again at the next change and when the retry delay has passed,
// and a flush tries again at once. While writes keep failing the thread
// writes at most once per retry gap, and logs the failure once, not at every
// try; the write that succeeds again says so in the log.
//
// Lock order: the owner's lock, then the write lock, then the writer's own.
// The writer thread never holds the write lock while it takes a snapshot.
class StateWriter
{
public:
    // The state to write. An empty path means there is nowhere to write it.
    // covers is changes() when the snapshot was taken.
    struct Snapshot
    {
        std::string path;
        std::string text;
        unsigned long long covers = 0;
    };

    // Where the writer thread stops while a hold is set (for tests).
    enum class Hold { None, BeforeWrite, BeforeRename };

    // take fills in a snapshot of the current state; it locks the owner.
    explicit StateWriter(std::function<void(Snapshot*)> take);
    ~StateWriter();
    StateWriter(const StateWriter&) = delete;
    StateWriter& operator=(const StateWriter&) = delete;

    // A change of the state; call under the owner's lock. Starts the writer
    // thread when it is not running.
    void changed();
    // The changes counted so far; read under the owner's lock for covers.
    unsigned long long changes() const;
    // True while some change is not on disk yet.
    bool pending() const;

    // Writes what is pending on the caller's thread and returns once every
    // change counted before the call is on disk (or its write failed and was
    // logged; the changes then stay pending). Call without the owner's lock.
    void flush();
    // Writes s unless a snapshot as new or newer is written already. The
    // owner calls this with its lock held when it takes the snapshot itself.
    void commit(const Snapshot& s);

    // Ends the writer thread after the write it is doing; a later change
    // starts it again. Call without the owner's lock.
    void stop();

    // --- For tests ------------------------------------------------------
    // Sets where the writer thread stops. None releases it and returns once
    // the thread has finished the write it was holding.
    void hold(Hold where);
    // Waits at most timeoutMs for the writer thread to stop at the hold.
    bool waitHeld(int timeoutMs);
    // Files written so far (by the thread and by flushes), failed tries
    // included.
    unsigned long long writes() const;
    // How long the writer thread waits after a failed write before it tries
    // again without a new change (3000 ms unless set); a change tries again
    // sooner, but never within the gap (the smaller of the delay and 1 s)
    // after a failed try.
    void setRetryDelay(int ms);

private:
    void run();
    void commitOn(const Snapshot& s, bool writerThread);
    // Called on the writer thread at the hold point where.
    void park(Hold where);

    const std::function<void(Snapshot*)> take_;
    // Serialises the file writes themselves.
    std::mutex writeMutex_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::thread thread_;
    bool stopping_ = false;
    bool busy_ = false;
    bool parked_ = false;
    Hold hold_ = Hold::None;
    unsigned long long changes_ = 0;
    unsigned long long written_ = 0;
    unsigned long long writes_ = 0;
    // The last write failed; failedChanges_ is changes_ at that moment, and
    // retryAt_ when the thread tries again without a new change.
    bool failed_ = false;
    unsigned long long failedChanges_ = 0;
    std::chrono::steady_clock::time_point failedAt_;
    std::chrono::steady_clock::time_point retryAt_;
    std::chrono::milliseconds retryDelay_ {3000};
};

} // namespace simcloud

#endif // SIMCLOUD_STATEWRITER_H
