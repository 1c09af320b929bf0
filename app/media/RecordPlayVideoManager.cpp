/*
 * Joins the recordings and events of two sources, local and cloud, into one set of calendars and
 * day lists per device. Requests go out to both sources; when either reports an update, a slot
 * reads both again, replaces the merged entry and then emits this object's own signal. Getters
 * answer from the merged entries at once, and some of them send a request when a day has none, so
 * a caller gets an empty result first and asks again after the signal. Where card and cloud
 * recordings overlap, the card is kept and the cloud is cut around it. A timer, once switched on,
 * requests today's lists again at intervals.
 */
#include "RecordPlayVideoManager.h"
#include "Clock.h"

#include "AlarmEventManager.h"
#include "DeviceManager.h"
#include "RecordVideoManager.h"

#include <QDebug>
#include <QTimer>

#include <algorithm>

namespace {

// Made on first use by getInstance() and deleted by clear(); a later getInstance() builds a new
// one, which connects to the sources again. There is no lock around the creation.
RecordPlayVideoManager* s_instance = nullptr;

// 180000 ms is three minutes between two refreshes of today's lists.
constexpr int kRefreshMs = 180000;

using SourceCalender = QSet<QDate> (RecordVideoManager::*)(const QString&, const QDate&, const QDate&);

// Both sources' days of the device from 2000-01-01 to today (a source
// without an entry is asked for it).
QSet<QDate> sourceDays(const QString& deviceId, SourceCalender calender)
{
    // The member pointer lets record and event calendars share this code. The sum of two sets is
    // their union, so a day present in both sources appears once.
    const QDate from(2000, 1, 1);
    const QDate to = Clock::today();
    return (RecordVideoManager::getLocalInstance()->*calender)(deviceId, from, to)
           + (RecordVideoManager::getCloudInstance()->*calender)(deviceId, from, to);
}

} // namespace

RecordPlayVideoManager* RecordPlayVideoManager::getInstance()
{
    if (!s_instance)
        s_instance = new RecordPlayVideoManager;
    return s_instance;
}

void RecordPlayVideoManager::clear()
{
    // The sources are cleared first. The destructor below only logs and stops its own timer, so it
    // does not call on them afterwards.
    RecordVideoManager::clear();
    delete s_instance;
    s_instance = nullptr;
}

RecordPlayVideoManager::RecordPlayVideoManager() : timer(new QTimer(this))
{
    // The interval is only set here; nothing is refreshed until setVideoAutoUpdateState(true)
    // starts the timer.
    timer->setInterval(kRefreshMs);
    connect(timer, &QTimer::timeout, this, &RecordPlayVideoManager::onTimerOut);
    // Both sources share the same slots, because a merge reads both of them whichever one
    // reported.
    for (RecordVideoManager* source :
         {RecordVideoManager::getLocalInstance(), RecordVideoManager::getCloudInstance()}) {
        connect(source, &RecordVideoManager::sendRecordCalenderUpdate, this,
                &RecordPlayVideoManager::onRecordCalenderUpdate);
        connect(source, &RecordVideoManager::sendEventCalenderUpdate, this,
                &RecordPlayVideoManager::onEventCalenderUpdate);
        connect(source, &RecordVideoManager::sendRecordVideoUpdate, this, &RecordPlayVideoManager::onRecordVideoUpdate);
        connect(source, &RecordVideoManager::sendEventVideoUpdate, this, &RecordPlayVideoManager::onEventVideoUpdate);
    }
    connect(AlarmEventManager::getInstance(), &AlarmEventManager::sendDeleteEventFinished, this,
            &RecordPlayVideoManager::onDeleteEventFinished);
}

RecordPlayVideoManager::~RecordPlayVideoManager()
{
    // The timer is a child object, deleted by the QObject base after this body, so the pointer is
    // still valid here.
    setVideoAutoUpdateState(false);
}

void RecordPlayVideoManager::clearData()
{
    recordLists.clear();
    eventLists.clear();
    RecordVideoManager::getLocalInstance()->clearData();
    RecordVideoManager::getCloudInstance()->clearData();
}

