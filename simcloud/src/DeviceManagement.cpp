/*
 * Answers LAN searches from a set list or the world's unbound devices, and turns device events
 * into filed and pushed notices. Notices have three sources: a paced thread that rolls for each
 * device once a second, direct calls, and a trickle that reposts itself on the dispatcher. All of
 * them end in notice(), which stores the event before pushing it. Each singleton guards its
 * settings with its own mutex. Since sessionBegan() takes that mutex with the world lock already
 * held, nothing here may enter the world while holding it.
 */
#include "DeviceManagement.h"

#include "Dispatcher.h"
#include "Push.h"
#include "World.h"
#include "media/Timeline.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <random>

namespace simcloud {

namespace {

long long epochMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The people the demo's face cameras recognise; the last is a stranger.
const char* const kDemoPeople[] = {"Alice Chen", "Bruno Diaz", "Chioma Obi", ""};

// The person a paced face notice names. Its face id is left empty: notice()
// gives each capture the id of its own face file.
std::optional<EventFace> liveFace(int eventType)
{
    // The generator has no locking of its own, and both the paced thread and callers of fire() get
    // here, so each thread keeps one.
    static thread_local std::mt19937 random {std::random_device {}()};
    if (eventType != 100002) {
        return std::nullopt;
    }
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kDemoPeople) - 1);
    return EventFace {std::string(), kDemoPeople[pick(random)]};
}

bool visible(const std::string& deviceId)
{
    return World::instance().locked(
        [&](WorldData&, Session&) { return World::instance().visibleDeviceLocked(deviceId) != nullptr; });
}

// The time alone would clash for two notices in the same millisecond, so a process-wide counter is
// appended: the first notice of cam1 at 5000 gets "live-cam1-5000-1", a second one
// "live-cam1-5000-2".
std::string freshEventId(const std::string& deviceId, long long timeMs)
{
    static std::mutex mutex;
    static unsigned long long counter = 0;
    std::lock_guard<std::mutex> lock(mutex);
    return "live-" + deviceId + "-" + std::to_string(timeMs) + "-" + std::to_string(++counter);
}

// Files the notice as one of the day's cloud events (with its pictures and
// clip; the state file keeps it), then pushes it: whoever asks for its
// picture finds it.
void notice(const std::string& deviceId, int eventType, std::optional<EventFace> face)
{
    // Read once, so that the id, the filed event and the push carry the same time.
    const long long now = epochMs();
    const std::string id = freshEventId(deviceId, now);
    // A face without an id is a fresh capture: its face file is its own, as
    // every capture's is, whoever the person.
    if (face && face->faceId.empty()) {
        face->faceId = "face-" + id;
    }
    Timeline::fileNotice(deviceId, eventType, now, id, face ? face->faceId : std::string(),
                         face ? face->name : std::string());
    World::instance().noticeFiled();
    Push::eventNotice(deviceId, eventType, now, id, 0, face);
}

} // namespace

DeviceManagement& DeviceManagement::instance()
{
    static DeviceManagement* management = new DeviceManagement();
    return *management;
}

// A list that was set wins, even an empty one. The own mutex is released before the world lock is
// taken, so the two are never held together here.
std::vector<LanDevice> DeviceManagement::lanDevices()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (lan_) {
            return *lan_;
        }
    }
    return World::instance().locked([](WorldData& w, Session&) {
        std::vector<LanDevice> found;
        int host = 100;
        for (const Device& d : w.devices) {
            // Counted before bound devices are skipped, so a device's made-up address depends on
            // its place in the world and does not move when another device is bound. The first
            // device has host 101 and gets 101 % 250 + 2 = 103; the last part stays within 2 to
            // 251.
            ++host;
            if (!d.owner.empty()) {
                continue;
            }
            LanDevice l;
            l.code = d.code;
            l.model = d.model;
            l.deviceId = d.id;
            l.ip = d.lanIp.empty() ? "192.168.1." + std::to_string(host % 250 + 2) : d.lanIp;
            found.push_back(l);
        }
        return found;
    });
}

void DeviceManagement::setLanDevices(std::vector<LanDevice> devices)
{
    std::lock_guard<std::mutex> lock(mutex_);
    lan_ = std::move(devices);
}

void DeviceManagement::useWorldLanDevices()
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Resetting differs from setting an empty list: without a value, lanDevices() falls back to
    // the world.
    lan_.reset();
}

int DeviceManagement::upgradeStepMs()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return upgradeStepMs_;
}

void DeviceManagement::setUpgradeStepMs(int ms)
{
    std::lock_guard<std::mutex> lock(mutex_);
    upgradeStepMs_ = ms < 1 ? 1 : ms;
}

LiveEvents::LiveEvents()
{
    const char* env = std::getenv("WARDEYE_LIVE_EVENTS");
    // Only the exact text "0" turns the pace off; an unset variable or another value leaves it on.
    enabled_ = !(env != nullptr && std::string(env) == "0");
}

LiveEvents& LiveEvents::instance()
{
    static LiveEvents* events = new LiveEvents();
    return *events;
}

