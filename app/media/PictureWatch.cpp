/*
 * Finds a stalled picture by polling. Each picture restarts a clock, and a timer compares its
 * reading with the limits shared by all watches. begin() arms the clock and the timer, rest()
 * disarms them, and setWaiting() turns the repeated findings of the ticks into one signal per
 * change.
 */
#include "PictureWatch.h"

#include "PlayController.h"

#include <QDebug>
#include <QTimer>

namespace {

// How often a running watch looks at its clock.
constexpr int kTickMs = 250;

struct StallLimits
{
    int waitMs = PictureWatch::kWaitMs;
    int lostMs = PictureWatch::kLostMs;
    int firstLostMs = PictureWatch::kFirstLostMs;
};

StallLimits& stallLimits()
{
    static StallLimits limits;
    return limits;
}

} // namespace

PictureWatch::PictureWatch(QObject* parent) : QObject(parent)
{
    m_tick = new QTimer(this);
    m_tick->setInterval(kTickMs);
    connect(m_tick, &QTimer::timeout, this, &PictureWatch::check);
}

void PictureWatch::watch(PlayController* player)
{
    if (m_player == player)
        return;
    // Cuts both connections, so a late signal of the old player cannot start the watch again.
    if (m_player)
        disconnect(m_player, nullptr, this, nullptr);
    rest(true);
    m_player = player;
    if (!player)
        return;
    connect(player, &PlayController::sendTimeStamp, this, &PictureWatch::onPicture);
    connect(player, &PlayController::sendPlayStateChange, this, &PictureWatch::onPlayState);
    // A stream already under way is watched from now, as one with no
    // picture yet.
    const win::PlayStatus status = player->getPlayStatus();
    if (status == win::PlayOpening || status == win::PlayPlaying)
        begin(false);
}

qint64 PictureWatch::sinceLastPicture() const
{
    return m_running ? m_since.elapsed() : -1;
}

void PictureWatch::setLimits(int waitMs, int lostMs, int firstLostMs)
{
    // A fresh object carries the usual values: setLimits(-1, 8000, -1) gives 5000, 8000 and 30000.
    // Running watches follow at their next tick.
    const StallLimits usual;
    StallLimits& limits = stallLimits();
    limits.waitMs = waitMs < 0 ? usual.waitMs : waitMs;
    limits.lostMs = lostMs < 0 ? usual.lostMs : lostMs;
    limits.firstLostMs = firstLostMs < 0 ? usual.firstLostMs : firstLostMs;
}

void PictureWatch::onPicture()
{
    // After a loss or a stop, a picture alone resumes the watch, with the shorter `lostMs` in
    // force.
    if (!m_running) {
        begin(true);
        return;
    }
    m_picture = true;
    m_since.restart();
    setWaiting(false);
}

void PictureWatch::onPlayState(const QString&, win::PlayStatus state)
{
    switch (state) {
    case win::PlayOpening:
        // A new stream: its first picture is still to come.
        begin(false);
        break;
    case win::PlayStopped:
    case win::PlayStreamLost:
    case win::PlayNoData:
    case win::PlayRecordEnded:
        // The player ended the stream itself; whoever plays it decides.
        rest(true);
        break;
    default:
        break;
    }
}

void PictureWatch::begin(bool picture)
{
    m_running = true;
    m_picture = picture;
    m_since.restart();
    setWaiting(false);
    m_tick->start();
}

void PictureWatch::rest(bool tell)
{
    m_running = false;
    m_picture = false;
    m_tick->stop();
    if (tell)
        setWaiting(false);
    else
        m_waiting = false;
}

void PictureWatch::setWaiting(bool waiting)
{
    if (m_waiting == waiting)
        return;
    // Set before the signal, so a receiver asking isWaiting() gets the new value.
    m_waiting = waiting;
    emit sendWaiting(waiting);
}

void PictureWatch::check()
{
    if (!m_running)
        return;
    // A deleted player reads as idle, which ends the watch below and takes a waiting back.
    const win::PlayStatus status = m_player ? m_player->getPlayStatus() : win::PlayIdle;
    if (status == win::PlayPaused) {
        // A paused picture stands still by right; the clock starts again
        // when play goes on.
        m_since.restart();
        setWaiting(false);
        return;
    }
    if (status != win::PlayOpening && status != win::PlayPlaying) {
        rest(true);
        return;
    }
    const StallLimits& limits = stallLimits();
    const qint64 since = m_since.elapsed();
    // Tested before the waiting limit, so a loss wins when both have passed. With ticks 250 ms
    // apart, a limit of 20000 is normally noticed by about 20250.
    if (since >= (m_picture ? limits.lostMs : limits.firstLostMs)) {
        qWarning().noquote() << QStringLiteral("画面长时间未更新") << m_player->getDeviceId() << since;
        // Rests before the signal: a receiver may open the stream again at once, and resting
        // afterwards would switch off that new watch.
        rest(false);
        emit sendLost();
        return;
    }
    if (m_picture && since >= limits.waitMs)
        setWaiting(true);
}
