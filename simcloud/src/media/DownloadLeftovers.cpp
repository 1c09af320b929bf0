#include "DownloadLeftovers.h"

#include <cerrno>
#include <climits>
#include <filesystem>
#include <signal.h>
#include <system_error>

namespace simcloud {

namespace {

// The process id a temporary download file's name carries; 0 when the name
// is not one of them.
pid_t ownerOfDownloadTemp(const std::string& name)
{
    static const std::string prefix = ".download-";
    if (name.compare(0, prefix.size(), prefix) != 0) {
        return 0;
    }
    long long pid = 0;
    std::size_t at = prefix.size();
    for (; at < name.size() && name[at] >= '0' && name[at] <= '9'; ++at) {
        pid = pid * 10 + (name[at] - '0');
        if (pid > INT_MAX) {
            return 0;
        }
    }
    if (at == prefix.size() || at >= name.size() || name[at] != '-') {
        return 0;
    }
    return static_cast<pid_t>(pid);
}

bool processRuns(pid_t pid)
{
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

} // namespace

int removeDownloadLeftovers(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    int removed = 0;
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        const pid_t pid = ownerOfDownloadTemp(entries->path().filename().string());
        if (pid <= 0 || processRuns(pid)) {
            continue;
        }
        std::error_code kind;
        if (!fs::is_regular_file(entries->symlink_status(kind)) || kind) {
            continue;
        }
        std::error_code gone;
        if (fs::remove(entries->path(), gone)) {
            ++removed;
        }
    }
    return removed;
}

} // namespace simcloud
