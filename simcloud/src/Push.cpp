/*
 * Turns SDK answers and events into callback calls that run later as posted work. Each method
 * captures its arguments by value, because the caller has usually returned by the time the lambda
 * runs, and the callback is fetched inside the lambda and skipped when none is set. Answers to a
 * request go through Request::answer(), so its fault can hold them back or hurry them; the other
 * pushes go straight to the Dispatcher.
 */
#include "Push.h"

#include "ApiHelpers.h"
#include "CallbackRegistry.h"
#include "Dispatcher.h"

#include "RecordArena.h"
#include "Settings.h"
#include "World.h"
#include "WorldModel.h"
#include "media/Picture.h"

#include <cstring>
#include <vector>

namespace simcloud {

void Push::common(const Request& request, unsigned reqId, int result, int delayMs)
{
    // A failed or dropped request discards this lambda uncalled, while an early one runs it before
    // answer() returns, so the client can see the answer before its own call ends.
    request.answer(delayMs, [reqId, result] {
        if (auto fn = CallbackRegistry::instance().snapshot().commonRsp) {
            fn(reqId, result);
        }
    });
}

void Push::serverStatus(int status, int value, int delayMs)
{
    Dispatcher::instance().post(delayMs, [status, value] {
        if (auto fn = CallbackRegistry::instance().snapshot().serverStatus) {
            fn(static_cast<enum_ZJ_SERVER_STATUS>(status), value);
        }
    });
}

void Push::connectionStatus(int status, int value, int delayMs)
{
    Dispatcher::instance().post(delayMs, [status, value] {
        // Tested when the push runs, not when it is posted, so a stop during the delay also
        // silences it.
        if (Settings::instance().stopped()) {
            return;
        }
        if (auto fn = CallbackRegistry::instance().installed().serverStatus) {
            fn(static_cast<enum_ZJ_SERVER_STATUS>(status), value);
        }
    });
}

void Push::deviceStatus(const std::string& deviceId, int status, int delayMs)
{
    Dispatcher::instance().post(delayMs, [deviceId, status] {
        if (auto fn = CallbackRegistry::instance().snapshot().deviceStatus) {
            // Captures are const in this lambda, so the callback gets local copies, which die when
            // the lambda ends.
            std::string id = deviceId;
            std::string text;
            fn(bytes(id), bytes(text), static_cast<enum_ZJ_DEVICE_STATUS>(status));
        }
    });
}

void Push::currentDeviceStatus(const std::string& deviceId, int delayMs)
{
    Dispatcher::instance().post(delayMs, [deviceId] {
        int status = 0;
        // The status is copied out and the callback runs after locked() has returned, so client
        // code is not called from inside it.
        const bool known = World::instance().locked([&](WorldData& w, Session&) {
            const Device* d = w.deviceById(deviceId);
            if (d != nullptr) {
                status = d->status;
            }
            return d != nullptr;
        });
        if (!known) {
            return;
        }
        if (auto fn = CallbackRegistry::instance().snapshot().deviceStatus) {
            std::string id = deviceId;
            std::string text;
            fn(bytes(id), bytes(text), static_cast<enum_ZJ_DEVICE_STATUS>(status));
        }
    });
}

void Push::configChange(const std::string& deviceId, int item, int delayMs)
{
    Dispatcher::instance().post(delayMs, [deviceId, item] {
        if (auto fn = CallbackRegistry::instance().snapshot().deviceCfgChange) {
            std::string id = deviceId;
            fn(bytes(id), static_cast<enum_ZJ_DEVCFG_ITEM>(item));
        }
    });
}

void Push::groupUpdate(int delayMs)
{
    Dispatcher::instance().post(delayMs, [] {
        if (auto fn = CallbackRegistry::instance().snapshot().groupStatus) {
            fn();
        }
    });
}

void Push::eventNotice(const std::string& deviceId, int eventType, long long timeMs, const std::string& eventId,
                       int delayMs, const std::optional<EventFace>& face)
{
    Dispatcher::instance().post(delayMs, [deviceId, eventType, timeMs, eventId, face] {
        auto fn = CallbackRegistry::instance().snapshot().eventNotice;
        if (!fn) {
            return;
        }
        stru_ZJ_EVENT_NODE node;
        // Fields not set below reach the client as zero, and without a face the recognition list
        // stays zeroed too.
        std::memset(&node, 0, sizeof node);
        node.iEventType = eventType;
        copyField(node.acEventId, eventId);
        copyField(node.acTime, localTimeText(timeMs));
        copyField(node.acText, eventTypeName(eventType, Settings::instance().language()));
        node.iValue540 = 30; // clip length in seconds, as in the event lists
        // Declared outside the if because the notice's list links to it until fn returns.
        stru_ZJ_EVENT_RECON_NODE recon;
        std::memset(&recon, 0, sizeof recon);
        if (face) {
            copyField(recon.acFaceId, face->faceId);
            copyField(recon.acName, face->name);
            Cos_list_NodeInit(&recon.stNode, &recon);
            Cos_List_NodeAddTail(&node.stReconList, &recon.stNode);
        }
        std::string id = deviceId;
        fn(bytes(id), &node);
    });
}

} // namespace simcloud
