/*
 * Turns group, role, member and device operations into requests to the SDK, and builds device
 * lists from the SDK's group nodes. A request normally passes through sendServiceRequest, which
 * gets the callback and a lambda making one SDK call with the request id. Two operations draw
 * their own id instead: removing a device, and the second half of adding a device to a new group.
 * The read side walks the SDK's lists on each call and keeps no copy, joining each device node
 * with its configuration record and live status. The win_ functions at the end forward to the
 * single WGroupManage instance.
 */
#include "WGroupManage.h"

#include "WCallbackManage.h"
#include "WCosList.h"
#include "WDeviceConfig.h"
#include "WDeviceManage.h"
#include "WSdkText.h"
#include "WServiceRequest.h"
#include "WUserInfo.h"
#include "win_group.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>

// Created by the first getInstance() and again by the first one after clear(); both touch it only
// while holding m_mutex.
WGroupManage* WGroupManage::m_instance = nullptr;
std::mutex WGroupManage::m_mutex;

// Sent as the roleId by the overloads of addUserToGroupByUserId and shareDeviceToUserId that take
// none. The SDK receives role ids as text, so this is a string and not a number.
const char* const WGroupManage::kDefaultRole = "3";

namespace {

bool byDeviceId(const win::DeviceBriefInfo& a, const win::DeviceBriefInfo& b)
{
    // Compares ids only. sort and merge in getDeviceListAll must both use this same order, since
    // merge needs its two lists sorted by the comparator it is given.
    return a.deviceId < b.deviceId;
}

} // namespace

WGroupManage* WGroupManage::getInstance()
{
    // The lock covers the test and the creation together, so two threads making the first call
    // cannot both construct an instance. It is released on return and does not cover what the
    // caller then does with the pointer.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_instance)
        m_instance = new WGroupManage();
    return m_instance;
}

void WGroupManage::clear()
{
    // Pointers obtained from getInstance() dangle after this, so no thread may still be inside a
    // method that uses the object. Calling it with no instance does nothing, as deleting null is
    // harmless.
    std::lock_guard<std::mutex> lock(m_mutex);
    delete m_instance;
    m_instance = nullptr;
}

bool WGroupManage::registerGroupUpdateMonitor(const WCallbackInterface<int>& callback)
{
    // The monitor lives in WCallbackManage and not in this object, so clear() here does not itself
    // unregister it.
    return WCallbackManage::getInstance()->addGroupUpdateFunc(callback);
}

// Groups -----------------------------------------------------------------------

bool WGroupManage::createGroup(const std::string& name, const std::string& text,
                               const WCallbackInterface<WTokenCallback>& callback)
{
    // A top-level group is a child group whose parent id is empty; both kinds go out through the
    // same SDK call.
    return createChildGroup(std::string(), name, text, callback);
}

bool WGroupManage::createChildGroup(const std::string& parentId, const std::string& name, const std::string& text,
                                    const WCallbackInterface<WTokenCallback>& callback)
{
    // The lambda borrows its strings by reference, so it may run only while this call is on the
    // stack. createGroup, for one, passes a temporary as parentId. The same holds for the other
    // request lambdas here that capture with [&].
    return sendServiceRequest(callback, [&](unsigned int reqId) {
        return ZJ_CreateNewGroup(reqId, parentId.c_str(), name.c_str(), text.c_str());
    });
}

std::list<stru_ZJ_GROUP_NODE*> WGroupManage::getGroupList()
{
    // Only the list container belongs to the caller; the nodes it points to are the SDK's and must
    // not be deleted.
    return WCosList::nodes<stru_ZJ_GROUP_NODE, std::list<stru_ZJ_GROUP_NODE*>>(ZJ_GetGroupInfoList());
}

stru_ZJ_GROUP_NODE* WGroupManage::getGroupBean(const std::string& groupId)
{
    // A linear walk over a freshly read list. A node with another iFlag is passed over even when
    // its id matches, so callers treat such a group as one that does not exist.
    for (stru_ZJ_GROUP_NODE* group : getGroupList()) {
        if (group->iFlag == 1 && WSdkText::readField(group->acGroupId) == groupId)
            return group;
    }
    return nullptr;
}

// Finds the first group that belongs to the logged-in user and has no device nodes, or null. The
// count is of raw nodes: a group holding just one node with iFlag 0 is not unused, although
// getDeviceList returns an empty list for it.
stru_ZJ_GROUP_NODE* WGroupManage::getUnusedGroup()
{
    const std::string userId = WUserInfo::getInstance()->getUserId();
    for (stru_ZJ_GROUP_NODE* group : getGroupList()) {
        if (group->stDeviceList.uiCount == 0 && WSdkText::readField(group->acOwnerId) == userId)
            return group;
    }
    return nullptr;
}

