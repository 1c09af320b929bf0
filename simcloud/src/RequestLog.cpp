/*
 * Keeps recent requests in a bounded deque: record() appends and drops the oldest beyond the
 * limit, and readers get copies that later calls cannot change. Reading or clearing raises the
 * limit for good.
 */
#include "RequestLog.h"

#include <utility>

namespace simcloud {

RequestLog& RequestLog::instance()
{
    static RequestLog* const log = new RequestLog;
    return *log;
}

void RequestLog::record(std::string function, std::vector<std::string> args)
{
    // Built before locking, so the mutex covers only the deque work.
    SimcloudRequest entry {std::move(function), std::move(args)};
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.push_back(std::move(entry));
    // The program polls getters for as long as it runs; keep the log bounded.
    while (entries_.size() > limit_) {
        entries_.pop_front();
    }
}

std::vector<SimcloudRequest> RequestLog::entries(const std::string& function) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    // The limit is mutable because this const read changes it. Entries dropped earlier stay lost:
    // after 10001 unread requests, the first read returns the last 10000.
    limit_ = kReadEntries;
    if (function.empty()) {
        return std::vector<SimcloudRequest>(entries_.begin(), entries_.end());
    }
    std::vector<SimcloudRequest> matching;
    for (const SimcloudRequest& entry : entries_) {
        if (entry.function == function) {
            matching.push_back(entry);
        }
    }
    return matching;
}

void RequestLog::clear()
{
    std::lock_guard<std::mutex> lock(mutex_);
    limit_ = kReadEntries;
    entries_.clear();
}

std::size_t RequestLog::limit() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return limit_;
}

std::string RequestLog::text(const char* value)
{
    return value != nullptr ? std::string(value) : std::string("<null>");
}

std::string RequestLog::pointer(const void* value)
{
    return value == nullptr ? std::string("<null>") : std::string("<record>");
}

} // namespace simcloud
