/*
 * Reads the cloud events of one date for each device, keeps them as records by device and event
 * id, and deletes chosen ones in the cloud. A request leaves on the GUI thread, its answer is
 * prepared on the thread it arrives on, and a posted call then stores it or reports the failure.
 * Three checks drop outdated answers on the way: the cache generation, the device's latest read
 * number and the current date. Records that leave the store while a page may still hold them are
 * retired, and only clearData() frees them.
 */
#include "AlarmEventManager.h"

#include "DeviceManager.h"
#include "GuiThread.h"
#include "RecordTimeFormats.h"
#include "WMediaRender.h"
#include "win_device_config.h"

#include <QDebug>
#include <QMutexLocker>
#include <QPair>
#include <QPointer>

#include <atomic>
#include <memory>
#include <utility>

namespace {

// Read when a request is made, so a change affects later requests and not those already waiting.
int s_answerTimeoutMs = AlarmEventManager::kAnswerTimeoutMs;

} // namespace

AlarmEventManager* AlarmEventManager::getInstance()
{
    // Created on the first call and never deleted, so no destructor runs at exit.
    static AlarmEventManager* instance = new AlarmEventManager;
    return instance;
}

void AlarmEventManager::updateAllDeviceEvent(const QDate& date)
{
    // The date has to be set before the requests go out, since storeData() and readFailed()
    // compare each answer's date with it. Clearing also comes first, so that it cannot wipe a
    // failure noted for the new reads.
    setCurrentDate(date);
    clearData();
    // A device that left the account meanwhile is no longer waited for.
    pending.clear();
    for (DeviceInfo* device : DeviceManager::getInstance()->getDeviceInfoList())
        updateEventRecordList(device->getDeviceId(), date);
    updateAllEventType();
}

void AlarmEventManager::updateEventRecordList(const QString& deviceId, const QDate& date)
{
    // Read here, on the GUI thread: the answer must not ask the device table,
    // which may change or be gone by then.
    const bool lowPower = DeviceManager::getInstance()->isLowPower(deviceId);
    // Both numbers travel with the request. If a device is read as number 7 and again as number 8,
    // latestRead holds 8, so answer 7 is dropped and the device stays pending until read 8 ends.
    // Numbers are shared by all devices, start at 1 and are not reset by clearCache().
    const quint64 generation = cacheGeneration;
    const quint64 serial = ++lastRead;
    latestRead.insert(deviceId, serial);
    failed.remove(deviceId);
    pending.insert(deviceId);
    QPointer<AlarmEventManager> self(this);
    // A refused request still times out later: one report a request.
    auto reported = std::make_shared<std::atomic_bool>(false);
    // May run on a library thread, so it touches only its captured values and the atomic flag; the
    // store itself is changed in the posted call.
    auto fail = [self, deviceId, date, generation, serial, reported](int code) {
        if (reported->exchange(true))
            return;
        GuiThread::post(self, [deviceId, date, generation, serial, code](AlarmEventManager* store) {
            if (generation == store->cacheGeneration)
                store->readFailed(deviceId, date, serial, code);
        });
    };
    WCallbackInterface<std::vector<win::DeviceEventInfo>> callback(
        [self, deviceId, date, lowPower, generation, serial,
         fail](WCallback<std::vector<win::DeviceEventInfo>> answer) {
            if (answer.code != 0) {
                fail(answer.code);
                return;
            }
            EventTimes times = readTimes(answer.data, lowPower);
            // The times are taken before this line because the list is moved away here. The lambda
            // is mutable so that the list can be moved once more into storeData() instead of being
            // copied.
            GuiThread::post(self, [deviceId, date, lowPower, generation, serial, events = std::move(answer.data),
                                   times = std::move(times)](AlarmEventManager* store) mutable {
                // Checked before pending is touched; otherwise an outdated answer would mark a
                // newer read as finished.
                if (generation != store->cacheGeneration || serial != store->latestRead.value(deviceId))
                    return;
                store->pending.remove(deviceId);
                store->storeData(deviceId, date, std::move(events), times, lowPower);
            });
        });
    callback.owner = this;
    callback.timeout = s_answerTimeoutMs;
    WMediaRender render(deviceId.toStdString(), win::PlayStreamCloud);
    // A request refused at once takes the same path as a late failure, with -1 as its code in the
    // log.
    if (!render.getEventList(date.toString(kDay).toStdString(), callback))
        fail(-1);
}