std::list<win::DeviceBriefInfo> WGroupManage::getDeviceList(const std::string& groupId)
{
    // An id that getGroupBean does not find becomes a null group, for which the overload below
    // returns an empty list.
    return getDeviceList(getGroupBean(groupId));
}

// Builds one value record per device node. Its texts are copied out of the SDK's structures, so
// the result can be kept without holding on to the nodes.
std::list<win::DeviceBriefInfo> WGroupManage::getDeviceList(const stru_ZJ_GROUP_NODE* group)
{
    std::list<win::DeviceBriefInfo> devices;
    if (!group)
        return devices;
    // Group id and owner are the same for all devices of the group, so they are read once before
    // the loop.
    const std::string groupId = WSdkText::readField(group->acGroupId);
    const std::string ownerId = WSdkText::readField(group->acOwnerId);
    WDeviceConfig* config = WDeviceConfig::getInstance();
    WDeviceManage* manage = WDeviceManage::getInstance();
    for (const stru_ZJ_GROUP_DEVICE_NODE* node : WCosList::nodes<stru_ZJ_GROUP_DEVICE_NODE>(&group->stDeviceList)) {
        // Nodes with iFlag 0 are left out, so the result can be shorter than the group's uiCount:
        // three nodes, one of them with iFlag 0, give two entries.
        if (node->iFlag == 0)
            continue;
        win::DeviceBriefInfo info;
        info.listed = true;
        info.deviceId = WSdkText::readField(node->acDeviceId);
        info.groupId = groupId;
        info.ownerId = ownerId;
        info.nodeText2 = WSdkText::readField(node->acText2);
        info.nodeText3 = WSdkText::readField(node->acText3);
        info.nodeText4 = WSdkText::readField(node->acText4);
        // A device may be in the group without a configuration record. It is still listed, with
        // recordValue and deviceName as DeviceBriefInfo initialises them, so callers must not take
        // an empty name for a missing device.
        if (const stru_ZJ_DEVICE_INFO* record = config->getDeviceInfo(info.deviceId)) {
            info.recordValue = record->iPowerMode;
            info.deviceName = WSdkText::readField(record->acDeviceName);
        }
        // The status comes from WDeviceManage at the moment of the call; the returned entry does
        // not follow later changes.
        info.status = manage->getDeviceRealStatus(info.deviceId);
        devices.push_back(std::move(info));
    }
    return devices;
}

// Drops the success flag, so an empty result may also mean that the list could not be read.
// Callers that must tell the two apart use the overload below.
std::list<win::DeviceBriefInfo> WGroupManage::getDeviceListAll()
{
    std::list<win::DeviceBriefInfo> all;
    getDeviceListAll(&all);
    return all;
}

// Collects the devices of the groups with iFlag 1 into one list ordered by device id. The pointer
// must not be null; win_getDeviceListAll checks that for outside callers.
bool WGroupManage::getDeviceListAll(std::list<win::DeviceBriefInfo>* devices)
{
    // This alias is needed inside the loop, where a local list named `devices` hides the
    // parameter. Emptying the list before the read keeps old entries from surviving a failure.
    std::list<win::DeviceBriefInfo>& all = *devices;
    all.clear();
    // A null list is a read that failed (refused, or nobody logged in); an
    // account without groups gets an empty list.
    const stru_COS_LIST* groups = ZJ_GetGroupInfoList();
    if (!groups)
        return false;
    for (const stru_ZJ_GROUP_NODE* group : WCosList::nodes<stru_ZJ_GROUP_NODE>(groups)) {
        if (group->iFlag != 1)
            continue;
        // Each group's list is sorted by itself and then merged, which keeps `all` sorted after
        // every round. With A, C in `all` and B, C in this group the result is A, B, C, C: a
        // device found in two groups is listed twice, each entry with its own groupId.
        std::list<win::DeviceBriefInfo> devices = getDeviceList(group);
        devices.sort(byDeviceId); // stable
        // On equal ids the entry already in `all` stays first.
        all.merge(devices, byDeviceId);
    }
    // Reached also when no group qualified: true with an empty list means that there are no
    // devices.
    return true;
}

