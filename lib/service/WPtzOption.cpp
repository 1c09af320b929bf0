/*
 * Turns pan-tilt-zoom calls into SDK requests for a device named by its id. The win_ functions at
 * the end forward to the single WPtzOption instance, whose methods pass a small lambda to
 * sendServiceRequest; that registers the callback under a new request id and then runs the lambda
 * with it. The bool result tells only whether the SDK accepted the request, while the outcome
 * arrives through the callback. Two methods leave this path: isSupportPreset answers at once from
 * SDK data, and setPtzPresetPointInfo registers a callback without sending anything.
 */
#include "WPtzOption.h"

#include "WCallbackManage.h"
#include "WServiceRequest.h"
#include "win_ptz.h"

WPtzOption* WPtzOption::m_instance = nullptr;
std::mutex WPtzOption::m_mutex;

// Builds the instance on first use, under the mutex, so that two threads arriving together can't
// create two. The returned pointer is valid only until clear runs, which is why the exported
// functions fetch it anew for each call instead of keeping it.
WPtzOption* WPtzOption::getInstance()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_instance)
        m_instance = new WPtzOption();
    return m_instance;
}

void WPtzOption::clear()
{
    // Taking the same mutex as getInstance keeps a thread from reading m_instance between the
    // delete and the reset to null. Clearing twice is harmless, since deleting a null pointer does
    // nothing, and the next getInstance builds a new object.
    std::lock_guard<std::mutex> lock(m_mutex);
    delete m_instance;
    m_instance = nullptr;
}

// Needs no callback: the SDK hands back a record directly. A null record counts as no support, so
// false can mean either that the device lacks presets or that there is no information about it.
bool WPtzOption::isSupportPreset(const std::string& deviceId)
{
    const stru_ZJ_PTZ_PRESET_INFO* preset = ZJ_GetPtzPresetInfo(deviceId.c_str());
    return preset && preset->iSupport != 0;
}

bool WPtzOption::setFocalLength(const std::string& deviceId, int action, win::CtrlLenFocalLengthDir direction,
                                double step, int value, const WCallbackInterface<int>& callback)
{
    // The lambda may capture by reference because sendServiceRequest runs it before returning,
    // while deviceId and the other arguments are still alive. A lambda kept for later would need
    // copies.
    return sendServiceRequest(callback, [&](unsigned int id) {
        // The SDK's order differs from this method's: value comes before action, and step goes
        // last. As value and action are both int, swapping them would compile without complaint.
        return ZJ_SetLenFocalLenth(id, deviceId.c_str(), 0, value, action, static_cast<int>(direction), step);
    });
}

// Sends the start request alone. Stopping an earlier movement first is done by
// win_startCtrlPtzStep, so a caller that comes straight to this method has to send that stop
// itself if it wants one.
bool WPtzOption::startCtrlPtzStep(const std::string& deviceId, enum_ZJ_PTZ_CONTROL_TYPE type, int step, int speed,
                                  const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(
        callback, [&](unsigned int id) { return ZJ_StartPeerPtz(id, deviceId.c_str(), type, step, speed); });
}

bool WPtzOption::stopCtrlPtz(const std::string& deviceId, const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(callback, [&](unsigned int id) { return ZJ_StopPtzOption(id, deviceId.c_str()); });
}

bool WPtzOption::addPtzPresetPoint(const std::string& deviceId, int presetId, const std::string& name,
                                   const std::string& picture, const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(callback, [&](unsigned int id) {
        // Both texts are passed as C strings and therefore end at the first zero byte; picture
        // can't carry raw binary image data.
        return ZJ_AddPeerPtzPresetPoint(id, deviceId.c_str(), presetId, name.c_str(), picture.c_str());
    });
}

bool WPtzOption::deletePtzPresetPoint(const std::string& deviceId, int presetId,
                                      const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(
        callback, [&](unsigned int id) { return ZJ_DeletePeerPtzPresetPoint(id, deviceId.c_str(), presetId); });
}

bool WPtzOption::setPtzPresetPointInfo(const std::string& deviceId, int presetId, const std::string& name,
                                       const std::string& picture, const WCallbackInterface<int>& callback)
{
    // The SDK offers no request to change a preset: the registration stands
    // so that a caller with a time-out still gets its one answer.
    WCallbackManage::getInstance()->addFunc(ZJ_GetOneReqId(), callback);
    return false;
}

bool WPtzOption::ctrlPtzToPresetPoint(const std::string& deviceId, int presetId,
                                      const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(
        callback, [&](unsigned int id) { return ZJ_TurnPeerPtzToPresetPoint(id, deviceId.c_str(), presetId); });
}

// The cruise pointer goes to the SDK as it is, neither copied nor freed here, so it stays the
// caller's and must be valid at least until this call returns.
bool WPtzOption::addPtzCruise(const std::string& deviceId, stru_ZJ_CRUISE_NODE* cruise,
                              const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(callback,
                              [&](unsigned int id) { return ZJ_AddPeerPtzCruise(id, deviceId.c_str(), cruise); });
}

bool WPtzOption::deletePtzCruise(const std::string& deviceId, int cruiseId, const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(callback,
                              [&](unsigned int id) { return ZJ_DeletePeerPtzCruise(id, deviceId.c_str(), cruiseId); });
}

