#pragma once

// The events family's tests: one cloud event filed in simcloud as a test
// gives it (a scripted day of the front door holding that event and a cloud
// recording from a given offset), read back through the real store.

#include "AlarmEventManager.h"
#include "MsgTipToast.h"
#include "PageSession.h"
#include "RecordPlayVideoManager.h"
#include "ScriptedDays.h"
#include "simcloud_media_control.h"

#include <QApplication>
#include <QtTest>

#include <climits>
#include <optional>

namespace eventstest {

constexpr const char* kFrontDoor = "WDP0000001";

// The event at noon of the day before `now`, so that no test hangs on the
// hour it runs; a clip from `clipFrom` seconds relative to the event (none:
// no recording that day) to a minute after it.
struct FiledEvent
{
    QString deviceId;
    QString eventId;
    QDate date;
    QDateTime time;
};

inline std::optional<FiledEvent> fileEvent(SimcloudDayEvent event, std::optional<int> clipFrom,
                                           const QString& deviceId = QString::fromLatin1(kFrontDoor))
{
    const std::string day = scripted::dayOf(scripted::nowMs(), -1);
    event.timeMs = scripted::at(day, "12:00:00");
    SimcloudDay script;
    if (clipFrom)
        script.cloud = {{event.timeMs + *clipFrom * 1000LL, event.timeMs + 60000}};
    script.events = {event};
    if (!simcloud_media_script_day(deviceId.toStdString(), day, script))
        return std::nullopt;
    FiledEvent filed {deviceId, QString::fromStdString(event.id),
                      QDate::fromString(QString::fromStdString(day), QStringLiteral("yyyy-MM-dd")),
                      QDateTime::fromMSecsSinceEpoch(event.timeMs)};
    return filed;
}

// The store loaded with the filed event's date; the record of the event, or
// null.
inline AlarmEventInfo* loadEvent(const FiledEvent& filed)
{
    AlarmEventManager* store = AlarmEventManager::getInstance();
    store->updateAllDeviceEvent(filed.date);
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (AlarmEventInfo* info = store->getEventInfo(filed.eventId))
            return info;
    }
    return nullptr;
}

inline QStringList toastTexts()
{
    QStringList texts;
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* toast = qobject_cast<MsgTipToast*>(widget); toast && toast->isVisible())
            texts << toast->text();
    }
    return texts;
}

inline void dropToasts()
{
    for (QWidget* widget : QApplication::allWidgets()) {
        if (qobject_cast<MsgTipToast*>(widget))
            widget->hide();
    }
}

inline SimcloudEventResult result(int index, double x, double y, double w, double h, const std::string& pictureId,
                                  const std::string& name = std::string(),
                                  std::vector<std::pair<double, std::string>> identifications = {})
{
    SimcloudEventResult r;
    r.index = index;
    r.box[0] = x;
    r.box[1] = y;
    r.box[2] = w;
    r.box[3] = h;
    r.pictureId = pictureId;
    r.name = name;
    r.identifications = std::move(identifications);
    return r;
}

} // namespace eventstest
