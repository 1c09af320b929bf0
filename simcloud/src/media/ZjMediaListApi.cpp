// Calendars, day lists of recordings and events, cloud event deletion,
// live snapshots and picture lists. Answers are built on the dispatcher
// thread and freed after the callback returns.

#include "client_sdk.h"

#include "ApiHelpers.h"
#include "CApiGuard.h"
#include "CallbackRegistry.h"
#include "DeletedEvents.h"
#include "Encoders.h"
#include "MediaDevices.h"
#include "Request.h"
#include "RequestLog.h"
#include "SdkResult.h"
#include "Timeline.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

using simcloud::callbacks;
using simcloud::guarded;
using simcloud::MediaDeviceProfile;
using simcloud::MediaEvent;
using simcloud::RecordSource;
using simcloud::Request;
using simcloud::RequestLog;
using simcloud::textOf;
using simcloud::Timeline;

namespace {

// Delay handed to request.answer for the calendar, list and deletion answers; live snapshots use
// the longer delay below.
constexpr int kListDelayMs = 15;
constexpr int kSnapshotDelayMs = 20;

// The whole second (since the epoch) that holds the instant `ms`.
long long floorSeconds(long long ms)
{
    // Plain integer division rounds towards zero, which would put instants before the epoch in the
    // wrong second, so negative values are rounded away from zero: -1 gives -((1 + 999) / 1000) =
    // -1, -1000 gives -1 and -1001 gives -2.
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

// Fills a fixed C array and always terminates it. N is deduced from the array itself, so the bound
// can't drift from the field's declared size; a plain pointer won't compile here. Text that is too
// long is cut without notice: an 8-byte field keeps the first 7 characters and the terminator.
template <size_t N>
void copyText(char (&field)[N], const std::string& text)
{
    const size_t length = text.size() < N - 1 ? text.size() : N - 1;
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

// The device's profile for a list request; false for a request to refuse.
bool profileFor(const char* deviceId, MediaDeviceProfile& profile)
{
    return simcloud::mediaDeviceProfile(textOf(deviceId), profile);
}

// Lists on the storage card need the device awake and online.
int cardAnswerCode(const MediaDeviceProfile& profile, RecordSource source)
{
    // Cloud lists are answered whatever state the device is in. A card list for a device that
    // isn't online is still accepted by the calling function; the state error reaches the app as
    // the callback's code.
    return source == RecordSource::Card && profile.state != SimcloudMediaState::Online ? ZJ_MEDIA_ERR_STATE
                                                                                       : ZJ_MEDIA_OK;
}

// An answer list whose nodes live in containers with stable addresses.
struct CalendarAnswer
{
    // Zero-initialised, and that is the empty list Cos_List_NodeAddTail starts from. The list
    // holds pointers into the deque beside it, so a copied answer would still point at the nodes
    // of the original; build it in place and pass it by address.
    stru_COS_LIST list {};
    // A deque because emplace_back at its end never moves the elements already there. A vector
    // would relocate them as it grows and leave the linked nodes dangling.
    std::deque<stru_ZJ_CALENDER_NODE> nodes;
    explicit CalendarAnswer(const std::vector<std::string>& days)
    {
        for (const std::string& day : days) {
            nodes.emplace_back();
            stru_ZJ_CALENDER_NODE& node = nodes.back();
            // The wipe has to come before the fields are filled and the node is linked, as it
            // would otherwise erase the links as well.
            std::memset(&node, 0, sizeof(node));
            copyText(node.acDay, day);
            // The second argument ties the link to the struct that owns it. Walking a list yields
            // that owner pointer, which is what takeEventIds casts back to an event node.
            Cos_list_NodeInit(&node.stNode, &node);
            Cos_List_NodeAddTail(&list, &node.stNode);
        }
    }
};

// Builds a tree of lists: events hold recognitions, recognitions hold identifications, and
// identifications hold labels. Each level's nodes sit in one deque shared by all parents, and only
// the links say which child belongs to which parent. Everything is released together when the
// answer goes out of scope, so no node may be freed singly.
struct EventAnswer
{
    stru_COS_LIST list {};
    std::deque<stru_ZJ_EVENT_NODE> events;
    std::deque<stru_ZJ_EVENT_RECON_NODE> recons;
    std::deque<stru_ZJ_EVENT_IDENTIFY_NODE> identifications;
    std::deque<stru_ZJ_EVENT_LABEL_NODE> labels;

    explicit EventAnswer(const std::vector<MediaEvent>& source)
    {
        for (const MediaEvent& event : source) {
            events.emplace_back();
            stru_ZJ_EVENT_NODE& node = events.back();
            // Also turns the embedded stReconList into an empty list, so an event without any
            // recognition is delivered with an empty list rather than stray pointers.
            std::memset(&node, 0, sizeof(node));
            node.iEventType = event.type;
            copyText(node.acEventId, event.id);
            copyText(node.acTime, simcloud::localTimeText(event.timeMs));
            copyText(node.acText, event.text);
            node.iValue536 = event.camera;
            node.iValue540 = 30; // clip length in seconds
            node.iValue544 = 0;
            // Explicit results win over the single box: an event that has both is reported through
            // its results alone. With neither, the recognition list stays empty.
            if (!event.results.empty()) {
                for (const simcloud::EventResult& result : event.results) {
                    addResult(node, result);
                }
            } else if (!event.box.empty()) {
                addRecognition(node, event);
            }
            Cos_list_NodeInit(&node.stNode, &node);
            Cos_List_NodeAddTail(&list, &node.stNode);
        }
    }

    // Adds one recognition to an event whose node is already zeroed. The box values are passed on
    // unscaled, unlike in addRecognition, which divides by 100.
    void addResult(stru_ZJ_EVENT_NODE& node, const simcloud::EventResult& result)
    {
        recons.emplace_back();
        stru_ZJ_EVENT_RECON_NODE& recon = recons.back();
        std::memset(&recon, 0, sizeof(recon));
        recon.iIndex = result.index;
        recon.dX = result.box[0];
        recon.dY = result.box[1];
        recon.dWidth = result.box[2];
        recon.dHeight = result.box[3];
        copyText(recon.acFaceId, result.pictureId);
        copyText(recon.acName, result.name);
        // Needs recon to be wiped already, because the children are appended to its embedded list
        // and a later memset would drop them.
        addIdentifications(recon, result.identifications);
        Cos_list_NodeInit(&recon.stNode, &recon);
        Cos_List_NodeAddTail(&node.stReconList, &recon.stNode);
    }

    // Shared by addResult and addRecognition. The nodes come from the answer's own deques, so they
    // live as long as the answer does, not just as long as the `given` vector; the label text is
    // copied for the same reason.
    void addIdentifications(stru_ZJ_EVENT_RECON_NODE& recon, const std::vector<simcloud::EventIdentification>& given)
    {
        for (const auto& identification : given) {
            identifications.emplace_back();
            stru_ZJ_EVENT_IDENTIFY_NODE& identify = identifications.back();
            std::memset(&identify, 0, sizeof(identify));
            identify.dScore = identification.score;
            for (const auto& label : identification.labels) {
                labels.emplace_back();
                stru_ZJ_EVENT_LABEL_NODE& labelNode = labels.back();
                std::memset(&labelNode, 0, sizeof(labelNode));
                labelNode.iLanguage = label.language;
                copyText(labelNode.acLabel, label.text);
                Cos_list_NodeInit(&labelNode.stNode, &labelNode);
                Cos_List_NodeAddTail(&identify.stLabelList, &labelNode.stNode);
            }
            Cos_list_NodeInit(&identify.stNode, &identify);
            Cos_List_NodeAddTail(&recon.stIdentifyList, &identify.stNode);
        }
    }

    // Fallback for an event that carries one box and no results. The list gets a single
    // recognition whose iIndex stays 0 from the memset.
    void addRecognition(stru_ZJ_EVENT_NODE& node, const MediaEvent& event)
    {
        recons.emplace_back();
        stru_ZJ_EVENT_RECON_NODE& recon = recons.back();
        std::memset(&recon, 0, sizeof(recon));
        // Dividing by the floating-point 100.0 turns hundredths into fractions and avoids integer
        // truncation: 25 becomes 0.25.
        recon.dX = event.box.x / 100.0;
        recon.dY = event.box.y / 100.0;
        recon.dWidth = event.box.width / 100.0;
        recon.dHeight = event.box.height / 100.0;
        copyText(recon.acFaceId, event.faceId);
        copyText(recon.acName, event.personName);
        addIdentifications(recon, event.identifications);
        Cos_list_NodeInit(&recon.stNode, &recon);
        Cos_List_NodeAddTail(&node.stReconList, &recon.stNode);
    }
};

struct SliceAnswer
{
    stru_COS_LIST list {};
    std::deque<stru_ZJ_MEDIA_SLICE_NODE> nodes;
    // `kind` is the same for the whole answer: requestSlices passes 0 for the card and 1 for the
    // cloud.
    SliceAnswer(const std::vector<simcloud::RecordSlice>& slices, unsigned int kind)
    {
        for (const auto& slice : slices) {
            nodes.emplace_back();
            stru_ZJ_MEDIA_SLICE_NODE& node = nodes.back();
            std::memset(&node, 0, sizeof(node));
            copyText(node.acStartTime, simcloud::localTimeText(slice.startMs));
            // Start plus length names the slice's last second (the one that
            // holds its last picture), as a slice's end is read: two slices
            // that follow each other touch rather than share a second.
            const long long firstSecond = floorSeconds(slice.startMs);
            // The end is exclusive, hence the minus one. A slice from 10000 to 20000 ms runs from
            // second 10 to second 19 and gets a duration of 9, while the next one starts at second
            // 20. The max covers an empty slice: 10000 to 10000 would otherwise end in second 9,
            // and the difference of -1 would become a huge unsigned number.
            const long long lastSecond = floorSeconds(std::max(slice.startMs, slice.endMs - 1));
            node.uiDuration = static_cast<unsigned int>(lastSecond - firstSecond);
            node.uiKind = kind;
            Cos_list_NodeInit(&node.stNode, &node);
            Cos_List_NodeAddTail(&list, &node.stNode);
        }
    }
};

// Derives the picture list from events: each event yields one entry, named by the event's id and
// stamped with the event's time.
struct JpgAnswer
{
    stru_COS_LIST list {};
    std::deque<stru_ZJ_JPG_NODE> nodes;
    explicit JpgAnswer(const std::vector<MediaEvent>& events)
    {
        for (const MediaEvent& event : events) {
            nodes.emplace_back();
            stru_ZJ_JPG_NODE& node = nodes.back();
            std::memset(&node, 0, sizeof(node));
            copyText(node.acTime, simcloud::localTimeText(event.timeMs));
            copyText(node.acName, event.id);
            node.iEventType = event.type;
            Cos_list_NodeInit(&node.stNode, &node);
            Cos_List_NodeAddTail(&list, &node.stNode);
        }
    }
};

// Works in two stages, as the other request functions here do. Refusals and bad arguments are
// returned at once and no callback follows. Otherwise the call returns ZJ_MEDIA_OK and the
// outcome, including a card that can't be read, arrives later through the callback under the same
// uiReqId.
int requestCalendar(const char* function, unsigned int uiReqId, const char* pcDeviceId, const char* pcText,
                    std::vector<std::string> args, RecordSource source, bool events)
{
    const Request request(function, std::move(args));
    // Tested before the arguments, so a refused request returns its own code even when the device
    // id is bad too.
    if (request.refusal() != 0) {
        return request.refusal();
    }
    MediaDeviceProfile profile;
    // This first calendar run only tests whether the text is acceptable; its days are thrown away,
    // and the answer works them out afresh when it runs.
    std::vector<std::string> probe;
    if (!profileFor(pcDeviceId, profile)
        || !Timeline::calendar(pcDeviceId, profile, source, events, textOf(pcText), probe)) {
        return ZJ_MEDIA_ERR_ARGUMENT;
    }
    // The caller's pointers needn't outlive this call, while the lambda runs later, so it captures
    // owned copies. The copy is made only after profileFor has accepted the id, since building a
    // string from a null pointer is undefined.
    const std::string deviceId = pcDeviceId;
    const std::string text = textOf(pcText);
    request.answer(kListDelayMs, [uiReqId, deviceId, text, profile, source, events] {
        std::vector<std::string> days;
        const int code = cardAnswerCode(profile, source);
        if (code == ZJ_MEDIA_OK) {
            Timeline::calendar(deviceId, profile, source, events, text, days);
        }
        // On a state error `days` is empty, so the callback gets a valid empty list together with
        // the code. The answer is a local of the lambda: an app that wants to keep nodes must copy
        // them before its callback returns.
        CalendarAnswer answer(days);
        // Callbacks are looked up when the answer is delivered, not when the request was made, so
        // the ones installed by then are used. Without a matching callback the answer is dropped
        // silently.
        const auto installed = callbacks();
        if (events && installed.eventCalenderRsp != nullptr) {
            installed.eventCalenderRsp(uiReqId, &answer.list, code);
        } else if (!events && installed.recordCalenderRsp != nullptr) {
            installed.recordCalenderRsp(uiReqId, &answer.list, code);
        }
    });
    return ZJ_MEDIA_OK;
}

int requestEventList(const char* function, unsigned int uiReqId, const char* pcDeviceId, const char* pcDay,
                     RecordSource source)
{
    const Request request(function, {std::to_string(uiReqId), RequestLog::text(pcDeviceId), RequestLog::text(pcDay)});
    if (request.refusal() != 0) {
        return request.refusal();
    }
    MediaDeviceProfile profile;
    long long midnight = 0;
    // The day is parsed here so that a malformed one fails in the return value; the lambda then
    // needs only the resulting midnight.
    if (!profileFor(pcDeviceId, profile) || !Timeline::parseDay(textOf(pcDay), midnight)) {
        return ZJ_MEDIA_ERR_ARGUMENT;
    }
    const std::string deviceId = pcDeviceId;
    request.answer(kListDelayMs, [uiReqId, deviceId, profile, source, midnight] {
        const int code = cardAnswerCode(profile, source);
        // The timeline isn't consulted at all when the card can't be read; the app then receives
        // an empty list and the error code.
        EventAnswer answer(code == ZJ_MEDIA_OK ? Timeline::events(deviceId, profile, source, midnight)
                                               : std::vector<MediaEvent>());
        const auto installed = callbacks();
        if (installed.eventListRsp != nullptr) {
            installed.eventListRsp(uiReqId, &answer.list, code);
        }
    });
    return ZJ_MEDIA_OK;
}

int requestSlices(const char* function, unsigned int uiReqId, const char* pcDeviceId, int iCamera,
                  const char* pcDayTime, int maxCount, std::vector<std::string> args, RecordSource source)
{
    const Request request(function, std::move(args));
    if (request.refusal() != 0) {
        return request.refusal();
    }
    MediaDeviceProfile profile;
    long long midnight = 0;
    // Stays 0 for a bare day, which lets through each slice that ends after the epoch.
    long long after = 0;
    const std::string text = textOf(pcDayTime);
    // A bare day lists the whole day; a day with a time lists the slices
    // that end after that time.
    if (!profileFor(pcDeviceId, profile) || text.size() < 10 || !Timeline::parseDay(text.substr(0, 10), midnight)
        || (text.size() > 10 && !Timeline::parseDayTime(text, after)) || iCamera < 0 || maxCount < 1) {
        return ZJ_MEDIA_ERR_ARGUMENT;
    }
    const std::string deviceId = pcDeviceId;
    request.answer(kListDelayMs, [uiReqId, deviceId, profile, source, midnight, after, maxCount] {
        const int code = cardAnswerCode(profile, source);
        std::vector<simcloud::RecordSlice> chosen;
        if (code == ZJ_MEDIA_OK) {
            for (const auto& slice : Timeline::slices(deviceId, profile, source, midnight)) {
                // The comparison uses the slice's end, so a slice already running at `after` is
                // included, while one ending exactly then is left out. The limit keeps the first
                // matches in timeline order: with maxCount 2, a third match is skipped.
                if (slice.endMs > after && static_cast<int>(chosen.size()) < maxCount) {
                    chosen.push_back(slice);
                }
            }
        }
        SliceAnswer answer(chosen, source == RecordSource::Card ? 0u : 1u);
        const auto installed = callbacks();
        if (installed.recordSliceListRsp != nullptr) {
            installed.recordSliceListRsp(uiReqId, &answer.list, code);
        }
    });
    return ZJ_MEDIA_OK;
}

int requestJpgList(const char* function, unsigned int uiReqId, const char* pcDeviceId, const char* pcDay,
                   std::vector<std::string> args, RecordSource source)
{
    const Request request(function, std::move(args));
    if (request.refusal() != 0) {
        return request.refusal();
    }
    MediaDeviceProfile profile;
    long long midnight = 0;
    // Only the first 10 characters count, so a time that follows the day is ignored here instead
    // of being refused.
    if (!profileFor(pcDeviceId, profile) || !Timeline::parseDay(textOf(pcDay).substr(0, 10), midnight)) {
        return ZJ_MEDIA_ERR_ARGUMENT;
    }
    const std::string deviceId = pcDeviceId;
    request.answer(kListDelayMs, [uiReqId, deviceId, profile, source, midnight] {
        const int code = cardAnswerCode(profile, source);
        JpgAnswer answer(code == ZJ_MEDIA_OK ? Timeline::events(deviceId, profile, source, midnight)
                                             : std::vector<MediaEvent>());
        const auto installed = callbacks();
        if (installed.fileListRsp != nullptr) {
            // On an error this callback receives a null list, unlike the calendar, event and slice
            // callbacks, which receive an empty one. Apps may tell the two apart, so keep the
            // difference.
            installed.fileListRsp(uiReqId, code == ZJ_MEDIA_OK ? &answer.list : nullptr, code);
        }
    });
    return ZJ_MEDIA_OK;
}

// Takes the ids out of a deletion list and frees its nodes and head.
std::vector<std::string> takeEventIds(stru_COS_LIST* list)
{
    std::vector<std::string> ids;
    // A null list gives the same empty result as a list without usable ids; ZJ_DelCloudEvent tells
    // them apart by testing the pointer itself.
    if (list == nullptr) {
        return ids;
    }
    stru_COS_LIST_ITERATOR iterator {};
    for (void* element = Cos_ListLoopHead(list, &iterator); element != nullptr;
         element = Cos_ListLoopNext(list, &iterator)) {
        auto* node = static_cast<stru_ZJ_EVENT_NODE*>(element);
        // strnlen bounds the read to the field, as an id that fills the whole array may have no
        // terminator.
        const std::string first(node->acEventId, strnlen(node->acEventId, sizeof(node->acEventId)));
        const std::string second(node->acEventIdAlt, strnlen(node->acEventIdAlt, sizeof(node->acEventIdAlt)));
        // The alternative id counts only when the main one is empty. A node with neither adds
        // nothing to the result but is still unlinked and freed below.
        if (!first.empty() || !second.empty()) {
            ids.push_back(!first.empty() ? first : second);
        }
        Cos_list_NodeRmv(list, &node->stNode);
        // Nodes, and the head after the loop, are released with std::free, so the caller must have
        // allocated each of them separately with malloc or calloc; list heads on the stack or
        // nodes from new don't qualify.
        std::free(node);
    }
    std::free(list);
    return ids;
}

} // namespace

extern "C" {

int ZJ_GetPeerEventCalender(unsigned int uiReqId, const char* pcDeviceId, const char* pcText)
{
    // The final argument picks the callback as well as the data: true answers through
    // eventCalenderRsp, false through recordCalenderRsp. The source decides whether the device has
    // to be online.
    return guarded<int>(simcloud::kSdkInternalError, [&] {
        return requestCalendar("ZJ_GetPeerEventCalender", uiReqId, pcDeviceId, pcText,
                               {std::to_string(uiReqId), RequestLog::text(pcDeviceId), RequestLog::text(pcText)},
                               RecordSource::Card, true);
    });
}

int ZJ_GetCloudEventCalender(unsigned int uiReqId, const char* pcDeviceId, const char* pcText)
{
    return guarded<int>(simcloud::kSdkInternalError, [&] {
        return requestCalendar("ZJ_GetCloudEventCalender", uiReqId, pcDeviceId, pcText,
                               {std::to_string(uiReqId), RequestLog::text(pcDeviceId), RequestLog::text(pcText)},
                               RecordSource::Cloud, true);
    });
}

int ZJ_GetPeerRecordCalender(unsigned int uiReqId, const char* pcDeviceId, int iCamera, const char* pcText)
{
    // Passes false for `events`, so the answer goes to recordCalenderRsp and lists days with
    // recordings rather than days with events.
    return guarded<int>(simcloud::kSdkInternalError, [&] {
        return requestCalendar(
            "ZJ_GetPeerRecordCalender", uiReqId, pcDeviceId, pcText,
            {std::to_string(uiReqId), RequestLog::text(pcDeviceId), std::to_string(iCamera), RequestLog::text(pcText)},
            RecordSource::Card, false);
    });
}

int ZJ_GetCloudMediaCalender(unsigned int uiReqId, const char* pcDeviceId, int iCamera, const char* pcText)
{
    return guarded<int>(simcloud::kSdkInternalError, [&] {
        return requestCalendar(
            "ZJ_GetCloudMediaCalender", uiReqId, pcDeviceId, pcText,
            {std::to_string(uiReqId), RequestLog::text(pcDeviceId), std::to_string(iCamera), RequestLog::text(pcText)},
            RecordSource::Cloud, false);
    });
}

int ZJ_GetPeerEventList(unsigned int uiReqId, const char* pcDeviceId, const char* pcDay)
{
    // Both event list calls answer through eventListRsp, so an app tells card from cloud answers
    // by its own uiReqId.
    return guarded<int>(simcloud::kSdkInternalError, [&] {
        return requestEventList("ZJ_GetPeerEventList", uiReqId, pcDeviceId, pcDay, RecordSource::Card);
    });
}

int ZJ_GetCloudEventList(unsigned int uiReqId, const char* pcDeviceId, const char* pcDay)
{
    return guarded<int>(simcloud::kSdkInternalError, [&] {
        return requestEventList("ZJ_GetCloudEventList", uiReqId, pcDeviceId, pcDay, RecordSource::Cloud);
    });
}

int ZJ_GetPeerRecordSliceList(unsigned int uiReqId, const char* pcDeviceId, int iCamera, const char* pcDayTime,
                              int iMaxCount)
{
    // iMaxCount caps the answer and must be at least 1. pcDayTime may carry a time after the day,
    // which lets an app continue from where an earlier answer stopped.
    return guarded<int>(simcloud::kSdkInternalError, [&] {
        return requestSlices("ZJ_GetPeerRecordSliceList", uiReqId, pcDeviceId, iCamera, pcDayTime, iMaxCount,
                             {std::to_string(uiReqId), RequestLog::text(pcDeviceId), std::to_string(iCamera),
                              RequestLog::text(pcDayTime), std::to_string(iMaxCount)},
                             RecordSource::Card);
    });
}

int ZJ_GetCloudMediaSliceList(unsigned int uiReqId, const char* pcDeviceId, int iCamera, const char* pcDay)
{
    // The cloud call takes no limit from the app, so a fixed 100000 is passed. That is above the
    // 86400 seconds of a day, so slices of a second or longer that don't overlap are never cut
    // off.
    return guarded<int>(simcloud::kSdkInternalError, [&] {
        return requestSlices(
            "ZJ_GetCloudMediaSliceList", uiReqId, pcDeviceId, iCamera, pcDay, 100000,
            {std::to_string(uiReqId), RequestLog::text(pcDeviceId), std::to_string(iCamera), RequestLog::text(pcDay)},
            RecordSource::Cloud);
    });
}

int ZJ_DelCloudEvent(unsigned int uiReqId, const char* pcDeviceId, const char* pcDay, stru_COS_LIST* pstList)
{
    return guarded<int>(simcloud::kSdkInternalError, [&] {
        // The list is the SDK's from here on: copied and freed whatever the
        // outcome.
        const std::vector<std::string> ids = takeEventIds(pstList);
        std::string joined;
        for (const std::string& id : ids) {
            // takeEventIds never returns an empty id, so `joined` is empty only before the first
            // one; ids \"a\" and \"b\" give \"a,b\".
            joined += joined.empty() ? id : "," + id;
        }
        const Request request("ZJ_DelCloudEvent",
                              {std::to_string(uiReqId), RequestLog::text(pcDeviceId), RequestLog::text(pcDay), joined});
        if (request.refusal() != 0) {
            return request.refusal();
        }
        MediaDeviceProfile profile;
        long long midnight = 0;
        // Only a null list is refused here. A list that exists but holds no usable id is accepted,
        // and fails later through commonRsp with the same argument code.
        if (!profileFor(pcDeviceId, profile) || !Timeline::parseDay(textOf(pcDay), midnight) || pstList == nullptr) {
            return ZJ_MEDIA_ERR_ARGUMENT;
        }
        const std::string deviceId = pcDeviceId;
        // Read now and captured by value, because the Request is a local that may be gone when the
        // lambda runs. Unlike refusal(), this code isn't returned: the call reports ZJ_MEDIA_OK
        // and the refusal arrives through commonRsp, with nothing deleted.
        const int refused = request.answerRefusal();
        request.answer(kListDelayMs, [uiReqId, deviceId, profile, midnight, ids, refused] {
            if (refused != 0) {
                const auto installed = callbacks();
                if (installed.commonRsp != nullptr) {
                    installed.commonRsp(uiReqId, refused);
                }
                return;
            }
            // Only the day's own events can go; ids already deleted count as
            // deleted.
            std::vector<std::string> known;
            for (const std::string& id : ids) {
                // Deleted ids are looked up first, so repeating a deletion succeeds even if the
                // day's events no longer include that id.
                bool found = simcloud::DeletedEvents::instance().contains(deviceId, id);
                for (const MediaEvent& event : Timeline::events(deviceId, profile, RecordSource::Cloud, midnight)) {
                    if (found) {
                        break;
                    }
                    found = event.id == id;
                }
                if (found) {
                    known.push_back(id);
                }
            }
            int code = ZJ_MEDIA_OK;
            // An empty selection is an error and never reaches add. Unknown ids mixed with known
            // ones are dropped without a report: of \"a\" and \"x\", where only \"a\" is known,
            // \"a\" is deleted and the code is still ZJ_MEDIA_OK.
            if (known.empty() || !simcloud::DeletedEvents::instance().add(deviceId, known)) {
                code = ZJ_MEDIA_ERR_ARGUMENT;
            }
            const auto installed = callbacks();
            if (installed.commonRsp != nullptr) {
                installed.commonRsp(uiReqId, code);
            }
        });
        return ZJ_MEDIA_OK;
    });
}

int ZJ_GetLiveStreamImage(unsigned int uiReqId, const char* pcDeviceId, int iCamera, enum_ZJ_PICTURE_TYPE enType)
{
    return guarded<int>(simcloud::kSdkInternalError, [&] {
        const Request request("ZJ_GetLiveStreamImage",
                              {std::to_string(uiReqId), RequestLog::text(pcDeviceId), std::to_string(iCamera),
                               std::to_string(static_cast<int>(enType))});
        if (request.refusal() != 0) {
            return request.refusal();
        }
        MediaDeviceProfile profile;
        // The camera index is zero-based: a device with cameraCount 2 accepts 0 and 1. A bad index
        // is refused at once, whereas an offline device is reported through the callback.
        if (!profileFor(pcDeviceId, profile) || iCamera < 0 || iCamera >= profile.cameraCount) {
            return ZJ_MEDIA_ERR_ARGUMENT;
        }
        // Any type other than the main one gets the small 640 by 360 picture and code stream 1.
        const bool main = static_cast<int>(enType) == EN_ZJ_PICTURE_TYPE_MAIN;
        request.answer(kSnapshotDelayMs, [uiReqId, profile, iCamera, main] {
            std::vector<std::uint8_t> jpeg;
            // Starts as the state error, so a device that isn't online falls through to the
            // callback with this code, a null picture and length 0.
            int code = ZJ_MEDIA_ERR_STATE;
            if (profile.state == SimcloudMediaState::Online) {
                // Adding the camera index gives each camera of a device its own seed.
                const simcloud::PictureCanvas canvas(main ? 1280 : 640, main ? 720 : 360, profile.seed + iCamera);
                simcloud::PictureContent content;
                content.deviceName = profile.name;
                content.camera = iCamera;
                content.codeStream = main ? 0 : 1;
                // The clock is read when the answer runs, so the picture carries the time of
                // delivery, not the time of the request.
                content.epochMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                                      std::chrono::system_clock::now().time_since_epoch())
                                      .count();
                jpeg = simcloud::encodeJpeg(canvas, content);
                // An empty result means the encoding failed; it is reported as an internal error
                // to keep it apart from an offline device.
                code = jpeg.empty() ? simcloud::kSdkInternalError : ZJ_MEDIA_OK;
            }
            const auto installed = callbacks();
            if (installed.aliveJpgRsp != nullptr) {
                // The bytes belong to the lambda's vector and are gone once it returns, so the app
                // must copy them inside the callback. An empty picture is passed as an explicit
                // null, since data() of an empty vector needn't be null.
                installed.aliveJpgRsp(uiReqId, jpeg.empty() ? nullptr : jpeg.data(),
                                      static_cast<unsigned int>(jpeg.size()), code);
            }
        });
        return ZJ_MEDIA_OK;
    });
}

int ZJ_GetCloudJpgList(unsigned int uiReqId, const char* pcDeviceId, const char* pcDay)
{
    // Card and cloud picture lists share fileListRsp. The cloud list doesn't depend on the device
    // being online; the card list below does.
    return guarded<int>(simcloud::kSdkInternalError, [&] {
        return requestJpgList("ZJ_GetCloudJpgList", uiReqId, pcDeviceId, pcDay,
                              {std::to_string(uiReqId), RequestLog::text(pcDeviceId), RequestLog::text(pcDay)},
                              RecordSource::Cloud);
    });
}

int ZJ_GetPeerJpgFileList(unsigned int uiReqId, const char* pcDeviceId, int iCamera, int iPage, const char* pcDay,
                          int iCount)
{
    return guarded<int>(simcloud::kSdkInternalError, [&] {
        return requestJpgList("ZJ_GetPeerJpgFileList", uiReqId, pcDeviceId, pcDay,
                              {std::to_string(uiReqId), RequestLog::text(pcDeviceId), std::to_string(iCamera),
                               std::to_string(iPage), RequestLog::text(pcDay), std::to_string(iCount)},
                              RecordSource::Card);
    });
}

} // extern "C"