bool WPtzOption::ctrlPtzToCruise(const std::string& deviceId, int cruiseId, const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(callback,
                              [&](unsigned int id) { return ZJ_TurnPeerPtzToCruise(id, deviceId.c_str(), cruiseId); });
}

bool WPtzOption::setPtzWatchPoint(const std::string& deviceId, int presetId, int seconds,
                                  const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(
        callback, [&](unsigned int id) { return ZJ_SetPeerPtzWatchPoint(id, deviceId.c_str(), presetId, seconds); });
}

bool WPtzOption::deletePtzWatchPoint(const std::string& deviceId, const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(callback,
                              [&](unsigned int id) { return ZJ_DeletePeerPtzWatchPoint(id, deviceId.c_str()); });
}

bool WPtzOption::ptzCheck(const std::string& deviceId, const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(callback, [&](unsigned int id) { return ZJ_SetPtzSelfCheck(id, deviceId.c_str()); });
}

// Two bools meet here: the return value says whether the SDK took the request, and the one given
// to the callback is the status itself. A true return says nothing about the status.
bool WPtzOption::getPtzStatus(const std::string& deviceId, const WCallbackInterface<bool>& callback)
{
    return sendServiceRequest(callback, [&](unsigned int id) { return ZJ_GetPeerPtzStatus(id, deviceId.c_str()); });
}

// Exported functions ----------------------------------------------------------------

bool win_isSupportPreset(const std::string& deviceId)
{
    return WPtzOption::getInstance()->isSupportPreset(deviceId);
}

bool win_setFocalLength(const std::string& deviceId, int action, win::CtrlLenFocalLengthDir direction, double step,
                        int value, const WCallbackInterface<int>& callback)
{
    return WPtzOption::getInstance()->setFocalLength(deviceId, action, direction, step, value, callback);
}

// Uses two request ids for one call, the first for the stop and the second for the start. The
// stop's result is ignored, so the start is sent even when the SDK refuses the stop, and the
// returned bool concerns the start alone.
bool win_startCtrlPtzStep(const std::string& deviceId, enum_ZJ_PTZ_CONTROL_TYPE type, int step, int speed,
                          const WCallbackInterface<int>& callback)
{
    // A step starts from rest: whatever moves is stopped first. That stop has
    // no function, so the hub keeps nothing for it and its answer is dropped.
    win_stopCtrlPtz(deviceId, WCallbackInterface<int>());
    return WPtzOption::getInstance()->startCtrlPtzStep(deviceId, type, step, speed, callback);
}

// Also called by win_startCtrlPtzStep with an empty callback, so it has to keep accepting a
// callback that holds no function.
bool win_stopCtrlPtz(const std::string& deviceId, const WCallbackInterface<int>& callback)
{
    return WPtzOption::getInstance()->stopCtrlPtz(deviceId, callback);
}

bool win_addPtzPresetPoint(const std::string& deviceId, int presetId, const std::string& name,
                           const std::string& picture, const WCallbackInterface<int>& callback)
{
    return WPtzOption::getInstance()->addPtzPresetPoint(deviceId, presetId, name, picture, callback);
}

bool win_deletePtzPresetPoint(const std::string& deviceId, int presetId, const WCallbackInterface<int>& callback)
{
    return WPtzOption::getInstance()->deletePtzPresetPoint(deviceId, presetId, callback);
}

bool win_setPtzPresetPointInfo(const std::string& deviceId, int presetId, const std::string& name,
                               const std::string& picture, const WCallbackInterface<int>& callback)
{
    return WPtzOption::getInstance()->setPtzPresetPointInfo(deviceId, presetId, name, picture, callback);
}

bool win_ctrlPtzToPresetPoint(const std::string& deviceId, int presetId, const WCallbackInterface<int>& callback)
{
    return WPtzOption::getInstance()->ctrlPtzToPresetPoint(deviceId, presetId, callback);
}

bool win_addPtzCruise(const std::string& deviceId, stru_ZJ_CRUISE_NODE* cruise, const WCallbackInterface<int>& callback)
{
    return WPtzOption::getInstance()->addPtzCruise(deviceId, cruise, callback);
}

bool win_deletePtzCruise(const std::string& deviceId, int cruiseId, const WCallbackInterface<int>& callback)
{
    return WPtzOption::getInstance()->deletePtzCruise(deviceId, cruiseId, callback);
}

bool win_ctrlPtzToCruise(const std::string& deviceId, int cruiseId, const WCallbackInterface<int>& callback)
{
    return WPtzOption::getInstance()->ctrlPtzToCruise(deviceId, cruiseId, callback);
}

bool win_setPtzWatchPoint(const std::string& deviceId, int presetId, int seconds,
                          const WCallbackInterface<int>& callback)
{
    return WPtzOption::getInstance()->setPtzWatchPoint(deviceId, presetId, seconds, callback);
}

bool win_deletePtzWatchPoint(const std::string& deviceId, const WCallbackInterface<int>& callback)
{
    return WPtzOption::getInstance()->deletePtzWatchPoint(deviceId, callback);
}

bool win_ptzCheck(const std::string& deviceId, const WCallbackInterface<int>& callback)
{
    return WPtzOption::getInstance()->ptzCheck(deviceId, callback);
}

bool win_getPtzStatus(const std::string& deviceId, const WCallbackInterface<bool>& callback)
{
    return WPtzOption::getInstance()->getPtzStatus(deviceId, callback);
}
