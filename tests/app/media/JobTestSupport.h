#pragma once

// Helpers of the background-job tests: recorded windows and events of the
// demo world, the GUI thread drained, and what ffprobe reads of a file.

#include "GuiThread.h"
#include "ScriptedDays.h"
#include "simcloud_control.h"

#include <QDateTime>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

#include <functional>

namespace jobtest {

// Yesterday, from one reading of the clock, scripted as the plain day
// (ScriptedDays.h) for `deviceId`; invalid when simcloud refused it.
inline QDate recordedDay(const QString& deviceId)
{
    const std::string day = scripted::dayOf(scripted::nowMs(), -1);
    if (!scripted::scriptPlainDay(deviceId.toStdString(), day))
        return QDate();
    return QDate::fromString(QString::fromStdString(day), QStringLiteral("yyyy-MM-dd"));
}

// The start of a stretch of a recorded day of `deviceId` (from the cloud or
// the storage card) at least `seconds` long, on a whole second; invalid when
// there is none.
inline QDateTime recordedStart(const QString& deviceId, bool cloud, int seconds)
{
    const std::string day = recordedDay(deviceId).toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    for (const SimcloudRecordSpan& span : simcloud_media_record_spans(deviceId.toStdString(), cloud, day)) {
        const long long from = (span.startMs + 999) / 1000 * 1000;
        if (span.endMs - from >= seconds * 1000LL)
            return QDateTime::fromMSecsSinceEpoch(from);
    }
    return QDateTime();
}

// A demo camera with a recorded day holding a stretch of `seconds` of
// storage-card recording and one of 20 seconds in the cloud; empty when none.
inline QString recordingCamera(int seconds)
{
    for (const std::string& id : simcloud_device_ids()) {
        const SimcloudDeviceState state = simcloud_device_state(id);
        const QString device = QString::fromStdString(id);
        if (state.owner == "u10000001" && state.status == 1 && recordedStart(device, true, 20).isValid()
            && recordedStart(device, false, seconds).isValid())
            return device;
    }
    return QString();
}

// A cloud event of a recorded day of a demo device that `accept` takes.
inline bool findEvent(const std::function<bool(const SimcloudMediaEvent&)>& accept, QString& deviceId,
                      SimcloudMediaEvent& found)
{
    for (const std::string& id : simcloud_device_ids()) {
        if (simcloud_device_state(id).owner != "u10000001")
            continue;
        const QDate day = recordedDay(QString::fromStdString(id));
        for (const SimcloudMediaEvent& event :
             simcloud_media_cloud_events(id, day.toString(QStringLiteral("yyyy-MM-dd")).toStdString()))
            if (accept(event)) {
                deviceId = QString::fromStdString(id);
                found = event;
                return true;
            }
    }
    return false;
}

// Runs what the library threads have posted to the GUI thread so far.
inline bool drainGui()
{
    bool done = false;
    GuiThread::post([&done] { done = true; });
    return QTest::qWaitFor([&done] { return done; }, 10000);
}

// Waits without running the GUI thread's events, for a state that library
// threads bring about.
inline bool waitBlocking(const std::function<bool()>& reached, int timeoutMs = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!reached()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QThread::msleep(2);
    }
    return true;
}

// The first arguments of a spy's signals, as ids.
inline QList<int> idsOf(const QSignalSpy& spy)
{
    QList<int> ids;
    for (const QList<QVariant>& call : spy)
        ids.append(call.at(0).toInt());
    return ids;
}

inline bool haveFfprobe()
{
    return !QStandardPaths::findExecutable(QStringLiteral("ffprobe")).isEmpty();
}

// The duration of a media file as ffprobe reads it, in ms; -1 when it cannot.
inline qint64 probedDurationMs(const QString& path)
{
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"),
                {"-v", "error", "-show_entries", "format=duration", "-of", "default=noprint_wrappers=1:nokey=1", path});
    if (!probe.waitForFinished(20000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        return -1;
    bool ok = false;
    const double seconds = probe.readAllStandardOutput().trimmed().toDouble(&ok);
    return ok ? qRound64(seconds * 1000) : -1;
}

} // namespace jobtest