bool WGroupManage::updateGroup(const std::string& groupId, const std::string& name, const std::string& text,
                               const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(callback, [&](unsigned int reqId) {
        return ZJ_UserSetGroupInf(reqId, groupId.c_str(), name.c_str(), text.c_str());
    });
}

// Sent as a self-exit from the group, with no ownership test here. removeDevice uses the same SDK
// call to leave somebody else's group.
bool WGroupManage::deleteGroup(const std::string& groupId, const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(callback,
                              [&](unsigned int reqId) { return ZJ_UserSelfExitGroup(reqId, groupId.c_str()); });
}

// The answer comes from the device's configuration and not from the group list, so the id returned
// here may still be one that getGroupBean does not find.
std::string WGroupManage::getGroupIdByDeviceId(const std::string& deviceId)
{
    return WDeviceConfig::getInstance()->getGroupId(deviceId);
}

std::string WGroupManage::getOwnerIdByDeviceId(const std::string& deviceId)
{
    // Two look-ups in a row: device to group id through the configuration, then group id to node
    // through the SDK's list. If either finds nothing, the owner is the empty string.
    const stru_ZJ_GROUP_NODE* group = getGroupBean(getGroupIdByDeviceId(deviceId));
    return group ? WSdkText::readField(group->acOwnerId) : std::string();
}

bool WGroupManage::isSelfGroup(const std::string& groupId)
{
    const stru_ZJ_GROUP_NODE* group = getGroupBean(groupId);
    // The null test has to come first. A group that is not in the list counts as not owned, which
    // decides the branch taken in removeDevice.
    return group && WSdkText::readField(group->acOwnerId) == WUserInfo::getInstance()->getUserId();
}

// Roles, members and sharing -----------------------------------------------------

bool WGroupManage::createOrModifyRole(const std::string& groupId, const std::string& roleId, int value,
                                      const std::string& text, const WCallbackInterface<int>& callback)
{
    // Creating and modifying are one SDK call; nothing here looks up whether roleId exists, and
    // value and text pass through unchanged.
    return sendServiceRequest(callback, [&](unsigned int reqId) {
        return ZJ_UserCreatOrModifyRoleInf(reqId, groupId.c_str(), roleId.c_str(), value, text.c_str());
    });
}

bool WGroupManage::deleteRole(const std::string& groupId, const std::string& roleId,
                              const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(
        callback, [&](unsigned int reqId) { return ZJ_UserDeleteRoleId(reqId, groupId.c_str(), roleId.c_str()); });
}

bool WGroupManage::changeUserRole(const std::string& groupId, const std::string& userId, const std::string& roleId,
                                  const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(callback, [&](unsigned int reqId) {
        return ZJ_ChangeUserRoleIdInGroup(reqId, groupId.c_str(), userId.c_str(), roleId.c_str());
    });
}

bool WGroupManage::removeUser(const std::string& groupId, const std::string& userId,
                              const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(
        callback, [&](unsigned int reqId) { return ZJ_RemoveUserFromGroup(reqId, groupId.c_str(), userId.c_str()); });
}

bool WGroupManage::userJoinGroup(const std::string& text1, const std::string& text2, const std::string& text3,
                                 const WCallbackInterface<int>& callback)
{
    // The three texts reach the SDK unchanged and in this order; nothing here checks or reorders
    // them.
    return sendServiceRequest(callback, [&](unsigned int reqId) {
        return ZJ_UserSelfJoinGroup(reqId, text1.c_str(), text2.c_str(), text3.c_str());
    });
}

bool WGroupManage::addUserToGroupByUserId(const std::string& groupId, const std::string& userId,
                                          const std::string& roleId, const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(callback, [&](unsigned int reqId) {
        return ZJ_AddUserToGroupByUserId(reqId, groupId.c_str(), userId.c_str(), roleId.c_str());
    });
}

bool WGroupManage::addUserToGroupByUserId(const std::string& groupId, const std::string& userId,
                                          const WCallbackInterface<int>& callback)
{
    // kDefaultRole becomes a temporary string for the roleId parameter, and the fourth argument
    // selects the overload above.
    return addUserToGroupByUserId(groupId, userId, kDefaultRole, callback);
}

bool WGroupManage::shareDeviceToUserId(const std::string& deviceId, const std::string& userId,
                                       const std::string& roleId, const WCallbackInterface<int>& callback)
{
    // What is shared is the device's whole group: the user becomes a member of it, and the request
    // does not name the device. Sharing one device of a group that holds several therefore covers
    // the group.
    return addUserToGroupByUserId(getGroupIdByDeviceId(deviceId), userId, roleId, callback);
}

