/*
 * Keeps one playback controller per device and turns a request for a time into playback of a
 * recorded slice. startPlay and seekPlay share playAt, which looks the slice up in the
 * RecordPlayVideoManager timeline and drives the device's player with that slice's start and
 * source. The player has to exist beforehand, made through getPlayPlayer or setPlayDeviceId. The
 * speed and playback-type calls go through current(), so they follow the id last given to
 * setPlayDeviceId.
 */
#include "RecordPlayerManager.h"

#include "RecordPlayVideoManager.h"

#include <QDebug>

RecordPlayerManager* RecordPlayerManager::getInstance()
{
    static RecordPlayerManager* instance = new RecordPlayerManager;
    return instance;
}

PlayController* RecordPlayerManager::getPlayPlayer(const QString& deviceId)
{
    if (deviceId.isEmpty())
        return nullptr;
    // A reference into the map, so the assignment below stores the new player in the pool.
    // operator[] adds an entry for an unknown id, which is why an empty id is turned away first.
    PlayController*& player = m_players[deviceId];
    if (!player) {
        player = new PlayController(deviceId, m_playType);
        connect(player, &PlayController::sendPlayStateChange, this, &RecordPlayerManager::sendPlayStateChange);
        connect(player, &PlayController::sendTimeStamp, this, &RecordPlayerManager::sendTimeStamp);
    }
    return player;
}

PlayController* RecordPlayerManager::getPlayer(const QString& deviceId) const
{
    if (deviceId.isEmpty())
        return nullptr;
    return m_players.value(deviceId, nullptr);
}

void RecordPlayerManager::setPlayDeviceId(const QString& deviceId)
{
    // The player is made right away so that the speed and type settings have a target; an empty id
    // makes none, and those settings then do nothing.
    m_deviceId = deviceId;
    getPlayPlayer(deviceId);
}

void RecordPlayerManager::setPlayType(win::PlayStreamType type)
{
    m_playType = type;
}

bool RecordPlayerManager::startPlay(const QString& deviceId, const QDateTime& time)
{
    return playAt(deviceId, time, false);
}

bool RecordPlayerManager::seekPlay(const QString& deviceId, const QDateTime& time)
{
    return playAt(deviceId, time, true);
}

bool RecordPlayerManager::playAt(const QString& deviceId, const QDateTime& time, bool seek)
{
    PlayController* player = getPlayer(deviceId);
    if (!player)
        return false;
    RecordVideoInfo slice;
    if (!RecordPlayVideoManager::getInstance()->getStartTime(deviceId, time, slice)) {
        // A seek stops the playback already under way, which could otherwise run on from the old
        // position after no data was reported; a start without a recording leaves the player as it
        // is.
        if (seek)
            player->stopPlay();
        emit sendPlayStateChange(deviceId, win::PlayNoData);
        return false;
    }
    qInfo().noquote() << QStringLiteral("获取到录像") << slice.playType
                      << slice.start.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The slice's source decides the stream, not the pool's play type.
    const auto type = static_cast<win::PlayStreamType>(slice.playType);
    // A seek counts as taken once it is handed over; the refusal check below is for starts.
    if (seek) {
        player->seekPlay(slice.start, type);
        return true;
    }
    if (!player->startPlay(slice.start, type)) {
        qWarning().noquote() << QStringLiteral("回放启动被拒绝") << deviceId;
        emit sendPlayStateChange(deviceId, PlayRefused);
        return false;
    }
    return true;
}

bool RecordPlayerManager::stopPlay(const QString& deviceId)
{
    PlayController* player = getPlayer(deviceId);
    if (!player)
        return false;
    player->stopPlay();
    return true;
}

void RecordPlayerManager::removePlay(const QString& deviceId)
{
    // The entry leaves the map before the player is stopped, so a slot reached through a relayed
    // state change no longer finds a player about to be deleted. Pointers handed out earlier are
    // invalid afterwards.
    PlayController* player = m_players.take(deviceId);
    if (!player)
        return;
    player->stopPlay();
    delete player;
}

void RecordPlayerManager::setPlaybackType(bool isEvent)
{
    if (PlayController* player = current())
        player->setPlaybackType(isEvent);
}

void RecordPlayerManager::setBasicSpeed(double speed)
{
    if (PlayController* player = current())
        player->setBasicSpeed(speed);
}

void RecordPlayerManager::setRecordSpeed(double speed)
{
    if (PlayController* player = current())
        player->setRecordSpeed(speed);
}

void RecordPlayerManager::setEventSpeed(double speed)
{
    if (PlayController* player = current())
        player->setEventSpeed(speed);
}

double RecordPlayerManager::getBasicSpeed() const
{
    const PlayController* player = current();
    return player ? player->getBasicSpeed() : 1.0;
}

double RecordPlayerManager::getRecordSpeed() const
{
    const PlayController* player = current();
    return player ? player->getRecordSpeed() : 1.0;
}

double RecordPlayerManager::getEventSpeed() const
{
    const PlayController* player = current();
    return player ? player->getEventSpeed() : 1.0;
}
