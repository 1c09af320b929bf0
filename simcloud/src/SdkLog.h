#ifndef SIMCLOUD_SDKLOG_H
#define SIMCLOUD_SDKLOG_H

#include <cstdio>
#include <mutex>
#include <string>

namespace simcloud {

// The SDK's log: standard error until ZJ_Init names the cache folder, then
// simcloud.log in that folder. One line per write, whole lines only (one
// mutex around format and write); any thread. Never destroyed, so threads
// that log during exit find it alive.
class SdkLog
{
public:
    static SdkLog& instance();

    // Appends from now on to <folder>/simcloud.log, creating the folder when
    // missing. False (and the log stays where it was) when that fails.
    bool openFolder(const std::string& folder);

    // The file written to; empty while the log is standard error.
    std::string path() const;

    // One line: local time with milliseconds, [tag], level, function:line,
    // text (UTF-8; one trailing line break is dropped).
    void write(const char* function, int line, const char* tag, int level, const std::string& text);

private:
    SdkLog() = default;

    mutable std::mutex mutex_;
    std::FILE* file_ = nullptr;
    std::string path_;
};

} // namespace simcloud

#endif // SIMCLOUD_SDKLOG_H