bool RecordPlayVideoManager::skipsDevice(const QString& deviceId)
{
    DeviceInfo* device = DeviceManager::getInstance()->getDeviceInfo(deviceId);
    // A device the manager does not know gives null and is not skipped: its requests still go to
    // both sources.
    return device && device->isNoCloudAndCard();
}

void RecordPlayVideoManager::updateRecordCalender(const QString& deviceId)
{
    RecordVideoManager::getLocalInstance()->updateRecordCalender(deviceId);
    RecordVideoManager::getCloudInstance()->updateRecordCalender(deviceId);
}

void RecordPlayVideoManager::updateEventCalender(const QString& deviceId)
{
    RecordVideoManager::getLocalInstance()->updateEventCalender(deviceId);
    RecordVideoManager::getCloudInstance()->updateEventCalender(deviceId);
}

void RecordPlayVideoManager::updateRecordList(const QString& deviceId, const QDateTime& date, bool force)
{
    if (skipsDevice(deviceId))
        return;
    RecordVideoManager::getLocalInstance()->updateRecordList(deviceId, date, force);
    RecordVideoManager::getCloudInstance()->updateRecordList(deviceId, date, force);
}

void RecordPlayVideoManager::updateEventRecordList(const QString& deviceId, const QDateTime& date, bool force)
{
    if (skipsDevice(deviceId))
        return;
    RecordVideoManager::getLocalInstance()->updateEventRecordList(deviceId, date, force);
    RecordVideoManager::getCloudInstance()->updateEventRecordList(deviceId, date, force);
}

QSet<QDate> RecordPlayVideoManager::getRecordCalender(const QString& deviceId, const QDate& from, const QDate& to)
{
    // The lambda holds `deviceId` by reference, so it may be used only during this call.
    return cachedDays(recordCalenders, deviceId, from, to, [&] { updateRecordCalender(deviceId); });
}

QSet<QDate> RecordPlayVideoManager::getEventCalender(const QString& deviceId, const QDate& from, const QDate& to)
{
    return cachedDays(eventCalenders, deviceId, from, to, [&] { updateEventCalender(deviceId); });
}

QList<RecordVideoInfo> RecordPlayVideoManager::getRecordList(const QString& deviceId, const QDate& date)
{
    if (deviceId.isEmpty())
        return {};
    // An entry with an empty list is a hit too: a day known to have no recordings is not requested
    // again. Only a day without an entry sends a request, and its result comes with
    // sendRecordVideoUpdate.
    const auto it = recordLists.constFind(recordDayKey(deviceId, date));
    if (it != recordLists.constEnd())
        return *it;
    updateRecordList(deviceId, QDateTime(date, QTime(0, 0)));
    return {};
}

bool RecordPlayVideoManager::hasRecord(const QString& deviceId, const QDate& date) const
{
    // value() yields an empty list for a day without an entry and adds nothing to the cache, so
    // false means either no recordings or not loaded yet. No request is sent.
    return !recordLists.value(recordDayKey(deviceId, date)).isEmpty();
}

bool RecordPlayVideoManager::isRecordListCached(const QString& deviceId, const QDate& date) const
{
    // The first source to answer already creates the merged entry, while the other may still be
    // loading. The day counts as complete only when neither request is pending.
    return recordLists.contains(recordDayKey(deviceId, date))
           && !RecordVideoManager::getLocalInstance()->isRecordListPending(deviceId, date)
           && !RecordVideoManager::getCloudInstance()->isRecordListPending(deviceId, date);
}

bool RecordPlayVideoManager::isRecordListPending(const QString& deviceId, const QDate& date) const
{
    return RecordVideoManager::getLocalInstance()->isRecordListPending(deviceId, date)
           || RecordVideoManager::getCloudInstance()->isRecordListPending(deviceId, date);
}

QDateTime RecordPlayVideoManager::getFirstDateTime(const QString& deviceId, const QDate& date) const
{
    const QList<RecordVideoInfo> list = recordLists.value(recordDayKey(deviceId, date));
    // An invalid QDateTime stands for a day that is empty or not loaded.
    return list.isEmpty() ? QDateTime() : list.first().start;
}

QDateTime RecordPlayVideoManager::getLastDateTime(const QString& deviceId, const QDate& date) const
{
    const QList<RecordVideoInfo> list = recordLists.value(recordDayKey(deviceId, date));
    // This is the start of the last slice; getLastEndDateTime gives its end.
    return list.isEmpty() ? QDateTime() : list.last().start;
}

