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
// the status monitor it is still the previous status.
enum_ZJ_DEVICE_STATUS win_getDeviceRealStatus(const std::string& deviceId);

#endif
