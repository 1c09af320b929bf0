#ifndef KORVANE_WIN_PTZ_H
#define KORVANE_WIN_PTZ_H

#include <string>

#include "WCallbackInterface.h"
#include "client_sdk.h"
#include "win_types.h"

// Pan, tilt and zoom of one device.
//
// Asynchronous functions return true when the SDK accepted the request; the
// answer (the SDK's result code, or a bool for the PTZ status) then reaches
// the descriptor's function exactly once on an SDK thread, or with code -1001
// on a time-out thread. False means refused: the descriptor stays registered
// and is answered only by its time-out.

// True when the device's preset record says presets are supported.
bool win_isSupportPreset(const std::string& deviceId);
// action 1 starts the zoom motor, 0 stops it.
bool win_setFocalLength(const std::string& deviceId, int action, win::CtrlLenFocalLengthDir direction, double step,
                        int value, const WCallbackInterface<int>& callback);
// Stops any running movement first (that stop is not answered), then starts
// the step (1 up, 2 down, 3 left, 4 right). The result is the step's.
bool win_startCtrlPtzStep(const std::string& deviceId, enum_ZJ_PTZ_CONTROL_TYPE type, int step, int speed,
                          const WCallbackInterface<int>& callback);
bool win_stopCtrlPtz(const std::string& deviceId, const WCallbackInterface<int>& callback);
bool win_addPtzPresetPoint(const std::string& deviceId, int presetId, const std::string& name,
                           const std::string& picture, const WCallbackInterface<int>& callback);
bool win_deletePtzPresetPoint(const std::string& deviceId, int presetId, const WCallbackInterface<int>& callback);
// The SDK has no request for this: always false, sends nothing; the
// descriptor is registered and ends only through its time-out.
bool win_setPtzPresetPointInfo(const std::string& deviceId, int presetId, const std::string& name,
                               const std::string& picture, const WCallbackInterface<int>& callback);
bool win_ctrlPtzToPresetPoint(const std::string& deviceId, int presetId, const WCallbackInterface<int>& callback);
// The cruise is copied by the SDK during the call.
bool win_addPtzCruise(const std::string& deviceId, stru_ZJ_CRUISE_NODE* cruise,
                      const WCallbackInterface<int>& callback);
bool win_deletePtzCruise(const std::string& deviceId, int cruiseId, const WCallbackInterface<int>& callback);
bool win_ctrlPtzToCruise(const std::string& deviceId, int cruiseId, const WCallbackInterface<int>& callback);
bool win_setPtzWatchPoint(const std::string& deviceId, int presetId, int seconds,
                          const WCallbackInterface<int>& callback);
bool win_deletePtzWatchPoint(const std::string& deviceId, const WCallbackInterface<int>& callback);
bool win_ptzCheck(const std::string& deviceId, const WCallbackInterface<int>& callback);
// The answer's data is true while the head moves.
bool win_getPtzStatus(const std::string& deviceId, const WCallbackInterface<bool>& callback);

#endif
