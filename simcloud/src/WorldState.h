#ifndef SIMCLOUD_WORLDSTATE_H
#define SIMCLOUD_WORLDSTATE_H

#include "WorldModel.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace simcloud {

// What users changed in a world (registered accounts, passwords, cards,
// device configuration and names, groups, shares and added or removed
// devices), kept as JSON in the configuration folder.
// Only the changed accounts and devices are written, so a world file edited
// later still shows through everywhere else.
class WorldState
{
public:
    // The accounts and devices that differ from the seed.
    struct Changes
    {
        std::set<std::string> accounts;
        std::set<std::string> devices;
        // Groups, shares and which account holds which device: written whole
        // once anything of them changed.
        bool groups = false;
    };

    // A live event notice the cloud filed among a device's events; the
    // event's details, pictures and clip derive from its id. Kept in the
    // optional section "notices" (older builds skip it).
    struct Notice
    {
        std::string deviceId;
        int type = 0;
        long long timeMs = 0; // epoch ms
        std::string id;
        std::string faceId;
        std::string personName;
    };

    enum class LoadResult { Missing, Applied, Corrupt };

    static const char* fileName() { return "simcloud-state.json"; }

    // Applies the state file at path to world. Corrupt: the file is not a
    // state document (message says why) and world is unchanged. Entries for
    // accounts or devices the world lacks are skipped. A temporary file
    // left beside it by a save that was killed is removed first.
    // The state's filed notices (in filing order) go to notices when that is
    // not null; a Corrupt file leaves it unchanged. The notices are optional:
    // an entry of the wrong shape is skipped, the rest of the file applies,
    // and message (for the log) says what was skipped; empty when nothing.
    static LoadResult load(const std::string& path, WorldData* world, Changes* changes, std::string* message,
                           std::vector<Notice>* notices = nullptr);

    // The document of the changed parts and the filed notices.
    static std::string text(const WorldData& world, const Changes& changes,
                            const std::vector<Notice>& notices = std::vector<Notice>());
    // Writes a document atomically: a temporary file beside path, flushed to
    // disk, renamed over it, and the folder flushed. False with a message on
    // failure; the old file is then untouched. beforeRename runs once the
    // temporary file is on disk and before it replaces the old one.
    static bool write(const std::string& path, const std::string& data, std::string* message,
                      const std::function<void()>& beforeRename = {});

    // Renames a corrupt file out of the way; returns the new path, or empty
    // when even that failed.
    static std::string setAside(const std::string& path);

private:
    // load's work on the file's text; may throw on damage jsoncpp won't take.
    static LoadResult apply(const std::string& data, WorldData* world, Changes* changes, std::string* message,
                            std::vector<Notice>* notices);
};

} // namespace simcloud

#endif // SIMCLOUD_WORLDSTATE_H
