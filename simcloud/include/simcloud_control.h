// simcloud_control.h - drives the simulated cloud from tests and tools.
//
// Nothing in the program calls these functions. All of them may be called
// from any thread and return without waiting for the dispatcher, unless a
// function says otherwise.
//
// Threads: simcloud delivers answers and pushes on one dispatcher thread,
// which it starts on first use. A test fires a callback either on that thread
// (simcloud_post) or on its own thread (calling a pointer of
// simcloud_callbacks() directly), so that deliveries can race.
#ifndef SIMCLOUD_CONTROL_H
#define SIMCLOUD_CONTROL_H

#include "client_sdk.h"

#include <functional>
#include <string>
#include <vector>

// One request the library made. Arguments are texts in call order: integers
// and enumerations in decimal, texts as given ("<null>" for a null pointer).
struct SimcloudRequest
{
    std::string function; // e.g. "ZJ_SetAuthInfo"
    std::vector<std::string> args;
};

// What ZJ_SetAuthInfo stored; empty until it succeeded once.
struct SimcloudAuthInfo
{
    std::string companyId;
    std::string appId;
};

// The callbacks installed by the ZJ_Set* setters; null where none is
// installed. Field comments give the callback row.
struct SimcloudCallbacks
{
    PFUN_ZJ_DEVICE_COMMON_RSP commonRsp = nullptr;
    PFUN_ZJ_AI_GET_FACE_LABEL_RSP aiGetFaceLabelRsp = nullptr;
    PFUN_ZJ_AI_GET_LABLE_INF_RSP aiGetLableInfRsp = nullptr;
    PFUN_ZJ_AI_START_DEPLOY_RSP aiStartDeployRsp = nullptr;
    PFUN_ZJ_AI_ADD_PIC_TO_LABLE_RSP aiAddPicToLableRsp = nullptr;
    PFUN_ZJ_AI_FACELABEL_CREATE_RSP aiFaceLabelCreateRsp = nullptr;
    PFUN_ZJ_AI_FACELABEL_LIST_RSP aiFaceLabelListRsp = nullptr;
    PFUN_ZJ_AI_FACELABEL_FACES_RSP aiFaceLabelFacesRsp = nullptr;
    PFUN_ZJ_AI_FACELABEL_UPLOAD_RSP aiFaceLabelUploadRsp = nullptr;
    PFUN_ZJ_GET_DEV_TIME_ZONE_RSP devTimeZoneRsp = nullptr;
    PFUN_ZJ_GET_DEV_CUR_NET_INFO_RSP devCurNetInfoRsp = nullptr;
    PFUN_ZJ_GET_DEV_WIFI_LIST_RSP devWifiListRsp = nullptr;
    PFUN_ZJ_GET_IOTS_STATUS_RSP iotsStatusRsp = nullptr;
    PFUN_ZJ_EVENT_CALENDER_RSP eventCalenderRsp = nullptr;
    PFUN_ZJ_EVENT_LIST_RSP eventListRsp = nullptr;
    PFUN_ZJ_EVENT_AUX_CB eventAux = nullptr;
    PFUN_ZJ_EVENT_NOTICE eventNotice = nullptr;
    PFUN_ZJ_RECORD_CALENDER_RSP recordCalenderRsp = nullptr;
    PFUN_ZJ_RECORD_SLICE_LIST_RSP recordSliceListRsp = nullptr;
    PFUN_ZJ_MEDIA_AXIS_AUX_CB mediaAxisAux = nullptr;
    PFUN_ZJ_FILE_INF_AUX_CB fileInfAux = nullptr;
    PFUN_ZJ_GET_FILE_LIST_RSP fileListRsp = nullptr;
    PFUN_ZJ_GET_PTZ_STATUS_RSP ptzStatusRsp = nullptr;
    PFUN_ZJ_GET_TFCARD_INF_RSP tfcardInfRsp = nullptr;
    PFUN_ZJ_USR_CHARGE_LIST_RSP chargeListRsp = nullptr;
    PFUN_ZJ_USER_TOKEN_RSP userTokenRsp = nullptr;
    PFUN_ZJ_USER_SMS_PACKAGES_RSP userSmsPackagesRsp = nullptr;
    PFUN_ZJ_USER_ACCOUNT_INFO_RSP userAccountInfoRsp = nullptr;
    PFUN_ZJ_USER_OPERATION_RESERVED userOperationSlot4 = nullptr; // (null)
    PFUN_ZJ_USER_OPERATION_RESERVED userOperationSlot5 = nullptr; // (null)
    PFUN_ZJ_USER_4G_PACKAGES_RSP user4GPackagesRsp = nullptr;
    PFUN_ZJ_LAN_SEARCH_NOTICE lanSearch = nullptr;
    PFUN_ZJ_DEVICE_CHECK_VERSION_RSP checkVersionRsp = nullptr;
    PFUN_ZJ_DEVICE_UPGRADE_STATUS upgradeStatus = nullptr;
    PFUN_ZJ_RECV_CUSTOM_DATA customData = nullptr;
    PFUN_ZJ_SERVER_STATUS serverStatus = nullptr;
    PFUN_ZJ_DEVICE_STATUS deviceStatus = nullptr;
    void* deviceStatusReserved = nullptr; // the device-status setter's 2nd argument
    PFUN_ZJ_DEVICE_CFG_CHANGE deviceCfgChange = nullptr;
    PFUN_ZJ_PLAY_MEDIA_STATUS playMediaStatus = nullptr;
    PFUN_ZJ_GET_DID_BY_CTEI_RSP didByCteiRsp = nullptr;
    PFUN_ZJ_ALIVE_JPG_RSP aliveJpgRsp = nullptr;
    PFUN_ZJ_GET_USER_VCARD_RSP userVcardRsp = nullptr;
    PFUN_ZJ_GROUP_STATUS groupStatus = nullptr;
    PFUN_ZJ_DOWN_FILE downFile = nullptr;
    PFUN_ZJ_DOWN_MEDIA_PROGRESS downMediaProgress = nullptr;
    PFUN_ZJ_GET_ORDER_LIST_RSP orderListRsp = nullptr;
    PFUN_ZJ_GET_ORDER_INFO_RSP orderInfoRsp = nullptr;
    PFUN_ZJ_BURN_PRODUCT_INFO_RSP burnProductInfoRsp = nullptr;
    PFUN_ZJ_REPORT_PRODUCT_RESULT_RSP reportProductResultRsp = nullptr;
};

