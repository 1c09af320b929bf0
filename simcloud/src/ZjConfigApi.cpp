// Device configuration requests. Setters change the device in the world,
// give the common answer and, when something changed, push a config-change
// notice after the answer.

#include "client_sdk.h"

#include "ApiHelpers.h"
#include "CApiGuard.h"
#include "CallbackRegistry.h"
#include "DeviceRequest.h"
#include "Push.h"
#include "RecordArena.h"
#include "Request.h"
#include "RequestLog.h"
#include "SdkResult.h"
#include "World.h"

#include <json/json.h>

#include <ctime>
#include <memory>
#include <string>

using simcloud::bytes;
using simcloud::Device;
using simcloud::DeviceOutcome;
using simcloud::DeviceRequest;
using simcloud::failed;
using simcloud::guarded;
using simcloud::num;
using simcloud::ok;
using simcloud::pointerText;
using simcloud::refused;
using simcloud::Request;
using simcloud::RequestLog;

namespace {

using Reach = DeviceRequest::Reach;

// A setter of one value: stores it and reports a change when it differs.
template <typename T>
DeviceOutcome store(T& field, const T& value, int item)
{
    // Both arguments must deduce the same T, which is why callers wrap a char pointer in
    // std::string before passing it. An equal value leaves the outcome as it was constructed,
    // without the changed mark: storing 50 over 50 reports nothing, while storing 60 over 50
    // writes the field and names item as the part that changed.
    DeviceOutcome o;
    // Written as a negated == so that a stored type needs only that one operator. This matters for
    // whole structures such as DeviceConfig or the vector of hub items.
    if (!(field == value)) {
        field = value;
        o.changed = true;
        o.item = item;
    }
    return o;
}

// A request that the device takes without changing anything we keep.
int accept(const Request& request, unsigned reqId, const char* deviceId)
{
    // Goes through the same path as the real setters, so the request is checked and answered like
    // them, but the lambda leaves the device alone and marks no change. Used for requests whose
    // arguments are only logged.
    return DeviceRequest::change(request, reqId, deviceId, Reach::Device, [](Device&) { return ok(); });
}

// True only for text that parses and has an object at the top. An array such as [1,2], a bare
// number or an empty text gives false.
bool jsonObject(const std::string& text)
{
    Json::CharReaderBuilder builder;
    Json::Value root;
    std::string errors;
    // newCharReader hands over ownership of a raw pointer, so the unique_ptr is what frees the
    // reader on every way out, including a throw from parse.
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    try {
        return reader->parse(text.data(), text.data() + text.size(), &root, &errors) && root.isObject();
    } catch (const std::exception&) {
        return false; // nested past jsoncpp's stack limit
    }
}

// Finds a hub item by type and id together; the same id may occur under another type. The pointer
// goes straight into the device's vector, so it can be written through, but it must not be used
// after the vector gains or loses an item. Gives null when there is no match.
simcloud::HubItem* hubItem(Device& d, int type, long long id)
{
    for (simcloud::HubItem& h : d.config.hubItems) {
        if (h.type == type && h.id == id) {
            return &h;
        }
    }
    return nullptr;
}

bool validRotateType(const Device& d, int type)
{
    // The two generations of device use separate sets of values with no overlap. On an old device
    // 2 is valid and 5 is not; on a newer one 5 is valid and 2 is not.
    return d.old ? (type == 1 || type == 2) : (type == 5 || type == 6 || type == 9 || type == 10);
}

// Formats the current time in the local time zone of the machine this runs on; the zone stored for
// a device plays no part.
std::string localNow()
{
    char text[32];
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    // localtime_r fills the caller's own struct, where localtime would share a static one between
    // threads.
    localtime_r(&now, &local);
    // With a four-digit year the format gives 19 characters plus the terminating zero, so 32 bytes
    // leave room and strftime does not hit its limit, where the contents of the buffer would be
    // undefined.
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

} // namespace

extern "C" {

// Shows the pattern shared by the four getters. A refusal is returned at once and no answer is
// scheduled. Otherwise the function returns kSdkOk, and the outcome on the device side, good or
// bad, arrives later through the callback as result.
int ZJ_GetPeerZoneAndTime(unsigned int uiReqId, const char* pcDeviceId)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_GetPeerZoneAndTime", {num(uiReqId), RequestLog::text(pcDeviceId)});
        Device d;
        int result = 0;
        // Two results come back: the return value is for the caller now, while result is kept for
        // the answer. Both have to be looked at, since kSdkOk from this function does not mean
        // that result is 0.
        const int refusal = DeviceRequest::check(request, pcDeviceId, Reach::Device, &d, &result);
        if (refusal != 0) {
            return refusal;
        }
        const std::string zone = d.config.zone;
        // The lambda runs after this function may have returned, so it captures by value. A
        // reference to d or zone would dangle by then.
        request.answer(simcloud::Push::kAnswerMs, [uiReqId, result, zone] {
            // The registry is read at delivery time, so the callback in force at that moment gets
            // the answer, and an empty slot means no call.
            if (auto fn = simcloud::CallbackRegistry::instance().snapshot().devTimeZoneRsp) {
                // Captured values are const inside this lambda, so a local copy is made for the
                // callback arguments. The copies live until fn returns, and the callback must copy
                // whatever it wants to keep.
                std::string z = zone;
                std::string now = localNow();
                std::string name = "Asia/Shanghai";
                if (result == 0) {
                    // The zone text is the only argument here taken from the device's
                    // configuration; the 480 and the zone name are fixed.
                    fn(uiReqId, bytes(z), 480, 0, bytes(now), bytes(name), 0);
                } else {
                    // On failure the pointers are null and result carries the reason, so a
                    // callback has to look at the last argument before it reads the texts.
                    fn(uiReqId, nullptr, 0, 0, nullptr, nullptr, result);
                }
            }
        });
        return simcloud::kSdkOk;
    });
}

