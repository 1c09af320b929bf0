// PTZ, storage card and device log requests.

#include "client_sdk.h"

#include "ApiHelpers.h"
#include "CApiGuard.h"
#include "CallbackRegistry.h"
#include "DeviceRequest.h"
#include "Push.h"
#include "Request.h"
#include "RequestLog.h"
#include "SdkResult.h"
#include "World.h"

#include <algorithm>
#include <string>

using simcloud::Device;
using simcloud::DeviceOutcome;
using simcloud::DeviceRequest;
using simcloud::failed;
using simcloud::guarded;
using simcloud::num;
using simcloud::pointerText;
using simcloud::refused;
using simcloud::Request;
using simcloud::RequestLog;
using simcloud::steadyMs;

namespace {

using Reach = DeviceRequest::Reach;

// How long the head is busy after a move, a preset or a self-check.
constexpr long long kStepMs = 500;
// The time the head counts as moving after being sent to a stored preset.
constexpr long long kPresetMs = 1000;
// Shared by starting a cruise and by the self-check.
constexpr long long kLongMoveMs = 3000;
// Applies to the storage card, not the head: how long the card reports that it is formatting.
constexpr long long kFormatMs = 2000;
// Limits how many presets a device stores, not their ids, which may run from 0 to 255.
constexpr int kMaxPresets = 8;

// Used by saving and deleting a preset, the two PTZ requests here that alter the device's
// configuration. Moves return a default DeviceOutcome instead.
DeviceOutcome presetsChanged()
{
    DeviceOutcome o;
    o.changed = true;
    o.item = EN_ZJ_DEVCFG_ITEM_PTZ;
    return o;
}

// A PTZ request that keeps the head busy for busyMs (0: no movement).
int ptzRequest(const Request& request, unsigned reqId, const char* deviceId, long long busyMs)
{
    return DeviceRequest::change(request, reqId, deviceId, Reach::Device, [&](Device& d) {
        // Checked before anything is written, so a device without a movable head keeps its state
        // and the request fails.
        if (!d.ptz) {
            return failed(simcloud::kSdkNotCapable);
        }
        // With 0 the running deadline is left alone, so setting a watch point or deleting a cruise
        // during a move does not end that move early.
        if (busyMs > 0) {
            // An absolute time on the steadyMs() clock: a self-check at 10000 runs until 13000. A
            // later move overwrites it even with an earlier end, so a step at 11000 brings it down
            // to 11500.
            d.ptzBusyUntilMs = steadyMs() + busyMs;
        }
        return DeviceOutcome();
    });
}

std::vector<simcloud::Preset>::iterator findPreset(Device& d, int id)
{
    // Gives end() when the id is not stored, so compare before dereferencing. Adding or erasing a
    // preset makes the iterator invalid.
    return std::find_if(d.config.presets.begin(), d.config.presets.end(),
                        [id](const simcloud::Preset& p) { return p.id == id; });
}

} // namespace

extern "C" {

int ZJ_StartPeerPtz(unsigned int uiReqId, const char* pcDeviceId, enum_ZJ_PTZ_CONTROL_TYPE enType, int iStep,
                    int iSpeed)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_StartPeerPtz",
                              {num(uiReqId), RequestLog::text(pcDeviceId), num(enType), num(iStep), num(iSpeed)});
        return DeviceRequest::change(request, uiReqId, pcDeviceId, Reach::Device, [&](Device& d) {
            if (!d.ptz) {
                return failed(simcloud::kSdkNotCapable);
            }
            // The direction test relies on UP being the lowest and RIGHT the highest accepted enum
            // value. Speed runs from 1 to 10; a step needs only to be positive.
            if (enType < EN_ZJ_PTZ_CONTROL_TYPE_UP || enType > EN_ZJ_PTZ_CONTROL_TYPE_RIGHT || iStep <= 0 || iSpeed < 1
                || iSpeed > 10) {
                return failed(simcloud::kSdkBadValue);
            }
            // The step and speed do not change the duration: a move of 1 and one of 100 both count
            // as 500 ms.
            d.ptzBusyUntilMs = steadyMs() + kStepMs;
            return DeviceOutcome();
        });
    });
}

int ZJ_StopPtzOption(unsigned int uiReqId, const char* pcDeviceId)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_StopPtzOption", {num(uiReqId), RequestLog::text(pcDeviceId)});
        return DeviceRequest::change(request, uiReqId, pcDeviceId, Reach::Device, [&](Device& d) {
            if (!d.ptz) {
                return failed(simcloud::kSdkNotCapable);
            }
            // Zero is the resting value, which ZJ_GetPeerPtzStatus reports as not moving.
            d.ptzBusyUntilMs = 0;
            return DeviceOutcome();
        });
    });
}

