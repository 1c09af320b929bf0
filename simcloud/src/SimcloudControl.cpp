// The control surface for tests and tools; see simcloud_control.h.

#include "simcloud_control.h"

#include "CallbackRegistry.h"
#include "Dispatcher.h"
#include "Faults.h"
#include "RequestIds.h"
#include "RequestLog.h"
#include "SdkLog.h"
#include "Settings.h"
#include "Push.h"
#include "World.h"

#include <algorithm>
#include <utility>

using simcloud::Fault;
using simcloud::Faults;

// Clears the faults and the request log, then writes pending state on the calling thread. The
// world's data, the session and the settings stay as they are, so a test that needs a fresh world
// has to load one as well.
void simcloud_reset()
{
    Faults::instance().clear();
    simcloud::RequestLog::instance().clear();
    simcloud::World::instance().flushState();
}

void simcloud_fail_next(const std::string& function, int result, int count)
{
    Fault fault;
    fault.kind = Fault::Kind::Fail;
    // A result of 0 is replaced by -1, while 5 or -7 goes through as given.
    fault.result = result != 0 ? result : -1;
    Faults::instance().arm(function, fault, count);
}

void simcloud_drop_next(const std::string& function, int count)
{
    Fault fault;
    fault.kind = Fault::Kind::Drop;
    Faults::instance().arm(function, fault, count);
}

void simcloud_refuse_next(const std::string& function, int code, int count)
{
    Fault fault;
    fault.kind = Fault::Kind::Refuse;
    // Same rule as in simcloud_fail_next: code 0 becomes -1, other codes are kept.
    fault.result = code != 0 ? code : -1;
    Faults::instance().arm(function, fault, count);
}

void simcloud_delay_next(const std::string& function, int ms, int count)
{
    Fault fault;
    fault.kind = Fault::Kind::Delay;
    // A negative delay counts as none: -50 is armed as 0, 250 stays 250.
    fault.delayMs = ms < 0 ? 0 : ms;
    Faults::instance().arm(function, fault, count);
}

void simcloud_answer_before_return_next(const std::string& function, int count)
{
    Fault fault;
    fault.kind = Fault::Kind::Early;
    Faults::instance().arm(function, fault, count);
}

std::vector<SimcloudRequest> simcloud_requests(const std::string& function)
{
    return simcloud::RequestLog::instance().entries(function);
}

SimcloudCallbacks simcloud_callbacks()
{
    return simcloud::CallbackRegistry::instance().installed();
}

// fn is moved on to the dispatcher, so whatever it captures by reference has to outlive delayMs
// and the run itself.
void simcloud_post(int delayMs, std::function<void()> fn)
{
    simcloud::Dispatcher::instance().post(delayMs, std::move(fn));
}

bool simcloud_wait_idle(int timeoutMs)
{
    // The wait comes first so that changes made by deliveries that finish during it are covered by
    // the flush. The flush runs after a timeout too; the result tells about the dispatcher and not
    // about the disk.
    const bool idle = simcloud::Dispatcher::instance().waitIdle(timeoutMs);
    simcloud::World::instance().flushState();
    return idle;
}

bool simcloud_is_dispatcher_thread()
{
    return simcloud::Dispatcher::isDispatcherThread();
}

SimcloudAuthInfo simcloud_auth_info()
{
    // authInfo returns its own pair, so the strings can be moved out without touching the
    // settings.
    auto [companyId, appId] = simcloud::Settings::instance().authInfo();
    return SimcloudAuthInfo {std::move(companyId), std::move(appId)};
}

int simcloud_local_language()
{
    return simcloud::Settings::instance().language();
}

// Empty until Settings::setPaths has run, as is the cache path below.
std::string simcloud_config_path()
{
    return simcloud::Settings::instance().configPath();
}

std::string simcloud_cache_path()
{
    return simcloud::Settings::instance().cachePath();
}

std::string simcloud_log_path()
{
    return simcloud::SdkLog::instance().path();
}

void simcloud_set_last_request_id(int lastId)
{
    simcloud::RequestIds::setLast(lastId);
}

// --- The world -------------------------------------------------------------

using simcloud::World;

