/*
 * Fetches and caches the recording calendars, event calendars and per-day lists of one source,
 * with one instance for the storage card and one for the cloud. A day request is marked pending
 * under a serial by beginDay, sent through WMediaRender, converted on the SDK thread and stored on
 * the GUI thread, where endDay closes the mark and a signal announces the list. Answers whose
 * serial no longer matches the mark are dropped, which lets the caches be cleared while requests
 * are under way. Long card days arrive in several pages, gathered in the pending mark and joined
 * by mergeTimeData at the end.
 */
#include "RecordVideoManager.h"

#include "DeviceManager.h"
#include "GuiThread.h"
#include "RecordTimeFormats.h"
#include "ResUtils.h"
#include "WMediaRender.h"

#include <QDebug>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace {

RecordVideoManager* s_local = nullptr;
RecordVideoManager* s_cloud = nullptr;

// The most slices the storage card lists in one answer.
constexpr int kCardPageSize = 200;

// The answer is handed to the GUI thread and applied there only while the
// instance lives (QPointer taken here, on the GUI thread; the registry test
// guards against an address taken over by a new instance).
template <typename Answer, typename Apply>
WCallbackInterface<Answer> answerTo(RecordVideoManager* manager, Apply apply)
{
    QPointer<RecordVideoManager> self(manager);
    WCallbackInterface<Answer> callback([self, manager, apply](WCallback<Answer> answer) {
        if (ResUtils::isDeleted(manager))
            return;
        // convert gets the answer but not the manager, since it runs on the SDK's thread. It
        // copies what is needed into Qt values, so no SDK node pointers travel to the GUI thread;
        // store then works on the caches there.
        auto converted = apply.convert(answer);
        GuiThread::post(self, [apply, converted](RecordVideoManager* target) { apply.store(target, converted); });
    });
    callback.owner = manager;
    return callback;
}

} // namespace

RecordVideoManager* RecordVideoManager::getLocalInstance()
{
    if (!s_local)
        s_local = new RecordVideoManager(win::PlayStreamTfCard);
    return s_local;
}

RecordVideoManager* RecordVideoManager::getCloudInstance()
{
    if (!s_cloud)
        s_cloud = new RecordVideoManager(win::PlayStreamCloud);
    return s_cloud;
}

void RecordVideoManager::clear()
{
    // The pointers are reset so that the next getLocalInstance or getCloudInstance makes a new
    // object instead of returning a deleted one.
    delete s_cloud;
    s_cloud = nullptr;
    delete s_local;
    s_local = nullptr;
}

RecordVideoManager::RecordVideoManager(win::PlayStreamType type) : playType(type)
{
    // A new instance may be allocated at the address of a deleted one. If that address stayed
    // registered as deleted, answerTo would discard the answers meant for the new instance.
    ResUtils::removeDeletedObject(this);
    // The manager listens to its own failure signal; this connection is what starts the retry of a
    // failed event list.
    connect(this, &RecordVideoManager::sendEventRequestFailed, this, &RecordVideoManager::onEventRequestFailed);
}

RecordVideoManager::~RecordVideoManager()
{
    ResUtils::addDeletedObject(this);
    removeCallback();
}

bool RecordVideoManager::canRequest(const QString& deviceId)
{
    // Cloud requests pass without a device check; card requests depend on the device having a card
    // at this moment, so the result can change between two pages of one day.
    return playType != win::PlayStreamTfCard || DeviceManager::getInstance()->hasTfCard(deviceId);
}

void RecordVideoManager::updateRecordCalender(const QString& deviceId)
{
    updateCalender(deviceId, false);
}

void RecordVideoManager::updateEventCalender(const QString& deviceId)
{
    updateCalender(deviceId, true);
}

