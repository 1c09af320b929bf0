#pragma once

// Helpers of the download dialog tests: days scripted in simcloud on fixed
// dates (kept whatever the date is today) and loaded into the timeline store,
// the toasts shown, and the queue emptied between tests.
#include "MediaVideoDownloadManager.h"
#include "MsgTipToast.h"
#include "PlaybackTestSupport.h"
#include "RecordPlayVideoManager.h"
#include "ScriptedDays.h"
#include "simcloud_media_control.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringList>

namespace Downloads {

// "HH:mm:ss" spans of one day, as local times.
struct Span
{
    const char* from;
    const char* to;
};

inline std::string dayText(const QDate& date)
{
    return date.toString(Qt::ISODate).toStdString();
}

inline SimcloudRecordSpan span(const QDate& date, const Span& s)
{
    return {scripted::at(dayText(date), s.from), scripted::at(dayText(date), s.to)};
}

// A storage-card event of the script at `clock` on `date`.
inline SimcloudDayEvent cardEvent(const QDate& date, const char* clock)
{
    SimcloudDayEvent event;
    event.cloud = false;
    event.type = 100000;
    event.timeMs = scripted::at(dayText(date), clock);
    return event;
}

// Scripts `date` of `deviceId` and has the timeline store fetch its
// recordings and events again; true once both answers were merged.
inline bool loadDay(const QString& deviceId, const QDate& date, const SimcloudDay& script)
{
    if (!simcloud_media_script_day(deviceId.toStdString(), dayText(date), script))
        return false;
    RecordPlayVideoManager* store = RecordPlayVideoManager::getInstance();
    QSignalSpy records(store, &RecordPlayVideoManager::sendRecordVideoUpdate);
    QSignalSpy events(store, &RecordPlayVideoManager::sendEventVideoUpdate);
    store->updateRecordList(deviceId, date.startOfDay(), true);
    store->updateEventRecordList(deviceId, date.startOfDay(), true);
    auto answered = [&](const QSignalSpy& spy) {
        for (const QList<QVariant>& args : spy)
            if (args.at(0).toString() == deviceId && args.at(1).toDate() == date)
                return true;
        return false;
    };
    return QTest::qWaitFor([&] { return answered(records) && answered(events); }, 10000);
}

// The texts of the toasts shown so far; the toasts are closed.
inline QStringList takeToasts()
{
    QStringList texts;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* toast = qobject_cast<MsgTipToast*>(widget)) {
            texts.append(toast->text());
            delete toast;
        }
    }
    return texts;
}

// The dialog's push button that reads `text`.
inline QPushButton* button(QWidget* dialog, const QString& text)
{
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// Stops every job of the queue and lifts the download pace.
inline bool emptyQueue()
{
    MediaVideoDownloadManager* queue = MediaVideoDownloadManager::getInstance();
    for (MediaDownloadInfo* job : queue->getDownInfoList())
        queue->stopDownload(job->getDownId());
    simcloud_media_set_download_pace(0);
    return queue->getDownInfoList().isEmpty()
           && QTest::qWaitFor([] { return simcloud_media_running_jobs() == 0; }, 10000);
}

} // namespace Downloads