// Fills the network record when the request is made, so the answer shows the state of that moment
// even if the device changes before it is delivered.
int ZJ_GetPeerCurNetInfo(unsigned int uiReqId, const char* pcDeviceId)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_GetPeerCurNetInfo", {num(uiReqId), RequestLog::text(pcDeviceId)});
        Device d;
        int result = 0;
        const int refusal = DeviceRequest::check(request, pcDeviceId, Reach::Device, &d, &result);
        if (refusal != 0) {
            return refusal;
        }
        stru_ZJ_NETWORK_INFO info {};
        info.enNetType = static_cast<enum_ZJ_NETWORK_TYPE>(d.netType);
        info.iSignal = d.signal;
        // A network name is given only for a Wi-Fi connection; other types get an empty one.
        simcloud::copyField(info.acSsid, d.netType == EN_ZJ_NETWORK_TYPE_WIFI ? "Wardeye-Home" : "");
        // The last part of the address comes from the last character of the device id, so that
        // devices differ from each other. An id ending in 7 gives 100 + 7 = 107; one ending in A
        // gives 100 + 17 = 117, since the character codes are 65 and 48. The id must not be empty,
        // because back() needs a character.
        simcloud::copyField(info.acIp, "192.168.1." + std::to_string(100 + (d.id.back() - '0')));
        request.answer(simcloud::Push::kAnswerMs, [uiReqId, result, info] {
            if (auto fn = simcloud::CallbackRegistry::instance().snapshot().devCurNetInfoRsp) {
                // The captured info is const, so a copy is made that the callback may write to. It
                // is gone once fn returns.
                stru_ZJ_NETWORK_INFO copy = info;
                fn(uiReqId, result == 0 ? &copy : nullptr, result);
            }
        });
        return simcloud::kSdkOk;
    });
}

// Answers with a fixed list of three networks. The device affects only whether the request is
// accepted and which result it gets.
int ZJ_GetPeerWifiList(unsigned int uiReqId, const char* pcDeviceId)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_GetPeerWifiList", {num(uiReqId), RequestLog::text(pcDeviceId)});
        Device d;
        int result = 0;
        const int refusal = DeviceRequest::check(request, pcDeviceId, Reach::Device, &d, &result);
        if (refusal != 0) {
            return refusal;
        }
        request.answer(simcloud::Push::kAnswerMs, [uiReqId, result] {
            if (auto fn = simcloud::CallbackRegistry::instance().snapshot().devWifiListRsp) {
                // The braces zero the records, so fields not set below are 0. The array is on the
                // stack and is valid only during the callback.
                stru_ZJ_WIFI_INFO list[3] {};
                const char* names[3] = {"Wardeye-Home", "Wardeye-Guest", "Neighbour-5G"};
                const int signals[3] = {82, 64, 31};
                for (int i = 0; i < 3; ++i) {
                    simcloud::copyField(list[i].acSsid, names[i]);
                    list[i].iSignal = signals[i];
                    // Only the middle entry, the guest network, is marked as open; the first and
                    // third get 1.
                    list[i].iEncrypt = i == 1 ? 0 : 1;
                }
                // The null list and the count of 0 go together on failure, so a callback that
                // loops over the count touches nothing.
                fn(uiReqId, result == 0 ? list : nullptr, result == 0 ? 3 : 0, result);
            }
        });
        return simcloud::kSdkOk;
    });
}

// Builds a linked list with one node for the device's own detection, followed by one for each hub
// item in stored order. The nodes carry the open flags as small JSON texts, not the property
// documents set by the other calls.
int ZJ_GetIotsStatus(unsigned int uiReqId, const char* pcDeviceId)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_GetIotsStatus", {num(uiReqId), RequestLog::text(pcDeviceId)});
        Device d;
        int result = 0;
        const int refusal = DeviceRequest::check(request, pcDeviceId, Reach::Device, &d, &result);
        if (refusal != 0) {
            return refusal;
        }
        // Takes a copy of the whole configuration, because d ends with this function while the
        // list is built at delivery. Changes made in between do not show in the answer.
        const simcloud::DeviceConfig config = d.config;
        request.answer(simcloud::Push::kAnswerMs, [uiReqId, result, config] {
            if (auto fn = simcloud::CallbackRegistry::instance().snapshot().iotsStatusRsp) {
                // The nodes and their texts come from the arena, so it has to stay alive until fn
                // has returned. The list itself links them and owns nothing that outlasts this
                // block.
                simcloud::RecordArena arena;
                stru_COS_LIST list {};
                // On failure the callback still gets a valid pointer to an empty list, unlike the
                // other getters, which pass null.
                if (result == 0) {
                    auto* detection = arena.make<stru_ZJ_IOT_PROP_NODE>();
                    // 1000 is the type that ZJ_SetPeerInIotOpenFlag uses, with id 0, to switch
                    // this same flag.
                    detection->uiIotType = 1000;
                    detection->pcProp = arena.copy(config.detectionOpen ? "{\"Open\":1}" : "{\"Open\":0}");
                    simcloud::appendNode(&list, detection);
                    for (const simcloud::HubItem& h : config.hubItems) {
                        auto* node = arena.make<stru_ZJ_IOT_PROP_NODE>();
                        node->uiIotType = static_cast<unsigned>(h.type);
                        node->iIotId = static_cast<int>(h.id);
                        node->pcProp = arena.copy(h.open ? "{\"Open\":1}" : "{\"Open\":0}");
                        simcloud::appendNode(&list, node);
                    }
                }
                fn(uiReqId, &list, result);
            }
        });
        return simcloud::kSdkOk;
    });
}