// A file that fails to parse leaves the current world and its session in place. One that loads
// replaces the world and logs the user out, through World::replaceLocked.
bool simcloud_load_world_file(const std::string& path, std::string* error)
{
    // The loader gets a local string, so callers may pass a null error. A non-null error is
    // assigned on success as well, which overwrites whatever text it held.
    std::string message;
    const bool ok = World::instance().loadFile(path, &message);
    if (error != nullptr) {
        *error = message;
    }
    return ok;
}

// Same contract as simcloud_load_world_file, with the JSON given directly.
bool simcloud_load_world_string(const std::string& json, std::string* error)
{
    std::string message;
    const bool ok = World::instance().loadText(json, &message);
    if (error != nullptr) {
        *error = message;
    }
    return ok;
}

void simcloud_load_demo_world()
{
    World::instance().loadDemo();
}

std::string simcloud_verify_code()
{
    // The lambda returns by value, so the code is copied inside locked() and no reference to the
    // world's data gets out.
    return World::instance().locked([](simcloud::WorldData& w, simcloud::Session&) { return w.verifyCode; });
}

// World::statePath flushes before it answers, so the file can be read right after the call. The
// result is empty while no configuration folder is set.
std::string simcloud_state_path()
{
    return World::instance().statePath();
}

void simcloud_flush_state()
{
    World::instance().flushState();
}

// A value other than BeforeWrite and BeforeRename maps to None. That case blocks until the writer
// thread has finished its current round, so it must not be called by code that holds the world's
// lock, which the writer needs for its snapshot.
void simcloud_hold_state_writer(SimcloudStateHold where)
{
    using Hold = simcloud::StateWriter::Hold;
    World::instance().stateWriter().hold(where == SimcloudStateHold::BeforeWrite    ? Hold::BeforeWrite
                                         : where == SimcloudStateHold::BeforeRename ? Hold::BeforeRename
                                                                                    : Hold::None);
}

bool simcloud_wait_state_writer_held(int timeoutMs)
{
    return World::instance().stateWriter().waitHeld(timeoutMs);
}

unsigned long long simcloud_state_writes()
{
    return World::instance().stateWriter().writes();
}

// A retry that is already waiting is moved too, counted from the moment of the failure.
void simcloud_set_state_retry_delay(int ms)
{
    World::instance().stateWriter().setRetryDelay(ms);
}

// Returns an empty string while nobody is logged in.
std::string simcloud_logged_in_user()
{
    return World::instance().locked(
        [](simcloud::WorldData&, simcloud::Session& s) { return s.loggedIn ? s.userId : std::string(); });
}

std::vector<std::string> simcloud_device_ids()
{
    return World::instance().deviceIds();
}

// Returns false for an unknown device and leaves out untouched. A null out just asks whether the
// device exists. Neither a login nor the right to see the device is needed.
bool simcloud_device_media(const std::string& deviceId, SimcloudMediaProfile* out)
{
    simcloud::MediaProfile profile;
    if (!World::instance().mediaProfile(deviceId, &profile)) {
        return false;
    }
    if (out != nullptr) {
        out->name = profile.name;
        out->cameraCount = profile.cameraCount;
        out->frameRate = profile.frameRate;
        out->audioEncoding = profile.audioEncoding;
        out->hasAudio = profile.hasAudio;
    }
    return true;
}

SimcloudDeviceState simcloud_device_state(const std::string& deviceId)
{
    return World::instance().locked([&](simcloud::WorldData& w, simcloud::Session&) {
        SimcloudDeviceState state;
        const simcloud::Device* d = w.deviceById(deviceId);
        // An unknown id gives the default state; known is set to true only past this point.
        if (d == nullptr) {
            return state;
        }
        state.known = true;
        state.status = d->status;
        state.name = d->config.name;
        state.owner = d->owner;
        state.groupId = d->groupId;
        state.rotateType = d->config.rotateType;
        state.irMode = d->config.irMode;
        state.currentLensId = d->config.currentLens;
        state.presetCount = static_cast<int>(d->config.presets.size());
        state.detectionDoc = d->config.detectionDoc;
        // Movement is stored as an end time and not as a flag. With an end at 5000 ms the device
        // counts as moving at 4999 and as still at 5000, with no timer to clear anything.
        state.ptzMoving = d->ptzBusyUntilMs > simcloud::steadyMs();
        state.code = d->code;
        state.firmware = d->firmware;
        state.latestFirmware = d->latestFirmware;
        state.upgrading = d->upgrading;
        return state;
    });
}

