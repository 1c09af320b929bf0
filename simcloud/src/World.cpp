/*
 * Holds the simulated cloud's data, the login session and the C records handed to callers, all
 * guarded by mutex_; methods ending in Locked expect it to be held, except during construction.
 * Loading parses first, then replaces the data and applies the state file from the configuration
 * folder. Changes go through saveLocked to the StateWriter, which calls back for a snapshot.
 * Records are built on demand and cached. When their data changes they are retired instead of
 * freed, so pointers already handed out stay valid until destroy().
 */
#include "World.h"

#include "DemoWorld.h"
#include "DeviceManagement.h"
#include "SdkLog.h"
#include "WorldLoader.h"
#include "media/Timeline.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

namespace simcloud {

namespace {

void logLine(int level, const std::string& text)
{
    SdkLog::instance().write("World", 0, "simcloud", level, text);
}

} // namespace

World& World::instance()
{
    // Not deleted at exit, which keeps the world and its handed-out records usable while other
    // threads wind down.
    static World* world = new World();
    return *world;
}

// The callback takes mutex_ itself, so writer_.flush() must not be called with the lock held. The
// constructor can call replaceLocked without it, because instance() lets no other thread in before
// construction ends.
World::World()
    : writer_([this](StateWriter::Snapshot* out) {
          std::lock_guard<std::mutex> lock(mutex_);
          takeStateLocked(out);
      })
{
    std::string error;
    const char* named = std::getenv("WARDEYE_WORLD");
    // An empty variable counts as unset and leads to the demo world without a log line.
    if (named != nullptr && *named != '\0') {
        WorldData data;
        if (WorldLoader::parseFile(named, &data, &error)) {
            replaceLocked(std::move(data));
            logLine(3, std::string("world loaded from ") + named);
            return;
        }
        logLine(1, "WARDEYE_WORLD is not usable (" + error + "); the demo world is used");
    }
    WorldData demo;
    if (!WorldLoader::parse(std::string(kDemoWorld, kDemoWorldSize), &demo, &error)) {
        // A broken demo is a build fault; an empty world keeps the SDK alive.
        logLine(1, "the demo world is broken: " + error);
    }
    replaceLocked(std::move(demo));
}

// Parsing happens before the lock is taken, so other callers are not held up by it and bad input
// leaves the running world untouched.
bool World::loadText(const std::string& json, std::string* error)
{
    WorldData data;
    if (!WorldLoader::parse(json, &data, error)) {
        return false;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    return replaceLocked(std::move(data));
}

bool World::loadFile(const std::string& path, std::string* error)
{
    WorldData data;
    if (!WorldLoader::parseFile(path, &data, error)) {
        return false;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    return replaceLocked(std::move(data));
}

// If the demo doesn't parse, the current world stays and nothing is reported.
void World::loadDemo()
{
    WorldData demo;
    std::string error;
    if (WorldLoader::parse(std::string(kDemoWorld, kDemoWorldSize), &demo, &error)) {
        std::lock_guard<std::mutex> lock(mutex_);
        replaceLocked(std::move(demo));
    }
}

// The order matters: pending changes are written while data_ still holds the old world, and the
// reset of changes_ comes before applyStateLocked, which fills it from the file. Ending the
// session first also retires the records built for the old world.
bool World::replaceLocked(WorldData data)
{
    // The state file is read back below.
    flushStateLocked();
    endSessionLocked();
    for (auto& entry : records_) {
        retiredRecords_.push_back(std::move(entry.second));
    }
    records_.clear();
    data_ = std::move(data);
    changes_ = WorldState::Changes();
    applyStateLocked();
    groupList_ = nullptr;
    return true;
}

// Setting the same folder again does nothing. A real change keeps the session but drops the cached
// list and records, since the new folder's state may alter what they show.
void World::setConfigFolder(const std::string& folder)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (folder == configFolder_) {
        return;
    }
    // What is pending belongs to the old folder.
    flushStateLocked();
    configFolder_ = folder;
    applyStateLocked();
    groupList_ = nullptr;
    for (auto& entry : records_) {
        retiredRecords_.push_back(std::move(entry.second));
    }
    records_.clear();
}

std::string World::statePath()
{
    // Flushed before the lock is taken: the snapshot callback locks mutex_, which can't be locked
    // twice by one thread.
    writer_.flush();
    std::lock_guard<std::mutex> lock(mutex_);
    return configFolder_.empty() ? std::string() : configFolder_ + "/" + WorldState::fileName();
}

void World::applyStateLocked()
{
    if (configFolder_.empty()) {
        return;
    }
    const std::string path = configFolder_ + "/" + WorldState::fileName();
    std::string message;
    // The folder's notices replace those filed before: a start reads them.
    std::vector<WorldState::Notice> notices;
    const WorldState::LoadResult loaded = WorldState::load(path, &data_, &changes_, &message, &notices);
    // Runs for a missing or corrupt file too, so notices from an earlier folder don't linger.
    Timeline::setFiledNotices(notices);
    switch (loaded) {
    case WorldState::LoadResult::Missing:
        break;
    case WorldState::LoadResult::Applied:
        if (!message.empty()) {
            logLine(1, "state file " + path + ": skipped " + message + "; the rest of the state is kept");
        }
        break;
    case WorldState::LoadResult::Corrupt: {
        // Moved away before the next save writes to the same path, so the unreadable content is
        // kept.
        const std::string aside = WorldState::setAside(path);
        logLine(1, "state file " + path + " is corrupt (" + message + "); "
                       + (aside.empty() ? std::string("it could not be moved aside") : "set aside as " + aside)
                       + "; the world starts from its seed");
        break;
    }
    }
}

// Without a folder no change is counted, so the writer has nothing pending and its thread is not
// started.
void World::saveLocked()
{
    if (!configFolder_.empty()) {
        writer_.changed();
    }
}

// The count and the text are read under the same hold of mutex_, so covers matches exactly what
// the text contains. With no folder the path stays empty, which the writer treats as nothing to
// write.
void World::takeStateLocked(StateWriter::Snapshot* out) const
{
    out->covers = writer_.changes();
    if (!configFolder_.empty()) {
        out->path = configFolder_ + "/" + WorldState::fileName();
        out->text = WorldState::text(data_, changes_, Timeline::filedNotices());
    }
}

// Takes the snapshot here and uses commit, because flush would lock mutex_ again through the
// callback. The caller waits for the disk with the world locked.
void World::flushStateLocked()
{
    if (writer_.pending()) {
        StateWriter::Snapshot s;
        takeStateLocked(&s);
        writer_.commit(s);
    }
}

// Notices live in Timeline but are saved in the world's state file, so filing one has to count as
// a change here.
void World::noticeFiled()
{
    std::lock_guard<std::mutex> lock(mutex_);
    saveLocked();
}

void World::flushState()
{
    writer_.flush();
}

void World::destroy()
{
    // The writer thread takes the lock for its snapshots: stop it first.
    writer_.stop();
    // Writes on this thread what the stopped writer had not yet covered.
    writer_.flush();
    std::lock_guard<std::mutex> lock(mutex_);
    // Moves the session's and the group list's arenas to the retired ones, which are then freed
    // with the rest. Pointers handed out earlier are invalid from here on.
    endSessionLocked();
    records_.clear();
    retiredRecords_.clear();
    retiredArenas_.clear();
    groupArena_.reset();
    groupList_ = nullptr;
}

// A device is visible to its owner and to members of its group. An unbound device is visible to
// nobody, even if its group has members, and an empty user id sees nothing.
bool World::visibleLocked(const Device& device, const std::string& userId) const
{
    if (device.owner.empty() || userId.empty()) {
        return false;
    }
    if (device.owner == userId) {
        return true;
    }
    const Group* g = data_.groupById(device.groupId);
    return g != nullptr && g->hasMember(userId);
}

bool World::visibleToLocked(const Device& device, const std::string& userId) const
{
    return visibleLocked(device, userId);
}

// Returns the cached list, or builds one with the user's own groups first and then those where the
// user is a member. Returns null when logged out. The result stays readable after later changes
// but no longer follows them.
stru_COS_LIST* World::groupListLocked()
{
    if (!session_.loggedIn) {
        return nullptr;
    }
    if (groupList_ != nullptr) {
        return groupList_;
    }
    // setConfigFolder clears the list and leaves its arena behind; it is retired here because a
    // caller may still be reading it.
    if (groupArena_) {
        retiredArenas_.push_back(std::move(groupArena_));
    }
    groupArena_.reset(new RecordArena());
    RecordArena& a = *groupArena_;
    auto* list = a.make<stru_COS_LIST>();
    const std::string& me = session_.userId;
    // The bound devices of each group, in world order, from one walk.
    std::unordered_map<std::string, std::vector<const Device*>> members;
    // Grouping the devices once avoids a walk over all devices for each group. The pointers into
    // data_.devices are used only within this call, under the lock.
    for (const Device& d : data_.devices) {
        if (!d.owner.empty()) {
            members[d.groupId].push_back(&d);
        }
    }
    auto add = [&](const Group& g) {
        auto* node = a.make<stru_ZJ_GROUP_NODE>();
        node->iFlag = 1;
        copyField(node->acGroupName, g.name);
        copyField(node->acGroupId, g.id);
        copyField(node->acOwnerId, g.owner);
        for (const Device* d : members[g.id]) {
            auto* dn = a.make<stru_ZJ_GROUP_DEVICE_NODE>();
            dn->iFlag = 1;
            copyField(dn->acDeviceId, d->id);
            copyField(dn->acText2, d->config.name);
            copyField(dn->acText3, d->model);
            // Depends on who owns the group, not the device: each device in a group of the user's
            // own gets "0", each one in a joined group gets "3".
            copyField(dn->acText4, g.owner == me ? "0" : "3");
            appendNode(&node->stDeviceList, dn);
        }
        appendNode(list, node);
    };
    for (const Group& g : data_.groups) {
        if (g.owner == me) {
            add(g);
        }
    }
    for (const Group& g : data_.groups) {
        if (g.owner != me && g.hasMember(me)) {
            add(g);
        }
    }
    groupList_ = list;
    return groupList_;
}

// Call after any change to groups or their members. It drops both the list and the device records,
// then marks the groups as changed so that they are saved.
void World::groupsChangedLocked()
{
    groupList_ = nullptr;
    if (groupArena_) {
        retiredArenas_.push_back(std::move(groupArena_));
    }
    // Device records carry the group id.
    for (auto& entry : records_) {
        retiredRecords_.push_back(std::move(entry.second));
    }
    records_.clear();
    changes_.groups = true;
    saveLocked();
}

std::string World::newGroupIdLocked()
{
    static unsigned long long counter = 0;
    for (;;) {
        // At 1234567890 ms the first id is grp-n34567890-1. The counter keeps ids made within one
        // millisecond apart, and the lookup covers ids that came from a loaded world or state
        // file.
        const std::string id = "grp-n" + std::to_string(steadyMs() % 100000000) + "-" + std::to_string(++counter);
        if (data_.groupById(id) == nullptr) {
            return id;
        }
    }
}

// An unknown device and one the user may not see both give null, so callers can't tell them apart.
Device* World::visibleDeviceLocked(const std::string& deviceId)
{
    if (!session_.loggedIn) {
        return nullptr;
    }
    Device* d = data_.deviceById(deviceId);
    return d != nullptr && visibleLocked(*d, session_.userId) ? d : nullptr;
}

DeviceRecords* World::recordsLocked(const std::string& deviceId)
{
    Device* d = visibleDeviceLocked(deviceId);
    if (d == nullptr) {
        return nullptr;
    }
    // The map holds unique_ptrs, so a record keeps its address when the map grows and when it is
    // moved to retiredRecords_.
    std::unique_ptr<DeviceRecords>& slot = records_[deviceId];
    if (!slot) {
        slot = DeviceRecords::build(*d);
    }
    return slot.get();
}

// The next recordsLocked call for a device builds its records anew; those already handed out keep
// their old content.
void World::languageChanged()
{
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& entry : records_) {
        retiredRecords_.push_back(std::move(entry.second));
    }
    records_.clear();
}

void World::prepareSessionRecords()
{
    std::vector<std::string> ids;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& entry : visibleStatusesLocked()) {
            ids.push_back(entry.first);
        }
    }
    // The lock is taken afresh for each device, so other calls get in between. A device that has
    // become invisible meanwhile gives null in recordsLocked and is skipped.
    for (const std::string& id : ids) {
        std::lock_guard<std::mutex> lock(mutex_);
        recordsLocked(id);
    }
}