// Only pcZone is stored. The three values, the flag and the second text are written to the request
// log and have no other effect.
int ZJ_SetPeerZoneAndTime(unsigned int uiReqId, const char* pcDeviceId, const char* pcZone, int iValue1, int iValue2,
                          int iFlag, const char* pcText, int iValue3)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetPeerZoneAndTime",
                              {num(uiReqId), RequestLog::text(pcDeviceId), RequestLog::text(pcZone), num(iValue1),
                               num(iValue2), num(iFlag), RequestLog::text(pcText), num(iValue3)});
        return DeviceRequest::change(request, uiReqId, pcDeviceId, Reach::Device, [&](Device& d) {
            // The null test has to come first, since the second test reads the first character. An
            // empty zone is treated as a bad value, so the old one stays.
            if (pcZone == nullptr || *pcZone == '\0') {
                return failed(simcloud::kSdkBadValue);
            }
            return store(d.config.zone, std::string(pcZone), EN_ZJ_DEVCFG_ITEM_ALL);
        });
    });
}

int ZJ_SetPeerWaitSleepTime(unsigned int uiReqId, const char* pcDeviceId, int iSeconds)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetPeerWaitSleepTime", {num(uiReqId), RequestLog::text(pcDeviceId), num(iSeconds)});
        return DeviceRequest::change(request, uiReqId, pcDeviceId, Reach::Device, [&](Device& d) {
            // Both ends are allowed: 0 and 3600 are stored, -1 and 3601 are not.
            if (iSeconds < 0 || iSeconds > 3600) {
                return failed(simcloud::kSdkBadValue);
            }
            return store(d.config.sleepSeconds, iSeconds, EN_ZJ_DEVCFG_ITEM_ALL);
        });
    });
}

// Changes nothing in the configuration. The visible effect is a pair of later status notices,
// offline and then online.
int ZJ_SetPeerReboot(unsigned int uiReqId, const char* pcDeviceId)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetPeerReboot", {num(uiReqId), RequestLog::text(pcDeviceId)});
        bool rebooting = false;
        const int result = DeviceRequest::change(request, uiReqId, pcDeviceId, Reach::Device, [&](Device&) {
            // Set from inside the lambda to show that the request really got as far as the device.
            // The return value of change cannot tell this by itself, since the outcome on the
            // device is a separate thing.
            rebooting = true;
            return ok();
        });
        // A lost request must not be followed by status notices, as if the device had received it.
        if (result == simcloud::kSdkOk && rebooting && !DeviceRequest::lost(request)) {
            // Gone for a moment, then back.
            const int due = DeviceRequest::answerDue(request);
            // The times are counted from the moment the answer is due, so the answer comes first.
            // With an answer due at 200 the device goes offline at 250 and is back at 1700, which
            // is 1450 later.
            DeviceRequest::statusLater(pcDeviceId, EN_ZJ_DEVICE_STATUS_OFFLINE, due + 50);
            DeviceRequest::statusLater(pcDeviceId, EN_ZJ_DEVICE_STATUS_ONLINE, due + 1500);
        }
        return result;
    });
}

// Puts the configuration back to the device's seed values, hub items and detection settings
// included, as one comparison and one assignment.
int ZJ_ReturnToFactorySettings(unsigned int uiReqId, const char* pcDeviceId)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_ReturnToFactorySettings", {num(uiReqId), RequestLog::text(pcDeviceId)});
        return DeviceRequest::change(request, uiReqId, pcDeviceId, Reach::Device, [&](Device& d) {
            // The name lives in the cloud and stays.
            simcloud::DeviceConfig factory = d.seed;
            // The current name is copied in before the comparison. A device that differs from its
            // seed only by name therefore counts as unchanged, and no notice is due.
            factory.name = d.config.name;
            return store(d.config, factory, EN_ZJ_DEVCFG_ITEM_ALL);
        });
    });
}

// Uses Reach::CloudOnly, where most setters use Reach::Device, because the name is not kept on the
// device.
int ZJ_SetPeerDevName(unsigned int uiReqId, const char* pcDeviceId, const char* pcName)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetPeerDevName",
                              {num(uiReqId), RequestLog::text(pcDeviceId), RequestLog::text(pcName)});
        return DeviceRequest::change(request, uiReqId, pcDeviceId, Reach::CloudOnly, [&](Device& d) {
            // A name that would not fit is refused rather than cut.
            if (pcName == nullptr || *pcName == '\0' || std::string(pcName).size() > 255) {
                return refused(simcloud::kSdkInvalidArgument);
            }
            return store(d.config.name, std::string(pcName), EN_ZJ_DEVCFG_ITEM_NAME);
        });
    });
}

