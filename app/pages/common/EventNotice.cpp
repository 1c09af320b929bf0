/*
 * Copies a device notice into the record used by the pages, turning its text time into a start and
 * an end.
 */
#include "EventNotice.h"

namespace EventNotice {

AlarmEventInfo toAlarmEvent(const QString& deviceId, const win::DeviceEventInfo& notice, qint64 duration)
{
    AlarmEventInfo info;
    info.deviceId = deviceId;
    info.playType = 2;
    info.eventType = notice.eventType;
    info.eventId = QString::fromStdString(notice.eventId);
    info.aiReconList = notice.recognitions;
    info.start = QDateTime::fromString(QString::fromStdString(notice.time), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    info.duration = duration;
    // A start of 10:00:00 with a duration of 30 ends at 10:00:30.
    info.end = info.start.addSecs(duration);
    return info;
}

} // namespace EventNotice
