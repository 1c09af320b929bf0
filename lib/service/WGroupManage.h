/*
 * Declares the single entry point for group, role, sharing and device operations. Requests return
 * a bool at once and deliver their outcome later through the callback, while the list and look-up
 * methods answer directly from the SDK's current data. Group pointers handed out belong to the
 * SDK, whereas DeviceBriefInfo lists are the caller's own values. The only static data are the
 * instance pointer, the mutex guarding its creation and deletion, and the default role.
 */
#ifndef KORVANE_WGROUPMANAGE_H
#define KORVANE_WGROUPMANAGE_H

#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <string>

#include "WCallbackInterface.h"
#include "WCallbackRecords.h"
#include "client_sdk.h"
#include "win_group.h"

// Groups, sharing, adding and removing devices, and the device lists. Holds
// no state and takes no lock of its own; group nodes are the SDK's.
class WGroupManage
{
public:
    // Never null: creates the instance when there is none. The caller must not delete it.
    static WGroupManage* getInstance();
    // Deletes the instance; fetch a new pointer through getInstance() afterwards.
    static void clear();

    bool registerGroupUpdateMonitor(const WCallbackInterface<int>& callback);

    bool createGroup(const std::string& name, const std::string& text,
                     const WCallbackInterface<WTokenCallback>& callback);
    bool createChildGroup(const std::string& parentId, const std::string& name, const std::string& text,
                          const WCallbackInterface<WTokenCallback>& callback);
    std::list<stru_ZJ_GROUP_NODE*> getGroupList();
    // Empty both for an unknown group and for one without listed devices.
    std::list<win::DeviceBriefInfo> getDeviceList(const std::string& groupId);
    // Accepts null and then returns an empty list.
    std::list<win::DeviceBriefInfo> getDeviceList(const stru_ZJ_GROUP_NODE* group);
    // Sorted by device id; a device that is in two groups appears twice.
    std::list<win::DeviceBriefInfo> getDeviceListAll();
    // False when the SDK gave no group list: *devices is then empty.
    bool getDeviceListAll(std::list<win::DeviceBriefInfo>* devices);
    // Null when there is no such group with iFlag 1, so test the result before use.
    stru_ZJ_GROUP_NODE* getGroupBean(const std::string& groupId);
    stru_ZJ_GROUP_NODE* getUnusedGroup();
    bool updateGroup(const std::string& groupId, const std::string& name, const std::string& text,
                     const WCallbackInterface<int>& callback);
    // Also the way to leave a group: it sends the self-exit request.
    bool deleteGroup(const std::string& groupId, const WCallbackInterface<int>& callback);
    // Taken from the device's configuration, without checking that the group is in the group list.
    std::string getGroupIdByDeviceId(const std::string& deviceId);
    std::string getOwnerIdByDeviceId(const std::string& deviceId);

    bool createOrModifyRole(const std::string& groupId, const std::string& roleId, int value, const std::string& text,
                            const WCallbackInterface<int>& callback);
    bool deleteRole(const std::string& groupId, const std::string& roleId, const WCallbackInterface<int>& callback);
    bool changeUserRole(const std::string& groupId, const std::string& userId, const std::string& roleId,
                        const WCallbackInterface<int>& callback);
    bool removeUser(const std::string& groupId, const std::string& userId, const WCallbackInterface<int>& callback);
    bool userJoinGroup(const std::string& text1, const std::string& text2, const std::string& text3,
                       const WCallbackInterface<int>& callback);
    bool addUserToGroupByUserId(const std::string& groupId, const std::string& userId, const std::string& roleId,
                                const WCallbackInterface<int>& callback);
    bool addUserToGroupByUserId(const std::string& groupId, const std::string& userId,
                                const WCallbackInterface<int>& callback);
    // Adds the user to the device's whole group, not to the single device.
    bool shareDeviceToUserId(const std::string& deviceId, const std::string& userId, const std::string& roleId,
                             const WCallbackInterface<int>& callback);
    bool shareDeviceToUserId(const std::string& deviceId, const std::string& userId,
                             const WCallbackInterface<int>& callback);
    bool inviteUserByUserId(const std::string& groupId, const std::string& userId, const std::string& roleId,
                            const WCallbackInterface<int>& callback);
    bool inviteUserByAccount(const std::string& groupId, const std::string& account, int value,
                             const std::string& roleId, const WCallbackInterface<int>& callback);

    bool addDevice(const std::string& groupId, const std::string& deviceId, const WCallbackInterface<int>& callback);
    // Makes a new group first and then adds the device to it. True means only that the first
    // request was accepted; the callback gets a single answer for both steps.
    bool addDevice(const std::string& deviceId, const WCallbackInterface<int>& callback);
    // For a group the user does not own this leaves the group, whatever deviceId says.
    bool removeDevice(const std::string& groupId, const std::string& deviceId, const WCallbackInterface<int>& callback);
    bool removeDevice(const std::string& deviceId, const WCallbackInterface<int>& callback);

    // The role a share gives when none is named: a viewer.
    static const char* const kDefaultRole;

private:
    // Private, so getInstance() is the only way to get an object.
    WGroupManage() = default;

    // The group exists (valid) and the logged-in user owns it.
    bool isSelfGroup(const std::string& groupId);
    // The second step of adding a device, on the SDK's thread.
    static void addDeviceToNewGroup(std::uint64_t ownerLink, const std::string& groupId, const std::string& deviceId,
                                    const WCallbackInterface<int>& callback);
    // Deletes the group made for a device whose add failed; its answer is
    // not awaited.
    static void removeUnusedGroup(const std::string& groupId);

    static WGroupManage* m_instance;
    // Guards m_instance alone; the operations themselves run without it.
    static std::mutex m_mutex;
};

#endif
