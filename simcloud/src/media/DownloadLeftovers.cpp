/*
 * Names the temporary files of jobs after the process that writes them, and deletes those whose
 * process is gone. jobTempName and ownerOfJobTemp are two sides of one format and must change
 * together, or the sweep would no longer recognise what the jobs write.
 */
#include "DownloadLeftovers.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <signal.h>
#include <system_error>
#include <unistd.h>

namespace simcloud {

namespace {

// Reads the digits at `at` into `value` (at most INT_MAX); false when there
// are none or too many.
bool readNumber(const std::string& name, std::size_t& at, long long& value)
{
    const std::size_t from = at;
    value = 0;
    for (; at < name.size() && name[at] >= '0' && name[at] <= '9'; ++at) {
        value = value * 10 + (name[at] - '0');
        // Checked after each digit, so value stays far below the range of long long however many
        // digits follow.
        if (value > INT_MAX) {
            return false;
        }
    }
    return at > from;
}

bool processRuns(pid_t pid)
{
    // Signal 0 delivers nothing and only checks that the process exists; EPERM means that it does
    // but belongs to another user. The pid must be positive, as kill() takes 0 and negative values
    // for process groups.
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

} // namespace

std::string jobTempName(const char* kind, std::uint32_t request, std::size_t index)
{
    // In process 1234, kind "download", request 7 and index 0 give ".download-1234-7-0". The
    // caller adds the suffix; without its dot ownerOfJobTemp answers 0.
    return "." + std::string(kind) + "-" + std::to_string(::getpid()) + "-" + std::to_string(request) + "-"
           + std::to_string(index);
}

pid_t ownerOfJobTemp(const std::string& name)
{
    for (const char* kind : {kDownloadTemp, kConversionTemp}) {
        const std::string prefix = "." + std::string(kind) + "-";
        if (name.compare(0, prefix.size(), prefix) != 0) {
            continue;
        }
        std::size_t at = prefix.size();
        long long pid = 0;
        long long number = 0;
        // <pid>-<request>-<index>.<suffix>
        if (!readNumber(name, at, pid) || pid <= 0 || at >= name.size() || name[at] != '-'
            || !readNumber(name, ++at, number) || at >= name.size() || name[at] != '-'
            || !readNumber(name, ++at, number) || at >= name.size() || name[at] != '.') {
            return 0;
        }
        return static_cast<pid_t>(pid);
    }
    return 0;
}

int removeDownloadLeftovers(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    int removed = 0;
    // A folder that cannot be opened sets error at once and gives 0; an error on the way ends the
    // sweep with the count so far.
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        const pid_t pid = ownerOfJobTemp(entries->path().filename().string());
        if (pid <= 0 || processRuns(pid)) {
            continue;
        }
        std::error_code kind;
        // The status is the entry's own, not that of a link's target, so links and folders with a
        // matching name stay.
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
