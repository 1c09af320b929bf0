#include "StateWriter.h"

#include "SdkLog.h"
#include "WorldState.h"

#include <chrono>
#include <utility>

namespace simcloud {

namespace {

// How long the writer lets a burst of changes gather before it takes its
// snapshot; later changes of the burst wait for the next write anyway.
constexpr std::chrono::milliseconds kGather(20);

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
        if (s.covers <= written_) {
            return;
        }
    }
    if (!s.path.empty()) {
        std::string message;
        std::function<void()> beforeRename;
        if (writerThread) {
            beforeRename = [this] { park(Hold::BeforeRename); };
        }
        if (!WorldState::write(s.path, s.text, &message, beforeRename)) {
            SdkLog::instance().write("StateWriter", 0, "simcloud", 1, "cannot save the world's state: " + message);
        }
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // A failed write is logged, not retried: the next change tries again.
    written_ = s.covers;
    if (!s.path.empty()) {
        ++writes_;
    }
    wake_.notify_all();
}

void StateWriter::run()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || written_ < changes_; });
        if (stopping_) {
            return;
        }
        busy_ = true;
        wake_.wait_for(lock, kGather, [this] { return stopping_; });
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

unsigned long long StateWriter::writes() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return writes_;
}

} // namespace simcloud