bool WGroupManage::shareDeviceToUserId(const std::string& deviceId, const std::string& userId,
                                       const WCallbackInterface<int>& callback)
{
    return shareDeviceToUserId(deviceId, userId, kDefaultRole, callback);
}

bool WGroupManage::inviteUserByUserId(const std::string& groupId, const std::string& userId, const std::string& roleId,
                                      const WCallbackInterface<int>& callback)
{
    // An invitation by user id is the same request as a direct add; the second name exists only in
    // this interface.
    return addUserToGroupByUserId(groupId, userId, roleId, callback);
}

bool WGroupManage::inviteUserByAccount(const std::string& groupId, const std::string& account, int value,
                                       const std::string& roleId, const WCallbackInterface<int>& callback)
{
    // Unlike inviteUserByUserId this has an SDK call of its own, which takes the account and the
    // caller's value in place of a user id.
    return sendServiceRequest(callback, [&](unsigned int reqId) {
        return ZJ_AddUserToGroupByAccout(reqId, groupId.c_str(), account.c_str(), value, roleId.c_str());
    });
}

// Devices ------------------------------------------------------------------------

bool WGroupManage::addDevice(const std::string& groupId, const std::string& deviceId,
                             const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(
        callback, [&](unsigned int reqId) { return ZJ_AddDeviceinGroup(reqId, groupId.c_str(), deviceId.c_str()); });
}

bool WGroupManage::addDevice(const std::string& deviceId, const WCallbackInterface<int>& callback)
{
    // The first step carries the caller's time-out and owner: the caller
    // hears of a group creation that never answers, and a caller that dies
    // withdraws the second step with the first. A new group every time; an
    // unused one is never reused.
    const std::uint64_t link = WCallbackManage::getInstance()->ownerLink(callback.owner);
    WCallbackInterface<WTokenCallback> created;
    // The full time-out is given to each step, not shared between them: with a time-out of 10 the
    // two steps together may take up to 20.
    created.timeout = callback.timeout;
    created.owner = callback.owner;
    // Runs after addDevice has returned, so callback, device id and link are captured by value. On
    // code 0 the answer's text1 is used as the id of the new group.
    created.func = [callback, deviceId, link](WCallback<WTokenCallback> answer) {
        if (answer.code == 0) {
            addDeviceToNewGroup(link, answer.data.text1, deviceId, callback);
            return;
        }
        // A failed creation ends the operation, and the caller gets the creation's code in both
        // fields: code 5 arrives as code 5 and data 5.
        if (callback.func) {
            WCallback<int> failed;
            failed.code = answer.code;
            failed.data = answer.code;
            callback.func(failed);
        }
    };
    // The result tells only about the creation request. How the second step goes is reported
    // through the callback alone.
    return createGroup(std::string(), std::string(), created);
}

// Registers the caller for the device request, then sends it. A failure, whether refused at once
// or answered later, also deletes the group just made when a callback is set. Only the first
// outcome reaches the caller.
void WGroupManage::addDeviceToNewGroup(std::uint64_t ownerLink, const std::string& groupId, const std::string& deviceId,
                                       const WCallbackInterface<int>& callback)
{
    // The caller's addDevice has already returned true, so a refusal of this
    // step is its answer. The flag keeps it to one answer should the
    // registration's time-out have run meanwhile.
    auto answered = std::make_shared<std::atomic<bool>>(false);
    WCallbackInterface<int> once;
    once.timeout = callback.timeout;
    once.owner = callback.owner;
    WCallbackManage* hub = WCallbackManage::getInstance();
    // The id is drawn here because the registration goes through addFollowUp, which needs the
    // owner link taken when the operation began. That is why sendServiceRequest is not used.
    const int reqId = ZJ_GetOneReqId();
    if (callback.func) {
        once.func = [answered, function = callback.func, groupId](WCallback<int> answer) {
            // exchange returns the old value, so the first outcome sees false and goes on, while a
            // later one sees true and stops. A plain load followed by a store would let two
            // threads both pass.
            if (answered->exchange(true))
                return;
            // The device did not come: the group made for it goes too.
            if (answer.code != 0 || answer.data != 0)
                removeUnusedGroup(groupId);
            function(answer);
        };
        // An owner that withdrew while the group was being made has cancelled
        // the whole operation.
        if (!hub->addFollowUp(ownerLink, reqId, once))
            return;
    }
    // The registration stands before this call, because the answer may come on another thread
    // before the call returns. Without a callback function nothing was registered, and the request
    // is sent all the same.
    const int result = ZJ_AddDeviceinGroup(static_cast<unsigned int>(reqId), groupId.c_str(), deviceId.c_str());
    if (result == 0)
        return;
    // No answer is expected for a refused request, so its registration is withdrawn before the
    // caller is told.
    hub->removeFunc(reqId);
    removeUnusedGroup(groupId);
    // If the registered function has already answered, the flag is set and the refusal is dropped.
    // Otherwise the SDK's result becomes both code and data, so a result of -3 is reported as -3
    // in each.
    if (callback.func && !answered->exchange(true)) {
        WCallback<int> refused;
        refused.code = result;
        refused.data = result;
        callback.func(refused);
    }
}

