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
// texts, for tests to read: the most recent kMaxEntries of them, so that a
// client left running for days keeps a few MiB of it at most. One mutex;
// any thread.
class RequestLog
{
public:
    static constexpr std::size_t kMaxEntries = 10000;

    static RequestLog& instance();

    void record(std::string function, std::vector<std::string> args);
    // The requests of `function`, or all when it is empty.
    std::vector<SimcloudRequest> entries(const std::string& function) const;
    void clear();

    // An argument text: the text itself, "<null>" for a null pointer.
    static std::string text(const char* value);
    // A record argument: "<null>", or "<record>" (records are not dumped).
    static std::string pointer(const void* value);

private:
    RequestLog() = default;

    mutable std::mutex mutex_;
    std::deque<SimcloudRequest> entries_;
};

inline std::string pointerText(const void* value)
{
    return RequestLog::pointer(value);
}

} // namespace simcloud

#endif // SIMCLOUD_REQUESTLOG_H