QDateTime RecordPlayVideoManager::getLastEndDateTime(const QString& deviceId, const QDate& date) const
{
    const QList<RecordVideoInfo> list = recordLists.value(recordDayKey(deviceId, date));
    return list.isEmpty() ? QDateTime() : list.last().end;
}

bool RecordPlayVideoManager::getStartTime(const QString& deviceId, const QDateTime& time, RecordVideoInfo& info)
{
    // Only the list of the day of `time` is searched. If that day is not loaded, this call
    // requests it and returns false, leaving `info` as it was.
    return startTimeIn(getRecordList(deviceId, time.date()), time, info);
}

QList<RecordVideoInfo> RecordPlayVideoManager::getRecordList(const QString& deviceId, const QDateTime& from,
                                                             const QDateTime& to) const
{
    // Only the day of `from` is looked up, even when `to` falls on a later day, and a day not
    // loaded is not requested.
    const auto it = recordLists.constFind(recordDayKey(deviceId, from.date()));
    if (it == recordLists.constEnd())
        return {};
    return downloadPieces(*it, from, to);
}

QList<RecordVideoInfo> RecordPlayVideoManager::getEventRecordList(const QString& deviceId, const QDate& date,
                                                                  int eventType)
{
    if (deviceId.isEmpty())
        return {};
    const auto it = eventLists.constFind(recordDayKey(deviceId, date));
    if (it == eventLists.constEnd()) {
        updateEventRecordList(deviceId, QDateTime(date, QTime(0, 0)));
        return {};
    }
    QList<RecordVideoInfo> result;
    for (const AlarmEventInfo& event : *it) {
        // An `eventType` of -1 takes events of every type.
        if (eventType != -1 && event.eventType != eventType)
            continue;
        RecordVideoInfo stretch;
        stretch.deviceId = event.deviceId;
        stretch.playType = event.playType;
        stretch.eventType = event.eventType;
        stretch.isEvent = 1;
        stretch.start = event.start;
        stretch.end = event.end;
        result.append(stretch);
    }
    return result;
}

QList<AlarmEventInfo> RecordPlayVideoManager::getEventInfoList(const QString& deviceId, const QDate& date, int offset,
                                                               int count, int eventType) const
{
    if (deviceId.isEmpty())
        return {};
    // Unlike getEventRecordList, a missing day is not requested here, so an empty page can also
    // mean that the day is not loaded.
    const auto it = eventLists.constFind(recordDayKey(deviceId, date));
    if (it == eventLists.constEnd())
        return {};
    return eventPage(*it, offset, count, eventType);
}

void RecordPlayVideoManager::clearEventCache(const QString& deviceId, const QDate& date)
{
    // The merged day and both sources' copies go before the new request, so that deleted events
    // are not served from them. Until an answer comes, the day reads as empty.
    eventLists.remove(recordDayKey(deviceId, date));
    RecordVideoManager::getLocalInstance()->clearEventDay(deviceId, date);
    RecordVideoManager::getCloudInstance()->clearEventDay(deviceId, date);
    updateEventRecordList(deviceId, QDateTime(date, QTime(0, 0)));
}

void RecordPlayVideoManager::setVideoAutoUpdateState(bool on)
{
    qInfo().noquote() << QStringLiteral("设置视频自动更新状态") << (on ? "true" : "false");
    if (on) {
        // The first timeout comes only after a full interval, so the refresh is run once at once.
        // Switching on again while running refreshes and restarts the interval.
        onTimerOut();
        timer->start();
    } else {
        timer->stop();
    }
}

void RecordPlayVideoManager::updateCurDateData()
{
    // The date is read at each run, so after midnight the refresh moves on to the new day and
    // leaves the previous one alone.
    const QDateTime today(Clock::today(), QTime(0, 0));
    for (DeviceInfo* device : DeviceManager::getInstance()->getDeviceInfoList()) {
        if (device->isNoCloudAndCard())
            continue;
        const QString deviceId = device->getDeviceId();
        updateRecordList(deviceId, today, true);
        updateEventRecordList(deviceId, today, true);
    }
}

