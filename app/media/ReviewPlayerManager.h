#pragma once

#include "PlayController.h"

#include <QMap>
#include <QObject>

// The live grid's player pool: one live PlayController per device id, owned
// by the pool until removePlay. It is also the hub through which the live
// device tree, the live grid and the video tours tell each other which device
// to open, select or mark. GUI thread only; lives until the process ends.
class ReviewPlayerManager : public QObject
{
    Q_OBJECT

public:
    static ReviewPlayerManager* getInstance();

    // The device's live player, made on first request.
    PlayController* getPlayPlayer(const QString& deviceId);
    // The device's live player, or nullptr; never makes one.
    PlayController* getPlayer(const QString& deviceId) const;
    // Stops and deletes the device's player, if the pool holds one.
    void removePlay(const QString& deviceId);
    void addPlayDevice(const QString& deviceId);
    // How many of the pool's players record locally.
    int recordingCount() const;

signals:
    void sendAddPlayDevice(const QString& deviceId);
    void sendDeviceItemSelected(const QString& deviceId);
    void sendDeviceViewSelected(const QString& deviceId);
    void sendDeviceTourState(const QString& deviceId, bool state);
    void sendAddedPlayDevice(const QString& deviceId);

private:
    ReviewPlayerManager() = default;

    QMap<QString, PlayController*> m_players;
};
