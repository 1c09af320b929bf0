#include "DeletedEvents.h"

#include "SdkLog.h"
#include "Settings.h"
#include "WorldState.h"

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

// "device<TAB>event id": two non-empty fields of printable text.
bool isEntryLine(const std::string& line)
{
    const size_t tab = line.find('\t');
    if (tab == std::string::npos || tab == 0 || tab + 1 >= line.size()
        || line.find('\t', tab + 1) != std::string::npos) {
        return false;
    }
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\t') || byte == 0x7f) {
            return false;
        }
    }
    return true;
}

} // namespace

bool writeFileAtomically(const std::string& path, const std::string& content)
{
    const std::string temporary = path + ".tmp";
    // Private to the user: the file is the user's own record. A temporary
    // file left by an earlier run keeps its mode through O_TRUNC, hence the
    // fchmod.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    if (::fchmod(fd, 0600) != 0) {
        ::close(fd);
        ::unlink(temporary.c_str());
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
    damaged_ = false;
    deleted_.clear();
    if (folder.empty()) {
        return;
    }
    std::ifstream in(filePath(folder), std::ios::binary);
    if (!in) {
        return;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    // Only whole lines count: a line cut short by a crash, or bytes that
    // were never written as a line, would stand for an event that was not
    // deleted (or bring one back).
    size_t begin = 0;
    while (begin < text.size()) {
        const size_t end = text.find('\n', begin);
        if (end == std::string::npos) {
            damaged_ = true;
            break;
        }
        const std::string line = text.substr(begin, end - begin);
        begin = end + 1;
        if (!isEntryLine(line)) {
            damaged_ = true;
            continue;
        }
        const size_t tab = line.find('\t');
        deleted_.emplace(line.substr(0, tab), line.substr(tab + 1));
    }
    if (damaged_) {
        SdkLog::instance().write(__func__, __LINE__, "simcloud", 2,
                                 "skipping the damaged lines of " + filePath(folder));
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
        // A configuration folder that does not exist yet is made, private
        // to the user as the program's own folders are.
        ::mkdir(folder_.c_str(), 0700);
        if (damaged_) {
            // The damaged file is kept for a look, never overwritten.
            const std::string aside = WorldState::setAside(filePath(folder_));
            if (aside.empty() && ::access(filePath(folder_).c_str(), F_OK) == 0) {
                SdkLog::instance().write(__func__, __LINE__, "simcloud", 1,
                                         "cannot set aside the damaged " + filePath(folder_));
                return false;
            }
            SdkLog::instance().write(__func__, __LINE__, "simcloud", 2,
                                     "the damaged " + filePath(folder_) + " is set aside as " + aside);
            damaged_ = false;
        }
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
