#include "DeletedEvents.h"

#include "SdkLog.h"
#include "Settings.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace simcloud {

namespace {

const char kFileName[] = "media-deleted-events.txt";

std::string filePath(const std::string& folder)
{
    return folder + "/" + kFileName;
}

} // namespace

bool writeFileAtomically(const std::string& path, const std::string& content)
{
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    size_t written = 0;
    bool ok = true;
    while (written < content.size()) {
        const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            ok = false;
            break;
        }
        written += static_cast<size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename itself lasts once the folder is synced.
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

DeletedEvents& DeletedEvents::instance()
{
    static DeletedEvents* const events = new DeletedEvents;
    return *events;
}

void DeletedEvents::syncFolderLocked()
{
    const std::string folder = Settings::instance().configPath();
    if (loaded_ && folder == folder_) {
        return;
    }
    folder_ = folder;
    loaded_ = true;
    deleted_.clear();
    if (folder.empty()) {
        return;
    }
    std::ifstream in(filePath(folder));
    std::string line;
    while (std::getline(in, line)) {
        const size_t tab = line.find('\t');
        if (tab == std::string::npos || tab == 0 || tab + 1 >= line.size()) {
            SdkLog::instance().write(__func__, __LINE__, "simcloud", 2,
                                     "skipping a malformed line of " + filePath(folder));
            continue;
        }
        deleted_.emplace(line.substr(0, tab), line.substr(tab + 1));
    }
}

bool DeletedEvents::contains(const std::string& deviceId, const std::string& eventId)
{
    std::lock_guard<std::mutex> lock(mutex_);
    syncFolderLocked();
    return deleted_.count({deviceId, eventId}) != 0;
}

bool DeletedEvents::add(const std::string& deviceId, const std::vector<std::string>& eventIds)
{
    std::lock_guard<std::mutex> lock(mutex_);
    syncFolderLocked();
    auto next = deleted_;
    for (const std::string& id : eventIds) {
        // Tabs and line ends would break the file's lines; ids that hold
        // them are none of ours.
        if (deviceId.find_first_of("\t\r\n") != std::string::npos || id.find_first_of("\t\r\n") != std::string::npos) {
            return false;
        }
        next.emplace(deviceId, id);
    }
    if (!folder_.empty()) {
        std::ostringstream content;
        for (const auto& entry : next) {
            content << entry.first << '\t' << entry.second << '\n';
        }
        // A configuration folder that does not exist yet is made.
        ::mkdir(folder_.c_str(), 0755);
        if (!writeFileAtomically(filePath(folder_), content.str())) {
            SdkLog::instance().write(__func__, __LINE__, "simcloud", 1,
                                     "cannot store deleted events in " + filePath(folder_));
            return false;
        }
    }
    deleted_.swap(next);
    return true;
}

} // namespace simcloud