// Calendar requests carry no pending mark: two calls send two requests, and the answer stored last
// stays. A successful answer replaces the device's whole set, while a failed one keeps the earlier
// set and sends no update signal.
void RecordVideoManager::updateCalender(const QString& deviceId, bool events)
{
    if (!canRequest(deviceId))
        return;
    struct Apply
    {
        QString deviceId;
        bool events;
        QPair<int, QSet<QDate>> convert(const WCallback<std::vector<std::string>>& answer) const
        {
            QSet<QDate> days;
            for (const std::string& text : answer.data)
                days.insert(QDate::fromString(QString::fromStdString(text), kDay));
            return {answer.code, days};
        }
        void store(RecordVideoManager* manager, const QPair<int, QSet<QDate>>& answer) const
        {
            if (answer.first != 0) {
                qInfo().noquote() << QStringLiteral("获取录像日历失败：") + QString::number(answer.first);
                return;
            }
            if (events) {
                qInfo().noquote() << QStringLiteral("获取到日历信息") << deviceId << answer.second.size()
                                  << manager->playType;
                manager->eventCalenders.insert(deviceId, answer.second);
                emit manager->sendEventCalenderUpdate(manager->playType, deviceId);
            } else {
                manager->recordCalenders.insert(deviceId, answer.second);
                emit manager->sendRecordCalenderUpdate(manager->playType, deviceId);
            }
        }
    };
    WMediaRender render(deviceId.toStdString(), playType);
    const auto callback = answerTo<std::vector<std::string>>(this, Apply {deviceId, events});
    if (events)
        render.getEventCalendar("1971-01-01", callback);
    else
        render.getRecordCalendar("1971-01-01", callback);
}

// Returns the serial for a new request, or 0 when nothing is to be sent: the day is already being
// asked for, or it is cached and force is off. Force does not override a pending request.
template <typename List>
quint64 RecordVideoManager::beginDay(QMap<QString, List>& lists, QHash<QString, Pending>& pending, const QString& key,
                                     bool force)
{
    if (pending.contains(key) || (lists.contains(key) && !force))
        return 0;
    // An unknown day gets an empty list at once, so readers find an entry while the request runs.
    // A forced refresh keeps the existing list readable instead; the flag records which case it
    // was for endDay.
    const bool placeholder = !lists.contains(key);
    if (placeholder)
        lists.insert(key, List());
    Pending mark;
    mark.serial = ++lastSerial;
    mark.placeholder = placeholder;
    pending.insert(key, mark);
    return lastSerial;
}

// Closes a request and tells whether it was still the current one. If request 7 is cleared and
// request 8 made for the same key, the answer to 7 meets serial 8, gets false and changes nothing.
template <typename List>
bool RecordVideoManager::endDay(QMap<QString, List>& lists, QHash<QString, Pending>& pending, const QString& key,
                                quint64 serial, bool failed)
{
    const auto it = pending.constFind(key);
    if (it == pending.constEnd() || it->serial != serial)
        return false;
    // A failed first request takes its empty list away, or the day would look cached and not be
    // asked again. After a failed refresh the older list stays.
    if (failed && it->placeholder)
        lists.remove(key);
    pending.erase(it);
    return true;
}

// One answer of a record list request: converted on the SDK thread, stored
// on the GUI thread.
struct RecordVideoManager::RecordAnswer
{
    // What a request's answer carries to the GUI thread.
    struct Page
    {
        // 0 means success; with another code the slices stay empty.
        int code = 0;
        // Nodes in the answer, as the device counted them.
        int count = 0;
        // The latest end among its slices.
        QDateTime lastEnd;
        // Null nodes and nodes with an unreadable start are left out, so this can be shorter than
        // count.
        QList<RecordVideoInfo> slices;
    };

    QString deviceId;
    QString key;
    QDate date;
    // Shared by all pages of one day's request, so a follow-up page is checked against the same
    // mark.
    quint64 serial;
    win::PlayStreamType playType;

