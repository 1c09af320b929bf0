#include "FreeName.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace simcloud {

namespace {

enum class Claim { Linked, Moved, Reserved, Taken, Failed };

// Claims `name` for the finished file at `temp` without ever replacing a
// file. A file system without hard links (EPERM on FAT, for one) gets an
// exclusive create of the name, which the file then moves onto: only the
// empty file this call made is replaced. An empty `temp` reserves the name by
// an exclusive create of an empty file, removed once the whole set is named.
// An error other than "taken" fails: no other suffix would cure it (a name
// too long, a folder gone or closed to us).
Claim claim(const std::string& temp, const std::string& name)
{
    if (temp.empty()) {
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            return errno == EEXIST ? Claim::Taken : Claim::Failed;
        }
        ::close(fd);
        return Claim::Reserved;
    }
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

} // namespace

std::string placeUnderFreeName(const std::string& stem, const std::vector<FreeNamePart>& parts)
{
    for (int n = 0; n < 100000; ++n) {
        const std::string candidate = n == 0 ? stem : stem + "_" + std::to_string(n);
        // What this attempt claimed, to give back when a later name is taken.
        std::vector<std::pair<const FreeNamePart*, Claim>> claimed;
        Claim result = Claim::Reserved;
        for (const FreeNamePart& part : parts) {
            result = claim(part.temp, candidate + part.extension);
            if (result == Claim::Taken || result == Claim::Failed) {
                break;
            }
            claimed.emplace_back(&part, result);
        }
        const bool placed = result != Claim::Taken && result != Claim::Failed;
        for (const auto& [part, how] : claimed) {
            const std::string name = candidate + part->extension;
            if (placed) {
                // The finished file keeps its new name alone; a reservation
                // has done its work.
                if (how == Claim::Linked) {
                    ::unlink(part->temp.c_str());
                } else if (how == Claim::Reserved) {
                    ::unlink(name.c_str());
                }
            } else if (how == Claim::Moved) {
                std::rename(name.c_str(), part->temp.c_str());
            } else {
                ::unlink(name.c_str());
            }
        }
        if (placed) {
            return candidate;
        }
        if (result == Claim::Failed) {
            return std::string();
        }
    }
    return std::string();
}

} // namespace simcloud