void AlarmEventManager::readFailed(const QString& deviceId, const QDate& date, quint64 serial, int code)
{
    if (serial != latestRead.value(deviceId))
        return;
    // The read has ended even if its date is no longer shown, so pending is cleared before the
    // date check. Only a failure for the current date is remembered and signalled.
    pending.remove(deviceId);
    if (date != getCurrentDate())
        return;
    qWarning().noquote() << QStringLiteral("事件列表读取失败") << deviceId << date << code;
    failed.insert(deviceId);
    emit sendEventListFailed(deviceId, date);
}

QStringList AlarmEventManager::failedDevices() const
{
    // A QSet has no fixed order, so the ids are sorted to give callers a stable list.
    QStringList ids = failed.values();
    ids.sort();
    return ids;
}

QStringList AlarmEventManager::pendingDevices() const
{
    QStringList ids = pending.values();
    ids.sort();
    return ids;
}

void AlarmEventManager::retryFailed()
{
    const QDate date = getCurrentDate();
    // failedDevices() returns a copy, which the loop needs: each new request removes its device
    // from the failed set.
    for (const QString& deviceId : failedDevices())
        updateEventRecordList(deviceId, date);
    updateAllEventType();
}

void AlarmEventManager::setAnswerTimeout(int ms)
{
    s_answerTimeoutMs = ms;
}

AlarmEventManager::EventTimes AlarmEventManager::readTimes(const std::vector<win::DeviceEventInfo>& events,
                                                           bool lowPower)
{
    // An event at 10:00:50 ends at 10:01:05 on a low-power device and at 10:01:20 on others. A
    // time text that does not match the format gives an invalid start, and its end is then invalid
    // too.
    const qint64 duration = lowPower ? 15 : 30;
    EventTimes times;
    times.reserve(events.size());
    for (const win::DeviceEventInfo& event : events) {
        const QDateTime start = QDateTime::fromString(QString::fromStdString(event.time), kDayTime);
        times.emplace_back(start, start.addSecs(duration));
    }
    return times;
}

void AlarmEventManager::addData(const QString& deviceId, const QDate& date, std::vector<win::DeviceEventInfo> events,
                                bool lowPower)
{
    // The times must be read in a statement of their own, before the list is moved into the call.
    const EventTimes times = readTimes(events, lowPower);
    storeData(deviceId, date, std::move(events), times, lowPower);
}

void AlarmEventManager::storeData(const QString& deviceId, const QDate& date, std::vector<win::DeviceEventInfo> list,
                                  const EventTimes& times, bool lowPower)
{
    // getCurrentDate() locks storeMutex itself and the mutex is not recursive, so this check has
    // to stay ahead of the lock below.
    if (date != getCurrentDate())
        return;

    // Must match the lengths in readTimes(), so that duration equals end minus start.
    const qint64 duration = lowPower ? 15 : 30;
    DeviceEvents fresh;
    for (std::size_t i = 0; i < list.size(); ++i) {
        win::DeviceEventInfo& event = list[i];
        auto* info = new AlarmEventInfo;
        info->deviceId = deviceId;
        info->playType = win::PlayStreamCloud;
        info->eventType = event.eventType;
        info->eventId = QString::fromStdString(event.eventId);
        // The first recognition names the event, and it has to be read before the list is moved
        // into the record further down.
        if (event.eventType == win::DeviceEventFaceRecognition && !event.recognitions.empty()) {
            info->aiId = QString::fromStdString(event.recognitions.front().pictureId);
            info->personName = QString::fromStdString(event.recognitions.front().personName);
        }
        if (info->personName.isEmpty())
            info->personName = tr("init_text_stranger");
        info->aiReconList = std::move(event.recognitions);
        info->start = times[i].first;
        info->duration = duration;
        info->end = times[i].second;
        // If an id occurs twice in one answer, the later entry wins. The earlier record can be
        // deleted at once rather than retired, because nobody outside this call has seen it.
        delete fresh.value(info->eventId, nullptr);
        fresh.insert(info->eventId, info);
    }

    // The records are built before locking, so the lock covers only the swap. The old records are
    // retired instead of deleted because pages may still hold pointers to them; for a device's
    // first list there is nothing to retire.
    QMutexLocker store(&storeMutex);
    DeviceEvents previous = events.value(deviceId);
    retired.append(previous.values());
    events.insert(deviceId, fresh);
    dataChanged.storeRelease(1);
}