void WGroupManage::removeUnusedGroup(const std::string& groupId)
{
    // Nobody waits for this answer: a group left behind is only clutter.
    getInstance()->deleteGroup(groupId, WCallbackInterface<int>());
}

bool WGroupManage::removeDevice(const std::string& groupId, const std::string& deviceId,
                                const WCallbackInterface<int>& callback)
{
    // A device of someone else's group is a shared one: removing it means
    // leaving that group.
    const int reqId = ZJ_GetOneReqId();
    // Both branches below send under this one id, so the callback is registered once, ahead of
    // either, and is in place when the answer comes.
    WCallbackManage::getInstance()->addFunc(reqId, callback);
    const unsigned int id = static_cast<unsigned int>(reqId);
    // The leaving branch does not use deviceId: the user gives up the whole group and with it the
    // group's other devices. A groupId that is not in the list also goes that way, since
    // isSelfGroup is false for it.
    if (isSelfGroup(groupId))
        return ZJ_RemoveDevice(id, groupId.c_str(), deviceId.c_str()) == 0;
    return ZJ_UserSelfExitGroup(id, groupId.c_str()) == 0;
}

bool WGroupManage::removeDevice(const std::string& deviceId, const WCallbackInterface<int>& callback)
{
    // The group is the one the configuration names for the device, so the caller cannot choose
    // between two groups that both hold it.
    return removeDevice(getGroupIdByDeviceId(deviceId), deviceId, callback);
}

// Exported functions -------------------------------------------------------------

bool win_registerGroupUpdateMonitor(const WCallbackInterface<int>& callback)
{
    return WGroupManage::getInstance()->registerGroupUpdateMonitor(callback);
}

std::list<stru_ZJ_GROUP_NODE*> win_getGroupList()
{
    return WGroupManage::getInstance()->getGroupList();
}

// Null when no group with iFlag 1 has this id. The node is the SDK's, so the caller must not free
// it.
stru_ZJ_GROUP_NODE* win_getGroupBean(const std::string& groupId)
{
    return WGroupManage::getInstance()->getGroupBean(groupId);
}

stru_ZJ_GROUP_NODE* getUnusedGroup()
{
    return WGroupManage::getInstance()->getUnusedGroup();
}

std::list<win::DeviceBriefInfo> win_getDeviceList(const std::string& groupId)
{
    return WGroupManage::getInstance()->getDeviceList(groupId);
}

std::list<win::DeviceBriefInfo> win_getDeviceListAll()
{
    return WGroupManage::getInstance()->getDeviceListAll();
}

bool win_getDeviceListAll(std::list<win::DeviceBriefInfo>* devices)
{
    // The method dereferences the pointer without a test, so null is turned away here. False thus
    // means either a null argument or a group list that could not be read.
    if (!devices)
        return false;
    return WGroupManage::getInstance()->getDeviceListAll(devices);
}

std::string win_getGroupIdByDeviceId(const std::string& deviceId)
{
    return WGroupManage::getInstance()->getGroupIdByDeviceId(deviceId);
}

std::string win_getOwnerIdByDeviceId(const std::string& deviceId)
{
    return WGroupManage::getInstance()->getOwnerIdByDeviceId(deviceId);
}

// Takes a bare function and wraps it, so callers of this export cannot name an owner or a
// time-out. The exports that take a WCallbackInterface pass on whatever it holds.
bool win_createGroup(const std::string& name, const std::string& text,
                     const std::function<void(WCallback<WTokenCallback>)>& function)
{
    return WGroupManage::getInstance()->createGroup(name, text, WCallbackInterface<WTokenCallback>(function));
}