// Each new session restarts the quiet period, while a thread that is already there is kept. With
// the pace off no thread starts; setEnabled() starts it later.
void LiveEvents::sessionBegan()
{
    std::lock_guard<std::mutex> lock(mutex_);
    sessionStartMs_ = steadyMs();
    if (enabled_ && !thread_.joinable()) {
        stopping_ = false;
        thread_ = std::thread([this] { run(); });
    }
}

void LiveEvents::setEnabled(bool enabled)
{
    std::lock_guard<std::mutex> lock(mutex_);
    enabled_ = enabled;
    // A start time of 0 means that no session has begun, so the thread is left for sessionBegan()
    // to start. Disabling does not end the thread; run() merely skips its ticks.
    if (enabled_ && !thread_.joinable() && sessionStartMs_ != 0) {
        stopping_ = false;
        thread_ = std::thread([this] { run(); });
    }
    wake_.notify_all();
}

void LiveEvents::setQuietSeconds(int seconds)
{
    std::lock_guard<std::mutex> lock(mutex_);
    quietSeconds_ = seconds < 0 ? 0 : seconds;
}

bool LiveEvents::enabled()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return enabled_;
}

void LiveEvents::stop()
{
    std::thread thread;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        sessionStartMs_ = 0;
        ++trickleGeneration_;
        // Moving the thread out leaves thread_ not joinable, so a later session can start a new
        // one. The join must wait until the mutex is released, because run() needs it to see
        // stopping_.
        thread = std::move(thread_);
        wake_.notify_all();
    }
    if (thread.joinable()) {
        // A thread cannot join itself, so a stop that arrives on the paced thread, from within a
        // notice, detaches it instead.
        if (thread.get_id() == std::this_thread::get_id()) {
            thread.detach();
        } else {
            thread.join();
        }
    }
}

void LiveEvents::run()
{
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait_for(lock, std::chrono::seconds(1), [this] { return stopping_; });
            if (stopping_) {
                return;
            }
            // The long long factor keeps a large number of quiet seconds from overflowing int.
            if (!enabled_ || steadyMs() - sessionStartMs_ < quietSeconds_ * 1000LL) {
                continue;
            }
        }
        // Called with the mutex released, because tick() takes the world lock.
        tick();
    }
}

void LiveEvents::tick()
{
    static thread_local std::mt19937 random {std::random_device {}()};
    struct Due
    {
        std::string deviceId;
        int type;
    };
    // Due events are gathered under the world lock and sent after it, since notice() goes back
    // into the world.
    std::vector<Due> due;
    World::instance().locked([&](WorldData& w, Session& s) {
        if (!s.loggedIn) {
            return;
        }
        for (const Device& d : w.devices) {
            if (d.eventIntervalS <= 0 || d.eventTypes.empty() || !World::instance().visibleToLocked(d, s.userId)) {
                continue;
            }
            // Offline and sleeping devices see nothing.
            if (d.status != 1 && d.status != 5) {
                continue;
            }
            // One chance in eventIntervalS per tick: with 30, the draw is 0 to 29 and hits 0 about
            // once in 30 seconds. The checks above keep both ranges from being empty.
            std::uniform_int_distribution<int> chance(0, d.eventIntervalS - 1);
            if (chance(random) == 0) {
                std::uniform_int_distribution<std::size_t> pick(0, d.eventTypes.size() - 1);
                due.push_back(Due {d.id, d.eventTypes[pick(random)]});
            }
        }
    });
    for (const Due& d : due) {
        notice(d.deviceId, d.type, liveFace(d.type));
    }
}

bool LiveEvents::fire(const std::string& deviceId, int eventType)
{
    if (!visible(deviceId)) {
        return false;
    }
    notice(deviceId, eventType, liveFace(eventType));
    return true;
}

bool LiveEvents::fireFace(const std::string& deviceId, const std::string& faceId, const std::string& name)
{
    if (!visible(deviceId)) {
        return false;
    }
    // An empty id must leave the optional unset; a face with an empty id would be given a fresh
    // one by notice(). The name is then ignored.
    std::optional<EventFace> face;
    if (!faceId.empty()) {
        face = EventFace {faceId, name};
    }
    notice(deviceId, 100002, face);
    return true;
}

void LiveEvents::startTrickle(const std::string& deviceId, int eventType, int intervalMs)
{
    // Taking a new generation also ends the trickle before it, whose queued step finds the number
    // changed.
    const unsigned long long generation = ++trickleGeneration_;
    trickleStep(generation, deviceId, eventType, std::max(intervalMs, 10));
}

void LiveEvents::stopTrickle()
{
    ++trickleGeneration_;
}

// Waits one interval, so the first notice is not immediate. The next step is posted after the
// notice is done, and a device that is not visible does not end the chain.
void LiveEvents::trickleStep(unsigned long long generation, const std::string& deviceId, int eventType, int intervalMs)
{
    Dispatcher::instance().post(intervalMs, [this, generation, deviceId, eventType, intervalMs] {
        if (trickleGeneration_ != generation) {
            return;
        }
        fire(deviceId, eventType);
        trickleStep(generation, deviceId, eventType, intervalMs);
    });
}

} // namespace simcloud