int ZJ_SetPeerCamOsdInf(unsigned int uiReqId, const char* pcDeviceId, const char* pcText, int iValue)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetPeerCamOsdInf",
                              {num(uiReqId), RequestLog::text(pcDeviceId), RequestLog::text(pcText), num(iValue)});
        return DeviceRequest::change(request, uiReqId, pcDeviceId, Reach::Device, [&](Device& d) {
            // Null is refused, but an empty text is accepted and clears the stored one.
            if (pcText == nullptr) {
                return refused(simcloud::kSdkInvalidArgument);
            }
            // Both stores run before either outcome is looked at. Joining them in one
            // short-circuit expression would skip the second field whenever the first had changed.
            DeviceOutcome a = store(d.config.osdText, std::string(pcText), EN_ZJ_DEVCFG_ITEM_CAMERA);
            DeviceOutcome b = store(d.config.osdValue, iValue, EN_ZJ_DEVCFG_ITEM_CAMERA);
            // Both outcomes name the camera item, so returning one that changed is enough. If the
            // text is the same and the value goes from 1 to 2, a is unchanged and b reports the
            // change.
            return a.changed ? a : b;
        });
    });
}

// The camera index is logged but selects nothing: the device has a single microphone flag.
int ZJ_SetPeerMicPhoneStatus(unsigned int uiReqId, const char* pcDeviceId, int iCameraIndex, int iStatus)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetPeerMicPhoneStatus",
                              {num(uiReqId), RequestLog::text(pcDeviceId), num(iCameraIndex), num(iStatus)});
        return DeviceRequest::change(request, uiReqId, pcDeviceId, Reach::Device, [&](Device& d) {
            // Any nonzero status is stored as 1. Sending 1 and then 5 is therefore no change the
            // second time.
            return store(d.config.micStatus, iStatus != 0 ? 1 : 0, EN_ZJ_DEVCFG_ITEM_CAMERA);
        });
    });
}

int ZJ_SetPeerCamStatus(unsigned int uiReqId, const char* pcDeviceId, int iCameraIndex, int iStatus)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetPeerCamStatus",
                              {num(uiReqId), RequestLog::text(pcDeviceId), num(iCameraIndex), num(iStatus)});
        return DeviceRequest::change(request, uiReqId, pcDeviceId, Reach::Device, [&](Device& d) {
            // Reduced to 0 or 1 before the comparison, so different nonzero values do not look
            // like changes. The flag belongs to the device, whatever the camera index says.
            return store(d.config.cameraOpen, iStatus != 0 ? 1 : 0, EN_ZJ_DEVCFG_ITEM_CAMERA);
        });
    });
}

int ZJ_SwitchCamFlash(unsigned int uiReqId, const char* pcDeviceId, int iCameraIndex, int iStatus)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SwitchCamFlash",
                              {num(uiReqId), RequestLog::text(pcDeviceId), num(iCameraIndex), num(iStatus)});
        return DeviceRequest::change(request, uiReqId, pcDeviceId, Reach::Device, [&](Device& d) {
            // Same reduction to 0 or 1 as for the microphone and camera flags.
            return store(d.config.flash, iStatus != 0 ? 1 : 0, EN_ZJ_DEVCFG_ITEM_CAMERA);
        });
    });
}

int ZJ_SetPeerCamIrRedWorkMode(unsigned int uiReqId, const char* pcDeviceId, int iCameraIndex, int iMode)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetPeerCamIrRedWorkMode",
                              {num(uiReqId), RequestLog::text(pcDeviceId), num(iCameraIndex), num(iMode)});
        return DeviceRequest::change(request, uiReqId, pcDeviceId, Reach::Device, [&](Device& d) {
            // Accepts the range between the two enumerators, both included. A new mode has to get
            // a value inside this range, or the limits here have to move with it.
            if (iMode < EN_ZJ_IRMODE_SMART || iMode > EN_ZJ_IRMODE_MODE2) {
                return failed(simcloud::kSdkBadValue);
            }
            return store(d.config.irMode, iMode, EN_ZJ_DEVCFG_ITEM_CAMERA);
        });
    });
}

// Decides in two steps: first whether the device can rotate at all, then whether the value belongs
// to its generation.
int ZJ_SetPeerCamInversionType(unsigned int uiReqId, const char* pcDeviceId, int iCameraIndex, int iRotateType)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetPeerCamInversionType",
                              {num(uiReqId), RequestLog::text(pcDeviceId), num(iCameraIndex), num(iRotateType)});
        return DeviceRequest::change(request, uiReqId, pcDeviceId, Reach::Device, [&](Device& d) {
            // Old devices skip the ability test and go straight to the value check. For newer ones
            // the first camera decides, whatever iCameraIndex is, so the device must have at least
            // one. A newer device without the ability gets kSdkNotCapable even for a value that
            // would be invalid anyway.
            if (!d.old && !d.cameras[0].rotateAbility) {
                return failed(simcloud::kSdkNotCapable);
            }
            if (!validRotateType(d, iRotateType)) {
                return failed(simcloud::kSdkBadValue);
            }
            return store(d.config.rotateType, iRotateType, EN_ZJ_DEVCFG_ITEM_CAMERA);
        });
    });
}

// The parameters are not read or stored; the log gets the pointer as text, and the request is then
// answered as accepted.
int ZJ_SetPeerCamEncParam(unsigned int uiReqId, const char* pcDeviceId, int iCameraIndex, int iStreamIndex,
                          stru_ZJ_VIDEO_PARAM* pstParam)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetPeerCamEncParam", {num(uiReqId), RequestLog::text(pcDeviceId), num(iCameraIndex),
                                                        num(iStreamIndex), pointerText(pstParam)});
        // A refusal already held by the request goes first, so a null pointer is reported only
        // when nothing else stands in the way. In that case the function returns directly and no
        // answer follows.
        if (pstParam == nullptr && request.refusal() == 0) {
            return simcloud::kSdkInvalidArgument;
        }
        return accept(request, uiReqId, pcDeviceId);
    });
}

