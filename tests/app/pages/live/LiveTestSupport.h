#pragma once

#include "../../model/ModelSession.h"

#include "Clock.h"
#include "ConfigManager.h"
#include "DeviceManager.h"
#include "LiveTool.h"
#include "PlayController.h"
#include "PlayView.h"
#include "ReviewPlayCardWidget.h"
#include "ReviewPlayView.h"
#include "ReviewPlayerManager.h"
#include "ScriptedDays.h"
#include "simcloud_media_control.h"

#include <QDataStream>
#include <QDropEvent>
#include <QGridLayout>
#include <QMimeData>
#include <QtTest>

#include <memory>

// Cameras of the demo account (simcloud's demo world).
namespace Demo {
// Online, in world order; none of them is asleep or on 4G.
inline const QStringList& onlineCameras()
{
    static const QStringList ids = {"WDP0000001", "WDP0000002", "WDP0000003", "WDP0000004",
                                    "WDP0000006", "WDP0000007", "WDP0000008", "WDP0000009"};
    return ids;
}
constexpr const char* kOfflineCam = "WDP0000005";
constexpr const char* kBatteryCam = "WDP0000022";
} // namespace Demo

// A live grid laid out in `mode`, shown unless asked not to. The mode is
// saved first, so that the grid's own deferred layout with the saved mode
// changes nothing.
inline std::unique_ptr<ReviewPlayView> makeGrid(SplitScreenMode mode, QSize size = QSize(800, 600), bool show = true)
{
    ConfigManager::getInstance()->setReviewSplitScreenMode(mode);
    auto grid = std::make_unique<ReviewPlayView>();
    grid->resize(size);
    grid->onSplitModeChange(mode, -1);
    if (!show)
        return grid;
    grid->show();
    if (!QTest::qWaitForWindowExposed(grid.get()))
        qWarning("the live grid was not exposed");
    return grid;
}

// The card shows its player's picture (the player reported 2 or 4).
inline bool showsVideo(const ReviewPlayCardWidget* card)
{
    const PlayView* view = card->getPlayView();
    return view && view->isVisible();
}

inline bool waitVideo(const ReviewPlayCardWidget* card, int timeoutMs = 15000)
{
    return QTest::qWaitFor([card] { return showsVideo(card); }, timeoutMs);
}

inline QByteArray devicePayload(const QString& deviceId)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << deviceId;
    return bytes;
}

inline QByteArray cardPayload(int index)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << index;
    return bytes;
}

// Drops data of `format` on the grid at the centre of `target`.
inline void dropOn(ReviewPlayView* grid, const QWidget* target, const QString& format, const QByteArray& payload)
{
    QMimeData mime;
    mime.setData(format, payload);
    QDropEvent drop(QPointF(target->geometry().center()), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // Straight to the grid: the application delivers drops only inside a
    // drag that its own drag manager runs.
    static_cast<QObject*>(grid)->event(&drop);
}

// The device's pooled live player, or null.
inline PlayController* livePlayer(const QString& deviceId)
{
    return ReviewPlayerManager::getInstance()->getPlayer(deviceId);
}

// A camera that recorded lately: the first of `deviceIds`, with yesterday
// scripted as the plain day (ScriptedDays.h) and the program's clock set to
// run on from 10:00 of it, inside a storage-card run, so that an instant
// replay finds its recording at any time of day (Clock::reset() ends it).
// Empty when simcloud refused the script.
inline QString recordedLately(const QStringList& deviceIds)
{
    const std::string day = scripted::dayOf(scripted::nowMs(), -1);
    const QString id = deviceIds.value(0);
    if (id.isEmpty() || !scripted::scriptPlainDay(id.toStdString(), day))
        return QString();
    Clock::startAt(QDateTime::fromMSecsSinceEpoch(scripted::at(day, "10:00:00")));
    return id;
}
