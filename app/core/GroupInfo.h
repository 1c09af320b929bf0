#pragma once

#include <QMetaType>
#include <QString>

// One local device group. Groups exist only on this computer; id 1000 is the
// default group, and id -1 with an empty name stands for "no group".
struct GroupInfo
{
    int id = -1;
    QString name;

    GroupInfo() = default;
    GroupInfo(int groupId, const QString& groupName) : id(groupId), name(groupName) {}

    bool operator==(const GroupInfo& other) const { return id == other.id && name == other.name; }
    bool operator!=(const GroupInfo& other) const { return !(*this == other); }
};

Q_DECLARE_METATYPE(GroupInfo)