// Logs the four parameter values next to the pointer, then stores them as one unit.
int ZJ_SetAudioParam(unsigned int uiReqId, const char* pcDeviceId, stru_ZJ_AUDIO_PARAM* pstParam)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        // The argument list is built ahead of the Request, because the constructor takes it
        // complete. The pointer is tested before its fields are read, so a null one is logged with
        // no values after it.
        std::vector<std::string> args {num(uiReqId), RequestLog::text(pcDeviceId), pointerText(pstParam)};
        if (pstParam != nullptr) {
            const stru_ZJ_AUDIO_PARAM& p = *pstParam;
            for (unsigned v : {p.uiEncType, p.uiSampleRate, p.uiChannel, p.uiSampleBits}) {
                args.push_back(num(v));
            }
        }
        // The list is moved into the request, so args must not be used below this line.
        const Request request("ZJ_SetAudioParam", std::move(args));
        // The lambda below reads pstParam without a test. It counts on this check, and on change
        // not running the lambda for a request that already has a refusal.
        if (pstParam == nullptr && request.refusal() == 0) {
            return simcloud::kSdkInvalidArgument;
        }
        return DeviceRequest::change(request, uiReqId, pcDeviceId, Reach::Device, [&](Device& d) {
            // An array compares element by element, so one different field, such as the sample
            // rate alone, is enough to count as a change.
            const std::array<unsigned, 4> value {
                {pstParam->uiEncType, pstParam->uiSampleRate, pstParam->uiChannel, pstParam->uiSampleBits}};
            return store(d.config.audioParam, value, EN_ZJ_DEVCFG_ITEM_ALL);
        });
    });
}

// Looks the lens up in the first camera's list, and only an id found there is stored.
int ZJ_SwitchPeerCamLen(unsigned int uiReqId, const char* pcDeviceId, int iLensId)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SwitchPeerCamLen", {num(uiReqId), RequestLog::text(pcDeviceId), num(iLensId)});
        return DeviceRequest::change(request, uiReqId, pcDeviceId, Reach::Device, [&](Device& d) {
            for (const simcloud::Lens& lens : d.cameras[0].lenses) {
                if (lens.id == iLensId) {
                    return store(d.config.currentLens, iLensId, EN_ZJ_DEVCFG_ITEM_CAMERA);
                }
            }
            // The error depends on how many lenses there are. With lenses 0 and 1, asking for 3 is
            // a bad value; with lens 0 alone, asking for 1 means the device cannot switch. Asking
            // for the only lens by its own id still succeeds.
            return failed(d.cameras[0].lenses.size() > 1 ? simcloud::kSdkBadValue : simcloud::kSdkNotCapable);
        });
    });
}

// Follows the same lookup as ZJ_SwitchPeerCamLen but writes defaultLens, so the lens now in use
// stays as it is. iFlag is only logged.
int ZJ_SetDefaultLenId(unsigned int uiReqId, const char* pcDeviceId, int iLensId, int iFlag)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetDefaultLenId",
                              {num(uiReqId), RequestLog::text(pcDeviceId), num(iLensId), num(iFlag)});
        return DeviceRequest::change(request, uiReqId, pcDeviceId, Reach::Device, [&](Device& d) {
            for (const simcloud::Lens& lens : d.cameras[0].lenses) {
                if (lens.id == iLensId) {
                    return store(d.config.defaultLens, iLensId, EN_ZJ_DEVCFG_ITEM_CAMERA);
                }
            }
            // An unknown id is a bad value when there are several lenses, and a missing ability
            // when there is one or none.
            return failed(d.cameras[0].lenses.size() > 1 ? simcloud::kSdkBadValue : simcloud::kSdkNotCapable);
        });
    });
}

// Checks the request and answers it but keeps no zoom position, so no configuration change is
// marked.
int ZJ_SetLenFocalLenth(unsigned int uiReqId, const char* pcDeviceId, int iCameraIndex, int iValue, int iAction,
                        int iDirection, double dStep)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetLenFocalLenth",
                              {num(uiReqId), RequestLog::text(pcDeviceId), num(iCameraIndex), num(iValue), num(iAction),
                               num(iDirection), std::to_string(dStep)});
        return DeviceRequest::change(request, uiReqId, pcDeviceId, Reach::Device, [&](Device&) {
            // The action must be 0 or 1, the direction 1 or 2, and the step may be 0 but not
            // negative. Action 0 with direction 0 is therefore a bad value. iValue and the camera
            // index are not checked.
            if ((iAction != 0 && iAction != 1) || (iDirection != 1 && iDirection != 2) || dStep < 0.0) {
                return failed(simcloud::kSdkBadValue);
            }
            return ok();
        });
    });
}

int ZJ_SetPeerRecordProp(unsigned int uiReqId, const char* pcDeviceId, int iFlag, int iValue1, int iValue2, int iValue3)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetPeerRecordProp", {num(uiReqId), RequestLog::text(pcDeviceId), num(iFlag),
                                                       num(iValue1), num(iValue2), num(iValue3)});
        return DeviceRequest::change(request, uiReqId, pcDeviceId, Reach::Device, [&](Device& d) {
            // The four numbers are kept as one array and compared together, in this order. They
            // are not range-checked, so whatever is sent is stored.
            const std::array<int, 4> value {{iFlag, iValue1, iValue2, iValue3}};
            return store(d.config.recordProp, value, EN_ZJ_DEVCFG_ITEM_STORAGE);
        });
    });
}