void RecordPlayVideoManager::onRecordCalenderUpdate(win::PlayStreamType, const QString& deviceId)
{
    margeRecordCalender(deviceId);
}

void RecordPlayVideoManager::onEventCalenderUpdate(win::PlayStreamType, const QString& deviceId)
{
    margeEventCalender(deviceId);
}

void RecordPlayVideoManager::onRecordVideoUpdate(win::PlayStreamType, const QString& deviceId, const QDate& date)
{
    margeRecordVideo(deviceId, date);
}

void RecordPlayVideoManager::onEventVideoUpdate(win::PlayStreamType, const QString& deviceId, const QDate& date)
{
    margeEventVideo(deviceId, date);
}

void RecordPlayVideoManager::onDeleteEventFinished(const QString& deviceId, const QDate& date)
{
    clearEventCache(deviceId, date);
}

void RecordPlayVideoManager::onTimerOut()
{
    updateCurDateData();
}

void RecordPlayVideoManager::margeRecordCalender(const QString& deviceId)
{
    // The entry is stored before the signal, since a directly connected slot may read the calendar
    // during the emit.
    recordCalenders.insert(deviceId, sourceDays(deviceId, &RecordVideoManager::getRecordCalender));
    emit sendRecordCalenderUpdate(deviceId);
}

void RecordPlayVideoManager::margeEventCalender(const QString& deviceId)
{
    eventCalenders.insert(deviceId, sourceDays(deviceId, &RecordVideoManager::getEventCalender));
    emit sendEventCalenderUpdate(deviceId);
}

void RecordPlayVideoManager::margeRecordVideo(const QString& deviceId, const QDate& date)
{
    const QList<RecordVideoInfo> local = RecordVideoManager::getLocalInstance()->getRecordList(deviceId, date);
    const QList<RecordVideoInfo> cloud = RecordVideoManager::getCloudInstance()->getRecordList(deviceId, date);
    // The whole day is replaced, not added to, so a second update from either source cannot double
    // its slices.
    recordLists.insert(recordDayKey(deviceId, date), mergeSources(local, cloud));
    emit sendRecordVideoUpdate(deviceId, date);
}

void RecordPlayVideoManager::margeEventVideo(const QString& deviceId, const QDate& date)
{
    // Local events come first and cloud events after them, with no sorting by time across the two.
    // The offsets of getEventInfoList count in this order.
    eventLists.insert(recordDayKey(deviceId, date),
                      RecordVideoManager::getLocalInstance()->getEventRecordList(deviceId, date)
                          + RecordVideoManager::getCloudInstance()->getEventRecordList(deviceId, date));
    emit sendEventVideoUpdate(deviceId, date);
}

QList<RecordVideoInfo> RecordPlayVideoManager::mergeSources(const QList<RecordVideoInfo>& local,
                                                            const QList<RecordVideoInfo>& cloud)
{
    // With one source empty there is nothing to cut, and the other list is returned unchanged,
    // without joining its slices.
    if (cloud.isEmpty())
        return local;
    if (local.isEmpty())
        return cloud;

    QList<RecordVideoInfo> result;
    result.reserve(local.size() + cloud.size());
    // `cur` is the stretch still open to change; an empty device ID marks that there is none yet.
    // Slices must therefore carry an ID, and must arrive in order of start.
    RecordVideoInfo cur;
    // A stretch is appended only when it still holds a second: a cut can
    // leave nothing of a cloud slice that the card slices cover exactly.
    auto append = [&result](const RecordVideoInfo& stretch) {
        if (stretch.start <= stretch.end)
            result.append(stretch);
    };
    auto handle = [&](RecordVideoInfo s) {
        if (cur.deviceId.isEmpty()) {
            cur = s;
        } else if (cur.end < s.start) {
            append(cur);
            cur = s;
        } else if (cur.playType == s.playType) {
            // Overlapping slices of one source become one stretch; a slice lying inside `cur`
            // changes nothing.
            if (cur.end < s.end)
                cur.end = s.end;
        } else if (cur.playType == win::PlayStreamTfCard && s.playType == win::PlayStreamCloud) {
            // Card 10:00:00–10:10:00, then cloud 10:05:00–10:20:00: the card is appended and the
            // cloud goes on from 10:10:01. A cloud slice ending by 10:10:00 is dropped, as the
            // card covers it.
            if (s.end > cur.end) {
                s.start = cur.end.addSecs(1);
                append(cur);
                cur = s;
            }
        } else if (cur.playType == win::PlayStreamCloud && s.playType == win::PlayStreamTfCard) {
            // A card slice inside a cloud stretch splits it: cloud 10:00:00–10:30:00 with card
            // 10:10:00–10:15:00 gives cloud to 10:09:59, the card, and an open cloud rest from
            // 10:15:01.
            if (s.end < cur.end) {
                RecordVideoInfo before = cur;
                before.end = s.start.addSecs(-1);
                append(before);
                append(s);
                cur.start = s.end.addSecs(1);
            } else {
                // The card lasts at least as long as the cloud, so no cloud rest remains after it.
                cur.end = s.start.addSecs(-1);
                append(cur);
                cur = s;
            }
        }
    };

    int l = 0;
    int c = 0;
    while (l < local.size() && c < cloud.size()) {
        // On equal starts the card goes first, so the cloud slice only has to give its tail.
        if (cloud.at(c).start < local.at(l).start)
            handle(cloud.at(c++));
        else
            handle(local.at(l++));
    }
    while (c < cloud.size())
        handle(cloud.at(c++));
    while (l < local.size())
        handle(local.at(l++));
    // The last stretch is still open when both lists run out.
    append(cur);
    return result;
}

