/*
 * Answers what a device looks like to the media code: its profile, its state and whether its data
 * flows. A profile comes from an installed lookup or else from the world, is forced into the
 * values the coders support, and last gets any state override. Overrides, stopped data and resize
 * periods sit in one table under one mutex, which is not held while a lookup or the world is
 * asked.
 */
#include "MediaDevices.h"

#include "World.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <utility>

namespace simcloud {

namespace {

struct DeviceTable
{
    std::mutex mutex;
    // Shared, so that a caller can take a reference under the lock and run the lookup after
    // letting it go, even if another is installed meanwhile.
    std::shared_ptr<const MediaDeviceLookup> lookup;
    std::map<std::string, SimcloudMediaState> stateOverrides;
    std::set<std::string> dataStopped;
    std::map<std::string, int> resizePeriods;
};

DeviceTable& table()
{
    // Never deleted, so threads still running at process exit can use it.
    static DeviceTable* const instance = new DeviceTable;
    return *instance;
}

// The devices of the world: its media attributes and the device's status
// (1 and 5 are online, 3 asleep, anything else offline).
bool worldLookup(const std::string& deviceId, MediaDeviceProfile& profile)
{
    MediaProfile media;
    int status = 0;
    if (!World::instance().mediaProfile(deviceId, &media, &status)) {
        return false;
    }
    profile.name = media.name.empty() ? deviceId : media.name;
    profile.cameraCount = media.cameraCount;
    profile.fps = media.frameRate;
    profile.audioEncoding = media.audioEncoding;
    profile.hasAudio = media.hasAudio;
    profile.videoEncoding = media.videoEncoding;
    profile.cloudOverlaps = media.cloudOverlaps;
    if (!media.days.empty()) {
        // The list moves into a shared constant vector, so copies of the profile share it; an
        // empty list leaves the pointer null.
        profile.days = std::make_shared<const std::vector<MediaDayScript>>(std::move(media.days));
    }
    if (!media.events.empty()) {
        profile.events = std::make_shared<const std::vector<WorldEvent>>(std::move(media.events));
    }
    profile.eventsPerDayMin = media.eventsPerDayMin;
    profile.eventsPerDayMax = media.eventsPerDayMax;
    profile.keepsRecordings = media.keepsRecordings;
    profile.state = status == 1 || status == 5 ? SimcloudMediaState::Online
                    : status == 3              ? SimcloudMediaState::Sleeping
                                               : SimcloudMediaState::Offline;
    profile.seed = mediaHash(deviceId);
    return true;
}

} // namespace

std::uint64_t mediaHash(const std::string& text, std::uint64_t basis)
{
    // FNV-1a needs the xor before the multiply. Seeds come from this hash, so a change here would
    // change the seeded content of every device.
    std::uint64_t hash = basis;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    return hash;
}

void setMediaDeviceLookup(MediaDeviceLookup lookup)
{
    auto shared = lookup ? std::make_shared<const MediaDeviceLookup>(std::move(lookup)) : nullptr;
    std::lock_guard<std::mutex> lock(table().mutex);
    table().lookup = std::move(shared);
}

bool mediaDeviceProfile(const std::string& deviceId, MediaDeviceProfile& profile)
{
    if (deviceId.empty()) {
        return false;
    }
    std::shared_ptr<const MediaDeviceLookup> lookup;
    {
        std::lock_guard<std::mutex> lock(table().mutex);
        lookup = table().lookup;
    }
    MediaDeviceProfile found;
    // The lookup runs outside the table's lock: it takes the world's own.
    const bool known = lookup ? (*lookup)(deviceId, found) : worldLookup(deviceId, found);
    if (!known) {
        // Starts over from the defaults, because a lookup that returned false may have filled in
        // some fields.
        found = MediaDeviceProfile();
        found.name = deviceId;
        found.seed = mediaHash(deviceId);
    }
    if (found.cameraCount < 1) {
        found.cameraCount = 1;
    }
    // Rates snap to the two supported: 30 becomes 25, and 20 becomes 15.
    found.fps = found.fps >= 25 ? 25 : 15;
    if (found.audioEncoding != 4) {
        found.audioEncoding = 2;
    }
    if (found.videoEncoding != 1 && found.videoEncoding != 4) {
        found.videoEncoding = 2;
    }
    {
        // Applied last, so an override also holds for an id that neither the lookup nor the world
        // knows.
        std::lock_guard<std::mutex> lock(table().mutex);
        auto it = table().stateOverrides.find(deviceId);
        if (it != table().stateOverrides.end()) {
            found.state = it->second;
        }
    }
    // The caller's profile is written only here, so an empty id leaves it untouched.
    profile = std::move(found);
    return true;
}

bool mediaDeviceSeen(const std::string& deviceId)
{
    // The session and the device are read in one hold of the world's lock, so a sign-out cannot
    // fall between the two checks.
    return World::instance().locked([&](WorldData& w, Session& session) {
        if (!session.loggedIn) {
            return true;
        }
        const Device* device = w.deviceById(deviceId);
        return device == nullptr || World::instance().visibleToLocked(*device, session.userId);
    });
}

SimcloudMediaState mediaDeviceState(const std::string& deviceId)
{
    MediaDeviceProfile profile;
    return mediaDeviceProfile(deviceId, profile) ? profile.state : SimcloudMediaState::Offline;
}

bool mediaDataStopped(const std::string& deviceId)
{
    std::lock_guard<std::mutex> lock(table().mutex);
    return table().dataStopped.count(deviceId) != 0;
}

void setMediaStateOverride(const std::string& deviceId, const SimcloudMediaState* state)
{
    std::lock_guard<std::mutex> lock(table().mutex);
    if (state != nullptr) {
        table().stateOverrides[deviceId] = *state;
    } else {
        table().stateOverrides.erase(deviceId);
    }
}

void setMediaDataStopped(const std::string& deviceId, bool stopped)
{
    std::lock_guard<std::mutex> lock(table().mutex);
    if (stopped) {
        table().dataStopped.insert(deviceId);
    } else {
        table().dataStopped.erase(deviceId);
    }
}

void setMediaResizePeriod(const std::string& deviceId, int periodMs)
{
    std::lock_guard<std::mutex> lock(table().mutex);
    // Only positive periods are stored, so a stream that finds one can divide by it.
    if (periodMs > 0) {
        table().resizePeriods[deviceId] = periodMs;
    } else {
        table().resizePeriods.erase(deviceId);
    }
}

int mediaResizePeriod(const std::string& deviceId)
{
    std::lock_guard<std::mutex> lock(table().mutex);
    auto it = table().resizePeriods.find(deviceId);
    return it != table().resizePeriods.end() ? it->second : 0;
}

// The lookup is left alone; only the per-device settings go.
void resetMediaDevices()
{
    std::lock_guard<std::mutex> lock(table().mutex);
    table().stateOverrides.clear();
    table().dataStopped.clear();
    table().resizePeriods.clear();
}

} // namespace simcloud