int ZJ_SetPeerRelayWorkMode(unsigned int uiReqId, const char* pcDeviceId, int iOpenFlag)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetPeerRelayWorkMode", {num(uiReqId), RequestLog::text(pcDeviceId), num(iOpenFlag)});
        return DeviceRequest::change(request, uiReqId, pcDeviceId, Reach::Device, [&](Device& d) {
            // The change is reported under the network item, so listeners for camera or storage
            // settings are not the ones addressed.
            return store(d.config.relayOpenFlag, iOpenFlag != 0 ? 1 : 0, EN_ZJ_DEVCFG_ITEM_NETWORK);
        });
    });
}

int ZJ_SetCurrSceneMode(unsigned int uiReqId, const char* pcDeviceId, int iMode)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetCurrSceneMode", {num(uiReqId), RequestLog::text(pcDeviceId), num(iMode)});
        return DeviceRequest::change(request, uiReqId, pcDeviceId, Reach::Device, [&](Device& d) {
            // Only negative modes are turned away; there is no upper limit.
            if (iMode < 0) {
                return failed(simcloud::kSdkBadValue);
            }
            return store(d.config.sceneMode, iMode, EN_ZJ_DEVCFG_ITEM_ALL);
        });
    });
}

int ZJ_SetSceneModeParam(unsigned int uiReqId, const char* pcDeviceId, const char* pcParam)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetSceneModeParam",
                              {num(uiReqId), RequestLog::text(pcDeviceId), RequestLog::text(pcParam)});
        return DeviceRequest::change(request, uiReqId, pcDeviceId, Reach::Device, [&](Device& d) {
            // An empty text is allowed and replaces the old one. The text is stored as it comes,
            // without the JSON check that the detection settings get.
            if (pcParam == nullptr) {
                return refused(simcloud::kSdkInvalidArgument);
            }
            return store(d.config.sceneParam, std::string(pcParam), EN_ZJ_DEVCFG_ITEM_ALL);
        });
    });
}

// Changes the property text of an existing hub item and never creates one.
int ZJ_SetAiIotPropInHub(unsigned int uiReqId, const char* pcDeviceId, int iIotType, long long llIotId,
                         const char* pcProp)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetAiIotPropInHub", {num(uiReqId), RequestLog::text(pcDeviceId), num(iIotType),
                                                       num(llIotId), RequestLog::text(pcProp)});
        return DeviceRequest::change(request, uiReqId, pcDeviceId, Reach::Device, [&](Device& d) {
            if (pcProp == nullptr) {
                return refused(simcloud::kSdkInvalidArgument);
            }
            // Types up to 999 belong to hub items; higher ones are handled by ZJ_SetPeerInIotProp.
            // A type of 1000 skips the search and ends as a bad value, the same as an item that is
            // not there.
            simcloud::HubItem* h = iIotType <= 999 ? hubItem(d, iIotType, llIotId) : nullptr;
            return h != nullptr ? store(h->prop, std::string(pcProp), EN_ZJ_DEVCFG_ITEM_IOT)
                                : failed(simcloud::kSdkBadValue);
        });
    });
}

// Adds an item under a type and id pair that must be new. The same id under another type is
// accepted.
int ZJ_AddAiIotToHub(unsigned int uiReqId, const char* pcDeviceId, int iIotType, long long llIotId)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_AddAiIotToHub",
                              {num(uiReqId), RequestLog::text(pcDeviceId), num(iIotType), num(llIotId)});
        return DeviceRequest::change(request, uiReqId, pcDeviceId, Reach::Device, [&](Device& d) {
            // The duplicate test keeps the pairs unique among added items, which the lookups rely
            // on, as hubItem stops at the first match.
            if (iIotType > 999 || iIotType < 0 || hubItem(d, iIotType, llIotId) != nullptr) {
                return failed(simcloud::kSdkBadValue);
            }
            simcloud::HubItem h;
            h.type = iIotType;
            h.id = llIotId;
            // A name is made up from the pair until ZJ_SetAiIotNameInHub gives a better one: type
            // 5 with id 12 becomes IoT 5-12.
            h.name = "IoT " + std::to_string(iIotType) + "-" + std::to_string(llIotId);
            d.config.hubItems.push_back(h);
            // The outcome is filled by hand, because store replaces a value and cannot express an
            // item being appended.
            DeviceOutcome o;
            o.changed = true;
            o.item = EN_ZJ_DEVCFG_ITEM_IOT;
            return o;
        });
    });
}

// Removes the first item that matches both type and id; a pair that is not in the list is a bad
// value.
int ZJ_RemoveAiIotFromHub(unsigned int uiReqId, const char* pcDeviceId, int iIotType, long long llIotId)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_RemoveAiIotFromHub",
                              {num(uiReqId), RequestLog::text(pcDeviceId), num(iIotType), num(llIotId)});
        return DeviceRequest::change(request, uiReqId, pcDeviceId, Reach::Device, [&](Device& d) {
            auto& items = d.config.hubItems;
            for (auto it = items.begin(); it != items.end(); ++it) {
                if (it->type == iIotType && it->id == llIotId) {
                    // erase makes the iterator invalid, so the function has to leave the loop here
                    // and not step on to the next item.
                    items.erase(it);
                    DeviceOutcome o;
                    o.changed = true;
                    o.item = EN_ZJ_DEVCFG_ITEM_IOT;
                    return o;
                }
            }
            return failed(simcloud::kSdkBadValue);
        });
    });
}

