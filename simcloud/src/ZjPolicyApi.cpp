// Timer and alarm policies: copied into the device (runtime only) and
// answered by the common answer. Handed-in nodes are taken over and freed here.

#include "client_sdk.h"

#include "ApiHelpers.h"
#include "CApiGuard.h"
#include "DeviceRequest.h"
#include "RecordArena.h"
#include "Request.h"
#include "RequestLog.h"
#include "SdkResult.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

using simcloud::Device;
using simcloud::DeviceOutcome;
using simcloud::DeviceRequest;
using simcloud::guarded;
using simcloud::num;
using simcloud::pointerText;
using simcloud::Request;
using simcloud::RequestLog;

namespace {

using Reach = DeviceRequest::Reach;

// A caller's text of a given length (or up to its NUL when the length is 0).
std::string callerText(const char* text, int length)
{
    if (text == nullptr) {
        return std::string();
    }
    // A positive length is taken as exact, so the text needs no terminating NUL: "abcdef" with
    // length 3 gives "abc". Zero or a negative length reads up to the NUL, which must then be
    // present.
    return length > 0 ? std::string(text, static_cast<std::size_t>(length)) : std::string(text);
}

simcloud::TimerPolicy copyTimer(const str_zj_timepolicy_node& n)
{
    simcloud::TimerPolicy t;
    t.id = n.iPolicyId;
    t.openFlag = n.iOpenFlag;
    t.weekFlag = n.uiWeekFlag;
    t.startTime = n.uiStartTime;
    t.endTime = n.uiEndTime;
    t.spanFlag = n.iSpanFlag;
    // The array size is passed along because acName is a fixed field inside the node. The result
    // holds no pointer into the node, so the node may be freed after the copy.
    t.name = simcloud::fieldText(n.acName, sizeof n.acName);
    return t;
}

// Copies the tree and frees its nodes (not its texts). Walks with the
// iterator that allows unlinking the element just returned.
SimcloudAlarmPolicy takeAlarmTree(stru_ZJ_AlarmPolicy_Node* root)
{
    // Root must not be null, and it, its events and their outputs must come from malloc, since
    // they are released with free. The caller's pointer is dead once this returns.
    SimcloudAlarmPolicy p;
    p.set = true;
    p.flag = root->iFlag;
    p.openFlag = root->iOpenFlag;
    p.iotType = root->iIotType;
    p.iotId = root->llIotId;
    p.value24 = root->iValue24;
    // The text is copied, so the stored policy does not depend on the caller's buffer.
    p.document = callerText(root->pcProp, root->iPropLen);
    stru_COS_LIST_ITERATOR events {};
    for (auto* e = static_cast<stru_ZJ_ALARM_EVENT_NODE*>(Cos_ListLoopHead(&root->stEventList, &events)); e != nullptr;
         e = static_cast<stru_ZJ_ALARM_EVENT_NODE*>(Cos_ListLoopNext(&root->stEventList, &events))) {
        SimcloudAlarmEvent event;
        event.flag = e->iFlag;
        event.alarmType = e->iAlarmType;
        event.openFlag = e->iOpenFlag;
        event.weekFlag = e->iWeekFlag;
        event.startTime = e->iStartTime;
        event.endTime = e->iEndTime;
        event.value24 = e->iValue24;
        // Outputs are drained before their event is freed, because stOutputList lives inside the
        // event node; the other order would walk freed memory.
        stru_COS_LIST_ITERATOR outputs {};
        for (auto* o = static_cast<stru_ZJ_ALARM_OUTPUT_NODE*>(Cos_ListLoopHead(&e->stOutputList, &outputs));
             o != nullptr; o = static_cast<stru_ZJ_ALARM_OUTPUT_NODE*>(Cos_ListLoopNext(&e->stOutputList, &outputs))) {
            SimcloudAlarmOutput output;
            output.flag = o->iFlag;
            output.iotType = o->iIotType;
            output.iotId = o->llIotId;
            output.prop = callerText(o->pcProp, o->iPropLen);
            event.outputs.push_back(output);
            // Unlinked first and freed second: the removal works on the link inside the node,
            // which must still exist.
            Cos_list_NodeRmv(&e->stOutputList, &o->stNode);
            std::free(o);
        }
        p.events.push_back(event);
        Cos_list_NodeRmv(&root->stEventList, &e->stNode);
        std::free(e);
    }
    std::free(root);
    return p;
}

} // namespace

