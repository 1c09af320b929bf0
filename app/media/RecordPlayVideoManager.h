#pragma once

#include "AlarmEventInfo.h"
#include "RecordVideoInfo.h"
#include "win_media_types.h"

#include <QDate>
#include <QMap>
#include <QObject>
#include <QSet>

class QTimer;

// The timeline store the playback page, the download dialogs and the
// playback pool read: per device the union of both sources' calendars, and
// per device and day one merged list of recording slices (storage card and
// cloud without overlaps: where they overlap the card wins) and one list of
// events (storage-card events, then cloud events). It fills itself from the
// two RecordVideoManager sources and rebuilds an entry whenever a source
// announces an answer. While the auto update is on, today's lists of every
// device are fetched again every 180 s; the cached lists are served until
// the new answers replace them.
//
// GUI thread only. One instance, made by getInstance(); clear() deletes it
// and both sources at logout.
class RecordPlayVideoManager : public QObject
{
    Q_OBJECT

public:
    static RecordPlayVideoManager* getInstance();
    static void clear();
    // Empties the merged and the sources' day lists; calendars stay.
    void clearData();

    void updateRecordCalender(const QString& deviceId);
    void updateEventCalender(const QString& deviceId);
    // Nothing for a device with neither cloud package nor storage card.
    // `force`: see RecordVideoManager.
    void updateRecordList(const QString& deviceId, const QDateTime& date, bool force = false);
    void updateEventRecordList(const QString& deviceId, const QDateTime& date, bool force = false);

    // A reader that finds no entry asks the sources and returns empty.
    QSet<QDate> getRecordCalender(const QString& deviceId, const QDate& from, const QDate& to);
    QSet<QDate> getEventCalender(const QString& deviceId, const QDate& from, const QDate& to);
    QList<RecordVideoInfo> getRecordList(const QString& deviceId, const QDate& date);
    bool hasRecord(const QString& deviceId, const QDate& date) const;
    // True when the day's merged list is here and neither source is still
    // asking for it (nothing is asked).
    bool isRecordListCached(const QString& deviceId, const QDate& date) const;
    // True while either source is asking for the day's list.
    bool isRecordListPending(const QString& deviceId, const QDate& date) const;
    // Start of the first or the last merged slice (not its end); invalid
    // when the day is not cached or empty.
    QDateTime getFirstDateTime(const QString& deviceId, const QDate& date) const;
    QDateTime getLastDateTime(const QString& deviceId, const QDate& date) const;
    // End of the last merged slice: where the day's recordings stop;
    // invalid when the day is not cached or empty.
    QDateTime getLastEndDateTime(const QString& deviceId, const QDate& date) const;
    // The slice where playback at `time` begins; false (info untouched) when
    // no slice of that day ends after it.
    bool getStartTime(const QString& deviceId, const QDateTime& time, RecordVideoInfo& info);
    // The download pieces between two times, from the cached day of `from`
    // only (nothing is asked).
    QList<RecordVideoInfo> getRecordList(const QString& deviceId, const QDateTime& from, const QDateTime& to) const;
    // The day's events as time-axis stretches; eventType -1: all.
    QList<RecordVideoInfo> getEventRecordList(const QString& deviceId, const QDate& date, int eventType);
    // Positions offset .. offset + count - 1 of the day's events, then
    // filtered by type (-1: all); nothing is asked.
    QList<AlarmEventInfo> getEventInfoList(const QString& deviceId, const QDate& date, int offset, int count,
                                           int eventType) const;
    // Forgets the day's events here and in both sources and fetches them
    // again (after events were deleted).
    void clearEventCache(const QString& deviceId, const QDate& date);

    void setVideoAutoUpdateState(bool on);
    // Fetches today's record and event lists of every device again.
    void updateCurDateData();

    // The merge of one day's storage-card and cloud slices (each sorted and
    // joined): time order, the card slice taken first on equal starts; where
    // they overlap the cloud keeps only what lies before and after the card,
    // cut 1 s away from it.
    static QList<RecordVideoInfo> mergeSources(const QList<RecordVideoInfo>& local,
                                               const QList<RecordVideoInfo>& cloud);
    // `list` is a merged day (time order, no overlaps).
    static bool startTimeIn(const QList<RecordVideoInfo>& list, const QDateTime& time, RecordVideoInfo& info);
    // Slices cut to [from, to]; consecutive slices of one source become one
    // piece (gaps included).
    static QList<RecordVideoInfo> downloadPieces(const QList<RecordVideoInfo>& list, const QDateTime& from,
                                                 const QDateTime& to);
    static QList<AlarmEventInfo> eventPage(const QList<AlarmEventInfo>& list, int offset, int count, int eventType);

signals:
    void sendRecordCalenderUpdate(const QString& deviceId);
    void sendEventCalenderUpdate(const QString& deviceId);
    void sendRecordVideoUpdate(const QString& deviceId, const QDate& date);
    void sendEventVideoUpdate(const QString& deviceId, const QDate& date);

public slots:
    void onRecordCalenderUpdate(win::PlayStreamType playType, const QString& deviceId);
    void onEventCalenderUpdate(win::PlayStreamType playType, const QString& deviceId);
    void onRecordVideoUpdate(win::PlayStreamType playType, const QString& deviceId, const QDate& date);
    void onEventVideoUpdate(win::PlayStreamType playType, const QString& deviceId, const QDate& date);
    void onDeleteEventFinished(const QString& deviceId, const QDate& date);
    // What the refresh timer runs every 180 s.
    void onTimerOut();

private:
    RecordPlayVideoManager();
    ~RecordPlayVideoManager() override;

    bool skipsDevice(const QString& deviceId);
    void margeRecordCalender(const QString& deviceId);
    void margeEventCalender(const QString& deviceId);
    void margeRecordVideo(const QString& deviceId, const QDate& date);
    void margeEventVideo(const QString& deviceId, const QDate& date);

    QMap<QString, QSet<QDate>> recordCalenders;
    QMap<QString, QSet<QDate>> eventCalenders;
    QMap<QString, QList<RecordVideoInfo>> recordLists;
    QMap<QString, QList<AlarmEventInfo>> eventLists;
    QTimer* timer = nullptr;
};