bool AlarmEventManager::isDataChange() const
{
    return dataChanged.loadAcquire() != 0;
}

void AlarmEventManager::setDataChanceState(bool changed)
{
    dataChanged.storeRelease(changed ? 1 : 0);
}

void AlarmEventManager::setCurrentDate(const QDate& date)
{
    QMutexLocker lock(&storeMutex);
    currentDate = date;
}

QDate AlarmEventManager::getCurrentDate()
{
    QMutexLocker lock(&storeMutex);
    return currentDate;
}

QStringList AlarmEventManager::getEventIdList(const QStringList& deviceIds)
{
    // Cleared before the ids are read: a change that lands afterwards raises the flag again and
    // the next poll sees it. Clearing it after the read could lose that change.
    dataChanged.storeRelease(0);
    QMutexLocker lock(&storeMutex);
    QStringList ids;
    // An unknown device adds nothing, and a device named twice adds its ids twice.
    for (const QString& deviceId : deviceIds)
        ids += events.value(deviceId).keys();
    return ids;
}

AlarmEventInfo* AlarmEventManager::getEventInfo(const QString& eventId)
{
    if (eventId.isEmpty())
        return nullptr;
    QMutexLocker lock(&storeMutex);
    // Events are grouped by device, so each device is searched in turn, and the first one in id
    // order that has the event wins. The pointer is used after the lock is released, which works
    // because replaced records are retired.
    for (const DeviceEvents& device : qAsConst(events)) {
        if (AlarmEventInfo* info = device.value(eventId, nullptr))
            return info;
    }
    return nullptr;
}

QMap<int, QString> AlarmEventManager::getEventTypeList() const
{
    return eventTypes;
}

QString AlarmEventManager::getEventTypeName(win::DeviceEventType type) const
{
    return eventTypes.value(type);
}

void AlarmEventManager::updateAllEventType()
{
    eventTypes.clear();
    for (DeviceInfo* device : DeviceManager::getInstance()->getDeviceInfoList()) {
        const QString deviceId = device->getDeviceId();
        for (const win::DeviceEventTypeInfo& type : win_getDeviceEventInfoList(deviceId.toStdString())) {
            if (!type.flag)
                continue;
            const QString name = QString::fromStdString(type.name);
            if (name.isEmpty())
                qWarning().noquote() << QStringLiteral("获取事件类型异常") << type.eventType << name << deviceId
                                     << device->getDeviceName();
            else
                qInfo().noquote() << QStringLiteral("获取事件类型") << type.eventType << name << deviceId
                                  << device->getDeviceName();
            // Types are shared by all devices, so when several report the same one, the last
            // device's name is kept.
            eventTypes.insert(type.eventType, name);
        }
    }
}

void AlarmEventManager::deleteAlarmEvent(const QStringList& eventIds)
{
    // Keyed by the pair, not by a joined text: device ids may hold any
    // separator.
    QMap<QPair<QString, QString>, std::vector<win::DeviceEventInfo>> groups;
    {
        // The lock is held only while records are read. Everything the requests need is copied
        // into groups, so they are sent without it.
        QMutexLocker lock(&storeMutex);
        for (const QString& eventId : eventIds) {
            const AlarmEventInfo* info = nullptr;
            for (const DeviceEvents& device : qAsConst(events)) {
                if ((info = device.value(eventId, nullptr)))
                    break;
            }
            // An id the store does not know is skipped without a request, and so without an
            // outcome signal.
            if (!info)
                continue;
            win::DeviceEventInfo record;
            record.idKind = true;
            record.eventId = eventId.toStdString();
            record.time = info->start.toString(kDayTime).toStdString();
            // The day comes from the event's own start, not from the current date. Two events of
            // one device on the 1st and one on the 2nd make two requests.
            groups[qMakePair(info->deviceId, info->start.toString(kDay))].push_back(std::move(record));
        }
    }
    for (auto it = groups.constBegin(); it != groups.constEnd(); ++it)
        deleteAlarmEvent(it.key().first, it.key().second, it.value());
}

