// The data of a simulated world: accounts, devices and groups, as a world
// file describes them plus what users changed since. Plain values; World
// guards them with its mutex.
#ifndef SIMCLOUD_WORLDMODEL_H
#define SIMCLOUD_WORLDMODEL_H

#include <array>
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "simcloud_control.h"

namespace simcloud {

// A user's card: a flag, a number and ten texts. Text 9 (index 8) is the
// display name.
struct VCard
{
    int flag = 0;
    int value = 0;
    std::array<std::string, 10> texts;

    const std::string& displayName() const { return texts[8]; }
    bool operator==(const VCard& other) const
    {
        return flag == other.flag && value == other.value && texts == other.texts;
    }
};

struct Account
{
    std::string userId;
    std::string mobile; // with its country prefix, "86-13800000001"; may be empty
    std::string email;  // may be empty
    std::string password;
    std::string region;
    int accountType = 0;
    VCard vcard;
    int smsTotal = 0;
    int smsRemaining = 0;
    bool registered = false; // made by a registration, not by the world file
};

struct Lens
{
    int id = 0;
    int kind = 0; // 3 = the special (e.g. telephoto) kind
    std::string name;
    double focal = 0.0;
    // The optical zoom range; above 1 on the only lens makes a zoom-motor
    // camera.
    double zoom = 1.0;
};

struct Camera
{
    int streamCount = 2;
    bool rotateAbility = true;
    int ringToneBits = 0x6; // A-law and mu-law
    std::vector<Lens> lenses;
};

struct Preset
{
    int id = 0;
    std::string name;
    std::string picture;

    bool operator==(const Preset& o) const { return id == o.id && name == o.name && picture == o.picture; }
};

struct HubItem
{
    int type = 0;
    long long id = 0;
    std::string name;
    std::string prop;
    bool open = true;

    bool operator==(const HubItem& o) const
    {
        return type == o.type && id == o.id && name == o.name && prop == o.prop && open == o.open;
    }
};

// A service package of a device (the charge-list answer).
struct ChargePackage
{
    int type = 2; // 2 = cloud storage
    int days = 0;
    int state = 1; // 1 = in force
    std::string name;
    std::string start;
    std::string end;
};

// Copies of the timer policies a device was given (runtime only). Its alarm
// policy is kept as the control hands it out (SimcloudAlarmPolicy).
struct TimerPolicy
{
    int id = 0;
    int openFlag = 0;
    unsigned weekFlag = 0;
    unsigned startTime = 0;
    unsigned endTime = 0;
    int spanFlag = 0;
    std::string name;
};

// Media attributes that the media side reads (simcloud::World::mediaProfile).
// A day of recordings that the world file scripts for a device, as written:
// local times "HH:mm:ss" of the day ("24:00:00" its end).
struct MediaDayScript
{
    std::string day; // "yyyy-MM-dd"; empty: `offset` days from today
    int offset = 0;
    std::vector<std::pair<std::string, std::string>> card;
    std::vector<std::pair<std::string, std::string>> cloud;
    struct Event
    {
        bool cloud = true;
        int type = 100000;
        std::string time;
        int camera = 0;
        std::string id;
    };
    std::vector<Event> events;
};

// One entry of a device's `events` list: a kind of event the device
// detects. Seeded cloud events draw their kind from the entries without a
// time (each as likely as its weight); an entry with a time is a cloud event
// at that local time on every day the cloud keeps. Pictures 0 and no
// results: what the type seeds.
struct WorldEventResult
{
    int index = 0;
    double box[4] = {0, 0, 0, 0}; // x, y, w, h as fractions of the picture
    std::string pictureId;
    std::string name;
    std::vector<std::pair<double, std::string>> identifications; // score, label
};

struct WorldEvent
{
    int type = 100000;
    int weight = 1;
    std::string time; // "HH:mm:ss"; empty: drawn by the seeded days
    int camera = 0;
    int pictures = 0; // 1 to 9; 0: as the type seeds
    int brokenPicture = -1;
    std::vector<WorldEventResult> results;
};

struct MediaProfile
{
    std::string name;
    int cameraCount = 1;
    int frameRate = 25;    // 15 or 25
    int audioEncoding = 2; // 2 A-law, 4 mu-law
    bool hasAudio = true;
    int videoEncoding = 2;      // 1 JPEG pictures, 2 H.264, 4 HEVC
    bool cloudOverlaps = false; // long cloud recordings across the card's
    std::vector<MediaDayScript> days;
    // The device's `events` entries; empty: the seeded mix of motion, human,
    // face and call events.
    std::vector<WorldEvent> events;
    // Seeded cloud events a day, drawn between the two.
    int eventsPerDayMin = 12;
    int eventsPerDayMax = 30;
    // A storage card or a cloud package keeps the device's recordings; set
    // by World::mediaProfile from the device.
    bool keepsRecordings = true;
};

// What the device's users can change. It persists, per device, once changed.
struct DeviceConfig
{
    std::string name;
    int rotateType = 0;
    int irMode = 0;
    int micStatus = 1;
    int cameraOpen = 1;
    int flash = 0;
    int volume = 60;
    int sleepSeconds = 30;
    int sessionCount = 4;
    int acceptCall = 1;
    int relayOpenFlag = 1; // the relay-mode getter returns 0 when open
    int sceneMode = 0;
    std::string sceneParam;
    std::string zone = "GMT+08:00";
    std::string osdText;
    int osdValue = 0;
    int currentLens = 0;
    int defaultLens = 0;
    std::string detectionDoc; // built-in IoT type 1000, id 0
    bool detectionOpen = true;
    std::vector<Preset> presets;
    std::vector<HubItem> hubItems;
    std::array<int, 4> recordProp {{1, 0, 0, 0}};
    std::array<unsigned, 4> audioParam {{2, 8000, 1, 16}};

