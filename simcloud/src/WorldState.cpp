/*
 * Saves what users changed in a world as a JSON document and lays it over a freshly loaded world
 * again. load reads the file and passes it to apply, which works on a copy and commits it at the
 * end, so a corrupt file leaves the world as it was. text builds the document, write replaces the
 * file with it, and setAside moves a file away under a new name. Changes links the two directions:
 * it says what text writes, and apply adds what it restored, so the next save keeps it.
 */
#include "WorldState.h"

#include <json/json.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace simcloud {

namespace {

Json::Value cardToJson(const VCard& card)
{
    Json::Value v(Json::objectValue);
    v["flag"] = card.flag;
    v["value"] = card.value;
    Json::Value texts(Json::arrayValue);
    for (const std::string& t : card.texts) {
        texts.append(t);
    }
    v["texts"] = texts;
    return v;
}

// False when v is not a card.
bool cardFromJson(const Json::Value& v, VCard* card)
{
    // The object test has to come first, since jsoncpp's operator[] with a key fails on a text or
    // a list. On an object a missing key reads as null, so the type tests catch absent fields too.
    if (!v.isObject() || !v["flag"].isInt() || !v["value"].isInt() || !v["texts"].isArray()
        || v["texts"].size() != 10) {
        return false;
    }
    VCard c;
    c.flag = v["flag"].asInt();
    c.value = v["value"].asInt();
    for (Json::ArrayIndex i = 0; i < 10; ++i) {
        if (!v["texts"][i].isString()) {
            return false;
        }
        c.texts[i] = v["texts"][i].asString();
    }
    *card = c;
    return true;
}

// Writes the whole configuration, not just what differs from the seed. The keys must stay those
// that configFromJson reads: it ignores a key it does not know, and the field falls back to the
// seed's value.
Json::Value configToJson(const DeviceConfig& c)
{
    Json::Value v(Json::objectValue);
    v["name"] = c.name;
    v["rotateType"] = c.rotateType;
    v["irMode"] = c.irMode;
    v["micStatus"] = c.micStatus;
    v["cameraOpen"] = c.cameraOpen;
    v["flash"] = c.flash;
    v["volume"] = c.volume;
    v["sleepSeconds"] = c.sleepSeconds;
    v["sessionCount"] = c.sessionCount;
    v["acceptCall"] = c.acceptCall;
    v["relayOpenFlag"] = c.relayOpenFlag;
    v["sceneMode"] = c.sceneMode;
    v["sceneParam"] = c.sceneParam;
    v["zone"] = c.zone;
    v["osdText"] = c.osdText;
    v["osdValue"] = c.osdValue;
    v["currentLens"] = c.currentLens;
    v["defaultLens"] = c.defaultLens;
    v["detectionDoc"] = c.detectionDoc;
    v["detectionOpen"] = c.detectionOpen;
    Json::Value presets(Json::arrayValue);
    for (const Preset& p : c.presets) {
        Json::Value pv(Json::objectValue);
        pv["id"] = p.id;
        pv["name"] = p.name;
        pv["picture"] = p.picture;
        presets.append(pv);
    }
    v["presets"] = presets;
    Json::Value hub(Json::arrayValue);
    for (const HubItem& h : c.hubItems) {
        Json::Value hv(Json::objectValue);
        hv["type"] = h.type;
        hv["id"] = static_cast<Json::Int64>(h.id);
        hv["name"] = h.name;
        hv["prop"] = h.prop;
        hv["open"] = h.open;
        hub.append(hv);
    }
    v["hubItems"] = hub;
    Json::Value record(Json::arrayValue);
    for (int n : c.recordProp) {
        record.append(n);
    }
    v["recordProp"] = record;
    Json::Value audio(Json::arrayValue);
    for (unsigned n : c.audioParam) {
        audio.append(n);
    }
    v["audioParam"] = audio;
    return v;
}

// Reads the fields present in v over *c (a missing field keeps the seed's
// value). False when a field has the wrong type.
bool configFromJson(const Json::Value& v, DeviceConfig* out)
{
    if (!v.isObject()) {
        return false;
    }
    DeviceConfig c = *out;
    // Turns false at the first field of a wrong type; the && then skips later tests and
    // assignments, and the check near the end makes it a failure. Until then only the copy c is
    // written, so *out stays whole.
    bool ok = true;
    auto readText = [&](const char* key, std::string* field) {
        if (v.isMember(key)) {
            ok = ok && v[key].isString();
            if (ok) {
                *field = v[key].asString();
            }
        }
    };
    auto readInt = [&](const char* key, int* field) {
        if (v.isMember(key)) {
            ok = ok && v[key].isInt();
            if (ok) {
                *field = v[key].asInt();
            }
        }
    };
    readText("name", &c.name);
    readInt("rotateType", &c.rotateType);
    readInt("irMode", &c.irMode);
    readInt("micStatus", &c.micStatus);
    readInt("cameraOpen", &c.cameraOpen);
    readInt("flash", &c.flash);
    readInt("volume", &c.volume);
    readInt("sleepSeconds", &c.sleepSeconds);
    readInt("sessionCount", &c.sessionCount);
    readInt("acceptCall", &c.acceptCall);
    readInt("relayOpenFlag", &c.relayOpenFlag);
    readInt("sceneMode", &c.sceneMode);
    readText("sceneParam", &c.sceneParam);
    readText("zone", &c.zone);
    readText("osdText", &c.osdText);
    readInt("osdValue", &c.osdValue);
    readInt("currentLens", &c.currentLens);
    readInt("defaultLens", &c.defaultLens);
    readText("detectionDoc", &c.detectionDoc);
    if (v.isMember("detectionOpen")) {
        ok = ok && v["detectionOpen"].isBool();
        if (ok) {
            c.detectionOpen = v["detectionOpen"].asBool();
        }
    }
    if (v.isMember("presets")) {
        const Json::Value& ps = v["presets"];
        ok = ok && ps.isArray();
        if (ok) {
            // A list that is present replaces the seed's as a whole, so a saved empty list keeps
            // deleted presets from coming back.
            c.presets.clear();
            for (const Json::Value& pv : ps) {
                if (!pv.isObject() || !pv["id"].isInt() || !pv["name"].isString() || !pv["picture"].isString()) {
                    return false;
                }
                c.presets.push_back(Preset {pv["id"].asInt(), pv["name"].asString(), pv["picture"].asString()});
            }
        }
    }
    if (v.isMember("hubItems")) {
        const Json::Value& hs = v["hubItems"];
        ok = ok && hs.isArray();
        if (ok) {
            c.hubItems.clear();
            for (const Json::Value& hv : hs) {
                if (!hv.isObject() || !hv["type"].isInt() || !hv["id"].isInt64() || !hv["name"].isString()
                    || !hv["prop"].isString() || !hv["open"].isBool()) {
                    return false;
                }
                c.hubItems.push_back(HubItem {hv["type"].asInt(), hv["id"].asInt64(), hv["name"].asString(),
                                              hv["prop"].asString(), hv["open"].asBool()});
            }
        }
    }
    if (v.isMember("recordProp")) {
        const Json::Value& rp = v["recordProp"];
        if (!rp.isArray() || rp.size() != 4) {
            return false;
        }
        for (Json::ArrayIndex i = 0; i < 4; ++i) {
            if (!rp[i].isInt()) {
                return false;
            }
            c.recordProp[i] = rp[i].asInt();
        }
    }
    if (v.isMember("audioParam")) {
        const Json::Value& ap = v["audioParam"];
        if (!ap.isArray() || ap.size() != 4) {
            return false;
        }
        for (Json::ArrayIndex i = 0; i < 4; ++i) {
            if (!ap[i].isUInt()) {
                return false;
            }
            c.audioParam[i] = ap[i].asUInt();
        }
    }
    if (!ok) {
        return false;
    }
    *out = c;
    return true;
}

// Holds what is needed to create the account again. Its password and card travel in the accounts
// section, which text fills for registered accounts too.
Json::Value registeredToJson(const Account& a)
{
    Json::Value v(Json::objectValue);
    v["userId"] = a.userId;
    v["mobile"] = a.mobile;
    v["email"] = a.email;
    v["region"] = a.region;
    return v;
}

Json::Value groupToJson(const Group& g)
{
    Json::Value v(Json::objectValue);
    v["id"] = g.id;
    v["name"] = g.name;
    v["owner"] = g.owner;
    v["parent"] = g.parent;
    v["note"] = g.note;
    Json::Value members(Json::arrayValue);
    for (const std::string& m : g.members) {
        members.append(m);
    }
    v["members"] = members;
    return v;
}

// Replaces the groups and device bindings of next by those of the state
// document. Groups of accounts the world lacks are skipped, and so are
// bindings that name them; a bound device keeps a group. False when the
// sections are malformed.
bool applyGroups(const Json::Value& groups, const Json::Value& bindings, WorldData* next)
{
    // The two sections are needed together: a missing one arrives as null and fails this test.
    if (!groups.isArray() || !bindings.isObject()) {
        return false;
    }
    std::vector<Group> list;
    std::set<std::string> ids;
    for (const Json::Value& v : groups) {
        if (!v.isObject() || !v["id"].isString() || !v["name"].isString() || !v["owner"].isString()
            || !v["parent"].isString() || !v["note"].isString() || !v["members"].isArray()) {
            return false;
        }
        Group g;
        g.id = v["id"].asString();
        g.name = v["name"].asString();
        g.owner = v["owner"].asString();
        g.parent = v["parent"].asString();
        g.note = v["note"].asString();
        for (const Json::Value& m : v["members"]) {
            if (!m.isString()) {
                return false;
            }
            // A member the world lacks is dropped without dropping the group, and so is the owner
            // when listed among the members.
            if (next->accountById(m.asString()) != nullptr && m.asString() != g.owner) {
                g.members.push_back(m.asString());
            }
        }
        // Of groups that share an id the first usable one stays. insert comes last in the test, so
        // a group skipped for its unknown owner does not use up the id for a later one.
        if (g.id.empty() || next->accountById(g.owner) == nullptr || !ids.insert(g.id).second) {
            continue;
        }
        list.push_back(std::move(g));
    }
    for (const std::string& deviceId : bindings.getMemberNames()) {
        // The shape of each binding is checked before next is touched, so the loop over the
        // devices can read owner and group without testing them.
        const Json::Value& b = bindings[deviceId];
        if (!b.isObject() || !b["owner"].isString() || !b["group"].isString()) {
            return false;
        }
    }
    next->groups = std::move(list);
    for (Device& d : next->devices) {
        if (bindings.isMember(d.id)) {
            const Json::Value& b = bindings[d.id];
            const std::string owner = b["owner"].asString();
            // An empty owner is a saved fact, not a gap: the device was unbound when saved, and
            // the world file's owner must not return.
            if (owner.empty()) {
                d.owner.clear();
                d.groupId.clear();
                continue;
            }
            if (next->accountById(owner) == nullptr) {
                continue; // keeps the seed's binding
            }
            d.owner = owner;
            d.groupId = b["group"].asString();
        }
        if (d.owner.empty()) {
            continue;
        }
        // Also runs for bindings kept from the seed, because the seed's groups were replaced above
        // and theirs may be gone.
        Group* g = next->groupById(d.groupId);
        if (g == nullptr || g->owner != d.owner) {
            // The group went missing: the device gets one of its own again.
            Group own;
            // Take device cam7 of user u1 in group g5. With g5 missing, g5 is made anew, and later
            // devices of u1 in g5 find it there. With g5 owned by u2, cam7 moves to group grp-cam7
            // instead.
            own.id = g == nullptr ? d.groupId : "grp-" + d.id;
            // apply restores configurations before groups, so a name the user saved is used here
            // rather than the seed's.
            own.name = d.config.name;
            own.owner = d.owner;
            d.groupId = own.id;
            if (next->groupById(own.id) == nullptr) {
                next->groups.push_back(own);
            }
        }
    }
    return true;
}

Json::Value noticesToJson(const std::vector<WorldState::Notice>& notices)
{
    Json::Value list(Json::arrayValue);
    for (const WorldState::Notice& n : notices) {
        Json::Value v(Json::objectValue);
        v["device"] = n.deviceId;
        v["type"] = n.type;
        v["time"] = static_cast<Json::Int64>(n.timeMs);
        v["id"] = n.id;
        // Left out when empty; noticesFromJson turns a missing key back into an empty text.
        if (!n.faceId.empty()) {
            v["faceId"] = n.faceId;
        }
        if (!n.personName.empty()) {
            v["personName"] = n.personName;
        }
        list.append(v);
    }
    return list;
}

// The well-formed entries of the section, in order. The section is optional:
// an entry of the wrong shape (a field of another type, from damage or from a
// later build) is skipped, and so is a section that is not a list; `skipped`
// says what was left out, empty when nothing was.
std::vector<WorldState::Notice> noticesFromJson(const Json::Value& list, std::string* skipped)
{
    std::vector<WorldState::Notice> notices;
    if (!list.isArray()) {
        *skipped = "the filed notices (not a list)";
        return notices;
    }
    int bad = 0;
    for (const Json::Value& v : list) {
        // device and id must not be empty; faceId and personName may be missing, but not of
        // another type. A bad notice costs only itself, while a malformed account or device
        // configuration makes apply fail.
        if (!v.isObject() || !v["device"].isString() || v["device"].asString().empty() || !v["type"].isInt()
            || !v["time"].isInt64() || !v["id"].isString() || v["id"].asString().empty()
            || (v.isMember("faceId") && !v["faceId"].isString())
            || (v.isMember("personName") && !v["personName"].isString())) {
            ++bad;
            continue;
        }
        WorldState::Notice n;
        n.deviceId = v["device"].asString();
        n.type = v["type"].asInt();
        n.timeMs = v["time"].asInt64();
        n.id = v["id"].asString();
        n.faceId = v.get("faceId", "").asString();
        n.personName = v.get("personName", "").asString();
        notices.push_back(std::move(n));
    }
    // One bad entry among five reads "1 malformed filed notice of 5", two read "2 malformed filed
    // notices of 5".
    if (bad > 0) {
        *skipped = std::to_string(bad) + " malformed filed notice" + (bad == 1 ? "" : "s") + " of "
                   + std::to_string(list.size());
    }
    return notices;
}

bool writeAll(int fd, const std::string& data)
{
    const char* p = data.data();
    std::size_t left = data.size();
    // write may take less than it was given: of 10000 bytes a first call may store 4096, and the
    // loop goes on with the other 5904. EINTR means a signal came before anything was written, so
    // the same part is tried again.
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Creates folder and its parents; true when it exists afterwards.
bool makeFolders(const std::string& folder)
{
    struct stat st
    {
    };
    if (folder.empty() || ::stat(folder.c_str(), &st) == 0) {
        return true;
    }
    // For /data/sim/state with only /data present, the calls go down to /data, then make sim and
    // state on the way back. slash > 0 ends the recursion below the root, so /data itself would be
    // made directly.
    const std::size_t slash = folder.rfind('/');
    if (slash != std::string::npos && slash > 0 && !makeFolders(folder.substr(0, slash))) {
        return false;
    }
    // EEXIST is no failure, as another process may have made the folder since the stat. Mode 0700
    // keeps it to its owner, because the state holds passwords.
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    // state.json gives ".", /state.json gives "/" and /data/state.json gives /data, so write has a
    // folder name to open in each case.
    return slash == std::string::npos ? std::string(".") : (slash == 0 ? std::string("/") : path.substr(0, slash));
}

} // namespace

WorldState::LoadResult WorldState::load(const std::string& path, WorldData* world, Changes* changes,
                                        std::string* message, std::vector<Notice>* notices)
{
    // A save killed before its rename leaves its temporary file; the state
    // file itself is whole. Loading comes before any save to this path.
    ::unlink((path + ".tmp").c_str());
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // Missing stands for any failure to open the file, not just its absence. The world,
        // changes, message and notices are left as they were.
        return LoadResult::Missing;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // jsoncpp throws on some damage (nesting deeper than its stack limit,
    // for one); such a file is as corrupt as one it rejects quietly.
    try {
        // apply moves its results out only in its last steps, so an exception on the way leaves
        // the caller's world as it was.
        return apply(text.str(), world, changes, message, notices);
    } catch (const std::exception& e) {
        if (message != nullptr) {
            *message = std::string("unreadable JSON: ") + e.what();
        }
        return LoadResult::Corrupt;
    }
}

// The order of the sections matters. Registered accounts are created first so that the accounts
// section finds them; accounts and configurations come before groups, whose owners, members and
// fallback names depend on them.
WorldState::LoadResult WorldState::apply(const std::string& data, WorldData* world, Changes* changes,
                                         std::string* message, std::vector<Notice>* notices)
{
    Json::CharReaderBuilder builder;
    Json::Value root;
    std::string errors;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    auto corrupt = [&](const std::string& why) {
        if (message != nullptr) {
            *message = why;
        }
        return LoadResult::Corrupt;
    };
    if (!reader->parse(data.data(), data.data() + data.size(), &root, &errors)) {
        return corrupt("malformed JSON");
    }
    // text writes the same number. Raising it for a new format has to change both places, or
    // freshly saved files are reported as corrupt.
    if (!root.isObject() || !root["version"].isInt() || root["version"].asInt() != 1) {
        return corrupt("not a state document of version 1");
    }
    const Json::Value& accounts = root["accounts"];
    const Json::Value& registered = root["registered"];
    const Json::Value& devices = root["devices"];
    // A missing section reads as null and counts as empty, and the loops below then run zero
    // times. Another type has to be refused here, since getMemberNames fails on it.
    if ((!accounts.isNull() && !accounts.isObject()) || (!registered.isNull() && !registered.isArray())
        || (!devices.isNull() && !devices.isObject())) {
        return corrupt("a section has the wrong shape");
    }

    // Work on a copy so that a bad entry halfway leaves the world unchanged.
    WorldData next = *world;
    Changes nextChanges = *changes;
    for (const Json::Value& r : registered) {
        if (!r.isObject() || !r["userId"].isString() || !r["mobile"].isString() || !r["email"].isString()
            || !r["region"].isString()) {
            return corrupt("a registered account is incomplete");
        }
        // The account already there stays when the world file has the same user, and the entry in
        // the accounts section is still applied to it.
        if (next.accountById(r["userId"].asString()) != nullptr) {
            continue;
        }
        Account a;
        a.userId = r["userId"].asString();
        a.mobile = r["mobile"].asString();
        a.email = r["email"].asString();
        a.region = r["region"].asString();
        a.registered = true;
        next.accounts.push_back(a);
    }
    for (const std::string& userId : accounts.getMemberNames()) {
        const Json::Value& v = accounts[userId];
        if (!v.isObject() || !v["password"].isString()) {
            return corrupt("account " + userId + " has no password");
        }
        Account* a = next.accountById(userId);
        if (a == nullptr) {
            continue; // from another world file
        }
        a->password = v["password"].asString();
        // Both contacts are optional: an absent key leaves the account's present value, while an
        // empty text overwrites it.
        for (const char* key : {"mobile", "email"}) {
            if (v.isMember(key) && !v[key].isString()) {
                return corrupt("account " + userId + " has a malformed contact");
            }
        }
        if (v.isMember("mobile")) {
            a->mobile = v["mobile"].asString();
        }
        if (v.isMember("email")) {
            a->email = v["email"].asString();
        }
        if (v.isMember("vcard") && !cardFromJson(v["vcard"], &a->vcard)) {
            return corrupt("account " + userId + " has a malformed card");
        }
        // Without this mark text would leave out an account of the world file, and the next save
        // would lose what was just restored.
        nextChanges.accounts.insert(userId);
    }
    for (const std::string& deviceId : devices.getMemberNames()) {
        Device* d = next.deviceById(deviceId);
        if (d == nullptr) {
            continue;
        }
        if (!configFromJson(devices[deviceId], &d->config)) {
            return corrupt("device " + deviceId + " has a malformed configuration");
        }
        nextChanges.devices.insert(deviceId);
    }
    // isMember has to be asked before root["groups"] is read, because operator[] on a non-const
    // Json::Value adds a missing key as null.
    if (root.isMember("groups") || root.isMember("bindings")) {
        if (!applyGroups(root["groups"], root["bindings"], &next)) {
            return corrupt("the groups or device bindings are malformed");
        }
        nextChanges.groups = true;
    }
    std::vector<Notice> nextNotices;
    std::string skipped;
    if (root.isMember("notices")) {
        nextNotices = noticesFromJson(root["notices"], &skipped);
    }
    *world = std::move(next);
    *changes = std::move(nextChanges);
    if (notices != nullptr) {
        *notices = std::move(nextNotices);
    }
    // Applied with a text means that notices were left out; when nothing was skipped, the caller's
    // message is emptied.
    if (message != nullptr) {
        *message = skipped;
    }
    return LoadResult::Applied;
}

std::string WorldState::text(const WorldData& world, const Changes& changes, const std::vector<Notice>& notices)
{
    Json::Value root(Json::objectValue);
    root["version"] = 1;
    Json::Value accounts(Json::objectValue);
    Json::Value registered(Json::arrayValue);
    for (const Account& a : world.accounts) {
        if (a.registered) {
            registered.append(registeredToJson(a));
        }
        // A registered account is written even without a mark in changes, since its password is
        // kept nowhere but in this section.
        if (changes.accounts.count(a.userId) != 0 || a.registered) {
            Json::Value v(Json::objectValue);
            v["password"] = a.password;
            v["mobile"] = a.mobile;
            v["email"] = a.email;
            v["vcard"] = cardToJson(a.vcard);
            accounts[a.userId] = v;
        }
    }
    root["accounts"] = accounts;
    root["registered"] = registered;
    Json::Value devices(Json::objectValue);
    for (const Device& d : world.devices) {
        // Devices without a mark are left out, so edits to their settings in the world file still
        // take effect; a marked one keeps its saved configuration.
        if (changes.devices.count(d.id) != 0) {
            devices[d.id] = configToJson(d.config);
        }
    }
    root["devices"] = devices;
    // Groups are saved all or none: applyGroups replaces the whole list, so a group left out here
    // would be gone after a load.
    if (changes.groups) {
        Json::Value groups(Json::arrayValue);
        for (const Group& g : world.groups) {
            groups.append(groupToJson(g));
        }
        root["groups"] = groups;
        Json::Value bindings(Json::objectValue);
        // Each device gets a binding, also one without an owner: the empty owner tells applyGroups
        // to clear the one the world file gives.
        for (const Device& d : world.devices) {
            Json::Value b(Json::objectValue);
            b["owner"] = d.owner;
            b["group"] = d.groupId;
            bindings[d.id] = b;
        }
        root["bindings"] = bindings;
    }
    if (!notices.empty()) {
        root["notices"] = noticesToJson(notices);
    }
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "  ";
    return Json::writeString(writer, root) + "\n";
}

bool WorldState::write(const std::string& path, const std::string& data, std::string* message,
                       const std::function<void()>& beforeRename)
{
    auto failed = [&](const std::string& what) {
        if (message != nullptr) {
            *message = what + ": " + std::strerror(errno);
        }
        return false;
    };
    if (!makeFolders(folderOf(path))) {
        return failed("cannot create the folder of " + path);
    }
    // The temporary file lies in the target's folder because rename cannot cross file systems.
    // load deletes leftovers by the same suffix, so the two must agree.
    const std::string temp = path + ".tmp";
    // Mode 0600 keeps the passwords inside from other users; O_TRUNC clears a leftover of an
    // earlier run.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return failed("cannot create " + temp);
    }
    // The data must be on disk before the rename. Otherwise a power cut could leave the new file
    // in place with empty or partial contents and the old state gone.
    if (!writeAll(fd, data) || ::fsync(fd) != 0) {
        // close and unlink may set errno themselves, while failed is to report why the write went
        // wrong.
        const int saved = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        errno = saved;
        return failed("cannot write " + temp);
    }
    // close can be the first call to report a write error, on network file systems for one, so its
    // result counts too.
    if (::close(fd) != 0) {
        ::unlink(temp.c_str());
        return failed("cannot write " + temp);
    }
    // Runs with the new data on disk and the former state still at path. An empty function is
    // skipped, as calling it would throw.
    if (beforeRename) {
        beforeRename();
    }
    // rename replaces path in one step, so a reader finds either the old document or the new one,
    // not a mix.
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        return failed("cannot replace " + path);
    }
    // The rename itself must reach the disk too.
    const int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A failure here does not change the result, as path already holds the new document.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

std::string WorldState::setAside(const std::string& path)
{
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string target = path + ".corrupt-" + stamp;
    struct stat st
    {
    };
    // rename would silently replace a file of that name, so a free one is sought. A second file
    // set aside within the same second gets -1 at its end and the next -2; the search stops at
    // -999.
    for (int n = 1; ::stat(target.c_str(), &st) == 0 && n < 1000; ++n) {
        target = path + ".corrupt-" + stamp + "-" + std::to_string(n);
    }
    // An empty result tells the caller that the rename failed; otherwise it gets the new name, for
    // a message perhaps.
    if (::rename(path.c_str(), target.c_str()) != 0) {
        return std::string();
    }
    return target;
}

} // namespace simcloud
