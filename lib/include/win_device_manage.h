#ifndef KORVANE_WIN_DEVICE_MANAGE_H
#define KORVANE_WIN_DEVICE_MANAGE_H

#include <string>

#include "WCallbackInterface.h"
#include "WCallbackRecords.h"
#include "client_sdk.h"

// Device monitors. Each kind has one monitor: a new registration replaces the
// previous one. The monitor stays registered after each notice and is called
// on an SDK thread for every notice, never under a lock of the library. False
// means the descriptor has no function (nothing was registered), except for
// the status monitor, which is always installed.

// Devices found by a LAN search.
bool win_registerDeviceDiscoveryMonitor(const WCallbackInterface<WSearchDeviceCallback>& callback);
// Status changes (1 and 5 online, 3 sleeping, other values offline). The
// library also keeps each device's last status for
// win_getDeviceRealStatus, whether or not a function is given.
bool win_registerDeviceStatusMonitor(const WCallbackInterface<WDeviceStatueCallback>& callback);
bool win_registerDeviceConfigChangeMonitor(const WCallbackInterface<WDeviceConfigChangeCallback>& callback);
bool win_registerDeviceEventNoticeMonitor(const WCallbackInterface<WEventNoticeCallback>& callback);
// Always true, also when no monitor was registered.
bool win_removeDeviceEventNoticeMonitor();

// The last status reported for the device; 0 when none was reported. Inside
// the status monitor it is still the previous status. Any thread.
enum_ZJ_DEVICE_STATUS win_getDeviceRealStatus(const std::string& deviceId);

// Requests. Unless a comment says otherwise: true when the SDK accepted the
// request; the answer then reaches `callback` exactly once, on an SDK thread
// (or on a time-out thread with code -1001 when its time-out passes first).
// False when the SDK refused it: the callback is then answered only by its
// time-out, if it has one, or withdrawn with its owner. Payloads are copies
// that the callback owns.

// Starts a search of the local network; each device found reaches the
// discovery monitor. True when the search started.
bool win_searchDevice();

// The device id behind the code printed on a device, and its owner's user id
// (empty when the device is bound to nobody). The short form sends the
// company and application ids given to win_setAuthInfo.
bool win_getDeviceIdByLicense(const std::string& companyId, const std::string& appId, const std::string& code,
                              const WCallbackInterface<WDeviceIdCallback>& callback);
bool win_getDeviceIdByLicense(const std::string& code, const WCallbackInterface<WDeviceIdCallback>& callback);

// Recording timer policies. The single node stays the caller's; of the list
// form, the SDK takes over the nodes (Cos_MallocClr blocks) and the list head
// stays the caller's.
bool win_setTimerPolicy(const std::string& deviceId, str_zj_timepolicy_node* policy,
                        const WCallbackInterface<int>& callback);
bool win_setTimerPolicy(const std::string& deviceId, stru_COS_LIST* policies, const WCallbackInterface<int>& callback);
bool win_deleteTimerPolicy(const std::string& deviceId, int policyId, const WCallbackInterface<int>& callback);

// Alarm policies. The SDK takes over the whole tree (policy, event and output
// nodes, all Cos_MallocClr blocks), accepted or not; the texts the nodes
// point to stay the caller's and may be freed once the call has returned.
bool win_setAlarmPolicy(const std::string& deviceId, stru_ZJ_AlarmPolicy_Node* policy,
                        const WCallbackInterface<int>& callback);
// Motion, human and face detection on, sensitivity 80, alarms pushed all day
// every day; the device's other detection settings are kept.
bool win_setMotionAllDayAlarm(const std::string& deviceId, const WCallbackInterface<int>& callback);
bool win_deleteAlarmPolicy(const std::string& deviceId, int value1, long long value2, int value3,
                           const WCallbackInterface<int>& callback);

// Firmware.
bool win_checkDeviceVersion(const std::string& deviceId, const WCallbackInterface<WDevCheckVersionCallback>& callback);
// `resultCallback` receives the answer to the start. When the SDK accepted,
// `statusCallback` receives every progress report of the device on an SDK
// thread, up to the first report above 98, which ends it; a later upgrade of
// the same device replaces it. When refused, `statusCallback` is withdrawn at
// once and `resultCallback` follows the rule above.
bool win_upgradeDeviceVersion(const std::string& deviceId,
                              const WCallbackInterface<WDevUpgradeStatusCallback>& statusCallback,
                              const WCallbackInterface<int>& resultCallback);
bool win_stopUpgradeByDeviceVersion(const std::string& deviceId, const WCallbackInterface<int>& callback);

#endif