bool win_createChildGroup(const std::string& parentId, const std::string& name, const std::string& text,
                          const std::function<void(WCallback<WTokenCallback>)>& function)
{
    return WGroupManage::getInstance()->createChildGroup(parentId, name, text,
                                                         WCallbackInterface<WTokenCallback>(function));
}

bool win_updateGroup(const std::string& groupId, const std::string& name, const std::string& text,
                     const WCallbackInterface<int>& callback)
{
    return WGroupManage::getInstance()->updateGroup(groupId, name, text, callback);
}

bool win_deleteGroup(const std::string& groupId, const WCallbackInterface<int>& callback)
{
    return WGroupManage::getInstance()->deleteGroup(groupId, callback);
}

bool win_userExitGroup(const std::string& groupId, const WCallbackInterface<int>& callback)
{
    // The same request as win_deleteGroup: the two exports differ in name only.
    return WGroupManage::getInstance()->deleteGroup(groupId, callback);
}

bool win_createOrModifyRole(const std::string& groupId, const std::string& roleId, int value, const std::string& text,
                            const WCallbackInterface<int>& callback)
{
    return WGroupManage::getInstance()->createOrModifyRole(groupId, roleId, value, text, callback);
}

bool win_deleteRole(const std::string& groupId, const std::string& roleId, const WCallbackInterface<int>& callback)
{
    return WGroupManage::getInstance()->deleteRole(groupId, roleId, callback);
}

bool win_changeUserRole(const std::string& groupId, const std::string& userId, const std::string& roleId,
                        const WCallbackInterface<int>& callback)
{
    return WGroupManage::getInstance()->changeUserRole(groupId, userId, roleId, callback);
}

bool win_removeUser(const std::string& groupId, const std::string& userId, const WCallbackInterface<int>& callback)
{
    return WGroupManage::getInstance()->removeUser(groupId, userId, callback);
}

bool win_userJoinGroup(const std::string& text1, const std::string& text2, const std::string& text3,
                       const WCallbackInterface<int>& callback)
{
    return WGroupManage::getInstance()->userJoinGroup(text1, text2, text3, callback);
}

bool win_addUserToGroupByUserId(const std::string& groupId, const std::string& userId, const std::string& roleId,
                                const WCallbackInterface<int>& callback)
{
    return WGroupManage::getInstance()->addUserToGroupByUserId(groupId, userId, roleId, callback);
}

bool win_addUserToGroupByUserId(const std::string& groupId, const std::string& userId,
                                const WCallbackInterface<int>& callback)
{
    return WGroupManage::getInstance()->addUserToGroupByUserId(groupId, userId, callback);
}

bool win_inviteUserByUserId(const std::string& groupId, const std::string& userId, const std::string& roleId,
                            const WCallbackInterface<int>& callback)
{
    return WGroupManage::getInstance()->inviteUserByUserId(groupId, userId, roleId, callback);
}

bool win_inviteUserByAccount(const std::string& groupId, const std::string& account, int value,
                             const std::string& roleId, const WCallbackInterface<int>& callback)
{
    return WGroupManage::getInstance()->inviteUserByAccount(groupId, account, value, roleId, callback);
}

bool win_shareDeviceToUserId(const std::string& deviceId, const std::string& userId, const std::string& roleId,
                             const WCallbackInterface<int>& callback)
{
    return WGroupManage::getInstance()->shareDeviceToUserId(deviceId, userId, roleId, callback);
}

bool win_shareDeviceToUserId(const std::string& deviceId, const std::string& userId,
                             const WCallbackInterface<int>& callback)
{
    return WGroupManage::getInstance()->shareDeviceToUserId(deviceId, userId, callback);
}

bool win_addDevice(const std::string& groupId, const std::string& deviceId, const WCallbackInterface<int>& callback)
{
    return WGroupManage::getInstance()->addDevice(groupId, deviceId, callback);
}

bool win_addDevice(const std::string& deviceId, const WCallbackInterface<int>& callback)
{
    // Makes a new group for the device on each call. Callers that already have a group should use
    // the overload with a groupId.
    return WGroupManage::getInstance()->addDevice(deviceId, callback);
}

bool win_removeDevice(const std::string& groupId, const std::string& deviceId, const WCallbackInterface<int>& callback)
{
    return WGroupManage::getInstance()->removeDevice(groupId, deviceId, callback);
}

bool win_removeDevice(const std::string& deviceId, const WCallbackInterface<int>& callback)
{
    return WGroupManage::getInstance()->removeDevice(deviceId, callback);
}
