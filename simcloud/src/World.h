#ifndef SIMCLOUD_WORLD_H
#define SIMCLOUD_WORLD_H

#include "DeviceRecords.h"
#include "RecordArena.h"
#include "StateWriter.h"
#include "WorldModel.h"
#include "WorldState.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace simcloud {

// The logged-in account, if any.
struct Session
{
    bool loggedIn = false;
    std::string userId;
    std::string token;
};

// The simulated cloud's world: accounts, devices and groups behind one
// mutex, the session of the logged-in account, the record snapshots handed
// to callers, and the state file in the configuration folder.
//
// The world starts from WARDEYE_WORLD when that names a readable world file,
// else from the demo world compiled in. Never destroyed (threads may call in
// during exit); destroy() is ZJ_Destroy.
class World
{
public:
    static World& instance();

    // Replace the seed. On failure the world stays as it was and *error says
    // why. On success the session ends (without a push) and the state file
    // of the configuration folder, if any, is applied.
    bool loadText(const std::string& json, std::string* error);
    bool loadFile(const std::string& path, std::string* error);
    void loadDemo();

    // ZJ_Init: the folder where what users change persists. Applies its state
    // file; a corrupt one is set aside with a log line.
    void setConfigFolder(const std::string& folder);
    // The state file's path; empty before ZJ_Init. What is pending is
    // written first, so the file is current for whoever reads or removes it.
    std::string statePath();

    // Changes reach the state file behind the calls that make them; this
    // writes what is pending and returns once it is on disk.
    void flushState();
    StateWriter& stateWriter() { return writer_; }
    // A live notice was filed (Timeline::fileNotice): the state file keeps
    // the filed notices, and reading the file hands them back to Timeline.
    void noticeFiled();

    // ZJ_Destroy: writes the pending state, ends the session and releases
    // every record handed out.
    void destroy();

    // Runs fn(WorldData&, Session&) under the lock. fn must not call back
    // into World.
    template <typename Fn>
    auto locked(Fn&& fn)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return fn(data_, session_);
    }

    // --- Under the lock (call from inside locked()) ---------------------
    // The device when the logged-in account owns it or it is shared with it.
    Device* visibleDeviceLocked(const std::string& deviceId);
    // Records of a visible device (built on first use after a change).
    DeviceRecords* recordsLocked(const std::string& deviceId);
    // A device's configuration or abilities changed: later getters see new
    // snapshots, and a changed configuration persists.
    void deviceChangedLocked(const Device& device);
    // An account changed (password, card, contact, registration).
    void accountChangedLocked(const Account& account);
    // Starts a session for the account; the old one (if any) ends.
    void beginSessionLocked(const std::string& userId);
    void endSessionLocked();
    // Visible devices and their statuses, in world order.
    std::vector<std::pair<std::string, int>> visibleStatusesLocked() const;
    // True when the account owns the device or is a member of its group.
    bool visibleToLocked(const Device& device, const std::string& userId) const;

    // Builds the records of every device the logged-in account sees, one
    // device per lock, as the cloud hands a device list over after a login:
    // the first getters of a large account then find them ready instead of
    // building a thousand snapshots on the caller's thread. Not under the
    // lock; simcloud's own thread calls it.
    void prepareSessionRecords();
    // ZJ_SetLocalLanguage: the records carry texts in the language, so later
    // getters see new snapshots. Not under the lock.
    void languageChanged();

    // --- Groups ------------------------------------------------------------
    // The logged-in account's groups (own first, then those shared with it,
    // each in world order) as a list of stru_ZJ_GROUP_NODE; null before a
    // login. Built on first use after a change; old lists stay readable until
    // destroy().
    stru_COS_LIST* groupListLocked();
    // Groups, shares or device bindings changed: new snapshots for later
    // getters, and the change persists.
    void groupsChangedLocked();
    // An id no group has.
    std::string newGroupIdLocked();

    // --- Session records (stable until the next login or logout) ---------
    const char* token();
    stru_ZJ_OWNER_ACCOUNT_INFO* ownerRecord();
    stru_ZJ_USER_VCARD* ownerCard();

    // A device's media attributes and its status, for the media side; no
    // login needed. False for an unknown device.
    bool mediaProfile(const std::string& deviceId, MediaProfile* out, int* status = nullptr) const;
    std::vector<std::string> deviceIds() const;

private:
    World();
    bool replaceLocked(WorldData data);
    void applyStateLocked();
    // A persisted part changed: the writer thread will save it.
    void saveLocked();
    // Writes what is pending now (before the state file is read back or the
    // folder changes).
    void flushStateLocked();
    void takeStateLocked(StateWriter::Snapshot* out) const;
    void retireSessionRecordsLocked();
    bool visibleLocked(const Device& device, const std::string& userId) const;

    mutable std::mutex mutex_;
    WorldData data_;
    Session session_;
    WorldState::Changes changes_;
    std::string configFolder_;
    std::map<std::string, std::unique_ptr<DeviceRecords>> records_;
    std::unique_ptr<RecordArena> sessionArena_;
    stru_ZJ_OWNER_ACCOUNT_INFO* ownerRecord_ = nullptr;
    stru_ZJ_USER_VCARD* ownerCard_ = nullptr;
    const char* token_ = nullptr;
    // Superseded snapshots: callers may still read them, so they live until
    // destroy().
    std::vector<std::unique_ptr<DeviceRecords>> retiredRecords_;
    std::vector<std::unique_ptr<RecordArena>> retiredArenas_;
    std::unique_ptr<RecordArena> groupArena_;
    stru_COS_LIST* groupList_ = nullptr;
    // Last: its thread calls back into the members above.
    StateWriter writer_;
};

// Copies a card in and out of the SDK's record.
void cardToRecord(const VCard& card, stru_ZJ_USER_VCARD* record);
VCard cardFromRecord(const stru_ZJ_USER_VCARD& record);

} // namespace simcloud

#endif // SIMCLOUD_WORLD_H