bool RecordPlayVideoManager::startTimeIn(const QList<RecordVideoInfo>& list, const QDateTime& time,
                                         RecordVideoInfo& info)
{
    // A merged day is in time order without overlaps, so its ends rise: the
    // first slice that ends after `time` is found by halving.
    const qint64 at = time.toMSecsSinceEpoch();
    const auto it = std::partition_point(
        list.cbegin(), list.cend(), [at](const RecordVideoInfo& slice) { return slice.end.toMSecsSinceEpoch() <= at; });
    if (it == list.cend())
        return false;
    info = *it;
    // With slices 10:00–10:10 and 10:20–10:30, a time of 10:05 gives 10:05–10:10. A time of 10:10
    // falls past the first slice and gives the second with its own start, 10:20.
    if (it->start <= time)
        info.start = time;
    return true;
}

QList<RecordVideoInfo> RecordPlayVideoManager::downloadPieces(const QList<RecordVideoInfo>& list, const QDateTime& from,
                                                              const QDateTime& to)
{
    QList<RecordVideoInfo> result;
    RecordVideoInfo cur;
    const qint64 fromMs = from.toMSecsSinceEpoch();
    const qint64 toMs = to.toMSecsSinceEpoch();
    for (RecordVideoInfo s : list) {
        const qint64 startMs = s.start.toMSecsSinceEpoch();
        const qint64 endMs = s.end.toMSecsSinceEpoch();
        // Both comparisons are strict, so a slice that only touches the edge of the range is left
        // out.
        if (!(fromMs < endMs && startMs < toMs))
            continue;
        if (startMs < fromMs)
            s.start = from;
        if (endMs > toMs)
            s.end = to;
        if (cur.deviceId.isEmpty()) {
            cur = s;
        } else if (cur.playType == s.playType) {
            // Neighbouring slices of one source become one piece, gaps included: card 10:00–10:10
            // and 10:20–10:30, asked for from 10:05 to 10:25, give a single piece 10:05–10:25.
            cur.end = s.end;
        } else {
            result.append(cur);
            cur = s;
        }
    }
    if (!cur.deviceId.isEmpty())
        result.append(cur);
    return result;
}

QList<AlarmEventInfo> RecordPlayVideoManager::eventPage(const QList<AlarmEventInfo>& list, int offset, int count,
                                                        int eventType)
{
    QList<AlarmEventInfo> page;
    if (count <= 0 || offset < 0 || offset >= list.size())
        return page;
    // Offset and count are positions in the unfiltered list: with 15 events, offset 10 and count
    // 10 look at positions 10 to 14. The type filter comes after, so a page may hold fewer than
    // `count` events, or none, before the list ends.
    const int last = qMin(list.size(), offset + count);
    for (int i = offset; i < last; ++i) {
        if (eventType == -1 || list.at(i).eventType == eventType)
            page.append(list.at(i));
    }
    return page;
}
