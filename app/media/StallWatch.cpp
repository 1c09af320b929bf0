/*
 * Watches one player's stream for pictures that stop coming. Pictures and state changes from the
 * player restart or end a clock, and a repeating timer compares that clock with limits shared by
 * every watch. A stall after the first picture is first announced as waiting, then as lost; a
 * stream without a first picture has its own limit and goes straight to lost.
 */
#include "StallWatch.h"

#include "PlayController.h"

#include <QDebug>
#include <QTimer>

namespace {

// How often a running watch looks at its clock.
constexpr int kTickMs = 250;

struct StallLimits
{
    int waitMs = StallWatch::kWaitMs;
    int lostMs = StallWatch::kLostMs;
    int firstLostMs = StallWatch::kFirstLostMs;
};

StallLimits& stallLimits()
{
    static StallLimits limits;
    return limits;
}

} // namespace

StallWatch::StallWatch(QObject* parent) : QObject(parent)
{
    m_tick = new QTimer(this);
    // A passed limit is noticed at the next tick, so roughly up to 250 ms late.
    m_tick->setInterval(kTickMs);
    connect(m_tick, &QTimer::timeout, this, &StallWatch::check);
}

void StallWatch::watch(PlayController* player)
{
    if (m_player == player)
        return;
    if (m_player)
        disconnect(m_player, nullptr, this, nullptr);
    // Ends the old player's watch, taking back a waiting notice still showing, before the new
    // player is looked at.
    rest(true);
    m_player = player;
    if (!player)
        return;
    connect(player, &PlayController::sendTimeStamp, this, &StallWatch::onPicture);
    connect(player, &PlayController::sendPlayStateChange, this, &StallWatch::onPlayState);
    // A stream already under way is watched from now, as one with no
    // picture yet.
    const win::PlayStatus status = player->getPlayStatus();
    if (status == win::PlayOpening || status == win::PlayPlaying)
        begin(false);
}

qint64 StallWatch::sinceLastPicture() const
{
    return m_running ? m_since.elapsed() : -1;
}

void StallWatch::setLimits(int waitMs, int lostMs, int firstLostMs)
{
    // Fresh defaults, so a negative argument resets that limit: setLimits(-1, 5000, -1) sets
    // lostMs to 5000 and puts the other two back.
    const StallLimits usual;
    StallLimits& limits = stallLimits();
    limits.waitMs = waitMs < 0 ? usual.waitMs : waitMs;
    limits.lostMs = lostMs < 0 ? usual.lostMs : lostMs;
    limits.firstLostMs = firstLostMs < 0 ? usual.firstLostMs : firstLostMs;
}

void StallWatch::onPicture()
{
    if (!m_running) {
        // A picture can arrive while the watch rests, for instance after sendLost; it proves the
        // stream runs, so the watch resumes with its first picture already counted.
        begin(true);
        return;
    }
    m_picture = true;
    m_since.restart();
    setWaiting(false);
}

void StallWatch::onPlayState(const QString&, win::PlayStatus state)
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

void StallWatch::begin(bool picture)
{
    m_running = true;
    m_picture = picture;
    m_since.restart();
    setWaiting(false);
    m_tick->start();
}

void StallWatch::rest(bool tell)
{
    m_running = false;
    m_picture = false;
    m_tick->stop();
    if (tell)
        setWaiting(false);
    else
        m_waiting = false;
}

void StallWatch::setWaiting(bool waiting)
{
    // Only a change is signalled, so ticks during one long stall do not repeat the notice.
    if (m_waiting == waiting)
        return;
    m_waiting = waiting;
    emit sendWaiting(waiting);
}

void StallWatch::check()
{
    if (!m_running)
        return;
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
    if (since >= (m_picture ? limits.lostMs : limits.firstLostMs)) {
        qWarning().noquote() << QStringLiteral("画面长时间未更新") << m_player->getDeviceId() << since;
        // Resting before the signal makes sendLost go out once per stall and leaves intact a watch
        // that a slot starts anew. The waiting mark drops without sendWaiting(false), as sendLost
        // itself ends the wait.
        rest(false);
        emit sendLost();
        return;
    }
    if (m_picture && since >= limits.waitMs)
        setWaiting(true);
}
