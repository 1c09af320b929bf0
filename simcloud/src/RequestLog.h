#ifndef SIMCLOUD_REQUESTLOG_H
#define SIMCLOUD_REQUESTLOG_H

#include "simcloud_control.h"

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace simcloud {

// Every request the library made, in call order, with its arguments as
// texts, for tests to read. A test counts the requests of its whole run, and
// a long one makes tens of thousands; a client left running for days, where
// nobody reads the log, keeps a few MiB of it at most. So the log keeps the
// most recent kUnreadEntries until it is first read or cleared (a test's
// reset), and kReadEntries from then on. One mutex; any thread.
class RequestLog
{
public:
    static constexpr std::size_t kUnreadEntries = 10000;
    static constexpr std::size_t kReadEntries = 100000;

    // The process's log, which the library writes; a test may make a log of
    // its own.
    static RequestLog& instance();
    RequestLog() = default;

    void record(std::string function, std::vector<std::string> args);
    // The requests of `function`, or all when it is empty.
    std::vector<SimcloudRequest> entries(const std::string& function) const;
    void clear();
    // How many requests the log keeps now.
    std::size_t limit() const;

    // An argument text: the text itself, "<null>" for a null pointer.
    static std::string text(const char* value);
    // A record argument: "<null>", or "<record>" (records are not dumped).
    static std::string pointer(const void* value);

private:
    mutable std::mutex mutex_;
    std::deque<SimcloudRequest> entries_;
    mutable std::size_t limit_ = kUnreadEntries;
};

inline std::string pointerText(const void* value)
{
    return RequestLog::pointer(value);
}

} // namespace simcloud

#endif // SIMCLOUD_REQUESTLOG_H
