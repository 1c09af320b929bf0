#pragma once

#include "AlarmEventInfo.h"

#include <QString>

// The record the pop-ups and the face list keep for one device event notice:
// cloud play type, the notice's type, id (UTF-8), recognition list and time
// ("yyyy-MM-dd HH:mm:ss"; an unreadable time gives an invalid start and end)
// and the given clip length. The face fields are left empty.
namespace EventNotice {
AlarmEventInfo toAlarmEvent(const QString& deviceId, const win::DeviceEventInfo& notice, qint64 duration);
}