// Forgets armed faults and the request log, and writes the pending state
// (simcloud_flush_state). Installed callbacks, settings and queued deliveries
// stay.
void simcloud_reset();

// Faults of the next `count` requests of the SDK function named `function`
// (e.g. "ZJ_LoginByMobile"); other functions are not affected. Faults armed
// for one function apply in the order they were armed, one request each.
// - fail: the request returns `result` (non-zero; 0 is taken as -1) and is
//   never answered;
// - drop: the request returns 0 and is never answered (a time-out);
// - delay: the request returns 0 and its answer comes `ms` later than usual.
// - answer before return: the request returns 0 only after its answer has
//   been delivered on another thread (simcloud's dispatcher, or a thread of
//   its own when the request is made on the dispatcher). A conversion or
//   picture fetch delivers all its notices, an upgrade its answer and first
//   progress report. A recording download answers under the handle that its
//   start returns, so its start cannot answer first: there the fault is only
//   used up.
// - refuse: the request returns 0 and is answered as usual, but the answer
//   carries `result` (non-zero; 0 is taken as -1) and changes nothing.
//   Honoured by the requests answered with a bare result code
//   (ZJ_DelCloudEvent); others only use the fault up.
// A synchronous call has no answer, so drop and delay only use up the fault.
void simcloud_fail_next(const std::string& function, int result, int count = 1);
void simcloud_refuse_next(const std::string& function, int result, int count = 1);
void simcloud_drop_next(const std::string& function, int count = 1);
void simcloud_delay_next(const std::string& function, int ms, int count = 1);
void simcloud_answer_before_return_next(const std::string& function, int count = 1);

// The requests made so far, in call order: those of `function`, or all of them
// when `function` is empty. The log keeps the most recent 100000 requests
// once it has been read or reset; before that, in a process that never reads
// it, only the most recent 10000.
std::vector<SimcloudRequest> simcloud_requests(const std::string& function = std::string());

// A copy of the installed callbacks. Calling a pointer directly runs it on
// the caller's thread.
SimcloudCallbacks simcloud_callbacks();

// Runs fn on the dispatcher thread, after the deliveries due before it, at
// least delayMs from now (0 = as soon as possible). Deliveries due at the same
// time run in the order they were queued. Never runs fn inside this call, not
// even from the dispatcher thread.
void simcloud_post(int delayMs, std::function<void()> fn);

// Waits until the dispatcher has nothing queued (delayed deliveries count)
// and nothing running, for at most timeoutMs, then writes the pending state
// (simcloud_flush_state). True when idle. From the dispatcher thread itself
// it returns false at once.
bool simcloud_wait_idle(int timeoutMs);

