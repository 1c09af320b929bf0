#ifndef WARDEYE_GROUPMANAGER_H
#define WARDEYE_GROUPMANAGER_H

#include <QList>
#include <QObject>
#include <QString>

#include "GroupInfo.h"

// The logged-in account's local device groups, kept in "group.data" of the
// account's folder; the cloud knows nothing of them. Group 1000 is the
// default group, whose name follows the interface language. Which device is
// in which group is DeviceManager's.
//
// GUI thread only. One per login: getInstance() creates it and loads the
// groups, clear() deletes it at logout.
class GroupManager : public QObject
{
    Q_OBJECT
public:
    static GroupManager* getInstance();
    static void clear();

    QList<GroupInfo> getGroupList() const;
    // Id -1 and an empty name when there is no such group.
    GroupInfo getGroupInfo(int id) const;
    bool exist(int id) const;
    // Exact, case-sensitive comparison with every group but exceptId (pass
    // -1 when creating).
    bool isDuplicateName(const QString& name, int exceptId) const;
    bool isMaxGroupNum() const;
    static int getDefaultGroupId() { return 1000; }
    static int getMaxGroupNum() { return 20; }
    // Not enforced here; the pages that edit names use it.
    static int getGroupNameMaxLength() { return 20; }

    // False (with a warning, nothing changed) at 20 groups, for an id that
    // exists already, or a name in use. The name is stored cleaned
    // (NameText: one line, trimmed). On success info.id is the new id.
    bool addGroup(GroupInfo& info);
    // Renames; false when there is no such group. The name is cleaned
    // (NameText) but not checked.
    bool modifyGroupInfo(const GroupInfo& info);
    // Moves the group's devices to the default group first; false for the
    // default group and for an unknown id.
    bool deleteGroup(int id);

signals:
    void sendAddedGroup(GroupInfo info);
    void sendUpdateGroup(int groupId);
    void sendDeleteGroup(int groupId);

private:
    explicit GroupManager(QObject* parent = nullptr);
    void initData();
    void saveData();

    QList<GroupInfo> groupList;
};

#endif // WARDEYE_GROUPMANAGER_H
