#ifndef SIMCLOUD_MEDIA_DELETEDEVENTS_H
#define SIMCLOUD_MEDIA_DELETEDEVENTS_H

#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace simcloud {

// Cloud events deleted by users, kept in the configuration folder of
// ZJ_Init (file media-deleted-events.txt, one "device<TAB>event id" a line)
// and written atomically. Before ZJ_Init names a folder, deletions live in
// memory only. When the folder changes, the set is read from the new one.
// Only whole, well-formed lines are entries; a file with any other is set
// aside as "<file>.corrupt-<stamp>" before the next deletion rewrites it.
// The file is private to the user (0600).
class DeletedEvents
{
public:
    static DeletedEvents& instance();

    bool contains(const std::string& deviceId, const std::string& eventId);
    // Adds the ids and stores the whole set; false (and nothing added) when
    // it cannot be stored.
    bool add(const std::string& deviceId, const std::vector<std::string>& eventIds);

private:
    DeletedEvents() = default;
    void syncFolderLocked();

    std::mutex mutex_;
    std::string folder_;
    bool loaded_ = false;
    // The file holds lines that are no entries.
    bool damaged_ = false;
    std::set<std::pair<std::string, std::string>> deleted_;
};

// Writes `content` to `path` through a temporary file, fsync and rename; the
// file is readable and writable by its owner only.
bool writeFileAtomically(const std::string& path, const std::string& content);

} // namespace simcloud

#endif // SIMCLOUD_MEDIA_DELETEDEVENTS_H