// True on simcloud's dispatcher thread.
bool simcloud_is_dispatcher_thread();

// What the settings calls stored (language 0 until ZJ_SetLocalLanguage
// succeeded; paths empty until ZJ_Init succeeded).
SimcloudAuthInfo simcloud_auth_info();
int simcloud_local_language();
std::string simcloud_config_path();
std::string simcloud_cache_path();

// The file the SDK log goes to; empty while it goes to standard error.
std::string simcloud_log_path();

// Makes the request-id counter continue after `lastId` (the next id is
// lastId + 1, or 1 after INT_MAX). For tests of the wrap-around.
void simcloud_set_last_request_id(int lastId);

// ---------------------------------------------------------------------------
// The world
// ---------------------------------------------------------------------------

// Replaces the world by a world file (JSON; simcloud/worlds/demo.json shows
// the form). On failure (unreadable file, malformed JSON, an inconsistent
// world) the current world stays and *error, when given, says what and
// where. On success the session ends without a push, and what users changed
// (the state file in the folder of ZJ_Init) is applied again. Records handed
// out before stay readable until ZJ_Destroy.
bool simcloud_load_world_file(const std::string& path, std::string* error = nullptr);
bool simcloud_load_world_string(const std::string& json, std::string* error = nullptr);
// Back to the demo world compiled into the library.
void simcloud_load_demo_world();

// The world's fixed verification code (also written to the SDK log when a
// code is requested).
std::string simcloud_verify_code();

// The state file of the configuration folder; empty before ZJ_Init. The
// pending state is written first, so the file is current when it is read or
// removed.
std::string simcloud_state_path();

// What users change reaches the state file behind the calls that change it:
// a writer thread saves the latest state a moment later, one write for a
// burst of changes. This writes what is pending on the caller's thread and
// returns once every change made before the call is on disk. ZJ_Destroy,
// ZJ_Init, the world loaders, simcloud_reset and simcloud_wait_idle do it too.
void simcloud_flush_state();

// Where the state writer thread stops (flushes never stop): before it writes
// the snapshot it took, or once the new file is on disk beside the old one
// and before it replaces it (as if the program died between the two).
enum class SimcloudStateHold { None, BeforeWrite, BeforeRename };
// Sets the stop. None releases the thread and returns once it has finished
// the write it was holding.
void simcloud_hold_state_writer(SimcloudStateHold where);
// Waits at most timeoutMs for the writer thread to reach the stop; true when
// it is there.
bool simcloud_wait_state_writer_held(int timeoutMs);
// State files written so far, by the writer thread and by flushes (failed
// tries included).
unsigned long long simcloud_state_writes();
// A write of the state file that fails (a full disk) keeps its changes
// pending: the writer thread tries again at the next change (at most once a
// second) and after this delay, 3000 ms unless set; flushes try at once.
void simcloud_set_state_retry_delay(int ms);

// The logged-in user id; empty when nobody is logged in.
std::string simcloud_logged_in_user();

// Device ids of the world, in world order (all accounts).
std::vector<std::string> simcloud_device_ids();

// What the media side needs of a device.
struct SimcloudMediaProfile
{
    std::string name; // current device name
    int cameraCount = 0;
    int frameRate = 0;     // 15 or 25
    int audioEncoding = 0; // 2 G.711 A-law, 4 G.711 mu-law
    bool hasAudio = false;
};
// False for an unknown device. No login needed.
bool simcloud_device_media(const std::string& deviceId, SimcloudMediaProfile* out);

// A device's current state, for tests.
struct SimcloudDeviceState
{
    bool known = false;
    int status = 0; // enum_ZJ_DEVICE_STATUS
    std::string name;
    std::string owner; // user id
    std::string groupId;
    int rotateType = 0;
    int irMode = 0;
    int currentLensId = 0;
    int presetCount = 0;
    std::string detectionDoc; // built-in IoT type 1000
    bool ptzMoving = false;
    std::string code;           // device code ("add device" looks it up)
    std::string firmware;       // current firmware version
    std::string latestFirmware; // offered by the cloud; empty = up to date
    bool upgrading = false;
};
SimcloudDeviceState simcloud_device_state(const std::string& deviceId);