int ZJ_AddPeerPtzPresetPoint(unsigned int uiReqId, const char* pcDeviceId, int iPresetId, const char* pcName,
                             const char* pcPicture)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_AddPeerPtzPresetPoint", {num(uiReqId), RequestLog::text(pcDeviceId), num(iPresetId),
                                                           RequestLog::text(pcName), RequestLog::text(pcPicture)});
        return DeviceRequest::change(request, uiReqId, pcDeviceId, Reach::Device, [&](Device& d) {
            // Must come before the name is copied into a preset, since a std::string cannot be
            // built from null.
            if (pcName == nullptr) {
                return refused(simcloud::kSdkInvalidArgument);
            }
            if (!d.ptz) {
                return failed(simcloud::kSdkNotCapable);
            }
            if (iPresetId < 0 || iPresetId > 255) {
                return failed(simcloud::kSdkBadValue);
            }
            auto it = findPreset(d, iPresetId);
            if (it == d.config.presets.end()) {
                // The limit applies only to new ids. With 8 presets stored, a ninth id fails,
                // while saving one of the stored ids again still works.
                if (static_cast<int>(d.config.presets.size()) >= kMaxPresets) {
                    return failed(simcloud::kSdkBadValue);
                }
                d.config.presets.push_back(simcloud::Preset {iPresetId, pcName, pcPicture != nullptr ? pcPicture : ""});
            } else {
                // Saving an existing point again replaces it.
                it->name = pcName;
                // A null picture clears the one saved before; it does not mean "keep the old
                // picture".
                it->picture = pcPicture != nullptr ? pcPicture : "";
            }
            return presetsChanged();
        });
    });
}

int ZJ_DeletePeerPtzPresetPoint(unsigned int uiReqId, const char* pcDeviceId, int iPresetId)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_DeletePeerPtzPresetPoint",
                              {num(uiReqId), RequestLog::text(pcDeviceId), num(iPresetId)});
        return DeviceRequest::change(request, uiReqId, pcDeviceId, Reach::Device, [&](Device& d) {
            if (!d.ptz) {
                return failed(simcloud::kSdkNotCapable);
            }
            auto it = findPreset(d, iPresetId);
            // Deleting an id that is not stored is a failure here, unlike ZJ_DeleteTimerPolicy,
            // where a miss passes as success. The check also protects erase, which must not be
            // given end().
            if (it == d.config.presets.end()) {
                return failed(simcloud::kSdkBadValue);
            }
            d.config.presets.erase(it);
            return presetsChanged();
        });
    });
}

int ZJ_TurnPeerPtzToPresetPoint(unsigned int uiReqId, const char* pcDeviceId, int iPresetId)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_TurnPeerPtzToPresetPoint",
                              {num(uiReqId), RequestLog::text(pcDeviceId), num(iPresetId)});
        return DeviceRequest::change(request, uiReqId, pcDeviceId, Reach::Device, [&](Device& d) {
            if (!d.ptz) {
                return failed(simcloud::kSdkNotCapable);
            }
            // The head only moves to a point that was saved before; an unknown id fails and leaves
            // the current deadline untouched.
            if (findPreset(d, iPresetId) == d.config.presets.end()) {
                return failed(simcloud::kSdkBadValue);
            }
            d.ptzBusyUntilMs = steadyMs() + kPresetMs;
            return DeviceOutcome();
        });
    });
}

int ZJ_AddPeerPtzCruise(unsigned int uiReqId, const char* pcDeviceId, stru_ZJ_CRUISE_NODE* pstCruise)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_AddPeerPtzCruise",
                              {num(uiReqId), RequestLog::text(pcDeviceId), pointerText(pstCruise)});
        // A refused request passes on even with a null node; that is harmless because the node is
        // not read below.
        if (pstCruise == nullptr && request.refusal() == 0) {
            return simcloud::kSdkInvalidArgument;
        }
        // Only the pointer's text is recorded with the request. The cruise is not stored on the
        // device, and the head does not start moving.
        return ptzRequest(request, uiReqId, pcDeviceId, 0);
    });
}

int ZJ_DeletePeerPtzCruise(unsigned int uiReqId, const char* pcDeviceId, int iCruiseId)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_DeletePeerPtzCruise", {num(uiReqId), RequestLog::text(pcDeviceId), num(iCruiseId)});
        return ptzRequest(request, uiReqId, pcDeviceId, 0);
    });
}

int ZJ_TurnPeerPtzToCruise(unsigned int uiReqId, const char* pcDeviceId, int iCruiseId)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_TurnPeerPtzToCruise", {num(uiReqId), RequestLog::text(pcDeviceId), num(iCruiseId)});
        // The cruise id is not looked up, so any id keeps a PTZ device busy for 3000 ms.
        return ptzRequest(request, uiReqId, pcDeviceId, kLongMoveMs);
    });
}

int ZJ_SetPeerPtzWatchPoint(unsigned int uiReqId, const char* pcDeviceId, int iPresetId, int iSeconds)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetPeerPtzWatchPoint",
                              {num(uiReqId), RequestLog::text(pcDeviceId), num(iPresetId), num(iSeconds)});
        // The preset id and the seconds are recorded but not checked against the stored presets.
        return ptzRequest(request, uiReqId, pcDeviceId, 0);
    });
}