// The cached record is retired in any case, but a save is needed only if the configuration differs
// from the seed or did so before. A device set back to its seed is still saved, because the file
// would otherwise keep the old change.
void World::deviceChangedLocked(const Device& device)
{
    auto it = records_.find(device.id);
    if (it != records_.end()) {
        retiredRecords_.push_back(std::move(it->second));
        records_.erase(it);
    }
    const bool differs = device.config != device.seed;
    const bool listed = changes_.devices.count(device.id) != 0;
    if (differs || listed) {
        changes_.devices.insert(device.id);
        saveLocked();
    }
}

void World::accountChangedLocked(const Account& account)
{
    changes_.accounts.insert(account.userId);
    // Another account's change leaves the session's records valid, so they are kept.
    if (session_.loggedIn && session_.userId == account.userId) {
        retireSessionRecordsLocked();
    }
    saveLocked();
}

// The three pointers lead into sessionArena_, so they are cleared together with it. Without that,
// the getters would go on returning the old content.
void World::retireSessionRecordsLocked()
{
    if (sessionArena_) {
        retiredArenas_.push_back(std::move(sessionArena_));
    }
    ownerRecord_ = nullptr;
    ownerCard_ = nullptr;
    token_ = nullptr;
}

// Any earlier session is ended first, which retires its records. The counter makes tokens differ
// between logins of one user: tk-u1-1, then tk-u1-2. sessionBegan runs with the world's lock held.
void World::beginSessionLocked(const std::string& userId)
{
    static unsigned long long counter = 0;
    endSessionLocked();
    session_.loggedIn = true;
    session_.userId = userId;
    session_.token = "tk-" + userId + "-" + std::to_string(++counter);
    LiveEvents::instance().sessionBegan();
}