    Page convert(const WCallback<std::vector<stru_ZJ_MEDIA_SLICE_NODE*>>& answer) const
    {
        Page page;
        page.code = answer.code;
        if (answer.code != 0)
            return page;
        // Counted before nodes are skipped, because this number decides whether the page was full:
        // 200 nodes of which 3 are unreadable still count as 200, and the next page is asked for.
        page.count = static_cast<int>(answer.data.size());
        for (const stru_ZJ_MEDIA_SLICE_NODE* node : answer.data) {
            if (!node)
                continue;
            RecordVideoInfo slice;
            slice.deviceId = deviceId;
            slice.playType = playType;
            // The length is limited to 32 bytes, so the read stops there even if the text has no
            // terminator.
            const QDateTime start = QDateTime::fromString(
                QString::fromLatin1(node->acStartTime, static_cast<int>(qstrnlen(node->acStartTime, 32))), kDayTime);
            if (!start.isValid())
                continue;
            // Kept with the moment's fixed offset from UTC: it reads the
            // same wall time, but sorting, merging and arithmetic no
            // longer ask the time zone at every step.
            slice.start = start.toOffsetFromUtc(start.offsetFromUtc());
            slice.end = slice.start.addSecs(node->uiDuration);
            // The maximum is taken because the slice listed last need not be the one that ends
            // last.
            if (!page.lastEnd.isValid() || slice.end > page.lastEnd)
                page.lastEnd = slice.end;
            page.slices.append(slice);
        }
        return page;
    }

    // Adds one page to the pending day, then either asks for the next page or publishes the joined
    // day. The mark stays open between pages, so the day remains pending and no signal goes out
    // before the last one.
    void store(RecordVideoManager* manager, const Page& page) const
    {
        const auto it = manager->pendingRecords.find(key);
        if (it == manager->pendingRecords.end() || it->serial != serial)
            return;
        // A failed page discards the pages gathered before it: a partial day is not stored. Unlike
        // an event list, a record list is not retried here; a later request has to ask again.
        if (page.code != 0) {
            manager->endDay(manager->recordLists, manager->pendingRecords, key, serial, true);
            return;
        }
        int added = 0;
        // Pages can repeat slices, so a start already seen is skipped and its first version kept.
        // The count of new slices shows whether the page brought any progress.
        for (const RecordVideoInfo& slice : page.slices) {
            const qint64 start = slice.start.toMSecsSinceEpoch();
            if (it->starts.contains(start))
                continue;
            it->starts.insert(start);
            it->pages.append(slice);
            ++added;
        }
        const QDateTime dayEnd(date.addDays(1), QTime(0, 0));
        // A further page needs a full card answer, at least one new slice and a last end before
        // the next midnight. Without the test for new slices, a device repeating the same page
        // would be asked endlessly. With 200 nodes and a last end of 14:30:10, the next request
        // starts at 14:30:11, converted back to local time because the request text is local wall
        // time.
        if (playType == win::PlayStreamTfCard && page.count >= kCardPageSize && added > 0 && page.lastEnd.isValid()
            && page.lastEnd < dayEnd) {
            // The card may hold more: ask from the second after this page's
            // last one.
            const QDateTime from = page.lastEnd.addSecs(1).toLocalTime();
            // The card may have gone since the previous page. The day then ends as failed, since
            // otherwise its mark would stay and block later requests for it.
            if (!manager->canRequest(deviceId)
                || !manager->sendRecordPage(deviceId, date, key, serial, from.toString(kDayTime)))
                manager->endDay(manager->recordLists, manager->pendingRecords, key, serial, true);
            return;
        }
        // Joined before endDay, which erases the mark that holds the pages and makes the iterator
        // invalid.
        const QList<RecordVideoInfo> day = RecordVideoManager::mergeTimeData(it->pages);
        manager->endDay(manager->recordLists, manager->pendingRecords, key, serial, false);
        manager->recordLists.insert(key, day);
        emit manager->sendRecordVideoUpdate(playType, deviceId, date);
    }
};