int ZJ_DeletePeerPtzWatchPoint(unsigned int uiReqId, const char* pcDeviceId)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_DeletePeerPtzWatchPoint", {num(uiReqId), RequestLog::text(pcDeviceId)});
        return ptzRequest(request, uiReqId, pcDeviceId, 0);
    });
}

int ZJ_SetPtzSelfCheck(unsigned int uiReqId, const char* pcDeviceId)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetPtzSelfCheck", {num(uiReqId), RequestLog::text(pcDeviceId)});
        // Shows up only as a busy head: ZJ_GetPeerPtzStatus reports moving for 3000 ms unless a
        // stop or another move changes the deadline.
        return ptzRequest(request, uiReqId, pcDeviceId, kLongMoveMs);
    });
}

int ZJ_GetPeerPtzStatus(unsigned int uiReqId, const char* pcDeviceId)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_GetPeerPtzStatus", {num(uiReqId), RequestLog::text(pcDeviceId)});
        Device d;
        int result = 0;
        // Two kinds of failure come back: a refusal ends the call with that code, while a non-zero
        // result lets it go on and is folded into the answered state.
        const int refusal = DeviceRequest::check(request, pcDeviceId, Reach::Device, &d, &result);
        if (refusal != 0) {
            return refusal;
        }
        // The answer has no result: an unreachable head reports "not moving".
        const int state = result == 0 && d.ptz && d.ptzBusyUntilMs > steadyMs() ? 1 : 0;
        // The state is fixed when the request is made, not when the answer goes out. A head busy
        // until 10500 and asked at 10400 is reported as moving, even if the answer arrives after
        // 10500.
        request.answer(simcloud::Push::kAnswerMs, [uiReqId, state] {
            if (auto fn = simcloud::CallbackRegistry::instance().snapshot().ptzStatusRsp) {
                fn(uiReqId, 0, state);
            }
        });
        return simcloud::kSdkOk;
    });
}

int ZJ_FormatPeerTfCard(unsigned int uiReqId, const char* pcDeviceId)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_FormatPeerTfCard", {num(uiReqId), RequestLog::text(pcDeviceId)});
        return DeviceRequest::change(request, uiReqId, pcDeviceId, Reach::Device, [&](Device& d) {
            if (!d.hasCard) {
                return failed(simcloud::kSdkNotCapable);
            }
            // Nothing waits for the deadline: the free space is reset at once and the formatting
            // state lapses by itself. Formatting at 10000 a card of 32000 MB with 100 free shows
            // 32000 free immediately, and state 1 until 12000.
            d.cardFormattingUntilMs = steadyMs() + kFormatMs;
            d.cardFreeMB = d.cardTotalMB;
            DeviceOutcome o;
            o.changed = true;
            o.item = EN_ZJ_DEVCFG_ITEM_STORAGE;
            return o;
        });
    });
}

int ZJ_GetPeerTfCardInf(unsigned int uiReqId, const char* pcDeviceId)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_GetPeerTfCardInf", {num(uiReqId), RequestLog::text(pcDeviceId)});
        Device d;
        int result = 0;
        const int refusal = DeviceRequest::check(request, pcDeviceId, Reach::Device, &d, &result);
        if (refusal != 0) {
            return refusal;
        }
        // (present, total MB, free MB, state): state 0 usable, 1 formatting,
        // 2 no card or not reachable.
        const unsigned present = result == 0 && d.hasCard ? 1 : 0;
        // Both sizes are forced to 0 without a usable card, so figures left in the device copy do
        // not reach the app.
        const unsigned total = present != 0 ? d.cardTotalMB : 0;
        const unsigned free = present != 0 ? d.cardFreeMB : 0;
        // A missing card outranks formatting. The comparison is strict, so at the very millisecond
        // of the deadline the card already counts as usable.
        const int state = present == 0 ? 2 : (d.cardFormattingUntilMs > steadyMs() ? 1 : 0);
        request.answer(simcloud::Push::kAnswerMs, [uiReqId, present, total, free, state] {
            if (auto fn = simcloud::CallbackRegistry::instance().snapshot().tfcardInfRsp) {
                fn(uiReqId, present, total, free, state);
            }
        });
        return simcloud::kSdkOk;
    });
}

int ZJ_CollectPeerLogFile(unsigned int uiReqId, const char* pcDeviceId, const char* pcText)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_CollectPeerLogFile",
                              {num(uiReqId), RequestLog::text(pcDeviceId), RequestLog::text(pcText)});
        // The text is recorded with the request and otherwise unused, but null is still turned
        // away unless a refusal comes first.
        if (pcText == nullptr && request.refusal() == 0) {
            return simcloud::kSdkInvalidArgument;
        }
        // The callback leaves the device as it is and gives a default outcome; no log file is
        // produced here.
        return DeviceRequest::change(request, uiReqId, pcDeviceId, Reach::Device,
                                     [](Device&) { return DeviceOutcome(); });
    });
}

} // extern "C"
