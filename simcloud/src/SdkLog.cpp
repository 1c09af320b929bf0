/*
 * Writes timestamped lines to one stream, standard error until openFolder() succeeds. The mutex
 * guards the stream and its path together, so a switch of file cannot close a stream that another
 * thread is writing to.
 */
#include "SdkLog.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace simcloud {

namespace {

std::string timestamp()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const long millis = static_cast<long>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm local {};
    localtime_r(&seconds, &local);
    char text[40];
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    // strftime returns the length written, so the milliseconds overwrite its terminator; 7 ms
    // becomes ".007".
    std::snprintf(text + n, sizeof text - n, ".%03ld", millis);
    return text;
}

} // namespace

SdkLog& SdkLog::instance()
{
    static SdkLog* const log = new SdkLog;
    return *log;
}

bool SdkLog::openFolder(const std::string& folder)
{
    if (folder.empty()) {
        return false;
    }
    std::error_code error;
    // The error is not tested here: if the folder is still missing, open() fails below and the
    // method returns false.
    std::filesystem::create_directories(folder, error);
    const std::string file = (std::filesystem::path(folder) / "simcloud.log").string();
    // The log names accounts and devices: it is the user's alone.
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    // The mode given to open() counts only for a new file, so fchmod sets it on an existing one
    // too.
    if (fd < 0) {
        return false;
    }
    ::fchmod(fd, 0600);
    std::FILE* opened = ::fdopen(fd, "a");
    // On success the stream owns fd and fclose releases both; on failure fd must be closed here.
    if (opened == nullptr) {
        ::close(fd);
        return false;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // The old stream is given up only once the new one is open, so a failed switch leaves logging
    // as it was.
    if (file_ != nullptr) {
        std::fclose(file_);
    }
    file_ = opened;
    path_ = file;
    return true;
}

std::string SdkLog::path() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return path_;
}

void SdkLog::write(const char* function, int line, const char* tag, int level, const std::string& text)
{
    std::string body = text;
    if (!body.empty() && body.back() == '\n') {
        body.pop_back();
    }
    std::string entry = timestamp();
    entry += " [";
    entry += tag != nullptr ? tag : "";
    entry += "] ";
    entry += std::to_string(level);
    entry += ' ';
    entry += function != nullptr ? function : "";
    entry += ':';
    entry += std::to_string(line);
    entry += ' ';
    entry += body;
    entry += '\n';

    std::lock_guard<std::mutex> lock(mutex_);
    std::FILE* out = file_ != nullptr ? file_ : stderr;
    std::fwrite(entry.data(), 1, entry.size(), out);
    // Flushing each entry hands it to the system at once, so it survives a crash of the process.
    std::fflush(out);
}

} // namespace simcloud