// Also works when nobody is logged in. The device data and pending changes are left alone; just
// the session and the records built for it go.
void World::endSessionLocked()
{
    session_ = Session();
    retireSessionRecordsLocked();
    groupList_ = nullptr;
    if (groupArena_) {
        retiredArenas_.push_back(std::move(groupArena_));
    }
    // Records of the old account's devices must not be found by the next.
    for (auto& entry : records_) {
        retiredRecords_.push_back(std::move(entry.second));
    }
    records_.clear();
}

std::vector<std::pair<std::string, int>> World::visibleStatusesLocked() const
{
    std::vector<std::pair<std::string, int>> out;
    if (!session_.loggedIn) {
        return out;
    }
    for (const Device& d : data_.devices) {
        if (visibleLocked(d, session_.userId)) {
            out.emplace_back(d.id, d.status);
        }
    }
    return out;
}

// Returns null when logged out. Repeated calls give the same pointer until the session's records
// are retired, and the text stays readable after that.
const char* World::token()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (!session_.loggedIn) {
        return nullptr;
    }
    if (!sessionArena_) {
        sessionArena_.reset(new RecordArena());
    }
    if (token_ == nullptr) {
        token_ = sessionArena_->copy(session_.token);
    }
    return token_;
}

stru_ZJ_OWNER_ACCOUNT_INFO* World::ownerRecord()
{
    std::lock_guard<std::mutex> lock(mutex_);
    // A session whose account is not in the world gives null, just like no session.
    const Account* a = session_.loggedIn ? data_.accountById(session_.userId) : nullptr;
    if (a == nullptr) {
        return nullptr;
    }
    if (!sessionArena_) {
        sessionArena_.reset(new RecordArena());
    }
    if (ownerRecord_ == nullptr) {
        auto* r = sessionArena_->make<stru_ZJ_OWNER_ACCOUNT_INFO>();
        copyField(r->acUserId, a->userId);
        copyField(r->acMobile, a->mobile);
        copyField(r->acEmail, a->email);
        r->iAccountType = a->accountType;
        // The mobile number serves as the account name, with the email as fallback when it is
        // empty.
        copyField(r->acAccountName, !a->mobile.empty() ? a->mobile : a->email);
        copyField(r->acRegion, a->region);
        ownerRecord_ = r;
    }
    return ownerRecord_;
}