// Sends one page request starting at `from`. On false the caller has to end the day itself, as no
// answer will do it.
bool RecordVideoManager::sendRecordPage(const QString& deviceId, const QDate& date, const QString& key, quint64 serial,
                                        const QString& from)
{
    WMediaRender render(deviceId.toStdString(), playType);
    return render.getRecordList(from.toStdString(), answerTo<std::vector<stru_ZJ_MEDIA_SLICE_NODE*>>(
                                                        this, RecordAnswer {deviceId, key, date, serial, playType}));
}

void RecordVideoManager::updateRecordList(const QString& deviceId, const QDateTime& date, bool force)
{
    if (!canRequest(deviceId))
        return;
    // The key holds the date without the time of day, so requests for different times of one day
    // share a single entry and a single mark.
    const QString key = recordDayKey(deviceId, date.date());
    const quint64 serial = beginDay(recordLists, pendingRecords, key, force);
    if (serial == 0)
        return;
    // The card is asked from a moment, the cloud for a whole day. The time part of `date`
    // therefore matters for the card: pass midnight to get the full day.
    const QString text = date.toString(playType == win::PlayStreamTfCard ? kDayTime : kDay);
    if (!sendRecordPage(deviceId, date.date(), key, serial, text))
        endDay(recordLists, pendingRecords, key, serial, true);
}

void RecordVideoManager::updateEventRecordList(const QString& deviceId, const QDateTime& date, bool force)
{
    if (!canRequest(deviceId))
        return;
    const QString key = recordDayKey(deviceId, date.date());
    const quint64 serial = beginDay(eventLists, pendingEvents, key, force);
    if (serial == 0)
        return;

    struct Apply
    {
        QString deviceId;
        QString key;
        QDateTime date;
        quint64 serial;
        win::PlayStreamType playType;
        // Read on the GUI thread when the request is made: the device table
        // is not to be asked from an SDK thread.
        qint64 duration;
        QPair<int, QList<AlarmEventInfo>> convert(const WCallback<std::vector<win::DeviceEventInfo>>& answer) const
        {
            QList<AlarmEventInfo> events;
            if (answer.code != 0)
                return {answer.code, events};
            for (const win::DeviceEventInfo& event : answer.data) {
                AlarmEventInfo info;
                info.deviceId = deviceId;
                info.playType = playType;
                info.eventType = event.eventType;
                info.eventId = QString::fromStdString(event.eventId);
                info.start = QDateTime::fromString(QString::fromStdString(event.time), kDayTime);
                info.duration = duration;
                info.end = info.start.addSecs(duration);
                events.append(info);
            }
            return {0, events};
        }
        void store(RecordVideoManager* manager, const QPair<int, QList<AlarmEventInfo>>& answer) const
        {
            // The mark is closed before any signal is sent, so a listener that asks for the day
            // again is not turned away as pending.
            if (!manager->endDay(manager->eventLists, manager->pendingEvents, key, serial, answer.first != 0))
                return;
            if (answer.first != 0) {
                emit manager->sendEventRequestFailed(deviceId, date);
                return;
            }
            manager->eventLists.insert(key, answer.second);
            emit manager->sendEventVideoUpdate(playType, deviceId, date.date());
        }
    };
    // The clip length comes from the device kind, not from the event: one at 08:00:00 ends at
    // 08:00:15 on a low-power device and at 08:00:30 on others.
    const qint64 duration = DeviceManager::getInstance()->isLowPower(deviceId) ? 15 : 30;
    WMediaRender render(deviceId.toStdString(), playType);
    const bool sent = render.getEventList(
        date.toString(kDay).toStdString(),
        answerTo<std::vector<win::DeviceEventInfo>>(this, Apply {deviceId, key, date, serial, playType, duration}));
    // A request that could not be sent gives no failure signal, so no retry is scheduled; the next
    // reader of an uncached day asks again.
    if (!sent)
        endDay(eventLists, pendingEvents, key, serial, true);
}

