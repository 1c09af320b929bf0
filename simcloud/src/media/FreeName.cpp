#include "FreeName.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace simcloud {

namespace {

enum class Claim { Linked, Moved, Taken, Failed };

// Claims `name` for the finished file at `temp` without ever replacing a
// file. A file system without hard links (EPERM on FAT, for one) gets an
// exclusive create of the name, which the file then moves onto: only the
// empty file this call made is replaced.
Claim claim(const std::string& temp, const std::string& name)
{
    if (::link(temp.c_str(), name.c_str()) == 0) {
        return Claim::Linked;
    }
    if (errno == EEXIST) {
        return Claim::Taken;
    }
    if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP && errno != EMLINK && errno != ENOSYS) {
        return Claim::Failed;
    }
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        return errno == EEXIST ? Claim::Taken : Claim::Failed;
    }
    ::close(fd);
    if (::rename(temp.c_str(), name.c_str()) == 0) {
        return Claim::Moved;
    }
    ::unlink(name.c_str());
    return Claim::Failed;
}

bool nameTaken(const std::string& name)
{
    struct stat info
    {
    };
    return ::lstat(name.c_str(), &info) == 0 || errno != ENOENT;
}

} // namespace

std::string placeUnderFreeName(const std::string& stem, const std::vector<FreeNamePart>& parts)
{
    for (int n = 0; n < 100000; ++n) {
        const std::string candidate = n == 0 ? stem : stem + "_" + std::to_string(n);
        // What this attempt claimed, to give back when a later name is taken.
        std::vector<std::pair<const FreeNamePart*, Claim>> claimed;
        bool taken = false;
        bool failed = false;
        for (const FreeNamePart& part : parts) {
            const std::string name = candidate + part.extension;
            if (part.temp.empty()) {
                taken = nameTaken(name);
            } else {
                const Claim result = claim(part.temp, name);
                taken = result == Claim::Taken;
                failed = result == Claim::Failed;
                if (!taken && !failed) {
                    claimed.emplace_back(&part, result);
                }
            }
            if (taken || failed) {
                break;
            }
        }
        if (!taken && !failed) {
            for (const auto& [part, how] : claimed) {
                if (how == Claim::Linked) {
                    ::unlink(part->temp.c_str());
                }
            }
            return candidate;
        }
        for (const auto& [part, how] : claimed) {
            const std::string name = candidate + part->extension;
            if (how == Claim::Linked) {
                ::unlink(name.c_str());
            } else {
                std::rename(name.c_str(), part->temp.c_str());
            }
        }
        if (failed) {
            return std::string();
        }
    }
    return std::string();
}

} // namespace simcloud