stru_ZJ_USER_VCARD* World::ownerCard()
{
    std::lock_guard<std::mutex> lock(mutex_);
    const Account* a = session_.loggedIn ? data_.accountById(session_.userId) : nullptr;
    if (a == nullptr) {
        return nullptr;
    }
    if (!sessionArena_) {
        sessionArena_.reset(new RecordArena());
    }
    // Built once per session arena; a change of the account retires the arena, and the next call
    // makes a new card.
    if (ownerCard_ == nullptr) {
        ownerCard_ = sessionArena_->make<stru_ZJ_USER_VCARD>();
        cardToRecord(a->vcard, ownerCard_);
    }
    return ownerCard_;
}

// Needs no login and checks no visibility. Both outputs are optional and stay untouched for an
// unknown device.
bool World::mediaProfile(const std::string& deviceId, MediaProfile* out, int* status) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    const Device* d = data_.deviceById(deviceId);
    if (d == nullptr) {
        return false;
    }
    if (out != nullptr) {
        *out = d->media;
        // The name in the configuration takes the place of the one in the media profile, so a
        // renamed device shows its current name.
        out->name = d->config.name;
        // Recordings are kept with a card or with at least one package of type 2; a device with
        // neither keeps none.
        out->keepsRecordings = d->hasCard
                               || std::any_of(d->packages.begin(), d->packages.end(),
                                              [](const ChargePackage& p) { return p.type == 2; });
    }
    if (status != nullptr) {
        *status = d->status;
    }
    return true;
}

