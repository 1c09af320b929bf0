#pragma once

#include "AlarmEventInfo.h"
#include "WCallbackObject.h"
#include "win_types.h"

#include <QAtomicInt>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <utility>
#include <vector>

// The message page's store: for one date, the cloud events of every device
// of the account, and the names of the event types the devices report. The
// page polls isDataChange() and reads ids and records; it gets no signal for
// new data.
//
// The library answers on its own threads; each answer only copies its values
// and reads its events' times, then crosses to the GUI thread (GuiThread),
// where the list is stored and the deletion signal emitted. So addData and sendDeleteEventFinished run on the
// GUI thread, like everything else here. storeMutex still guards
// currentDate, events, retired and the records' fields, for the callers that
// read the date or clear the store from elsewhere; dataChanged is atomic.
//
// Records handed out by getEventInfo stay valid until the next clearData,
// also when a newer answer replaces the device's list.
//
// Lives until the process ends; clearCache() withdraws its pending answers,
// also those already on their way to the GUI thread.
class AlarmEventManager : public QObject, public WCallbackObject
{
    Q_OBJECT

public:
    static AlarmEventManager* getInstance();

    // Sets the date, empties the store, asks for every device's events of
    // that date and reloads the event type names.
    void updateAllDeviceEvent(const QDate& date);
    // Asks for one device's events of the date. A refused request, an answer
    // with an error or none within the answer time marks the device's read
    // as failed (sendEventListFailed); only the device's latest request
    // counts.
    void updateEventRecordList(const QString& deviceId, const QDate& date);
    // The devices whose latest read of the current date failed, in id order.
    QStringList failedDevices() const;
    // The devices whose latest read has neither answered nor failed yet, in
    // id order. Every read ends, at the latest when its answer time is up.
    QStringList pendingDevices() const;
    // Asks again for the events of the devices whose read failed, and reloads
    // the event type names, which may have been unread with them.
    void retryFailed();
    // How long a read waits for its answer. Tests shorten it; the program
    // keeps the default.
    static void setAnswerTimeout(int ms = kAnswerTimeoutMs);
    static constexpr int kAnswerTimeoutMs = 20000;
    void updateAllEventType();
    // Stores one device's list, unless the date changed meanwhile. Events of
    // a low-power device last 15 s, others 30 s. GUI thread.
    void addData(const QString& deviceId, const QDate& date, std::vector<win::DeviceEventInfo> events, bool lowPower);

    bool isDataChange() const;
    void setDataChanceState(bool changed);
    void setCurrentDate(const QDate& date);
    QDate getCurrentDate();

    // Clears the change flag; the event ids of the given devices, device
    // after device in the order given, each device's ids ascending.
    QStringList getEventIdList(const QStringList& deviceIds);
    // Owned by the store; nullptr for an empty or unknown id.
    AlarmEventInfo* getEventInfo(const QString& eventId);
    QMap<int, QString> getEventTypeList() const;
    QString getEventTypeName(win::DeviceEventType type) const;

    // Deletes the events in the cloud, one request per device and day. Each
    // request ends in sendDeleteEventFinished or sendDeleteEventFailed, always
    // queued (also a request refused before it left), so a caller that drops
    // its rows right after the call hears of the outcome afterwards. An
    // accepted deletion also forgets its events: their records retire (valid
    // until clearData) and no later id list names them.
    void deleteAlarmEvent(const QStringList& eventIds);
    void deleteAlarmEvent(const QString& deviceId, const QString& date,
                          const std::vector<win::DeviceEventInfo>& events);

    // Deletes every record and empties the store.
    void clearData();
    // Withdraws the pending answers, then clearData().
    void clearCache();

signals:
    void sendDeleteEventFinished(const QString& deviceId, const QDate& date);
    void sendDeleteEventFailed(const QString& deviceId, const QDate& date);
    // A device's events of the current date could not be read. GUI thread.
    void sendEventListFailed(const QString& deviceId, const QDate& date);

private:
    AlarmEventManager() = default;

    // Each event's start and end, in the list's order. Local times are slow
    // to read and a device's day may hold thousands of events: an answer
    // reads them on the thread it arrives on, before it crosses.
    using EventTimes = std::vector<std::pair<QDateTime, QDateTime>>;
    static EventTimes readTimes(const std::vector<win::DeviceEventInfo>& events, bool lowPower);
    void storeData(const QString& deviceId, const QDate& date, std::vector<win::DeviceEventInfo> events,
                   const EventTimes& times, bool lowPower);

    // GUI thread: a read failed; counts when it is the device's latest.
    void readFailed(const QString& deviceId, const QDate& date, quint64 serial, int code);

    // GUI thread: the store forgets the given events of a device.
    void forgetEvents(const QString& deviceId, const QStringList& eventIds);

    using DeviceEvents = QMap<QString, AlarmEventInfo*>;

    QMap<QString, DeviceEvents> events;
    // Lists replaced by a later answer: pages may still hold their records.
    QList<AlarmEventInfo*> retired;
    QMap<int, QString> eventTypes;
    QDate currentDate;
    mutable QMutex storeMutex;
    QAtomicInt dataChanged {0};
    // Counts clearCache() calls: an answer that crossed before the latest one
    // is dropped on arrival. GUI thread only.
    quint64 cacheGeneration = 0;
    // Each device's latest read, and the devices whose latest read of the
    // current date failed. GUI thread only.
    QHash<QString, quint64> latestRead;
    quint64 lastRead = 0;
    QSet<QString> failed;
    // The devices whose latest read is on its way. GUI thread only.
    QSet<QString> pending;
};
