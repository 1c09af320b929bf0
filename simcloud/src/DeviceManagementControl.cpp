// Control functions of groups, LAN search, upgrades and live events; see
// simcloud_control.h.

#include "simcloud_control.h"

#include "DeviceManagement.h"
#include "Push.h"
#include "World.h"

#include <algorithm>

using simcloud::Device;
using simcloud::Group;
using simcloud::Session;
using simcloud::World;
using simcloud::WorldData;

// Lists the groups a user owns, then those shared with them, each in world order. An empty or
// unknown user id gives an empty list.
std::vector<SimcloudGroup> simcloud_groups(const std::string& userId)
{
    return World::instance().locked([&](WorldData& w, Session&) {
        std::vector<SimcloudGroup> out;
        if (userId.empty() || w.accountById(userId) == nullptr) {
            return out;
        }
        auto add = [&](const Group& g) {
            SimcloudGroup sg;
            sg.id = g.id;
            sg.name = g.name;
            sg.owner = g.owner;
            sg.parent = g.parent;
            sg.note = g.note;
            sg.members = g.members;
            for (const Device& d : w.devices) {
                // A device without an owner is left out whatever its group id says, so an unbound
                // device never shows up in a group.
                if (!d.owner.empty() && d.groupId == g.id) {
                    sg.deviceIds.push_back(d.id);
                }
            }
            out.push_back(std::move(sg));
        };
        for (const Group& g : w.groups) {
            if (g.owner == userId) {
                add(g);
            }
        }
        for (const Group& g : w.groups) {
            // The owner test keeps a group from being listed twice when its owner also appears
            // among its members.
            if (g.owner != userId && g.hasMember(userId)) {
                add(g);
            }
        }
        return out;
    });
}

// Asks the same visibility rule for each device that the paced live events use, so a device
// missing here gets no paced notice for that user. The result keeps the world's order.
std::vector<std::string> simcloud_visible_devices(const std::string& userId)
{
    return World::instance().locked([&](WorldData& w, Session&) {
        std::vector<std::string> out;
        for (const Device& d : w.devices) {
            if (World::instance().visibleToLocked(d, userId)) {
                out.push_back(d.id);
            }
        }
        return out;
    });
}

// Pushes the notice without delay and without changing any group, unlike the two owner functions
// below.
void simcloud_fire_group_update()
{
    simcloud::Push::groupUpdate(0);
}

// Acts on the whole group that holds the device: the user is taken out of its members, which
// reaches every other device in that group too. Returns false, and pushes nothing, when the device
// is unknown or unbound, its group is not found, or the user is not a member.
bool simcloud_owner_stop_sharing(const std::string& deviceId, const std::string& userId)
{
    const bool changed = World::instance().locked([&](WorldData& w, Session&) {
        const Device* d = w.deviceById(deviceId);
        Group* g = d != nullptr && !d->owner.empty() ? w.groupById(d->groupId) : nullptr;
        if (g == nullptr || userId.empty() || !g->hasMember(userId)) {
            return false;
        }
        g->members.erase(std::remove(g->members.begin(), g->members.end(), userId), g->members.end());
        World::instance().groupsChangedLocked();
        return true;
    });
    // The push waits until the world lock is released and goes out only after a real change.
    if (changed) {
        simcloud::Push::groupUpdate(simcloud::Push::kFollowMs);
    }
    return changed;
}

// Unbinds the device but keeps its record in the world. With no owner it counts as unbound again,
// so a LAN search that uses the world finds it. A second call returns false.
bool simcloud_owner_delete_device(const std::string& deviceId)
{
    const bool changed = World::instance().locked([&](WorldData& w, Session&) {
        Device* d = w.deviceById(deviceId);
        if (d == nullptr || d->owner.empty()) {
            return false;
        }
        d->owner.clear();
        d->groupId.clear();
        World::instance().groupsChangedLocked();
        return true;
    });
    if (changed) {
        simcloud::Push::groupUpdate(simcloud::Push::kFollowMs);
    }
    return changed;
}

bool simcloud_fire_event(const std::string& deviceId, int eventType)
{
    return simcloud::LiveEvents::fire(deviceId, eventType);
}

bool simcloud_fire_face_event(const std::string& deviceId, const std::string& faceId, const std::string& personName)
{
    return simcloud::LiveEvents::fireFace(deviceId, faceId, personName);
}

// Returns nothing about the device: one that is unknown or not visible simply yields no notices.
// Intervals under 10 ms are raised to 10.
void simcloud_start_event_trickle(const std::string& deviceId, int eventType, int intervalMs)
{
    simcloud::LiveEvents::instance().startTrickle(deviceId, eventType, intervalMs);
}

void simcloud_stop_event_trickle()
{
    simcloud::LiveEvents::instance().stopTrickle();
}

// Picks the answers out of the recorded requests, in the order of that record. The second argument
// is matched against the device id and the third is the status given; entries with another number
// of arguments are passed over.
std::vector<int> simcloud_call_answers(const std::string& deviceId)
{
    std::vector<int> answers;
    for (const SimcloudRequest& request : simcloud_requests("ZJ_SetAcceptDevCallStatus")) {
        if (request.args.size() == 3 && request.args[1] == deviceId) {
            answers.push_back(std::stoi(request.args[2]));
        }
    }
    return answers;
}

void simcloud_set_live_events(bool enabled)
{
    simcloud::LiveEvents::instance().setEnabled(enabled);
}

// A negative value counts as 0. The running thread reads the new value at its next wake, so the
// change also applies to a session under way.
void simcloud_set_live_event_quiet_seconds(int seconds)
{
    simcloud::LiveEvents::instance().setQuietSeconds(seconds);
}

bool simcloud_live_events_enabled()
{
    return simcloud::LiveEvents::instance().enabled();
}

// Returns copies of what a search would find now, so changing them has no effect until they are
// handed to simcloud_set_lan_devices().
std::vector<SimcloudLanDevice> simcloud_lan_devices()
{
    std::vector<SimcloudLanDevice> out;
    for (const simcloud::LanDevice& d : simcloud::DeviceManagement::instance().lanDevices()) {
        out.push_back(SimcloudLanDevice {d.code, d.model, d.deviceId, d.ip, d.osType, d.deviceType});
    }
    return out;
}

// Replaces the whole list. An empty one makes searches find nothing, until
// simcloud_use_world_lan_devices() brings back the world's devices.
void simcloud_set_lan_devices(const std::vector<SimcloudLanDevice>& devices)
{
    std::vector<simcloud::LanDevice> list;
    for (const SimcloudLanDevice& d : devices) {
        list.push_back(simcloud::LanDevice {d.code, d.model, d.deviceId, d.ip, d.osType, d.deviceType});
    }
    simcloud::DeviceManagement::instance().setLanDevices(std::move(list));
}

void simcloud_use_world_lan_devices()
{
    simcloud::DeviceManagement::instance().useWorldLanDevices();
}

// Only records the version as the latest firmware; no notice is pushed. It works for unbound
// devices too and returns false just for an unknown id.
bool simcloud_set_upgrade_available(const std::string& deviceId, const std::string& version)
{
    return World::instance().locked([&](WorldData& w, Session&) {
        Device* d = w.deviceById(deviceId);
        if (d == nullptr) {
            return false;
        }
        d->latestFirmware = version;
        return true;
    });
}

// Values below 1 are stored as 1.
void simcloud_set_upgrade_step_ms(int ms)
{
    simcloud::DeviceManagement::instance().setUpgradeStepMs(ms);
}
