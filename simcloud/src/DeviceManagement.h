// What the cloud does for devices beyond their records: LAN discovery,
// firmware upgrades and live event notices. Test hooks in simcloud_control.h
// set what these find and how fast they run.
#ifndef SIMCLOUD_DEVICEMANAGEMENT_H
#define SIMCLOUD_DEVICEMANAGEMENT_H

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace simcloud {

// One device answering a LAN search (a LAN search notice: code, model, id, address, OS
// type, device type).
struct LanDevice
{
    std::string code;
    std::string model;
    std::string deviceId;
    std::string ip;
    int osType = 1;     // enum_zj_os_type, 1 = Linux
    int deviceType = 1; // enum_ZJ_DEV_TYPE, 1 = IP camera
};

class DeviceManagement
{
public:
    static DeviceManagement& instance();

    // What a LAN search finds: the list set by a test, or else the world's
    // unbound devices.
    std::vector<LanDevice> lanDevices();
    void setLanDevices(std::vector<LanDevice> devices);
    void useWorldLanDevices();

    // Milliseconds between two upgrade progress pushes.
    int upgradeStepMs();
    void setUpgradeStepMs(int ms);

private:
    DeviceManagement() = default;
    std::mutex mutex_;
    std::optional<std::vector<LanDevice>> lan_;
    int upgradeStepMs_ = 300;
};

// Live event notices at the pace of each device's eventInterval (seconds
// between events on average, a random process). A thread wakes once a second
// while someone is logged in and pushes an event notice for the devices the account
// sees. No notice comes in the first kQuietSeconds of a session, so short
// runs (tests) meet none unless they fire them. WARDEYE_LIVE_EVENTS=0 turns
// the pace off from the start; simcloud_set_live_events() switches it.
//
// Created on first use and never destroyed (the thread must not meet static
// destruction); stop() joins the thread (ZJ_Destroy).
class LiveEvents
{
public:
    static constexpr int kQuietSeconds = 60;

    static LiveEvents& instance();

    // A session began (called under the world lock; takes only its own).
    void sessionBegan();
    void setEnabled(bool enabled);
    bool enabled();
    void setQuietSeconds(int seconds);
    void stop();

    // Fires one notice of a device the logged-in account sees, now. False
    // when the device is unknown or not visible.
    static bool fire(const std::string& deviceId, int eventType);
    // The same for a face event (100002) whose one recognition entry names
    // this face; an empty face id gives a face event without an entry.
    static bool fireFace(const std::string& deviceId, const std::string& faceId, const std::string& name);

    // A steady trickle: one notice of eventType for deviceId every
    // intervalMs on the dispatcher thread, until stopTrickle() or the next
    // startTrickle(). Notices the account cannot see are skipped.
    void startTrickle(const std::string& deviceId, int eventType, int intervalMs);
    void stopTrickle();

private:
    LiveEvents();
    void run();
    void tick();
    void trickleStep(unsigned long long generation, const std::string& deviceId, int eventType, int intervalMs);

    std::mutex mutex_;
    std::condition_variable wake_;
    bool enabled_ = true;
    bool stopping_ = false;
    long long sessionStartMs_ = 0;
    int quietSeconds_ = kQuietSeconds;
    std::thread thread_;
    // The running trickle; a step of an older generation ends it.
    std::atomic<unsigned long long> trickleGeneration_ {0};
};

} // namespace simcloud

#endif // SIMCLOUD_DEVICEMANAGEMENT_H
