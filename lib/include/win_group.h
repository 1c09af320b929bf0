#ifndef KORVANE_WIN_GROUP_H
#define KORVANE_WIN_GROUP_H

#include <functional>
#include <list>
#include <string>

#include "WCallbackInterface.h"
#include "WCallbackRecords.h"
#include "client_sdk.h"

// Groups and sharing. In the cloud every device lives in exactly one group;
// the group's owner owns the device, and the group's members see it.

namespace win {

// One device of a device list. Texts are copies.
struct DeviceBriefInfo
{
    bool listed = true;
    int status = 0;      // the last reported status (enum_ZJ_DEVICE_STATUS); 0 when none
    int recordValue = 0; // the SDK device record's value at +16 (power mode); 0 without a record
    std::string deviceId;
    std::string deviceName; // empty without an SDK device record
    std::string groupId;
    std::string ownerId; // equal to the logged-in user id for an own device
    std::string nodeText2;
    std::string nodeText3;
    std::string nodeText4;
};

} // namespace win

// The one group-update monitor: called (data 0, code 0) on an SDK thread
// whenever the account's groups or devices changed, replacing any earlier
// monitor. False for a descriptor without a function.
bool win_registerGroupUpdateMonitor(const WCallbackInterface<int>& callback);

// Synchronous reads of the SDK's group cache; any thread. Group nodes belong
// to the SDK and stay readable while the SDK runs (a change makes new ones);
// do not free them. Lists and records are the caller's copies.

// Every group of the account (own and shared), in the SDK's order; empty
// also when the SDK gave no list (see win_getDeviceListAll's overload).
std::list<stru_ZJ_GROUP_NODE*> win_getGroupList();
// The first valid group with this id; null when none.
stru_ZJ_GROUP_NODE* win_getGroupBean(const std::string& groupId);
// The first own group that holds no device; null when none.
stru_ZJ_GROUP_NODE* getUnusedGroup();
// The listed devices of one group, in the SDK's order.
std::list<win::DeviceBriefInfo> win_getDeviceList(const std::string& groupId);
// The listed devices of every valid group, ascending by device id (a device
// in two groups appears twice, the earlier group's entry first). Empty also
// when the groups could not be read: see the overload below to tell.
std::list<win::DeviceBriefInfo> win_getDeviceListAll();
// The same list into *devices (replacing what it held). False when the SDK
// gave no group list (nobody is logged in, or the cloud refused the read):
// *devices is then empty, and that is a failed read, not an account without
// devices. True with an empty list for an account that has none.
bool win_getDeviceListAll(std::list<win::DeviceBriefInfo>* devices);
// The group holding a device, from its SDK device record; empty when the SDK
// has no record.
std::string win_getGroupIdByDeviceId(const std::string& deviceId);
// The user id of the owner of a device's group; empty when none is found.
std::string win_getOwnerIdByDeviceId(const std::string& deviceId);

// Requests. True when the SDK accepted the request; the answer then reaches
// the callback exactly once, on an SDK thread (or on a time-out thread with
// code -1001). False when the SDK refused it: the callback is then answered
// only by its time-out, if it has one, or withdrawn with its owner. Every
// accepted change is followed by a group-update push.

// A new top group (or a child of `parentId`); the answer's text1 is the new
// group's id. No time-out, no owner.
bool win_createGroup(const std::string& name, const std::string& text,
                     const std::function<void(WCallback<WTokenCallback>)>& function);
bool win_createChildGroup(const std::string& parentId, const std::string& name, const std::string& text,
                          const std::function<void(WCallback<WTokenCallback>)>& function);
bool win_updateGroup(const std::string& groupId, const std::string& name, const std::string& text,
                     const WCallbackInterface<int>& callback);
// Leaves the group: deletes an own group (unbinding its devices), or ends the
// account's membership of a shared one.
bool win_deleteGroup(const std::string& groupId, const WCallbackInterface<int>& callback);
bool win_userExitGroup(const std::string& groupId, const WCallbackInterface<int>& callback);

// Roles, members and invitations; the role texts and numbers are the cloud's.
bool win_createOrModifyRole(const std::string& groupId, const std::string& roleId, int value, const std::string& text,
                            const WCallbackInterface<int>& callback);
bool win_deleteRole(const std::string& groupId, const std::string& roleId, const WCallbackInterface<int>& callback);
bool win_changeUserRole(const std::string& groupId, const std::string& userId, const std::string& roleId,
                        const WCallbackInterface<int>& callback);
bool win_removeUser(const std::string& groupId, const std::string& userId, const WCallbackInterface<int>& callback);
bool win_userJoinGroup(const std::string& text1, const std::string& text2, const std::string& text3,
                       const WCallbackInterface<int>& callback);
// Without a role, the role is "3" (a viewer).
bool win_addUserToGroupByUserId(const std::string& groupId, const std::string& userId, const std::string& roleId,
                                const WCallbackInterface<int>& callback);
bool win_addUserToGroupByUserId(const std::string& groupId, const std::string& userId,
                                const WCallbackInterface<int>& callback);
bool win_inviteUserByUserId(const std::string& groupId, const std::string& userId, const std::string& roleId,
                            const WCallbackInterface<int>& callback);
bool win_inviteUserByAccount(const std::string& groupId, const std::string& account, int value,
                             const std::string& roleId, const WCallbackInterface<int>& callback);

// Shares a device: adds the user to the device's group, as role "3" unless
// one is given.
bool win_shareDeviceToUserId(const std::string& deviceId, const std::string& userId, const std::string& roleId,
                             const WCallbackInterface<int>& callback);
bool win_shareDeviceToUserId(const std::string& deviceId, const std::string& userId,
                             const WCallbackInterface<int>& callback);

// Binds a device to an own group.
bool win_addDevice(const std::string& groupId, const std::string& deviceId, const WCallbackInterface<int>& callback);
// Binds a device to the account, in a new group of its own. True when the
// group creation was accepted. The callback then gets one answer: the
// failure of the group creation (its code; -1001 when the callback's time-out
// passed first, and the device is not added), or else the answer to the add
// (which carries the callback's time-out again), or the add's refusal code.
// When the add fails (refused, answered with an error, or timed out), the
// group made for it is deleted again. The callback's owner withdraws both
// steps.
bool win_addDevice(const std::string& deviceId, const WCallbackInterface<int>& callback);
// Removes a device from the account: unbinds an own device, and leaves the
// group of a device shared with the account.
bool win_removeDevice(const std::string& groupId, const std::string& deviceId, const WCallbackInterface<int>& callback);
bool win_removeDevice(const std::string& deviceId, const WCallbackInterface<int>& callback);

#endif