std::vector<std::string> World::deviceIds() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> ids;
    for (const Device& d : data_.devices) {
        ids.push_back(d.id);
    }
    return ids;
}

// Texts are matched by position, and index 8 is the nickname. cardFromRecord uses the same order,
// so a change in one must be made in the other or texts end up in the wrong field.
void cardToRecord(const VCard& card, stru_ZJ_USER_VCARD* r)
{
    r->iFlag = card.flag;
    r->iValue = card.value;
    copyField(r->acText1, card.texts[0]);
    copyField(r->acText2, card.texts[1]);
    copyField(r->acText3, card.texts[2]);
    copyField(r->acText4, card.texts[3]);
    copyField(r->acText5, card.texts[4]);
    copyField(r->acText6, card.texts[5]);
    copyField(r->acText7, card.texts[6]);
    copyField(r->acText8, card.texts[7]);
    copyField(r->acNickName, card.texts[8]);
    copyField(r->acText10, card.texts[9]);
}

// Builds a separate card, so the caller's record is not needed after the call.
VCard cardFromRecord(const stru_ZJ_USER_VCARD& r)
{
    VCard c;
    c.flag = r.iFlag;
    c.value = r.iValue;
    c.texts[0] = fieldText(r.acText1, sizeof r.acText1);
    c.texts[1] = fieldText(r.acText2, sizeof r.acText2);
    c.texts[2] = fieldText(r.acText3, sizeof r.acText3);
    c.texts[3] = fieldText(r.acText4, sizeof r.acText4);
    c.texts[4] = fieldText(r.acText5, sizeof r.acText5);
    c.texts[5] = fieldText(r.acText6, sizeof r.acText6);
    c.texts[6] = fieldText(r.acText7, sizeof r.acText7);
    c.texts[7] = fieldText(r.acText8, sizeof r.acText8);
    c.texts[8] = fieldText(r.acNickName, sizeof r.acNickName);
    c.texts[9] = fieldText(r.acText10, sizeof r.acText10);
    return c;
}

} // namespace simcloud