void RecordVideoManager::onEventRequestFailed(const QString& deviceId, const QDateTime& date)
{
    // Each failed answer leads here again, so the request repeats about 2 s after every failure
    // until one succeeds or a request is not sent. With `this` as context, the timer's call is
    // dropped if the manager is deleted first.
    QTimer::singleShot(2000, this, [this, deviceId, date] {
        qInfo().noquote() << QStringLiteral("onEventRequestFailed") << deviceId;
        // Forced: a day that kept an older list is asked again as well.
        updateEventRecordList(deviceId, date, true);
    });
}

QSet<QDate> RecordVideoManager::getRecordCalender(const QString& deviceId, const QDate& from, const QDate& to)
{
    // The request runs inside cachedDays, and just when the device has no entry; the caller then
    // gets an empty set and learns of the days through the update signal.
    return cachedDays(recordCalenders, deviceId, from, to, [&] { updateRecordCalender(deviceId); });
}

QSet<QDate> RecordVideoManager::getEventCalender(const QString& deviceId, const QDate& from, const QDate& to)
{
    return cachedDays(eventCalenders, deviceId, from, to, [&] { updateEventCalender(deviceId); });
}

QList<RecordVideoInfo> RecordVideoManager::getRecordList(const QString& deviceId, const QDate& date)
{
    // An empty list found here can mean a day without recordings or one still being fetched;
    // isRecordListPending tells them apart.
    const auto it = recordLists.constFind(recordDayKey(deviceId, date));
    if (it != recordLists.constEnd())
        return *it;
    updateRecordList(deviceId, QDateTime(date, QTime(0, 0)));
    return {};
}

QList<AlarmEventInfo> RecordVideoManager::getEventRecordList(const QString& deviceId, const QDate& date)
{
    const auto it = eventLists.constFind(recordDayKey(deviceId, date));
    if (it != eventLists.constEnd())
        return *it;
    updateEventRecordList(deviceId, QDateTime(date, QTime(0, 0)));
    return {};
}

bool RecordVideoManager::isRecordListPending(const QString& deviceId, const QDate& date) const
{
    return pendingRecords.contains(recordDayKey(deviceId, date));
}

void RecordVideoManager::clearData()
{
    recordLists.clear();
    eventLists.clear();
    // With the marks gone, answers under way find no match and are dropped instead of refilling
    // the emptied lists. lastSerial is not reset, so they cannot match a later request either.
    pendingRecords.clear();
    pendingEvents.clear();
}

void RecordVideoManager::clearEventDay(const QString& deviceId, const QDate& date)
{
    const QString key = recordDayKey(deviceId, date);
    eventLists.remove(key);
    // Without this, beginDay would refuse the new request, and the old answer, possibly still
    // listing deleted events, would be stored.
    pendingEvents.remove(key);
}

// Turns slices in any order into a time-ordered list without overlaps, joining those that touch or
// overlap. A joined slice keeps the other fields of its earliest part.
QList<RecordVideoInfo> RecordVideoManager::mergeTimeData(QList<RecordVideoInfo> list)
{
    if (list.size() < 2)
        return list;
    std::stable_sort(list.begin(), list.end(),
                     [](const RecordVideoInfo& a, const RecordVideoInfo& b) { return a.start < b.start; });
    QList<RecordVideoInfo> result;
    result.reserve(list.size());
    RecordVideoInfo cur = list.first();
    for (int i = 1; i < list.size(); ++i) {
        const RecordVideoInfo& s = list.at(i);
        // Ends are inclusive, so slices touch when one starts a second after the other ends:
        // 10:00:00 to 10:04:59 and 10:05:00 to 10:09:59 become 10:00:00 to 10:09:59. A start at
        // 10:05:01 would leave a gap and begin a new slice.
        if (cur.end == s.start.addSecs(-1)) {
            cur.end = s.end;
        } else if (cur.end < s.start) {
            result.append(cur);
            cur = s;
        } else if (s.end > cur.end) {
            // The end is only moved later, so a slice lying wholly inside the current one does not
            // shorten it.
            cur.end = s.end;
        }
    }
    // The loop appends a slice when the next gap is found, so the last one is still to be added.
    result.append(cur);
    return result;
}
