// Groups and sharing. A device lives in one group; the group's owner owns
// the device and its members see it. Every accepted change is answered, then
// pushed a group status; a dropped request changes nothing.

#include "client_sdk.h"

#include "CApiGuard.h"
#include "CallbackRegistry.h"
#include "DeviceRequest.h"
#include "Push.h"
#include "Request.h"
#include "RequestLog.h"
#include "SdkResult.h"
#include "World.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using simcloud::Device;
using simcloud::DeviceRequest;
using simcloud::Group;
using simcloud::guarded;
using simcloud::Push;
using simcloud::Request;
using simcloud::RequestLog;
using simcloud::Session;
using simcloud::World;
using simcloud::WorldData;

namespace {

std::string id(unsigned int reqId) {
    return std::to_string(reqId);
}

std::string t(const char* text) {
    return RequestLog::text(text);
}

// A null text becomes an empty string, because building a std::string from a null pointer is
// undefined. Optional names and notes pass through here.
std::string str(const char* text) {
    return text != nullptr ? std::string(text) : std::string();
}

// What a change did: its answer, and whether the groups changed.
struct Outcome {
    int result = 0;
    // Decides whether any push follows the answer. A default Outcome, with result 0 and changed
    // false, is answered as a success and pushes nothing.
    bool changed = false;
    std::vector<std::string> statuses;  // devices whose status push follows the answer
};

// The common road: refused when the fault says so, when nobody is logged in,
// or when a required text is null; a dropped request changes nothing. apply
// runs under the world lock with the logged-in user id; the common answer gives its
// result, and a group status follows a change.
int change(const Request& request, unsigned reqId, std::initializer_list<const char*> required,
           const std::function<Outcome(WorldData&, const std::string&)>& apply) {
    // A refusal outranks the later checks, so a request refused by its fault returns that code
    // even when a text is null or nobody is logged in.
    if (request.refusal() != 0) {
        return request.refusal();
    }
    // The apply callbacks turn these pointers into std::string without a check of their own, so a
    // pointer used that way must be listed in required.
    for (const char* text : required) {
        if (text == nullptr) {
            return simcloud::kSdkInvalidArgument;
        }
    }
    const bool loggedIn = World::instance().locked([](WorldData&, Session& s) { return s.loggedIn; });
    if (!loggedIn) {
        return simcloud::kSdkNotLoggedIn;
    }
    // A lost request returns kSdkOk just as an accepted one does, but apply never runs and no
    // answer is sent from here. The login is checked first, so a logged-out caller still gets
    // kSdkNotLoggedIn.
    if (DeviceRequest::lost(request)) {
        return simcloud::kSdkOk;
    }
    // The edit and groupsChangedLocked share one hold of the lock, so no other user of the lock
    // meets new groups before the change is noted. The answer and pushes wait until the lock is
    // released.
    const Outcome outcome = World::instance().locked([&](WorldData& w, Session& s) {
        Outcome o = apply(w, s.userId);
        if (o.changed) {
            World::instance().groupsChangedLocked();
        }
        return o;
    });
    // A failure from apply, such as kSdkNoSuchGroup, reaches the app only through this answer,
    // since the call itself returns kSdkOk. Refusal, null text and missing login are returned
    // directly instead.
    Push::common(request, reqId, outcome.result);
    if (outcome.changed) {
        // Pushes are timed from the moment the answer is due, which keeps the order answer, group
        // update, device status. If the answer were due at 100 and kFollowMs were 50, the group
        // update would fall at 150 and each status at 155.
        const int due = DeviceRequest::answerDue(request) + Push::kFollowMs;
        Push::groupUpdate(due);
        for (const std::string& deviceId : outcome.statuses) {
            Push::currentDeviceStatus(deviceId, due + 5);
        }
    }
    return simcloud::kSdkOk;
}

// Leaves changed false, so nothing is pushed. The apply callbacks return this before their first
// write, which keeps a failed request from leaving a half-made edit.
Outcome fail(int result) {
    Outcome o;
    o.result = result;
    return o;
}

Outcome done() {
    Outcome o;
    o.changed = true;
    return o;
}

// An own group of the user, or null.
Group* ownGroup(WorldData& w, const std::string& groupId, const std::string& me) {
    // A group owned by someone else gives null just as an unknown id does, so a plain member is
    // answered with kSdkNoSuchGroup too. Use the pointer only under the lock and before groups are
    // added or erased.
    Group* g = w.groupById(groupId);
    return g != nullptr && g->owner == me ? g : nullptr;
}

// Both fields are cleared together: ZJ_AddDeviceinGroup takes a device only when its owner is
// empty, so clearing groupId alone would make the device impossible to add again.
void unbind(Device& d) {
    d.owner.clear();
    d.groupId.clear();
}

// The account of a mobile number ("86-" assumed without a prefix) or an
// e-mail address.
simcloud::Account* accountByContact(WorldData& w, const std::string& contact) {
    if (contact.empty()) {
        return nullptr;
    }
    // E-mails are compared in lower case on both sides. The unsigned char parameter matters,
    // because tolower is undefined for negative char values.
    std::string lowered = contact;
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](unsigned char c) { return std::tolower(c); });
    // 5550100 is looked up as 86-5550100, while 44-5550100 already has a hyphen and stays as it
    // is. An e-mail address takes this step too, but it is matched through lowered.
    const std::string mobile = contact.find('-') == std::string::npos ? "86-" + contact : contact;
    for (simcloud::Account& a : w.accounts) {
        std::string email = a.email;
        std::transform(email.begin(), email.end(), email.begin(), [](unsigned char c) { return std::tolower(c); });
        if ((!a.mobile.empty() && a.mobile == mobile) || (!email.empty() && email == lowered)) {
            return &a;
        }
    }
    return nullptr;
}