// Sets the status directly, without counting a change for the state file. The push follows for a
// known device even if the status is the same as before.
bool simcloud_set_device_status(const std::string& deviceId, int status)
{
    const bool known = World::instance().locked([&](simcloud::WorldData& w, simcloud::Session&) {
        simcloud::Device* d = w.deviceById(deviceId);
        if (d == nullptr) {
            return false;
        }
        d->status = status;
        return true;
    });
    // The push is sent after locked() has returned, so the world is not held while it is under
    // way.
    if (known) {
        simcloud::Push::deviceStatus(deviceId, status, 0);
    }
    return known;
}

bool simcloud_force_logout()
{
    const bool wasLoggedIn = World::instance().locked([](simcloud::WorldData&, simcloud::Session& s) {
        // Read before the session ends, because endSessionLocked resets the flag. The return value
        // and the push both depend on it.
        const bool was = s.loggedIn;
        World::instance().endSessionLocked();
        return was;
    });
    // Without a login there is nobody to notify, so no push is sent.
    if (wasLoggedIn) {
        simcloud::Push::serverStatus(EN_ZJ_SERVER_STATUS_OFFLINE, ZJ_SERVER_REASON_LOGGED_IN_ELSEWHERE, 0);
    }
    return wasLoggedIn;
}

// Announces the loss of the connection but leaves the session alone; simcloud_server_recover can
// therefore report the user as logged in again.
void simcloud_server_drop()
{
    simcloud::Push::connectionStatus(EN_ZJ_SERVER_STATUS_OFFLINE, 0, 0);
}

void simcloud_server_recover()
{
    const bool loggedIn = World::instance().locked(
        [](simcloud::WorldData&, simcloud::Session& s) { return s.loggedIn; });
    // The status follows the session as it is now: a user who logged out since the drop gets
    // CONNECTED, one still logged in gets LOGGED_IN.
    simcloud::Push::connectionStatus(loggedIn ? EN_ZJ_SERVER_STATUS_LOGGED_IN : EN_ZJ_SERVER_STATUS_CONNECTED, 0, 0);
}

// Plugging in acts only while the client is offline; a call with false while it is online sends no
// push.
void simcloud_pull_cable(bool pulled)
{
    simcloud::Settings& settings = simcloud::Settings::instance();
    if (pulled) {
        // The drop and the loss of the network at once.
        simcloud::Push::connectionStatus(EN_ZJ_SERVER_STATUS_OFFLINE, 0, 0);
        settings.setOnline(false);
    } else if (!settings.online()) {
        // Has to come before the recovery push, since nothing is delivered while the client is
        // offline.
        settings.setOnline(true);
        simcloud_server_recover();
    }
}

SimcloudAlarmPolicy simcloud_alarm_policy(const std::string& deviceId)
{
    return World::instance().locked([&](simcloud::WorldData& w, simcloud::Session&) {
        const simcloud::Device* d = w.deviceById(deviceId);
        // An unknown device gives a default policy, which a caller can't tell from a device that
        // has such a policy.
        return d != nullptr ? d->alarmPolicy : SimcloudAlarmPolicy();
    });
}

// The ids come in the order in which the device stores its timers. An empty list means either no
// timers or an unknown device.
std::vector<int> simcloud_timer_policy_ids(const std::string& deviceId)
{
    return World::instance().locked([&](simcloud::WorldData& w, simcloud::Session&) {
        std::vector<int> ids;
        if (const simcloud::Device* d = w.deviceById(deviceId)) {
            for (const simcloud::TimerPolicy& t : d->timers) {
                ids.push_back(t.id);
            }
        }
        return ids;
    });
}

// Passes both values on unchecked and leaves the session as it is: pushing an offline status this
// way does not log the user out.
void simcloud_push_server_status(int status, int reason)
{
    simcloud::Push::serverStatus(status, reason, 0);
}

void simcloud_fire_group_updates(int count, int intervalMs)
{
    for (int i = 0; i < count; ++i) {
        // Spaces the pushes by their delay instead of sleeping: count 3 with 200 ms gives delays
        // of 0, 200 and 400. A negative interval counts as 0, so all are due at once, and a count
        // of 0 or less sends none.
        simcloud::Push::groupUpdate(i * std::max(intervalMs, 0));
    }
}

bool simcloud_client_online()
{
    return simcloud::Settings::instance().online();
}

bool simcloud_client_stopped()
{
    return simcloud::Settings::instance().stopped();
}
