#ifndef SIMCLOUD_MEDIA_MEDIADEVICES_H
#define SIMCLOUD_MEDIA_MEDIADEVICES_H

#include "WorldModel.h"
#include "simcloud_media_control.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace simcloud {

// What the media side needs to know about a device.
struct MediaDeviceProfile
{
    std::string name; // drawn on the picture
    int cameraCount = 1;
    int fps = 15;          // 15 or 25
    int audioEncoding = 2; // 2 G.711 A-law, 4 G.711 mu-law
    bool hasAudio = true;
    int videoEncoding = 2; // 1 JPEG pictures, 2 H.264, 4 HEVC
    SimcloudMediaState state = SimcloudMediaState::Online;
    std::uint64_t seed = 0; // recordings and events derive from it
    // The cloud also keeps long recordings that overlap the storage card's
    // runs: around, into, out of, inside, and from the same second.
    bool cloudOverlaps = false;
    // Days the world file scripts (null: none).
    std::shared_ptr<const std::vector<MediaDayScript>> days;
    // The kinds of event the world file lists for the device (null: the
    // seeded mix), and how many cloud events a seeded day has.
    std::shared_ptr<const std::vector<WorldEvent>> events;
    int eventsPerDayMin = 12;
    int eventsPerDayMax = 30;
    // False for a device with neither a storage card nor a cloud package:
    // no day has recordings to play.
    bool keepsRecordings = true;
};

using MediaDeviceLookup = std::function<bool(const std::string& deviceId, MediaDeviceProfile& profile)>;

// Installs a lookup of devices in place of the world's (null: the world's
// devices again, with their media attributes and status). It
// may be called on any thread, also while a media call holds internal locks
// of its own, so it must not call back into the SDK. When the lookup (or
// the world) does not know the id, a non-empty id gets the default profile:
// online, name = id, 1 camera, 15 fps, H.264, A-law with audio, seed = a hash of
// the id. An empty id is never a device.
void setMediaDeviceLookup(MediaDeviceLookup lookup);

// The profile of `deviceId` with a state override applied; false for an
// empty id.
bool mediaDeviceProfile(const std::string& deviceId, MediaDeviceProfile& profile);

// False while an account is signed in that neither owns the world's device
// `deviceId` nor has it shared with it: the cloud serves no live, recorded or
// downloaded media of it, and a stream of it already open gets no more data.
// True for an id the world does not know (a test's own lookup), and while
// nobody is signed in. Takes the world's lock.
bool mediaDeviceSeen(const std::string& deviceId);

// The state with overrides applied (Offline for an empty id).
SimcloudMediaState mediaDeviceState(const std::string& deviceId);

// True while a test has stopped the device's data.
bool mediaDataStopped(const std::string& deviceId);

// Control side: a state override (null drops it), stopped data, and the
// reset of both.
void setMediaStateOverride(const std::string& deviceId, const SimcloudMediaState* state);
void setMediaDataStopped(const std::string& deviceId, bool stopped);
void resetMediaDevices();

// Milliseconds between picture size changes of the streams made for
// `deviceId` (0: the size stays).
void setMediaResizePeriod(const std::string& deviceId, int periodMs);
int mediaResizePeriod(const std::string& deviceId);

// Stable 64-bit hash (FNV-1a) for seeds.
std::uint64_t mediaHash(const std::string& text, std::uint64_t basis = 1469598103934665603ULL);

} // namespace simcloud

#endif // SIMCLOUD_MEDIA_MEDIADEVICES_H
