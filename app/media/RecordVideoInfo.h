#pragma once

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSet>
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

// A calendar reader of the timeline caches: an empty id gives nothing; a
// device without an entry gets ask() and nothing; otherwise its cached days
// from `from` to `to`, both included.
template <typename Ask>
QSet<QDate> cachedDays(const QMap<QString, QSet<QDate>>& calendars, const QString& deviceId, const QDate& from,
                       const QDate& to, Ask ask)
{
    QSet<QDate> result;
    if (deviceId.isEmpty())
        return result;
    const auto it = calendars.constFind(deviceId);
    if (it == calendars.constEnd()) {
        ask();
        return result;
    }
    for (const QDate& day : *it) {
        if (day >= from && day <= to)
            result.insert(day);
    }
    return result;
}