int ZJ_RemoveAllAiIotsFromHub(unsigned int uiReqId, const char* pcDeviceId)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_RemoveAllAiIotsFromHub", {num(uiReqId), RequestLog::text(pcDeviceId)});
        return DeviceRequest::change(request, uiReqId, pcDeviceId, Reach::Device, [&](Device& d) {
            // Comparing with an empty vector means that clearing an already empty hub succeeds
            // without a change notice.
            return store(d.config.hubItems, std::vector<simcloud::HubItem>(), EN_ZJ_DEVCFG_ITEM_IOT);
        });
    });
}

int ZJ_SetAiIotOpenFlagInHub(unsigned int uiReqId, const char* pcDeviceId, int iIotType, long long llIotId,
                             int iOpenFlag)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetAiIotOpenFlagInHub", {num(uiReqId), RequestLog::text(pcDeviceId), num(iIotType),
                                                           num(llIotId), num(iOpenFlag)});
        return DeviceRequest::change(request, uiReqId, pcDeviceId, Reach::Device, [&](Device& d) {
            // The pointer is used within this same lambda, before anything could add or remove
            // items and make it stale.
            simcloud::HubItem* h = iIotType <= 999 ? hubItem(d, iIotType, llIotId) : nullptr;
            // The flag is turned into a bool first, so 1 and 7 are equal to the comparison.
            // ZJ_GetIotsStatus reports this value for the item.
            return h != nullptr ? store(h->open, iOpenFlag != 0, EN_ZJ_DEVCFG_ITEM_IOT)
                                : failed(simcloud::kSdkBadValue);
        });
    });
}

int ZJ_SetAiIotNameInHub(unsigned int uiReqId, const char* pcDeviceId, int iIotType, long long llIotId,
                         const char* pcName)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetAiIotNameInHub", {num(uiReqId), RequestLog::text(pcDeviceId), num(iIotType),
                                                       num(llIotId), RequestLog::text(pcName)});
        return DeviceRequest::change(request, uiReqId, pcDeviceId, Reach::Device, [&](Device& d) {
            // Checked before the lookup, so an empty name for an unknown item gives
            // kSdkInvalidArgument and not kSdkBadValue.
            if (pcName == nullptr || *pcName == '\0') {
                return refused(simcloud::kSdkInvalidArgument);
            }
            simcloud::HubItem* h = iIotType <= 999 ? hubItem(d, iIotType, llIotId) : nullptr;
            return h != nullptr ? store(h->name, std::string(pcName), EN_ZJ_DEVCFG_ITEM_IOT)
                                : failed(simcloud::kSdkBadValue);
        });
    });
}

// The control text is logged and the request answered, but the hub item is neither looked up nor
// changed. An unknown type or id is therefore accepted too.
int ZJ_CtrlPeerAiIotDev(unsigned int uiReqId, const char* pcDeviceId, int iIotType, int iIotId, const char* pcCtrl)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_CtrlPeerAiIotDev", {num(uiReqId), RequestLog::text(pcDeviceId), num(iIotType),
                                                      num(iIotId), RequestLog::text(pcCtrl)});
        // Reported at once, without a later answer, unless the request already has a refusal of
        // its own, which then takes precedence.
        if (pcCtrl == nullptr && request.refusal() == 0) {
            return simcloud::kSdkInvalidArgument;
        }
        return accept(request, uiReqId, pcDeviceId);
    });
}

// The counterpart of ZJ_SetAiIotOpenFlagInHub for types above 999; the two ranges do not overlap.
int ZJ_SetPeerInIotOpenFlag(unsigned int uiReqId, const char* pcDeviceId, int iIotType, int iIotId, int iOpenFlag)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetPeerInIotOpenFlag",
                              {num(uiReqId), RequestLog::text(pcDeviceId), num(iIotType), num(iIotId), num(iOpenFlag)});
        return DeviceRequest::change(request, uiReqId, pcDeviceId, Reach::Device, [&](Device& d) {
            if (iIotType <= 999) {
                return failed(simcloud::kSdkBadValue);
            }
            // Only type 1000 with id 0 has a flag that is kept. Other types above 999, or 1000
            // with another id, are answered as successful with nothing stored and no change
            // marked.
            if (iIotType == 1000 && iIotId == 0) {
                return store(d.config.detectionOpen, iOpenFlag != 0, EN_ZJ_DEVCFG_ITEM_IOT);
            }
            return ok();
        });
    });
}

int ZJ_SetPeerInIotProp(unsigned int uiReqId, const char* pcDeviceId, int iIotType, int iIotId, const char* pcProp)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetPeerInIotProp", {num(uiReqId), RequestLog::text(pcDeviceId), num(iIotType),
                                                      num(iIotId), RequestLog::text(pcProp)});
        return DeviceRequest::change(request, uiReqId, pcDeviceId, Reach::Device, [&](Device& d) {
            // Has to stay ahead of the other tests, since both the JSON check and the store build
            // a std::string from this pointer.
            if (pcProp == nullptr) {
                return refused(simcloud::kSdkInvalidArgument);
            }
            if (iIotType <= 999) {
                return failed(simcloud::kSdkBadValue);
            }
            // Only this pair has a document that is kept; for other types above 999 the text is
            // accepted without being parsed.
            if (iIotType == 1000 && iIotId == 0) {
                // The detection settings document: a device keeps only a
                // document it can read.
                if (!jsonObject(pcProp)) {
                    // The document stored before stays in force when the new one is broken or is
                    // not an object.
                    return failed(simcloud::kSdkBadValue);
                }
                // The text is compared and stored exactly as sent. The same settings with
                // different spacing therefore count as a change.
                return store(d.config.detectionDoc, std::string(pcProp), EN_ZJ_DEVCFG_ITEM_IOT);
            }
            return ok();
        });
    });
}