Outcome share(WorldData& w, const std::string& me, const std::string& groupId, simcloud::Account* user) {
    // The first failing check decides the answer, so an unknown account combined with a group the
    // user does not own gives kSdkNoSuchGroup.
    Group* g = ownGroup(w, groupId, me);
    if (g == nullptr) {
        return fail(simcloud::kSdkNoSuchGroup);
    }
    if (user == nullptr) {
        return fail(simcloud::kSdkNoSuchAccount);
    }
    // The owner is held in g->owner and is not added to members, so sharing with oneself is a bad
    // value.
    if (user->userId == me) {
        return fail(simcloud::kSdkBadValue);
    }
    // Without this check a repeated share would add a second entry for the same user and push a
    // needless group update.
    if (g->hasMember(user->userId)) {
        return Outcome();  // shared already: nothing changes
    }
    g->members.push_back(user->userId);
    return done();
}

// Accepted and recorded only.
int acceptOnly(const Request& request, unsigned reqId) {
    // The required list is empty, so null texts do not stop these requests; the refusal, login and
    // loss checks still apply.
    return change(request, reqId, {}, [](WorldData&, const std::string&) { return Outcome(); });
}

}  // namespace

extern "C" {

stru_COS_LIST* ZJ_GetGroupInfoList(void) {
    return guarded<stru_COS_LIST*>(nullptr, []() -> stru_COS_LIST* {
        const Request request("ZJ_GetGroupInfoList", {});
        // There is no request id and no later answer here: the list is the return value, so a
        // refusal can only show as null.
        if (request.refusal() != 0) {
            return nullptr;
        }
        return World::instance().locked([](WorldData&, Session&) { return World::instance().groupListLocked(); });
    });
}

int ZJ_CreateNewGroup(unsigned int uiReqId, const char* pcParentId, const char* pcName, const char* pcText) {
    // Follows the same order as change(), but answers through userTokenRsp, which carries the new
    // group's id and name. Null texts are allowed and become empty.
    return guarded<int>(simcloud::kSdkInternalError, [&]() -> int {
        const Request request("ZJ_CreateNewGroup", {id(uiReqId), t(pcParentId), t(pcName), t(pcText)});
        if (request.refusal() != 0) {
            return request.refusal();
        }
        const bool loggedIn = World::instance().locked([](WorldData&, Session& s) { return s.loggedIn; });
        if (!loggedIn) {
            return simcloud::kSdkNotLoggedIn;
        }
        if (DeviceRequest::lost(request)) {
            return simcloud::kSdkOk;
        }
        std::string groupId;
        std::string name = str(pcName);
        const int result = World::instance().locked([&](WorldData& w, Session& s) -> int {
            const std::string parent = str(pcParentId);
            // A null or empty parent makes a top-level group. A given parent must be owned by the
            // user; being a member of it is not enough.
            if (!parent.empty() && ownGroup(w, parent, s.userId) == nullptr) {
                return simcloud::kSdkNoSuchGroup;
            }
            Group g;
            g.id = World::instance().newGroupIdLocked();
            g.name = name;
            g.owner = s.userId;
            g.parent = parent;
            g.note = str(pcText);
            // Copied out before g is moved into the list, since the answer still needs the id and
            // a moved-from string has no dependable value.
            groupId = g.id;
            w.groups.push_back(std::move(g));
            World::instance().groupsChangedLocked();
            return simcloud::kSdkOk;
        });
        // A failed request answers with two empty texts and the error code, so the app is not
        // given the name of a group that was never made.
        if (result != simcloud::kSdkOk) {
            groupId.clear();
            name.clear();
        }
        // Captured by value, because the lambda is handed over with a delay and may run after this
        // call's locals are gone. The callback is looked up when the lambda runs, not when the
        // request is made.
        request.answer(Push::kAnswerMs, [uiReqId, groupId, name, result] {
            if (auto fn = simcloud::CallbackRegistry::instance().snapshot().userTokenRsp) {
                // The captures are const inside the lambda, while the callback takes writable
                // pointers, hence the copies. An empty string gives a pointer to its terminating
                // NUL, not null. The copies die with the lambda, so a receiver must copy what it
                // wants to keep.
                std::string a = groupId;
                std::string b = name;
                fn(uiReqId, reinterpret_cast<unsigned char*>(&a[0]), reinterpret_cast<unsigned char*>(&b[0]), result);
            }
        });
        if (result == simcloud::kSdkOk) {
            Push::groupUpdate(DeviceRequest::answerDue(request) + Push::kFollowMs);
        }
        return simcloud::kSdkOk;
    });
}

int ZJ_UserSetGroupInf(unsigned int uiReqId, const char* pcGroupId, const char* pcName, const char* pcText) {
    return guarded<int>(simcloud::kSdkInternalError, [&] {
        const Request request("ZJ_UserSetGroupInf", {id(uiReqId), t(pcGroupId), t(pcName), t(pcText)});
        return change(request, uiReqId, {pcGroupId}, [&](WorldData& w, const std::string& me) {
            Group* g = ownGroup(w, pcGroupId, me);
            if (g == nullptr) {
                return fail(simcloud::kSdkNoSuchGroup);
            }
            // Both texts are overwritten, so passing null for one of them clears it instead of
            // keeping the old text.
            g->name = str(pcName);
            g->note = str(pcText);
            return done();
        });
    });
}

int ZJ_UserSelfExitGroup(unsigned int uiReqId, const char* pcGroupId) {
    return guarded<int>(simcloud::kSdkInternalError, [&] {
        const Request request("ZJ_UserSelfExitGroup", {id(uiReqId), t(pcGroupId)});
        return change(request, uiReqId, {pcGroupId}, [&](WorldData& w, const std::string& me) {
            const std::string groupId = pcGroupId;
            Group* g = w.groupById(groupId);
            if (g == nullptr) {
                return fail(simcloud::kSdkNoSuchGroup);
            }
            if (g->owner == me) {
                // The owner leaving deletes the group: its devices are unbound
                // and its child groups go with it.
                for (Device& d : w.devices) {
                    if (d.groupId == groupId) {
                        unbind(d);
                    }
                }
                // g pointed at the group erased here and must not be used afterwards; groupId is a
                // separate copy, so the loop below can still compare with it.
                w.groups.erase(std::remove_if(w.groups.begin(), w.groups.end(),
                                              [&](const Group& x) { return x.id == groupId; }),
                               w.groups.end());
                // Direct children stay in the list and become top-level groups: only their parent
                // id is cleared, so none of them names a group that no longer exists.
                for (Group& x : w.groups) {
                    if (x.parent == groupId) {
                        x.parent.clear();
                    }
                }
                return done();
            }
            // Someone who is neither owner nor member gets the same answer as for an unknown group
            // id.
            if (!g->hasMember(me)) {
                return fail(simcloud::kSdkNoSuchGroup);
            }
            g->members.erase(std::remove(g->members.begin(), g->members.end(), me), g->members.end());
            return done();
        });
    });
}

int ZJ_UserCreatOrModifyRoleInf(unsigned int uiReqId, const char* pcGroupId, const char* pcRoleId, int iValue,
                                const char* pcText) {
    return guarded<int>(simcloud::kSdkInternalError, [&] {
        // The role and the value are recorded with the request; no role is stored in the group.
        return acceptOnly(Request("ZJ_UserCreatOrModifyRoleInf",
                                  {id(uiReqId), t(pcGroupId), t(pcRoleId), std::to_string(iValue), t(pcText)}),
                          uiReqId);
    });
}

int ZJ_UserDeleteRoleId(unsigned int uiReqId, const char* pcGroupId, const char* pcRoleId) {
    return guarded<int>(simcloud::kSdkInternalError, [&] {
        return acceptOnly(Request("ZJ_UserDeleteRoleId", {id(uiReqId), t(pcGroupId), t(pcRoleId)}), uiReqId);
    });
}

int ZJ_ChangeUserRoleIdInGroup(unsigned int uiReqId, const char* pcGroupId, const char* pcUserId, const char* pcRoleId) {
    return guarded<int>(simcloud::kSdkInternalError, [&] {
        return acceptOnly(
            Request("ZJ_ChangeUserRoleIdInGroup", {id(uiReqId), t(pcGroupId), t(pcUserId), t(pcRoleId)}), uiReqId);
    });
}

int ZJ_RemoveUserFromGroup(unsigned int uiReqId, const char* pcGroupId, const char* pcUserId) {
    return guarded<int>(simcloud::kSdkInternalError, [&] {
        const Request request("ZJ_RemoveUserFromGroup", {id(uiReqId), t(pcGroupId), t(pcUserId)});
        return change(request, uiReqId, {pcGroupId, pcUserId}, [&](WorldData& w, const std::string& me) {
            Group* g = ownGroup(w, pcGroupId, me);
            if (g == nullptr) {
                return fail(simcloud::kSdkNoSuchGroup);
            }
            // The owner is not kept in members, so an owner cannot use this to remove himself;
            // ZJ_UserSelfExitGroup is the way out.
            if (!g->hasMember(pcUserId)) {
                return fail(simcloud::kSdkNoSuchAccount);
            }
            g->members.erase(std::remove(g->members.begin(), g->members.end(), std::string(pcUserId)),
                             g->members.end());
            return done();
        });
    });
}

int ZJ_UserSelfJoinGroup(unsigned int uiReqId, const char* pcText1, const char* pcText2, const char* pcText3) {
    return guarded<int>(simcloud::kSdkInternalError, [&] {
        return acceptOnly(Request("ZJ_UserSelfJoinGroup", {id(uiReqId), t(pcText1), t(pcText2), t(pcText3)}),
                          uiReqId);
    });
}

int ZJ_AddUserToGroupByUserId(unsigned int uiReqId, const char* pcGroupId, const char* pcUserId, const char* pcRoleId) {
    return guarded<int>(simcloud::kSdkInternalError, [&] {
        const Request request("ZJ_AddUserToGroupByUserId", {id(uiReqId), t(pcGroupId), t(pcUserId), t(pcRoleId)});
        return change(request, uiReqId, {pcGroupId, pcUserId}, [&](WorldData& w, const std::string& me) {
            // An unknown user id may give a null account here; share() handles it after its group
            // check. The role id is only recorded.
            return share(w, me, pcGroupId, w.accountById(pcUserId));
        });
    });
}

int ZJ_AddUserToGroupByAccout(unsigned int uiReqId, const char* pcGroupId, const char* pcAccount, int iValue,
                              const char* pcRoleId) {
    return guarded<int>(simcloud::kSdkInternalError, [&] {
        const Request request("ZJ_AddUserToGroupByAccout",
                              {id(uiReqId), t(pcGroupId), t(pcAccount), std::to_string(iValue), t(pcRoleId)});
        return change(request, uiReqId, {pcGroupId, pcAccount}, [&](WorldData& w, const std::string& me) {
            // iValue and the role id do not affect the lookup; the contact text alone selects the
            // account.
            return share(w, me, pcGroupId, accountByContact(w, pcAccount));
        });
    });
}

int ZJ_AddDeviceinGroup(unsigned int uiReqId, const char* pcGroupId, const char* pcDeviceId) {
    return guarded<int>(simcloud::kSdkInternalError, [&] {
        const Request request("ZJ_AddDeviceinGroup", {id(uiReqId), t(pcGroupId), t(pcDeviceId)});
        return change(request, uiReqId, {pcGroupId, pcDeviceId}, [&](WorldData& w, const std::string& me) {
            Group* g = ownGroup(w, pcGroupId, me);
            if (g == nullptr) {
                return fail(simcloud::kSdkNoSuchGroup);
            }
            Device* d = w.deviceById(pcDeviceId);
            if (d == nullptr) {
                return fail(simcloud::kSdkUnknownDevice);
            }
            // This holds even when the owner is the caller, so moving a device between two own
            // groups takes ZJ_RemoveDevice first.
            if (!d->owner.empty()) {
                return fail(simcloud::kSdkDeviceBound);
            }
            d->owner = me;
            d->groupId = g->id;
            // A group without a name takes that of the device being added; a name already set is
            // left alone.
            if (g->name.empty()) {
                g->name = d->config.name;
            }
            Outcome o = done();
            o.statuses.push_back(d->id);
            return o;
        });
    });
}

int ZJ_RemoveDevice(unsigned int uiReqId, const char* pcGroupId, const char* pcDeviceId) {
    return guarded<int>(simcloud::kSdkInternalError, [&] {
        const Request request("ZJ_RemoveDevice", {id(uiReqId), t(pcGroupId), t(pcDeviceId)});
        return change(request, uiReqId, {pcGroupId, pcDeviceId}, [&](WorldData& w, const std::string& me) {
            if (ownGroup(w, pcGroupId, me) == nullptr) {
                return fail(simcloud::kSdkNoSuchGroup);
            }
            Device* d = w.deviceById(pcDeviceId);
            // The device must sit in the named group, so one that belongs to another group of the
            // same user is answered as unknown.
            if (d == nullptr || d->groupId != pcGroupId) {
                return fail(simcloud::kSdkUnknownDevice);
            }
            // The group itself stays, even when this was its last device.
            unbind(*d);
            return done();
        });
    });
}

}  // extern "C"
