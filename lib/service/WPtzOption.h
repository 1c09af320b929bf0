/*
 * Declares the single object through which a device's camera movement, presets, cruises and watch
 * point are controlled. Nothing about a device is remembered between calls, so each one names its
 * device again. Methods with a callback return true when the SDK accepted the request and deliver
 * the outcome later.
 */
#ifndef KORVANE_WPTZOPTION_H
#define KORVANE_WPTZOPTION_H

#include <mutex>
#include <string>

#include "WCallbackInterface.h"
#include "client_sdk.h"
#include "win_types.h"

// Pan-tilt-zoom requests of one device. Stateless; any thread may call it.
class WPtzOption
{
public:
    static WPtzOption* getInstance();
    // Deletes the instance; pointers obtained earlier from getInstance must not be used
    // afterwards.
    static void clear();

    // Answers immediately, and gives false when the SDK has no preset record for the device.
    bool isSupportPreset(const std::string& deviceId);
    bool setFocalLength(const std::string& deviceId, int action, win::CtrlLenFocalLengthDir direction, double step,
                        int value, const WCallbackInterface<int>& callback);
    bool startCtrlPtzStep(const std::string& deviceId, enum_ZJ_PTZ_CONTROL_TYPE type, int step, int speed,
                          const WCallbackInterface<int>& callback);
    bool stopCtrlPtz(const std::string& deviceId, const WCallbackInterface<int>& callback);
    bool addPtzPresetPoint(const std::string& deviceId, int presetId, const std::string& name,
                           const std::string& picture, const WCallbackInterface<int>& callback);
    bool deletePtzPresetPoint(const std::string& deviceId, int presetId, const WCallbackInterface<int>& callback);
    // Returns false in every case, yet registers the callback, just as a request refused by the
    // SDK does.
    bool setPtzPresetPointInfo(const std::string& deviceId, int presetId, const std::string& name,
                               const std::string& picture, const WCallbackInterface<int>& callback);
    bool ctrlPtzToPresetPoint(const std::string& deviceId, int presetId, const WCallbackInterface<int>& callback);
    bool addPtzCruise(const std::string& deviceId, stru_ZJ_CRUISE_NODE* cruise,
                      const WCallbackInterface<int>& callback);
    bool deletePtzCruise(const std::string& deviceId, int cruiseId, const WCallbackInterface<int>& callback);
    bool ctrlPtzToCruise(const std::string& deviceId, int cruiseId, const WCallbackInterface<int>& callback);
    bool setPtzWatchPoint(const std::string& deviceId, int presetId, int seconds,
                          const WCallbackInterface<int>& callback);
    bool deletePtzWatchPoint(const std::string& deviceId, const WCallbackInterface<int>& callback);
    bool ptzCheck(const std::string& deviceId, const WCallbackInterface<int>& callback);
    bool getPtzStatus(const std::string& deviceId, const WCallbackInterface<bool>& callback);

private:
    WPtzOption() = default;

    static WPtzOption* m_instance;
    // Guards only the creation and deletion of m_instance; the requests themselves run without it.
    static std::mutex m_mutex;
};

#endif