// The file name is logged, not looked up, so an unknown name is accepted like a known one.
int ZJ_PlayPeerSoundFile(unsigned int uiReqId, const char* pcDeviceId, const char* pcFile)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_PlayPeerSoundFile",
                              {num(uiReqId), RequestLog::text(pcDeviceId), RequestLog::text(pcFile)});
        if (pcFile == nullptr && request.refusal() == 0) {
            return simcloud::kSdkInvalidArgument;
        }
        return accept(request, uiReqId, pcDeviceId);
    });
}

int ZJ_GetPeerSoundFileList(unsigned int uiReqId, const char* pcDeviceId, int iValue)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_GetPeerSoundFileList", {num(uiReqId), RequestLog::text(pcDeviceId), num(iValue)});
        // Answered in the same way as a request that changes nothing; no file list is built here.
        return accept(request, uiReqId, pcDeviceId);
    });
}

// No sound files are kept by this code, so deleting the same name twice succeeds both times.
int ZJ_DeletePeerSoundFile(unsigned int uiReqId, const char* pcDeviceId, const char* pcFile)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_DeletePeerSoundFile",
                              {num(uiReqId), RequestLog::text(pcDeviceId), RequestLog::text(pcFile)});
        if (pcFile == nullptr && request.refusal() == 0) {
            return simcloud::kSdkInvalidArgument;
        }
        return accept(request, uiReqId, pcDeviceId);
    });
}

// Wakes a sleeping device by scheduling an awake notice. A device that is already online or awake
// gets a plain success, and any other status counts as offline.
int ZJ_SetLowPowerDevAwake(unsigned int uiReqId, const char* pcDeviceId)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetLowPowerDevAwake", {num(uiReqId), RequestLog::text(pcDeviceId)});
        bool waking = false;
        const int result = DeviceRequest::change(request, uiReqId, pcDeviceId, Reach::CloudOnly, [&](Device& d) {
            if (d.status == EN_ZJ_DEVICE_STATUS_SLEEP) {
                // The status itself is left alone here. It is the notice scheduled below that
                // brings the device out of sleep, so until then a second call still finds it
                // asleep.
                waking = true;
                return ok();
            }
            const bool online = d.status == EN_ZJ_DEVICE_STATUS_ONLINE || d.status == EN_ZJ_DEVICE_STATUS_AWAKE;
            return online ? ok() : failed(simcloud::kSdkDeviceOffline);
        });
        // kSdkOk alone is not enough, because a device that was already online gives it too and
        // needs no notice. The delay adds 200 to the answer time plus kFollowMs, so the awake
        // notice comes after the answer.
        if (result == simcloud::kSdkOk && waking) {
            // The device needs a moment to wake; it then reports itself awake.
            DeviceRequest::statusLater(pcDeviceId, EN_ZJ_DEVICE_STATUS_AWAKE,
                                       DeviceRequest::answerDue(request) + simcloud::Push::kFollowMs + 200);
        }
        return result;
    });
}

int ZJ_SetDevVolume(unsigned int uiReqId, const char* pcDeviceId, int iVolume)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetDevVolume", {num(uiReqId), RequestLog::text(pcDeviceId), num(iVolume)});
        return DeviceRequest::change(request, uiReqId, pcDeviceId, Reach::Device, [&](Device& d) {
            // Both ends are valid, so 0 and 100 are stored while 101 leaves the old volume in
            // place.
            if (iVolume < 0 || iVolume > 100) {
                return failed(simcloud::kSdkBadValue);
            }
            return store(d.config.volume, iVolume, EN_ZJ_DEVCFG_ITEM_ALL);
        });
    });
}

int ZJ_SetMaxSessionCount(unsigned int uiReqId, const char* pcDeviceId, int iCount)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetMaxSessionCount", {num(uiReqId), RequestLog::text(pcDeviceId), num(iCount)});
        return DeviceRequest::change(request, uiReqId, pcDeviceId, Reach::Device, [&](Device& d) {
            // At least one session must be allowed: 0 is a bad value, as is 17, while 1 and 16 are
            // accepted.
            if (iCount < 1 || iCount > 16) {
                return failed(simcloud::kSdkBadValue);
            }
            return store(d.config.sessionCount, iCount, EN_ZJ_DEVCFG_ITEM_ALL);
        });
    });
}

int ZJ_SetAcceptDevCallStatus(unsigned int uiReqId, const char* pcDeviceId, int iAccept)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetAcceptDevCallStatus", {num(uiReqId), RequestLog::text(pcDeviceId), num(iAccept)});
        return DeviceRequest::change(request, uiReqId, pcDeviceId, Reach::Device, [&](Device& d) {
            // Stored as 0 or 1, so repeating the call with another nonzero value brings no second
            // change notice.
            return store(d.config.acceptCall, iAccept != 0 ? 1 : 0, EN_ZJ_DEVCFG_ITEM_ALL);
        });
    });
}

} // extern "C"