    bool operator==(const DeviceConfig& other) const;
    bool operator!=(const DeviceConfig& other) const { return !(*this == other); }
};

struct Device
{
    std::string id;
    std::string code;    // device code printed on the device
    std::string owner;   // user id; empty for a device nobody has added
    std::string groupId; // empty while unbound
    std::string model;
    unsigned sdkVersion = 0x3060001;
    bool lowPower = false;
    bool old = false;
    bool ptz = false;
    bool lamp = false;
    bool irLed = true;
    bool popUp = false;
    bool faceAi = false;
    int netType = 2; // 1 wired, 2 Wi-Fi, 8 SIM (4G)
    int signal = 80;
    // 4G
    bool hasSim = false;
    std::string simIccid;
    std::string simOperator;
    int simTotalMB = -1; // -1 = unlimited
    int simRemainingMB = 0;
    bool simPlatformCard = true;
    std::string simExpiry;
    // storage card
    bool hasCard = false;
    unsigned cardTotalMB = 0;
    unsigned cardFreeMB = 0;
    long long cardFormattingUntilMs = 0; // steady-clock ms

    std::vector<Camera> cameras;
    std::vector<int> eventTypes;
    std::vector<ChargePackage> packages;
    MediaProfile media;
    int initialStatus = 1;
    std::string lanIp; // where a LAN search finds it (unbound devices)
    std::string firmware = "V3.6.0.1";
    std::string latestFirmware; // a newer firmware the cloud offers; empty = none
    int eventIntervalS = 0;     // average seconds between live event notices; 0 = none

    DeviceConfig seed;   // as the world file gives it
    DeviceConfig config; // as it is now

    // Runtime only.
    int status = 1;
    SimcloudAlarmPolicy alarmPolicy; // the copy of the last one given; set = false when none
    std::vector<TimerPolicy> timers;
    long long ptzBusyUntilMs = 0; // steady-clock ms; the head moves until then
    unsigned upgradeRun = 0;      // advances per upgrade start or stop
    bool upgrading = false;
};

struct Group
{
    std::string id;
    std::string name;
    std::string owner;
    std::string parent; // empty for a top group
    std::string note;
    std::vector<std::string> members; // user ids the group is shared with

    bool hasMember(const std::string& userId) const;
};

struct WorldData
{
    std::string verifyCode = "135790";
    // Seeded cloud events a device a day, unless the device says otherwise.
    int eventsPerDayMin = 12;
    int eventsPerDayMax = 30;
    std::vector<Account> accounts;
    std::vector<Device> devices;
    std::vector<Group> groups;
    // Runtime only: verification codes asked for and not used yet, as
    // (kind, account key).
    std::set<std::pair<int, std::string>> pendingCodes;

    Account* accountById(const std::string& userId);
    // Devices and groups are found through an index by id, so an account of
    // thousands of devices costs a look-up, not a walk. The lists stay plain
    // vectors that anyone may change: a hit is checked against the entry it
    // names, and a miss or a wrong hit walks the list and renews the index.
    // Asking for an id that is not there therefore costs a walk, as before.
    Device* deviceById(const std::string& deviceId);
    const Device* deviceById(const std::string& deviceId) const;
    Group* groupById(const std::string& groupId);
    const Group* groupById(const std::string& groupId) const;
    Device* deviceByCode(const std::string& code);

private:
    // Position in devices (or groups) by id; under the world's lock like
    // the rest.
    mutable std::unordered_map<std::string, std::size_t> deviceIndex_;
    mutable std::unordered_map<std::string, std::size_t> groupIndex_;
};

// Milliseconds of the steady clock, for the busy-until times above.
long long steadyMs();

// Names of event types as the device reports them, in the language of
// ZJ_SetLocalLanguage (1 simplified Chinese, 3 traditional Chinese; English
// for 2 and for a language not set).
std::string eventTypeName(int eventType, int language);

} // namespace simcloud

#endif // SIMCLOUD_WORLDMODEL_H
