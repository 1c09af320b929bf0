#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// One stretch of the time axis: a recording slice, or an event's clip.
// A default value has an empty deviceId (the merges read that as "nothing
// taken yet") and invalid times. The sources store slice times with their
// fixed offset from UTC (the same wall time as local time).
struct RecordVideoInfo
{
    QString deviceId;
    int playType = 0;  // win::PlayStreamType: 1 storage card, 2 cloud
    int eventType = 0; // 0 for a recording slice
    int isEvent = 0;
    QDateTime start; // first second
    QDateTime end;   // last second
};

// The key of one device's day in the timeline caches: the id followed
// directly by the date as "yyMMdd".
inline QString recordDayKey(const QString& deviceId, const QDate& date)
{
    return deviceId + date.toString(QStringLiteral("yyMMdd"));
}