// The last alarm policy a device was given (ZJ_SetAlarmPolicy), as copied
// during the call; set = false when none (or after ZJ_DeleteAlarmPolicy).
struct SimcloudAlarmOutput
{
    int flag = 0;
    int iotType = 0;
    long long iotId = 0;
    std::string prop;
};
struct SimcloudAlarmEvent
{
    int flag = 0;
    int alarmType = 0;
    int openFlag = 0;
    int weekFlag = 0;
    int startTime = 0;
    int endTime = 0;
    int value24 = 0;
    std::vector<SimcloudAlarmOutput> outputs; // in list order
};
struct SimcloudAlarmPolicy
{
    bool set = false;
    int flag = 0;
    int openFlag = 0;
    int iotType = 0;
    long long iotId = 0;
    int value24 = 0;
    std::string document;
    std::vector<SimcloudAlarmEvent> events; // in list order
};
SimcloudAlarmPolicy simcloud_alarm_policy(const std::string& deviceId);

// Ids of the timer policies a device holds, in the order they were set.
std::vector<int> simcloud_timer_policy_ids(const std::string& deviceId);

// Sets a device's status and pushes it through the device-status callback (1/5 online, 3 sleeping,
// 2 offline). False for an unknown device. The push comes on the dispatcher
// thread.
bool simcloud_set_device_status(const std::string& deviceId, int status);
inline bool simcloud_set_device_online(const std::string& deviceId)
{
    return simcloud_set_device_status(deviceId, EN_ZJ_DEVICE_STATUS_ONLINE);
}
inline bool simcloud_set_device_sleeping(const std::string& deviceId)
{
    return simcloud_set_device_status(deviceId, EN_ZJ_DEVICE_STATUS_SLEEP);
}
inline bool simcloud_set_device_offline(const std::string& deviceId)
{
    return simcloud_set_device_status(deviceId, EN_ZJ_DEVICE_STATUS_OFFLINE);
}

// The account logged in elsewhere: the session ends and a server status comes with
// status 0 and reason 2008. False (and no push) when nobody is logged in.
bool simcloud_force_logout();

// The connection to the cloud drops: a server status of 0. Recovery pushes 4
// when someone is logged in (the session survived), else 2 (connected).
void simcloud_server_drop();
void simcloud_server_recover();
// A cable pulled out (true): the connection drops (as simcloud_server_drop)
// and the client is off the network at once (as ZJ_SetNetStatus(0), without
// the client's call). Plugged in again (false): back on the network, and the
// return is pushed (as simcloud_server_recover); nothing when it was on.
void simcloud_pull_cable(bool pulled);

// ---------------------------------------------------------------------------
// Groups, sharing, device codes, LAN search, upgrades and live events
// ---------------------------------------------------------------------------
//
// Ownership rules: a device is bound to one account (its owner) and lies in
// one group of that owner; a device without owner is unbound, seen by nobody,
// and can be added by its code (ZJ_GetDeviceIdByCTEI, then ZJ_CreateNewGroup
// and ZJ_AddDeviceinGroup). The owner shares a device by adding a user to its
// group; the user then sees it (ZJ_GetGroupInfoList lists the group, the
// getters answer for the device). The owner's ZJ_RemoveDevice unbinds it; a
// member's ZJ_UserSelfExitGroup leaves the group; the owner's
// ZJ_UserSelfExitGroup deletes the group and unbinds its devices. Each change
// pushes a group status and persists in the state file.

// A group as the world holds it.
struct SimcloudGroup
{
    std::string id;
    std::string name;
    std::string owner; // user id
    std::string parent;
    std::string note;
    std::vector<std::string> members;   // user ids it is shared with
    std::vector<std::string> deviceIds; // in world order
};
// The groups an account owns (first) or is a member of, as
// ZJ_GetGroupInfoList would list them for it. Empty for an unknown account.
std::vector<SimcloudGroup> simcloud_groups(const std::string& userId);
// The device ids an account sees (own and shared), in world order.
std::vector<std::string> simcloud_visible_devices(const std::string& userId);

// Pushes a group status (groups changed) as if another client had changed them.
void simcloud_fire_group_update();

// The owner's own client, elsewhere, changes who sees a device: stops sharing
// the device's group with userId, or deletes the device from its account (it
// is unbound, seen by nobody). Either persists and pushes a group status, as
// the owner's requests do. False (nothing changes) when the device is not
// shared with userId, or has no owner.
bool simcloud_owner_stop_sharing(const std::string& deviceId, const std::string& userId);
bool simcloud_owner_delete_device(const std::string& deviceId);

