#pragma once

#include "AlarmEventInfo.h"
#include "RecordVideoInfo.h"
#include "WCallbackObject.h"
#include "win_media_types.h"

#include <QDate>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QSet>

// What one recording source holds for the account's devices: the days with
// recordings, the days with events, and per device and day the recording
// slices (sorted and joined) and the events. Two instances: the storage card
// ("local", type 1) and the cloud (type 2).
//
// Threads: everything here is called on the GUI thread. An answer is
// converted on the SDK thread that delivers it and handed to the GUI thread
// (GuiThread), where it is stored before its signal is emitted; so the caches
// are only ever touched on the GUI thread and need no lock. Signals are
// therefore emitted on the GUI thread too.
//
// A day moves from absent to pending (an empty list while the request is
// out) to answered. A failed or refused request makes a pending day absent
// again, so the next reader asks again; a day that was answered before keeps
// its list. A day is asked for once at a time: requests for a pending day
// send nothing. An answer that arrives after its day was dropped (clearData,
// clearEventDay) is stale and stored nowhere.
//
// The storage card answers at most 200 slices a request. A full answer is
// followed by a request from the end of its last slice (same device and day)
// until an answer holds fewer, adds nothing new, or the day is over; the
// pages are gathered aside and the day is stored and announced once, when it
// is all in. A failed page fails the whole day.
//
// The storage-card instance asks nothing for a device without a card.
// Created on first use; clear() deletes both at logout, which withdraws
// their pending answers.
class RecordVideoManager : public QObject, public WCallbackObject
{
    Q_OBJECT

public:
    static RecordVideoManager* getLocalInstance();
    static RecordVideoManager* getCloudInstance();
    // Deletes the cloud, then the local instance.
    static void clear();

    win::PlayStreamType getPlayType() const { return playType; }

    void updateRecordCalender(const QString& deviceId);
    void updateEventCalender(const QString& deviceId);
    // `force` asks again for a cached day as well (the cached list is served
    // until the answer replaces it); never for a day already being asked for.
    void updateRecordList(const QString& deviceId, const QDateTime& date, bool force = false);
    void updateEventRecordList(const QString& deviceId, const QDateTime& date, bool force = false);

    // A reader that finds no entry asks for it and returns an empty result.
    QSet<QDate> getRecordCalender(const QString& deviceId, const QDate& from, const QDate& to);
    QSet<QDate> getEventCalender(const QString& deviceId, const QDate& from, const QDate& to);
    QList<RecordVideoInfo> getRecordList(const QString& deviceId, const QDate& date);
    QList<AlarmEventInfo> getEventRecordList(const QString& deviceId, const QDate& date);
    // True while the day's record list is being asked for.
    bool isRecordListPending(const QString& deviceId, const QDate& date) const;

    // Empties the day lists (the calendars stay).
    void clearData();
    // Forgets one day's events, so that the next reader asks again.
    void clearEventDay(const QString& deviceId, const QDate& date);

    // One source's slices sorted by start, with touching (end + 1 s = next
    // start) and overlapping slices joined. A joined slice keeps the fields
    // of the first slice of its run.
    static QList<RecordVideoInfo> mergeTimeData(QList<RecordVideoInfo> list);

signals:
    void sendRecordCalenderUpdate(win::PlayStreamType playType, const QString& deviceId);
    void sendEventCalenderUpdate(win::PlayStreamType playType, const QString& deviceId);
    void sendRecordVideoUpdate(win::PlayStreamType playType, const QString& deviceId, const QDate& date);
    void sendEventVideoUpdate(win::PlayStreamType playType, const QString& deviceId, const QDate& date);
    void sendEventRequestFailed(const QString& deviceId, const QDateTime& date);

private slots:
    // Asks again 2000 ms later, for as long as this instance lives.
    void onEventRequestFailed(const QString& deviceId, const QDateTime& date);

private:
    explicit RecordVideoManager(win::PlayStreamType type);
    ~RecordVideoManager() override;

    // A request that is out: its serial, and whether the day had no list
    // before it (so that a failure makes the day absent again).
    struct Pending
    {
        quint64 serial = 0;
        bool placeholder = false;
        // Storage-card pages in so far, and their slices' starts (ms).
        QList<RecordVideoInfo> pages;
        QSet<qint64> starts;
    };
    struct RecordAnswer;
    friend struct RecordAnswer;

    // Asks for the day's slices from `from`; false when nothing was sent.
    bool sendRecordPage(const QString& deviceId, const QDate& date, const QString& key, quint64 serial,
                        const QString& from);

    bool canRequest(const QString& deviceId);
    void updateCalender(const QString& deviceId, bool events);
    // Marks the day pending and returns the request's serial; 0 when the day
    // is not to be asked for.
    template <typename List>
    quint64 beginDay(QMap<QString, List>& lists, QHash<QString, Pending>& pending, const QString& key, bool force);
    // Takes the day's pending mark when it is still the one of `serial`.
    // A failure also makes a placeholder day absent again.
    template <typename List>
    bool endDay(QMap<QString, List>& lists, QHash<QString, Pending>& pending, const QString& key, quint64 serial,
                bool failed);

    QMap<QString, QSet<QDate>> recordCalenders;
    QMap<QString, QSet<QDate>> eventCalenders;
    QMap<QString, QList<RecordVideoInfo>> recordLists;
    QMap<QString, QList<AlarmEventInfo>> eventLists;
    win::PlayStreamType playType;
    QHash<QString, Pending> pendingRecords;
    QHash<QString, Pending> pendingEvents;
    quint64 lastSerial = 0;
};
