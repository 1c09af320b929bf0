#pragma once

#include "GroupInfo.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

// Converters between the account's local data documents and Qt values.
// group.data: {"groupList": [{"Id": int, "Name": string}, ...]} in list order.
// device.data: {"DeviceIdList": [{"DeviceId": string, "GroupId": int}, ...]}
// in ascending device id order. Both are written indented (four spaces, keys
// sorted, a line feed at the end). Parsing never fails loudly: unusable text
// gives empty or defaulted values.
class JsonUtils : public QObject
{
    Q_OBJECT

public:
    explicit JsonUtils(QObject* parent = nullptr);

    static QString getGroupInfoJson(QList<GroupInfo> list);
    // One GroupInfo per array element, in order; an Id that is not an integral
    // number in the int range reads as 0, a Name that is not a string as "".
    static QList<GroupInfo> jsonToGroupList(const QString& text);

    static QString getDeviceIdJson(QMap<QString, int> map);
    // A later element with the same DeviceId replaces an earlier one.
    static QMap<QString, int> jsonToDeviceIdMap(const QString& text);
};