extern "C" {

int ZJ_SetTimerPolicy(unsigned int uiReqId, const char* pcDeviceId, str_zj_timepolicy_node* pstPolicy)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetTimerPolicy",
                              {num(uiReqId), RequestLog::text(pcDeviceId), pointerText(pstPolicy)});
        // A refusal goes before the null check. A refused request with a null node continues below
        // with a default timer, so the node is never dereferenced.
        if (pstPolicy == nullptr && request.refusal() == 0) {
            return simcloud::kSdkInvalidArgument;
        }
        const simcloud::TimerPolicy timer = pstPolicy != nullptr ? copyTimer(*pstPolicy) : simcloud::TimerPolicy();
        return DeviceRequest::change(request, uiReqId, pcDeviceId, Reach::Device, [&](Device& d) {
            // The policy id is the key. With ids 1 and 2 stored, setting 2 overwrites that entry
            // in place and setting 3 appends a new one.
            auto it = std::find_if(d.timers.begin(), d.timers.end(),
                                   [&](const simcloud::TimerPolicy& t) { return t.id == timer.id; });
            if (it != d.timers.end()) {
                *it = timer;
            } else {
                d.timers.push_back(timer);
            }
            return DeviceOutcome();
        });
    });
}

int ZJ_SetOldTimerRecord(unsigned int uiReqId, const char* pcDeviceId, stru_COS_LIST* pstList)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetOldTimerRecord",
                              {num(uiReqId), RequestLog::text(pcDeviceId), pointerText(pstList)});
        // Returns before the loop, which needs a list; a refusal still outranks the invalid
        // argument.
        if (pstList == nullptr) {
            return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkInvalidArgument);
        }
        std::vector<simcloud::TimerPolicy> timers;
        stru_COS_LIST_ITERATOR it {};
        // The nodes are copied and freed before the request is judged, so the caller's list ends
        // up empty even if the request is refused. The list head itself is not freed.
        for (auto* n = static_cast<str_zj_timepolicy_node*>(Cos_ListLoopHead(pstList, &it)); n != nullptr;
             n = static_cast<str_zj_timepolicy_node*>(Cos_ListLoopNext(pstList, &it))) {
            timers.push_back(copyTimer(*n));
            Cos_list_NodeRmv(pstList, &n->stNode);
            std::free(n);
        }
        return DeviceRequest::change(request, uiReqId, pcDeviceId, Reach::Device, [&](Device& d) {
            // Replaces the whole set: timers not in the list are gone, and an empty list clears
            // them all. Repeated ids are kept as they came.
            d.timers = timers;
            return DeviceOutcome();
        });
    });
}

int ZJ_DeleteTimerPolicy(unsigned int uiReqId, const char* pcDeviceId, int iPolicyId)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_DeleteTimerPolicy", {num(uiReqId), RequestLog::text(pcDeviceId), num(iPolicyId)});
        return DeviceRequest::change(request, uiReqId, pcDeviceId, Reach::Device, [&](Device& d) {
            // Removes each timer with this id. An id that matches nothing changes nothing and
            // gives the same outcome as a hit.
            d.timers.erase(std::remove_if(d.timers.begin(), d.timers.end(),
                                          [&](const simcloud::TimerPolicy& t) { return t.id == iPolicyId; }),
                           d.timers.end());
            return DeviceOutcome();
        });
    });
}

int ZJ_SetAlarmPolicy(unsigned int uiReqId, const char* pcDeviceId, stru_ZJ_AlarmPolicy_Node* pstPolicy)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_SetAlarmPolicy",
                              {num(uiReqId), RequestLog::text(pcDeviceId), pointerText(pstPolicy)});
        // takeAlarmTree dereferences the root at once, so null has to be turned away here.
        if (pstPolicy == nullptr) {
            return request.refusal() != 0 ? request.refusal() : static_cast<int>(simcloud::kSdkInvalidArgument);
        }
        // Taken over whatever happens next: the caller never frees the tree.
        const SimcloudAlarmPolicy policy = takeAlarmTree(pstPolicy);
        return DeviceRequest::change(request, uiReqId, pcDeviceId, Reach::Device, [&](Device& d) {
            // The new policy replaces the old one as a whole; events from an earlier policy are
            // not merged in.
            d.alarmPolicy = policy;
            return DeviceOutcome();
        });
    });
}

int ZJ_DeleteAlarmPolicy(unsigned int uiReqId, const char* pcDeviceId, int iValue1, long long llValue2, int iValue3)
{
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_DeleteAlarmPolicy",
                              {num(uiReqId), RequestLog::text(pcDeviceId), num(iValue1), num(llValue2), num(iValue3)});
        return DeviceRequest::change(request, uiReqId, pcDeviceId, Reach::Device, [&](Device& d) {
            // The three values are recorded with the request but select nothing: the device has
            // one alarm policy, and it goes back to its default state.
            d.alarmPolicy = SimcloudAlarmPolicy();
            return DeviceOutcome();
        });
    });
}

} // extern "C"