// Pushes an event notice for a device the logged-in account sees: a fresh event of
// eventType (100000 motion, 100001 human, 100002 face, 100100 / 103401 /
// 103700 calls from the device) at the present time, event id
// "live-<device>-<ms>-<n>". The event is filed first as one of the day's
// cloud events (lists, picture fetches by its time and face, a clip from 5 s
// before it; see simcloud_media_cloud_events), as every live notice is.
// False (and no push) when nobody is logged in or the account does not see
// the device.
bool simcloud_fire_event(const std::string& deviceId, int eventType);
// The paced live notices (per device, at the world file's eventInterval):
// on by default, except with WARDEYE_LIVE_EVENTS=0. None comes in the first
// 60 seconds after a login.
void simcloud_set_live_events(bool enabled);
bool simcloud_live_events_enabled();
// The quiet time after a login before paced notices start (default 60 s).
void simcloud_set_live_event_quiet_seconds(int seconds);

// Face events, calls from the device and a trickle of notices. The paced
// face notices of the demo's face cameras name one of a few demo faces (one
// of them a stranger, with an empty name); calls (100100, 103401, 103700)
// come from the demo doorbell "Side Gate" (WDP0000007).
//
// Pushes a face event notice (100002) whose one recognition entry carries
// this face id and person name; an empty face id gives a notice without a
// recognition entry. False as simcloud_fire_event.
bool simcloud_fire_face_event(const std::string& deviceId, const std::string& faceId, const std::string& personName);
// Pushes one notice of eventType for deviceId every intervalMs (at least 10)
// until simcloud_stop_event_trickle() (or ZJ_Destroy); a new trickle replaces
// a running one. Notices for a device the account does not see are skipped.
// While a trickle runs the dispatcher is never idle (simcloud_wait_idle).
void simcloud_start_event_trickle(const std::string& deviceId, int eventType, int intervalMs);
void simcloud_stop_event_trickle();
// What ZJ_SetAcceptDevCallStatus told a device, in call order: 1 the call is
// taken, 0 refused or ended. From the request log (simcloud_reset forgets it).
std::vector<int> simcloud_call_answers(const std::string& deviceId);

// One device answering a LAN search: a LAN search notice (code, model, device id, address,
// OS type, device type).
struct SimcloudLanDevice
{
    std::string code;
    std::string model;
    std::string deviceId;
    std::string ip;
    int osType = 1;     // enum_zj_os_type
    int deviceType = 1; // enum_ZJ_DEV_TYPE
};
// What ZJ_StartLanSearch finds: by default the world's unbound devices; a
// test may set its own list, or go back to the default.
std::vector<SimcloudLanDevice> simcloud_lan_devices();
void simcloud_set_lan_devices(const std::vector<SimcloudLanDevice>& devices);
void simcloud_use_world_lan_devices();

// Offers a newer firmware for a device (empty = none). ZJ_CheckPeerDevVersion
// gives the check-version answer flag 1, the current and this version; an upgrade runs to
// it. False for an unknown device.
bool simcloud_set_upgrade_available(const std::string& deviceId, const std::string& version);
// Milliseconds between the upgrade progress pushes (default 300; at least 1).
void simcloud_set_upgrade_step_ms(int ms);

// Streams, device media state and stopped data, talk, picture strips.
#include "simcloud_media_control.h"

// ---------------------------------------------------------------------------
// Server status, bursts and the client's connection
// ---------------------------------------------------------------------------

// Pushes [34] with this status and reason on the dispatcher thread, as the
// cloud would; the session is not changed.
void simcloud_push_server_status(int status, int reason);

// Pushes [41] `count` times on the dispatcher thread, `intervalMs` apart (the
// first at once).
void simcloud_fire_group_updates(int count, int intervalMs);

// ZJ_SetNetStatus(0) takes the client off the cloud until another type is
// set: requests that need the cloud return -6 (kept local: the settings and
// lifecycle calls, logout, the owner's records, the MP4 conversions, and the
// stops of streams, conversions and picture fetches) and nothing is
// delivered. Setting it back
// pushes [34] (4 when logged in, else 2). A download receives nothing
// meanwhile: it pauses, and goes on where it was once the client is back. The
// notices that tell the files and the end of a download or picture fetch are
// not lost meanwhile: each waits, in order, and comes once the client is back
// (a stop of the job drops them, and a download's file whose notice was held
// goes with it); only their steps of progress are lost. A conversion runs on
// the client's machine: its notices come as they happen, whatever the
// network. The client's own connection state is told by the SDK on the
// client's side: the server status pushes of simcloud_server_drop and
// simcloud_server_recover, and the one that announces the return, come
// whatever the network (not after ZJ_Stop).
// ZJ_Stop ends all deliveries until ZJ_Start. ZJ_Init resets both.
bool simcloud_client_online();
bool simcloud_client_stopped();

#endif // SIMCLOUD_CONTROL_H
