/*
 * Keeps the live players in a map keyed by device id; getPlayPlayer fills a slot, removePlay
 * empties it, and the other readers create nothing.
 */
#include "ReviewPlayerManager.h"

ReviewPlayerManager* ReviewPlayerManager::getInstance()
{
    static ReviewPlayerManager* instance = new ReviewPlayerManager;
    return instance;
}

PlayController* ReviewPlayerManager::getPlayPlayer(const QString& deviceId)
{
    // The reference is the map's own slot, inserted as null for a new id, so assigning through it
    // files the player.
    PlayController*& player = m_players[deviceId];
    if (!player)
        player = new PlayController(deviceId, win::PlayStreamLive);
    return player;
}

PlayController* ReviewPlayerManager::getPlayer(const QString& deviceId) const
{
    return m_players.value(deviceId, nullptr);
}

void ReviewPlayerManager::removePlay(const QString& deviceId)
{
    // Unfiled before stopPlay, so a lookup made meanwhile cannot return a player about to be
    // deleted.
    PlayController* player = m_players.take(deviceId);
    if (!player)
        return;
    player->stopPlay();
    delete player;
}

void ReviewPlayerManager::addPlayDevice(const QString& deviceId)
{
    emit sendAddedPlayDevice(deviceId);
}

int ReviewPlayerManager::recordingCount() const
{
    int count = 0;
    for (PlayController* player : m_players)
        count += player && player->isRecording() ? 1 : 0;
    return count;
}
