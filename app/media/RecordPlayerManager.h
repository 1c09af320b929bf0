#pragma once

#include "PlayController.h"

#include <QDateTime>
#include <QMap>
#include <QObject>

// The playback page's player pool: one PlayController per device id, owned
// by the pool until removePlay, and the current playback device, to which
// the tool bar's speed and playback-type settings apply. It starts and seeks
// playback at the merged slice that covers a time, with that slice's source.
// GUI thread only; lives until the process ends.
class RecordPlayerManager : public QObject
{
    Q_OBJECT

public:
    // Reported as a state when the player refuses a start (for example a
    // storage-card camera gone offline); no player reports it itself.
    static constexpr win::PlayStatus PlayRefused = static_cast<win::PlayStatus>(-1);

    static RecordPlayerManager* getInstance();

    // nullptr for an empty id; otherwise the device's player, made on first
    // request with the pool's play type, its state and time relayed.
    PlayController* getPlayPlayer(const QString& deviceId);
    // nullptr for an empty id or a device the pool does not hold.
    PlayController* getPlayer(const QString& deviceId) const;
    void setPlayDeviceId(const QString& deviceId);
    QString getPlayDeviceId() const { return m_deviceId; }
    // For players made later.
    void setPlayType(win::PlayStreamType type);

    // True when a recording was found at or after `time` that day and the
    // player took the request; without a recording,
    // sendPlayStateChange(deviceId, PlayNoData) (seekPlay stops the player
    // first); a start the player refuses, sendPlayStateChange(deviceId,
    // PlayRefused). False, and nothing else, for a device without player.
    bool startPlay(const QString& deviceId, const QDateTime& time);
    bool seekPlay(const QString& deviceId, const QDateTime& time);
    bool stopPlay(const QString& deviceId);
    // Stops and deletes the device's player; the current device stays.
    void removePlay(const QString& deviceId);

    // The current device's player; nothing (or 1.0) when it has none.
    void setPlaybackType(bool isEvent);
    void setBasicSpeed(double speed);
    void setRecordSpeed(double speed);
    void setEventSpeed(double speed);
    double getBasicSpeed() const;
    double getRecordSpeed() const;
    double getEventSpeed() const;

signals:
    void sendPlayStateChange(const QString& deviceId, win::PlayStatus playState);
    void sendTimeStamp(const QString& deviceId, long timeStamp);
    void sendDeviceStateChange(const QString& deviceId, bool isPlay);

private:
    RecordPlayerManager() = default;

    bool playAt(const QString& deviceId, const QDateTime& time, bool seek);
    PlayController* current() const { return getPlayer(m_deviceId); }

    win::PlayStreamType m_playType = win::PlayStreamCloud;
    QString m_deviceId;
    QMap<QString, PlayController*> m_players;
};