void AlarmEventManager::deleteAlarmEvent(const QString& deviceId, const QString& date,
                                         const std::vector<win::DeviceEventInfo>& list)
{
    qInfo().noquote() << QStringLiteral("删除事件") << deviceId << date << list.size();
    // The ids are copied because the answer arrives after this call has returned, when the
    // caller's list may be gone.
    QStringList eventIds;
    for (const win::DeviceEventInfo& event : list)
        eventIds << QString::fromStdString(event.eventId);
    // The outcome is not dropped by a later clearCache(): the events are gone
    // in the cloud, or kept there, whatever the page did meanwhile.
    QPointer<AlarmEventManager> self(this);
    // One outcome a request: a request refused at once may still time out.
    auto reported = std::make_shared<std::atomic_bool>(false);
    WCallbackInterface<int> callback([self, deviceId, date, eventIds, reported](WCallback<int> answer) {
        if (reported->exchange(true))
            return;
        // A time-out or a failed delivery carries its code with no payload.
        const bool accepted = answer.code == 0 && answer.data == 0;
        qInfo().noquote() << (accepted ? QStringLiteral("事件删除成功") : QStringLiteral("事件删除失败")) << deviceId
                          << date << answer.code << answer.data;
        GuiThread::post(self, [deviceId, date, eventIds, accepted](AlarmEventManager* store) {
            const QDate day = QDate::fromString(date, kDay);
            if (!accepted) {
                emit store->sendDeleteEventFailed(deviceId, day);
                return;
            }
            // Forgotten before the signal, so a receiver that asks for the ids again no longer
            // gets the deleted ones.
            store->forgetEvents(deviceId, eventIds);
            emit store->sendDeleteEventFinished(deviceId, day);
        });
    });
    callback.owner = this;
    WMediaRender render(deviceId.toStdString(), win::PlayStreamCloud);
    // The flag is taken only when the request was refused. If the callback has already reported an
    // outcome, this branch is skipped and no second signal follows.
    if (!render.deleteAlarmEvent(date.toStdString(), list, callback) && !reported->exchange(true)) {
        qInfo().noquote() << QStringLiteral("事件删除失败") << deviceId << date;
        GuiThread::post(self, [deviceId, date](AlarmEventManager* store) {
            emit store->sendDeleteEventFailed(deviceId, QDate::fromString(date, kDay));
        });
    }
}

void AlarmEventManager::forgetEvents(const QString& deviceId, const QStringList& eventIds)
{
    QMutexLocker lock(&storeMutex);
    auto device = events.find(deviceId);
    if (device == events.end())
        return;
    for (const QString& eventId : eventIds) {
        // take() gives nullptr for an id that is no longer stored, for example after a newer list
        // replaced the old one; such an id is passed over.
        if (AlarmEventInfo* info = device->take(eventId))
            retired.append(info);
    }
}

void AlarmEventManager::clearData()
{
    // Every pointer handed out by getEventInfo() is invalid from here on. A record is either in
    // events or in retired, never in both, so each is deleted once. The raised flag makes a
    // polling page read its ids again.
    QMutexLocker lock(&storeMutex);
    for (const DeviceEvents& device : qAsConst(events))
        qDeleteAll(device);
    events.clear();
    qDeleteAll(retired);
    retired.clear();
    failed.clear();
    dataChanged.storeRelease(1);
}

void AlarmEventManager::clearCache()
{
    // removeCallback() cannot reach an answer already posted to the GUI thread; the new generation
    // makes that one drop itself on arrival.
    ++cacheGeneration;
    removeCallback();
    // The withdrawn reads never answer.
    pending.clear();
    clearData();
}
